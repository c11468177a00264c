// The sample engines shipped in samples/wal_data.dat, with the range of
// lifting-arm angles over which each one's gear assembles and the angle of
// its full forward gear.
#pragma once

#include "EngineRecords.h"

#include <string>
#include <vector>

namespace kestrow {

struct SampleEngine {
    shed::KestrowEngine record;
    double minAngle;      // lifting-arm angles (degrees from mid gear) over which
    double maxAngle;      // the gear assembles at every crank step
    double fullGearAngle; // full forward gear
};

std::vector<SampleEngine> SampleEngines();

// The bytes of wal_data.dat holding the sample engines, in file order.
std::vector<std::uint8_t> SampleEngineFile();

} // namespace kestrow

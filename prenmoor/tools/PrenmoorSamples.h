// The sample engines shipped in samples/eng_cyl.dat.
#pragma once

#include "EngineRecords.h"

#include <vector>

namespace prenmoor {

// "Pacific 20x28", a two-cylinder express locomotive, and "Mill engine 18x36",
// a single-cylinder stationary engine exhausting to atmosphere.
std::vector<shed::PrenmoorEngine> SampleEngines();

} // namespace prenmoor

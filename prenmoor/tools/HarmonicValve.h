// The valve travel table of an ideal valve gear whose valve moves
// harmonically with the crank, travel(theta) = A cos(theta - phi), as
// valve.bin holds it: 181 travel values every 2 degrees from the dead centre
// of the end that opens to steam on positive travel (inches), value 181 zero,
// the eight valve events in percent of stroke, 2.0 and four zeros. Used where
// a valve gear is wanted without solving a real linkage.
#pragma once

#include "ValveTravelFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace prenmoor {

using TValveTable = shed::ValveTable;

// A and phi are chosen so that the travel at the first dead centre is
// lap + lead and the first end cuts off at `cutoff` (fraction of stroke, with
// the piston motion of a connecting rod of `conrodRatio` strokes). Inside
// admission: the first end is the front end.
TValveTable HarmonicValveTravel(double lap, double lead, double exhaustLap, double cutoff, double conrodRatio);

// Writes valve.bin (shed/ValveTravelFile.h gives the bytes).
bool WriteValveFile(const std::string& path, const TValveTable& table);

} // namespace prenmoor

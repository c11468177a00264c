// The files of a sweep in the working folder: results.txt (the piston and
// the valve at every 2 degrees of crank) and valve.bin (the valve travel
// table for Prenmoor), with the note of a sweep that warned, formatted here
// and put in place together under the folder's lock.
#pragma once

#include "AtomicFile.h"
#include "UserInterface.h"
#include "ValveTravelFile.h"

#include <string>
#include <vector>

namespace kestrow {

// The text of results.txt, CR LF lines: the engine and the lifting-arm
// angle, then a row of the crank angle, the piston and the valve for each of
// the `steps` steps of the revolution.
std::string ResultsFileText(const std::string& engineName, double armAngleDeg, const double* pistonPos,
                            const double* travel, int steps);

// What one sweep leaves in `workDir`.
struct GearResultFiles {
    std::string engineName;
    double armAngleDeg = 0;
    std::string resultsText;             // results.txt
    const shed::ValveTable* travel = {}; // valve.bin
    std::vector<std::string> warnings;   // the note beside them; none: an earlier note is removed
};

// Writes results.txt, valve.bin and the note whole before any is put in
// place, under the lock of the pair (ResultsPairName). A lock held by
// another program, or a file that cannot be written, is told of through `ui`
// ("Can't open Results file", "Cannot open Valve data file") and raises
// plat::EAbort.
void WriteGearResultFiles(const GearResultFiles& files, const std::string& workDir, plat::FileReplacer& replacer,
                          plat::IUserInterface& ui);

} // namespace kestrow

// The headless performance run:
//   prenmoor --batch --engine NAME --speed S[,S2,...] --cover T [--cb 0.9] [--json]
// in a working folder holding eng_cyl.dat, valve.bin and BINPSTM.BIN. It does
// what a pick of the engine followed by one "Get  Performance" per speed does
// on the forms, and prints the figures of the performance display.
#pragma once

#include <ostream>

namespace prenmoor {

// Returns the process exit status: 0 when every run finished, 1 when a run or
// the engine pick failed, 2 for a command line that cannot be used.
int RunPrenmoorBatch(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace prenmoor

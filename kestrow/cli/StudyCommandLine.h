// The options of the gear studies, kestrow --schedule and kestrow --cutoff
// (kestrow --schedule --help lists them).
#pragma once

#include <ostream>

namespace kestrow::study {

// Reads the command line and runs the study; returns the exit status (2 for
// a command line or input that cannot be used, as the other commands).
int RunStudyCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace kestrow::study

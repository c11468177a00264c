// The command lines of the gear studies on the shared command-line rules:
//
//   kestrow --schedule --engine NAME [--from A --to B] [--step S] [--csv FILE] [--json] [--dir FOLDER]
//   kestrow --cutoff PCT [--end front|back|mean] [--reverse] --engine NAME [--write] [--json] [--dir FOLDER]
//
// The program hands its command line here when IsStudyInvocation says so.
#pragma once

#include <ostream>

namespace kestrow::study {

// True when the command line asks for a schedule or the cut-off finder.
bool IsStudyInvocation(int argc, char** argv);

// Reads the command line and runs the study; returns the exit status (2 for
// a command line or input that cannot be used, as the other commands).
int RunStudyCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace kestrow::study

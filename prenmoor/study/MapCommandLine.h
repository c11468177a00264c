// The command line of the performance map on the shared command-line rules:
//
//   prenmoor --map --engine NAME --gear GEARNAME --cutoffs 15,20,... --speeds 10:80:5 --cover T
//            [--cb X] [--end front|back|mean] [--reverse] [--outside-admission]
//            [--csv FILE] [--json] [--threads N] [--svg FILE] [--png FILE] [--dir FOLDER]
//
// The program hands its command line here when IsMapInvocation says so.
#pragma once

#include "MapCommands.h"

#include <ostream>

namespace prenmoor::study {

bool IsMapInvocation(int argc, char** argv);

// `progressOnTerminal`: standard error is a terminal (a progress line is
// shown there while the map is made). `writePicture` draws the charts for
// --svg and --png (the program with windows provides it).
int RunMapCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, bool progressOnTerminal,
                      const MapPictureWriter& writePicture = {});

} // namespace prenmoor::study

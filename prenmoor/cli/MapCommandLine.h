// The options of the performance map, prenmoor --map (prenmoor --map --help
// lists them).
#pragma once

#include "MapCommands.h"

#include <ostream>

namespace prenmoor::study {

// `progressOnTerminal`: standard error is a terminal (a progress line is
// shown there while the map is made). `writePicture` draws the charts for
// --svg and --png (the program with windows provides it).
int RunMapCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, bool progressOnTerminal,
                      const MapPictureWriter& writePicture = {});

} // namespace prenmoor::study

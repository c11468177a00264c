// The command line of Prenmoor: its subcommands (the performance display's
// runs, the performance map, engines as text), each with its options, usage
// text, exit status and printed figures. `prenmoor --help` lists them.
#pragma once

#include "AtomicFile.h"
#include "MapCommands.h"
#include "PerformanceDisplay.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace prenmoor {

// Writes the picture of the indicator cards of the runs, each drawn over the
// ones before as on the display, to `path` (PNG or SVG by its extension);
// false with `problem` set. The program with windows provides it.
using CardPictureWriter =
    std::function<bool(const std::vector<TCardData>& cards, const std::string& path, std::string& problem)>;

// Runs the subcommand the command line asks for; returns the exit status of
// --batch: 0 when every run finished, 1 when a run or
// the engine pick failed, or Results.txt and detail.txt or the card picture
// cannot be written, 2 for a command line that cannot be used (--card
// without a picture writer). `--map` runs the performance map instead, whose
// --svg and --png pictures `writeMap` draws. `replacer` writes the result
// files (tests give one that fails as a full disk does).
int RunPrenmoorBatch(int argc, char** argv, std::ostream& out, std::ostream& err,
                     const CardPictureWriter& writeCard = {}, const study::MapPictureWriter& writeMap = {},
                     plat::FileReplacer& replacer = plat::FileReplacer::Default());

} // namespace prenmoor

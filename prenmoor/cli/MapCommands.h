// The performance map made for the command line once it has read its
// options: in a folder holding eng_cyl.dat, wal_data.dat and BINPSTM.BIN
// (empty: the working folder), nothing written there but the files asked
// for, the cells printed as a table or JSON.
// Exit status: 0 the map was made (failed cells included); 1 an engine or
// file cannot be read, or a file asked for cannot be written; 2 an input
// that cannot be used; 130 or 143 the map was stopped by SIGINT or SIGTERM
// (the cells finished by then are written, the others marked not run).
#pragma once

#include "MapTable.h"
#include "PerformanceMap.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace prenmoor::study {

struct MapOptions {
    std::string dir;
    std::string engine;  // in eng_cyl.dat
    std::string gear;    // in wal_data.dat
    std::string cutoffs; // "15,20,25" or "15:65:5"
    std::string speeds;  // "10,20" or "10:80:5"
    std::string cover;
    std::string cb = "0.9";
    kestrow::study::CutoffEnd end = kestrow::study::CutoffEnd::Mean;
    bool reverse = false;
    bool outsideAdmission = false;
    std::string csv;
    std::string svg, png; // the charts' picture files
    bool json = false;
    int threads = 0; // 0: all cores
};

// Writes the map's charts under `heading` to `path`, as SVG when `svg`, else
// PNG; false with `problem` set. The program with windows provides it.
using MapPictureWriter = std::function<bool(const std::vector<MapCell>& cells, bool loco, const std::string& heading,
                                            const std::string& path, bool svg, std::string& problem)>;

// Progress goes to `err` while the map is made: with `progressOnTerminal`
// (the front end passes true when standard error is a terminal) one line
// rewritten after each run, otherwise a line every few seconds; a map
// expected to take more than a minute says how long first. A picture asked
// for without `writePicture` is a command line that cannot be used.
int RunMapCommand(const MapOptions& options, std::ostream& out, std::ostream& err, bool progressOnTerminal,
                  const MapPictureWriter& writePicture = {});

} // namespace prenmoor::study

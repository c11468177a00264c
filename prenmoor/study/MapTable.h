// The performance map as a table (columns with their keys and units, one row
// per cell), as the Performance map window shows and saves it and the
// command line prints it, and the lists of cut-offs and speeds it is asked
// for.
#pragma once

#include "FigureKey.h"
#include "PerformanceMap.h"
#include "StudyTable.h"

#include <string>
#include <vector>

namespace prenmoor::study {

// "a,b,c" as they are, or "from:to:step" as the values from `from` to `to`.
// Throws std::invalid_argument for an empty list, a bad range or a value
// that is not a number.
std::vector<std::string> ListTexts(const std::string& spec);

// The figures a cell of the map lists, in the order of the table's columns
// and of the printed table: the printed heading, the column's key and unit,
// the window's heading and the value. A figure of locomotives only is left
// empty for a stationary engine. The count of iterations follows them.
struct CellFigure {
    const char* head;
    const plat::FigureKey& key;
    const char* title; // the window's heading
    bool locoOnly;
    double (*value)(const TPerformance&);
};
const std::vector<CellFigure>& CellFigures();

std::vector<plat::Column> MapColumns(bool loco);
plat::StudyTable MapTable(const std::vector<MapCell>& cells, bool loco);

} // namespace prenmoor::study

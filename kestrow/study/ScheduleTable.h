// The schedule as a table (columns with their keys and units, one row per
// lifting-arm angle), as the Schedule window shows and saves it and the
// command line prints it, and the cut-off finder on a stored gear.
#pragma once

#include "GearStudy.h"
#include "StudyTable.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kestrow::study {

// The figures of one position after its angle: the eight valve events,
// leads, port openings and die deflection. A position where the gear fails
// has them null; an event that does not happen is null.
std::vector<plat::Column> PositionColumns();
std::vector<nlohmann::json> PositionValues(const GearPosition& p);

// The columns of a schedule row (angle_deg, assembles, settles, the
// position's figures, problem) and the table of a schedule.
std::vector<plat::Column> ScheduleColumns();
plat::StudyTable ScheduleTable(const std::vector<GearPosition>& rows);

// The end EndName calls `name` ("front", "back", "mean"); false for any
// other text.
bool CutoffEndFromName(const std::string& name, CutoffEnd& end);

// The whole finder on a stored engine: the schedule of its gear side over the
// default range, then FindCutoff. Throws UnreachableCutoff.
CutoffFound FindCutoffAngle(const GearSweeper& sweeper, const CutoffRequest& request);

} // namespace kestrow::study

// What the Schedule window shows and does, without the window: the schedule
// of one engine over the default range or a range typed, the curves of its
// chart, "Find angle for cut-off" and the text that "Use this angle" puts
// into the results form's angle box. The window forwards to this object.
#pragma once

#include "GearStudy.h"
#include "StudyTable.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrow::study {

class ScheduleSession {
public:
    explicit ScheduleSession(const shed::KestrowEngine& stored) : sweeper_(stored) {}

    // The schedule over the default range, or over `range` (std::invalid_argument
    // for a range that cannot be used).
    void Compute();
    void Compute(const AngleRange& range);

    const std::vector<GearPosition>& Rows() const { return rows_; }
    plat::StudyTable Table() const; // the rows as "Save data…" writes them

    // The chart's curve of one end: (angle, cut-off) of every row where the
    // gear works and that cut-off happens, in angle order.
    std::vector<std::pair<double, double>> CutoffCurve(CutoffEnd end) const;

    // "Find angle for cut-off": the position found, or nullopt with the
    // reason in `error` (a cut-off out of reach names the range it has).
    std::optional<CutoffFound> Find(const CutoffRequest& request, std::string& error);
    // The angle last found, as "Use this angle" types it into the angle box:
    // to 0.0001 deg (the cut-off moves by far less than the finder's
    // tolerance), so that it fits the box, with the decimal separator `sep`;
    // empty when none was found.
    std::string AngleForResultsForm(char sep = '.') const;

private:
    GearSweeper sweeper_;
    std::vector<GearPosition> rows_;
    std::optional<CutoffFound> found_;
};

} // namespace kestrow::study

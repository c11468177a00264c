#include "ScheduleSession.h"

#include "GearStudyCommands.h"

#include <algorithm>

namespace kestrow::study {

void ScheduleSession::Compute()
{
    rows_ = DefaultSchedule(sweeper_);
}

void ScheduleSession::Compute(const AngleRange& range)
{
    rows_ = Schedule(sweeper_, range);
}

::study::StudyTable ScheduleSession::Table() const
{
    return ScheduleTable(rows_);
}

std::vector<std::pair<double, double>> ScheduleSession::CutoffCurve(CutoffEnd end) const
{
    std::vector<std::pair<double, double>> curve;
    for (const auto& p : rows_) {
        double c = 0;
        if (p.Usable() && CutoffOf(p, end, c))
            curve.emplace_back(p.angleDeg, c);
    }
    std::sort(curve.begin(), curve.end());
    return curve;
}

std::optional<CutoffFound> ScheduleSession::Find(const CutoffRequest& request, std::string& error)
{
    try {
        found_ = FindCutoffAngle(sweeper_, request);
        return found_;
    } catch (const UnreachableCutoff& e) {
        error = e.what();
        found_.reset();
        return std::nullopt;
    }
}

std::string ScheduleSession::AngleForResultsForm() const
{
    return found_ ? AngleText(found_->position.angleDeg) : std::string();
}

} // namespace kestrow::study

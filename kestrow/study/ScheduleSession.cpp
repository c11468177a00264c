/*
 * Holds one engine's schedule rows and the last cut-off position found, and derives the table, the
 * chart curve and the angle text from them. Compute has to run before Table or CutoffCurve has
 * rows to show, while Find works on the sweeper alone and leaves the rows as they are.
 */
#include "ScheduleSession.h"

#include <charconv>

#include "ScheduleTable.h"

#include <algorithm>

namespace kestrow::study {

void ScheduleSession::Compute() { rows_ = DefaultSchedule(sweeper_); }

void ScheduleSession::Compute(const AngleRange& range) { rows_ = Schedule(sweeper_, range); }

plat::StudyTable ScheduleSession::Table() const { return ScheduleTable(rows_); }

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
        // Only an unreachable cut-off becomes a message; another exception passes to the caller
        // and leaves the previous found_ in place.
        error = e.what();
        found_.reset();
        return std::nullopt;
    }
}

std::string ScheduleSession::AngleForResultsForm(char sep) const
{
    if (!found_)
        return {};
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, found_->position.angleDeg, std::chars_format::fixed, 4);
    std::string s(text, r.ptr);
    // Four decimals are always printed, so trimming zeros stops at the point: 20.0000 becomes 20.
    // and then 20, not 2.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative angle such as -0.00001 prints as -0.0000, which the trimming cuts to -0.
    if (s == "-0")
        s = "0";
    for (char& c : s)
        if (c == '.')
            c = sep;
    return s;
}

} // namespace kestrow::study

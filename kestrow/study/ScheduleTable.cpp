/*
 * Turns gear positions into table rows and finds the angle for a cut-off. Headings and values come
 * from separate functions that walk their lists in the same order, so a value belongs to its
 * column by position alone. A schedule row puts the position's figures between the angle with its
 * two flags and the problem text. Figures of an unusable position become null instead of being
 * left out, which keeps the rows equally long.
 */
#include "ScheduleTable.h"

#include "KestrowKeys.h"

#include <array>

namespace kestrow::study {

namespace {

using nlohmann::json;

// The event columns and the event each shows.
struct EventColumn {
    const plat::FigureKey& key;
    // Index into both `found` and `percent` of a position's events.
    int event;
};
const EventColumn EventColumns[] = {
    {keys::CutoffFront, CutOffFront},           {keys::CutoffBack, CutOffBack},
    {keys::AdmissionFront, AdmissionFront},     {keys::AdmissionBack, AdmissionBack},
    {keys::ReleaseFront, ReleaseFront},         {keys::ReleaseBack, ReleaseBack},
    {keys::CompressionFront, CompressionFront}, {keys::CompressionBack, CompressionBack},
};

// The figures after the events: leads, port openings, die deflection.
constexpr std::array<const plat::FigureKey*, 5> OtherKeys{&keys::LeadFront, &keys::LeadBack, &keys::PortOpeningFront,
                                                          &keys::PortOpeningBack, &keys::DieDeflection};
// Must keep the order of OtherKeys: a figure added or moved here needs the same change there, or
// it appears under another heading.
std::array<double, 5> OtherFigures(const GearPosition& p)
{
    const RevolutionFigures& r = p.Revolution();
    return {r.leadFront, r.leadBack, r.portOpeningFront, r.portOpeningBack, p.DieDeflection()};
}

plat::Column ColumnOf(const plat::FigureKey& k) { return {k.key, k.unit}; }

} // namespace

std::vector<plat::Column> PositionColumns()
{
    std::vector<plat::Column> c;
    for (const auto& e : EventColumns)
        c.push_back(ColumnOf(e.key));
    for (const plat::FigureKey* k : OtherKeys)
        c.push_back(ColumnOf(*k));
    return c;
}

std::vector<json> PositionValues(const GearPosition& p)
{
    std::vector<json> v;
    // A usable position can still lack an event, so `found` is tested for each one and gives null
    // in that column alone.
    for (const auto& e : EventColumns)
        v.push_back(p.Usable() && p.Events().found[e.event] ? json(p.Events().percent[e.event]) : json(nullptr));
    for (double x : OtherFigures(p))
        v.push_back(p.Usable() ? json(x) : json(nullptr));
    return v;
}

std::vector<plat::Column> ScheduleColumns()
{
    std::vector<plat::Column> c = {ColumnOf(keys::Angle), {"assembles", "true/false"}, {"settles", "true/false"}};
    for (auto& f : PositionColumns())
        c.push_back(f);
    c.push_back({"problem", "text"});
    return c;
}

plat::StudyTable ScheduleTable(const std::vector<GearPosition>& rows)
{
    plat::StudyTable t(ScheduleColumns());
    for (const auto& p : rows) {
        std::vector<json> v = {p.angleDeg, p.assembles, p.settles};
        for (auto& f : PositionValues(p))
            v.push_back(std::move(f));
        v.push_back(p.problem.empty() ? json(nullptr) : json(p.problem));
        t.AddRow(std::move(v));
    }
    return t;
}

// `end` is written only on a match, so a caller's default survives an unknown name.
bool CutoffEndFromName(const std::string& name, CutoffEnd& end)
{
    for (CutoffEnd e : {CutoffEnd::Front, CutoffEnd::Back, CutoffEnd::Mean})
        if (name == EndName(e)) {
            end = e;
            return true;
        }
    return false;
}

CutoffFound FindCutoffAngle(const GearSweeper& sweeper, const CutoffRequest& request)
{
    return FindCutoff(sweeper, DefaultSide(sweeper, request.reverse), request);
}

} // namespace kestrow::study

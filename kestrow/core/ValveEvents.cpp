#include "ValveEvents.h"

#include "FloatMath.h"

#include <cmath>

namespace kestrow {

namespace {

// The event table. With u = ValveType x travel the front port is open to
// steam while u > Slap and to exhaust while u < -Elap; the back port to
// steam while u < -Slap and to exhaust while u > Elap. An event is where
// f(t) = S t + L falls through 0, with S = sign x ValveType and L = level.
struct EventRule {
    int sign;      // times ValveType
    int levelSign; // times the lap
    bool steamLap; // the steam lap, else the exhaust lap
};
constexpr EventRule EventRules[EventCount] = {
    {-1, -1, false}, // compression, front: u rises through -Elap
    {-1, +1, true},  // admission, front: u rises through +Slap
    {+1, -1, true},  // cut-off, front: u falls through +Slap
    {+1, +1, false}, // release, front: u falls through -Elap
    {+1, -1, false}, // compression, back: u falls through +Elap
    {+1, +1, true},  // admission, back: u falls through -Slap
    {-1, -1, true},  // cut-off, back: u rises through -Slap
    {-1, +1, false}, // release, back: u rises through +Elap
};

} // namespace

double NotFoundEventPercent(int event)
{
    const int kind = event % 4; // 0 compression, 1 admission, 2 cut-off, 3 release
    return (kind == 1 || kind == 2) ? 0.0 : 100.0;
}

void FindValveEvents(const double* t, const double* pos, const shed::KestrowEngine& e, ValveEvents& events)
{
    for (int j = 0; j < EventCount; ++j) {
        const EventRule& rule = EventRules[j];
        const int S = rule.sign * e.ValveType;
        const double lap = rule.steamLap ? e.Slap : e.Elap;
        const double L = rule.levelSign > 0 ? lap : -lap;
        events.found[j] = false;
        for (int i = 0; i < StepsPerRevolution; ++i) {
            if (fp::Gt(S * t[i] + L, 0) && fp::Lt(S * t[i + 1] + L, 0) && fp::Lt(S * (t[i + 1] - t[i]), 0)) {
                const double tStar = -S * L; // the crossing travel
                events.pos[j] = pos[i] + fp::Div((pos[i + 1] - pos[i]) * (tStar - t[i]), t[i + 1] - t[i]);
                events.found[j] = true;
                break;
            }
        }
    }
}

void EventPercents(double stroke, ValveEvents& events)
{
    const double R = stroke / 2;
    for (int j = 0; j < EventCount; ++j) {
        if (!events.found[j])
            events.percent[j] = NotFoundEventPercent(j);
        else if (j < 4) // from the front dead centre, 0 at +R
            events.percent[j] = fp::Div((R - events.pos[j]) * 100, R) * 0.5;
        else // from the back dead centre, 0 at -R
            events.percent[j] = 100 - fp::Div((R - events.pos[j]) * 100, R) * 0.5;
    }
}

TravelExtremes FindTravelExtremes(const double* travel)
{
    TravelExtremes x;
    for (int i = 0; i < StepsPerRevolution; ++i) {
        if (fp::Gt(travel[i], x.max))
            x.max = travel[i];
        if (!fp::Ge(travel[i], x.min))
            x.min = travel[i];
    }
    return x;
}

RevolutionFigures AnalyseRevolution(const double* travel, const double* pistonPos, const shed::KestrowEngine& e)
{
    RevolutionFigures f;
    FindValveEvents(travel, pistonPos, e, f.events);
    EventPercents(e.Mcrank, f.events);
    f.travel = FindTravelExtremes(travel);

    // Leads at the dead centres of steps 0 and 90, for both valve types.
    f.leadBack = std::fabs(travel[0]) - e.Slap;
    f.leadFront = std::fabs(travel[90]) - e.Slap;
    if (e.ValveType == 1) {
        f.portOpeningFront = f.travel.max - e.Slap;
        f.portOpeningBack = -f.travel.min - e.Slap;
    } else {
        f.portOpeningBack = f.travel.max - e.Slap;
        f.portOpeningFront = -f.travel.min - e.Slap;
    }
    if (fp::Gt(f.portOpeningBack, e.Port))
        f.portOpeningBack = e.Port;
    if (fp::Gt(f.portOpeningFront, e.Port))
        f.portOpeningFront = e.Port;
    return f;
}

} // namespace kestrow

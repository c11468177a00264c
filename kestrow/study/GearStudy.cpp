/*
 * Turns a stored engine and a lifting-arm angle into valve-gear figures, and builds ranges,
 * schedules and a cut-off search on that one operation. A GearSweeper checks the engine and keeps
 * the copy that went through the dimension boxes; its Sweep reports a gear fault inside the
 * GearPosition it returns, whereas a refused engine, a bad range or an unreachable cut-off is
 * thrown. DefaultSide sweeps outwards from mid gear, and both the default schedule and the cut-off
 * search rely on that order.
 */
#include "GearStudy.h"

#include "DimensionFields.h"
#include "EngineFields.h"
#include "RecordingUi.h"
#include "TextTools.h"

#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace kestrow::study {

const char* EndName(CutoffEnd end)
{
    switch (end) {
    case CutoffEnd::Front:
        return "front";
    case CutoffEnd::Back:
        return "back";
    // Leaves the switch instead of returning, so a value outside the enumeration also ends at the
    // return below it.
    case CutoffEnd::Mean:
        break;
    }
    return "mean";
}

// The percentage is written even when the result is false, so a caller must test the result before
// using it. For the mean, 60 in front and 70 at the back give 65, and both events must have been
// found.
bool CutoffOf(const GearPosition& p, CutoffEnd end, double& percent)
{
    const bool front = p.Events().found[CutOffFront], back = p.Events().found[CutOffBack];
    switch (end) {
    case CutoffEnd::Front:
        percent = p.Events().percent[CutOffFront];
        return front;
    case CutoffEnd::Back:
        percent = p.Events().percent[CutOffBack];
        return back;
    case CutoffEnd::Mean:
        break;
    }
    percent = (p.Events().percent[CutOffFront] + p.Events().percent[CutOffBack]) / 2;
    return front && back;
}

std::string AngleText(double deg)
{
    char text[32];
    // Seventeen significant digits bring any double back unchanged when read: 0.1 is written as
    // 0.10000000000000001. The longest such text, with sign and exponent, fits in the 32
    // characters.
    std::snprintf(text, sizeof text, "%.17g", deg);
    return text;
}

std::string SweepRangeProblem(const shed::KestrowEngine& stored, shed::FieldWords words)
{
    // A value that is not finite would leave its box empty: checked first.
    if (std::string problem = shed::RangeProblem(stored, words); !problem.empty())
        return problem;
    shed::KestrowEngine handed = stored;
    ThroughDimensionBoxes(stored, handed);
    // Judged a second time on the values a GearSweeper would really sweep, because a field can be
    // in range as stored and out of range once it has been through the boxes.
    return shed::RangeProblem(handed, words);
}

// Throwing here means that no sweeper exists for a refused engine. Engine() returns the copy as
// changed by the boxes, not the stored record.
GearSweeper::GearSweeper(const shed::KestrowEngine& stored) : engine_(stored)
{
    if (const std::string problem = SweepRangeProblem(stored); !problem.empty())
        throw shed::EEngineRange(problem);
    // What "GET    RESULTS" hands to the results form for the picked engine.
    ThroughDimensionBoxes(stored, engine_);
}

GearPosition GearSweeper::Sweep(double angleDeg) const
{
    GearPosition p;
    p.angleDeg = angleDeg;
    plat::RecordingUi ui;
    auto gear = std::make_unique<TValveGear>(ui);
    SweepOutcome o;
    try {
        gear->LoadEngine(engine_);
        o = gear->Sweep(angleDeg);
    } catch (const plat::Exception& e) {
        // On a fault the texts recorded by the ui come first, then the exception's own, then its
        // cause. The cause is also kept by itself so that a command can print it separately.
        std::vector<std::string> texts = ui.Texts();
        texts.push_back(e.what());
        p.cause = e.Cause();
        if (!p.cause.empty())
            texts.push_back(p.cause);
        p.problem = plat::JoinTexts(texts);
        return p; // not assembled: the figures stay empty
    }
    // A negative step means that no step failed; step 0 is a real failure. The figures are copied
    // below even if one of these is false, so readers must ask Usable() first.
    p.assembles = gear->Diagnostics().firstUnassembledStep < 0;
    p.settles = gear->Diagnostics().firstUnsettledStep < 0;
    p.problem = plat::JoinTexts(o.warnings);
    p.figures = o.figures;
    p.valve = o.valveTable;
    return p;
}

// The number of steps is the quotient rounded down after a millionth is added. From 0 to 0.3 by
// 0.1 the quotient comes out just under 3, and without the addition the last angle would be lost.
std::vector<double> RangeAngles(const AngleRange& r)
{
    // Written as a negated comparison so that a step that is not a number is refused too.
    if (!(r.step > 0) || !std::isfinite(r.step))
        throw std::invalid_argument("the step must be a positive number of degrees");
    if (!std::isfinite(r.from) || !std::isfinite(r.to) || r.to < r.from)
        throw std::invalid_argument("the range must run from a smaller angle to a greater one");
    std::vector<double> angles;
    // Each angle from the start and its index, so that steps do not add up errors.
    const double count = std::floor((r.to - r.from) / r.step + 1e-6);
    // Compared as a double before the cast below, since casting a value too large for int is
    // undefined.
    if (count > 100000)
        throw std::invalid_argument("the range holds too many angles for its step");
    // The last angle is replaced by the exact end when it lands on it but for rounding, as 3 * 0.1
    // does for 0.3. From 0 to 1 by 0.3 it stays 0.9.
    for (int i = 0; i <= static_cast<int>(count); ++i)
        angles.push_back(i == count && std::fabs(r.from + i * r.step - r.to) < 1e-6 * r.step ? r.to
                                                                                             : r.from + i * r.step);
    return angles;
}

namespace {

// The angles of a side from mid gear outwards.
std::vector<double> SideAngles(bool reverse)
{
    std::vector<double> angles;
    for (int a = 0; a <= DefaultRangeLimitDeg; ++a)
        angles.push_back(reverse ? -a : a);
    return angles;
}

} // namespace

std::vector<GearPosition> DefaultSide(const GearSweeper& sweeper, bool reverse, const plat::ForEachIndex& forEach)
{
    const std::vector<double> angles = SideAngles(reverse);
    std::vector<GearPosition> side;
    // The 91 angles make eleven rounds of 8 and a last one of 3.
    for (std::size_t first = 0; first < angles.size(); first += SideRound) {
        const std::size_t count = std::min<std::size_t>(SideRound, angles.size() - first);
        std::vector<GearPosition> round(count);
        // Each call writes only its own element of a vector sized beforehand, so calls may run
        // side by side. forEach must not return before all of them are done, as the results are
        // read next.
        forEach(static_cast<int>(count), [&](int i) { round[i] = sweeper.Sweep(angles[first + i]); });
        for (GearPosition& p : round) {
            // Later positions of the round are dropped even if usable, so the side has no gaps. A
            // failure at 13 degrees leaves 0 to 12, after 16 sweeps.
            if (!p.Usable())
                return side;
            side.push_back(std::move(p));
        }
    }
    return side;
}

AngleRange DefaultRange(const GearSweeper& sweeper)
{
    const auto back = DefaultSide(sweeper, true), fore = DefaultSide(sweeper, false);
    // Testing one side is enough: both start with the same sweep at 0, so they are empty together
    // and back.back() below has an element.
    if (fore.empty())
        return {0, 0, 1};
    return {back.back().angleDeg, fore.back().angleDeg, 1};
}

std::vector<GearPosition> DefaultSchedule(const GearSweeper& sweeper)
{
    const auto back = DefaultSide(sweeper, true), fore = DefaultSide(sweeper, false);
    if (fore.empty())
        return {sweeper.Sweep(0)};
    std::vector<GearPosition> rows(back.rbegin(), back.rend() - 1); // outermost first, mid gear once
    rows.insert(rows.end(), fore.begin(), fore.end());
    return rows;
}

std::vector<GearPosition> Schedule(const GearSweeper& sweeper, const AngleRange& range)
{
    std::vector<GearPosition> rows;
    for (double a : RangeAngles(range))
        rows.push_back(sweeper.Sweep(a));
    return rows;
}

CutoffFound FindCutoff(const GearSweeper& sweeper, const std::vector<GearPosition>& side, const CutoffRequest& req)
{
    const char* gearName = req.reverse ? "back gear" : "fore gear";
    char text[200];
    if (!std::isfinite(req.percent)) {
        throw UnreachableCutoff("the cut-off must be a number");
    }

    // The cut-off of a usable position, or none.
    const auto cutoff = [&](const GearPosition& p) -> std::optional<double> {
        double c = 0;
        if (p.Usable() && CutoffOf(p, req.end, c))
            return c;
        return std::nullopt;
    };

    // Bracket: neighbouring usable positions from mid gear outwards.
    const GearPosition* lo = nullptr;
    const GearPosition* hi = nullptr;
    // Starting with lowest above highest lets the message below tell that no position gave a
    // cut-off.
    double lowest = INFINITY, highest = -INFINITY, lowAngle = 0, highAngle = 0;
    for (std::size_t i = 0; i < side.size(); ++i) {
        const auto c = cutoff(side[i]);
        if (!c)
            continue;
        if (*c < lowest) {
            lowest = *c;
            lowAngle = side[i].angleDeg;
        }
        if (*c > highest) {
            highest = *c;
            highAngle = side[i].angleDeg;
        }
        // An exact hit needs no root finding. It also covers a neighbour whose product below is
        // zero: the strict comparison passes it over and the next turn finds it here.
        if (*c == req.percent) {
            CutoffFound f{req, side[i], *c, 0};
            return f;
        }
        if (i + 1 < side.size()) {
            const auto d = cutoff(side[i + 1]);
            // For a wanted 50 with cut-offs 70, 60 and 45, the products are 200 and then -50, so
            // the second pair is the bracket.
            if (d && (*c - req.percent) * (*d - req.percent) < 0) {
                lo = &side[i];
                hi = &side[i + 1];
                break;
            }
        }
    }
    if (lo == nullptr) {
        if (lowest > highest)
            std::snprintf(text, sizeof text, "the gear gives no %s cut-off in %s", EndName(req.end), gearName);
        else
            std::snprintf(text, sizeof text,
                          "a %s cut-off of %.4g %% is out of reach in %s: the gear gives %.4g %% (at %.4g deg) "
                          "to %.4g %% (at %.4g deg)",
                          EndName(req.end), req.percent, gearName, lowest, lowAngle, highest, highAngle);
        throw UnreachableCutoff(text);
    }

    // TOMS 748 on the sweep between the two. The function is the cut-off of
    // the sweep minus the one wanted; a sweep whose cut-off cannot be taken
    // ends the search.
    struct NotUsable {};
    int sweeps = 0;
    std::optional<GearPosition> best;
    double bestError = INFINITY;
    const auto f = [&](double angle) {
        GearPosition p = sweeper.Sweep(angle);
        ++sweeps;
        const auto c = cutoff(p);
        if (!c)
            throw NotUsable{};
        const double err = *c - req.percent;
        if (std::fabs(err) < bestError) {
            bestError = std::fabs(err);
            best = std::move(p);
        }
        return err;
    };
    // Stops on the best sweep so far, not on the width of the interval, and aims at a quarter of
    // the tolerance.
    const auto close = [&](double, double) { return bestError <= CutoffTolerancePct / 4; };
    std::uintmax_t maxIter = 60;
    try {
        // In back gear the angles fall from mid gear outwards.
        const bool rising = lo->angleDeg < hi->angleDeg;
        // The solver needs the smaller angle first. Both ends have a cut-off, or they would not
        // form a bracket, and handing over their errors saves sweeping them again.
        const GearPosition& a = rising ? *lo : *hi;
        const GearPosition& b = rising ? *hi : *lo;
        boost::math::tools::toms748_solve(f, a.angleDeg, b.angleDeg, *cutoff(a) - req.percent, *cutoff(b) - req.percent,
                                          close, maxIter);
    } catch (const NotUsable&) {
    } catch (const boost::math::evaluation_error&) {
    }
    // A search cut short by an exception or by the iteration limit still succeeds if its best
    // sweep is close enough: an error of 0.006 passes here though it did not stop the solver.
    if (!best || bestError > CutoffTolerancePct) {
        std::snprintf(text, sizeof text,
                      "the %s cut-off of %.4g %% could not be found to %.2g %% of stroke between %.4g and %.4g deg "
                      "in %s",
                      EndName(req.end), req.percent, CutoffTolerancePct, lo->angleDeg, hi->angleDeg, gearName);
        throw UnreachableCutoff(text);
    }
    CutoffFound found{req, *best, 0, sweeps};
    CutoffOf(found.position, req.end, found.cutoffPct);
    return found;
}

} // namespace kestrow::study

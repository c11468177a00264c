/*
 * Measures how evenly a valve gear cuts off at the two ends and compares a changed gear with the
 * original. FindWorkingRanges fixes the angles once, from the original; SweepRanges or JudgeFully
 * then turns a sweeper into a GearJudgement over those ranges, and CheckLimits sets two such
 * judgements side by side. Samples are matched by index and so are points, so both judgements must
 * come from the same ranges and the same cut-off list. The cut-off list must not be empty, since
 * its lowest and highest entries are read without a check. Work handed to forEach writes to its
 * own slot, and totals are taken after it returns.
 */
#include "GearJudge.h"

#include "NumFmt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrow::design {

namespace {

using study::CutoffEnd;
using study::CutoffRequest;
using study::GearPosition;
using study::GearSweeper;

// The figures of a usable position; false when it is not usable.
bool SampleOf(const GearPosition& p, RangeSample& s)
{
    // A false return leaves `s` as it was, so the caller must discard or ignore that sample.
    if (!p.Usable())
        return false;
    // Both ends must have been found for the mean and difference to mean anything; code that uses
    // front and back as cut-offs tests this flag first.
    s.hasCutoffs = p.Events().found[CutOffFront] && p.Events().found[CutOffBack];
    s.angleDeg = p.angleDeg;
    s.front = p.Events().percent[CutOffFront];
    s.back = p.Events().percent[CutOffBack];
    s.leadFront = p.Revolution().leadFront;
    s.leadBack = p.Revolution().leadBack;
    s.openingFront = p.Revolution().portOpeningFront;
    s.openingBack = p.Revolution().portOpeningBack;
    s.dieDeflection = p.DieDeflection();
    return true;
}

// Builds the text for a position that failed: its cause if there is one, else its problem, else a
// general phrase, so the message never ends in nothing.
std::string FailedAt(const GearPosition& p, bool reverse)
{
    std::string why = p.cause.empty() ? p.problem : p.cause;
    if (why.empty())
        why = "the gear does not settle";
    return "at " + plat::FormatFixed(p.angleDeg, 2) + " deg in " + GearWord(reverse) + " gear: " + why;
}

// The first neighbouring samples whose mean cut-offs bracket `c`, from mid
// gear outwards, and where between them; false when none do.
bool Bracket(const std::vector<RangeSample>& s, double c, std::size_t& i, double& f)
{
    // Writing the test as i + 1 < size keeps an empty list from wrapping the unsigned index round.
    // A pair with a missing cut-off at either sample is skipped, so no line is drawn across a gap.
    for (i = 0; i + 1 < s.size(); ++i) {
        if (!s[i].hasCutoffs || !s[i + 1].hasCutoffs)
            continue;
        const double a = s[i].Mean() - c, b = s[i + 1].Mean() - c;
        if (a == 0) {
            f = 0;
            return true;
        }
        // A product below zero means the two means lie on opposite sides of `c`. With means 70 and
        // 74 and c = 73, a = -3 and b = 1, so f = -3 / -4 = 0.75. When b is zero f comes out as 1,
        // the second sample itself.
        if (a * b < 0 || b == 0) {
            f = a / (a - b);
            return true;
        }
    }
    // Reached when the last sample sits exactly on `c` but had no usable neighbour before it, or
    // is the sole sample. The index is then the last one, with no sample after it.
    if (!s.empty() && s.back().hasCutoffs && s.back().Mean() == c) {
        i = s.size() - 1;
        f = 0;
        return true;
    }
    return false;
}

// A share of 0 gives `a` and 1 gives `b`; Bracket keeps f within that span, so nothing is
// extrapolated.
double Lerp(double a, double b, double f) { return a + f * (b - a); }

// The gear at cut-off `c` by straight lines between the neighbouring samples.
CutoffPoint Interpolated(const std::vector<RangeSample>& s, std::size_t i, double f, double c, bool reverse)
{
    const RangeSample& a = s[i];
    // Bracket may return the last index; clamping makes both ends the same sample there instead of
    // reading past the end.
    const RangeSample& b = s[std::min(i + 1, s.size() - 1)];
    return {c,
            reverse,
            Lerp(a.angleDeg, b.angleDeg, f),
            Lerp(a.front, b.front, f),
            Lerp(a.back, b.back, f),
            Lerp(a.leadFront, b.leadFront, f),
            Lerp(a.leadBack, b.leadBack, f),
            Lerp(a.openingFront, b.openingFront, f),
            Lerp(a.openingBack, b.openingBack, f)};
}

// The evenness of one usable gear between the lowest and highest listed
// cut-off, and its listed cut-offs by interpolation.
void TakeEvenness(GearSide& g, const std::vector<double>& cutoffs)
{
    // Taken by value and not by position, so the listed cut-offs may come in any order.
    const double lo = *std::min_element(cutoffs.begin(), cutoffs.end());
    const double hi = *std::max_element(cutoffs.begin(), cutoffs.end());
    g.worst = g.sumSquares = 0;
    // The sign of a difference is dropped in both figures: differences of 1 and -2 give a worst of
    // 2 and a sum of squares of 5.
    const auto take = [&g](double d) {
        g.worst = std::max(g.worst, std::fabs(d));
        g.sumSquares += d * d;
    };
    for (const RangeSample& s : g.samples)
        if (s.hasCutoffs && s.Mean() >= lo && s.Mean() <= hi)
            take(s.Difference());
    g.reachesCutoffs = true;
    // The two end values are added by interpolation because whole degrees rarely land on them, and
    // a large difference just at the edge of the range would otherwise be missed.
    for (const double c : {lo, hi}) {
        std::size_t i = 0;
        double f = 0;
        if (!Bracket(g.samples, c, i, f)) {
            g.reachesCutoffs = false;
            continue;
        }
        take(Interpolated(g.samples, i, f, c, g.reverse).Difference());
        // With a single listed cut-off both ends are the same value, and taking it twice would
        // double its share of the sum of squares.
        if (lo == hi)
            break;
    }
    // Points keep the order of the list, but a cut-off that is not bracketed is left out, so there
    // may be fewer points than listed cut-offs. CheckLimits compares the counts before pairing
    // them.
    g.points.clear();
    for (const double c : cutoffs) {
        std::size_t i = 0;
        double f = 0;
        if (Bracket(g.samples, c, i, f))
            g.points.push_back(Interpolated(g.samples, i, f, c, g.reverse));
        else
            g.reachesCutoffs = false;
    }
}

// Sums the gears into the judgement and must run after every gear is filled in. The worst figures
// are maxima over the gears, while the squares add up.
void TakeTotals(GearJudgement& j)
{
    j.usable = true;
    j.worst = j.sumSquares = j.fineWorst = 0;
    for (const GearSide& g : j.gears) {
        // One unusable gear makes the whole judgement unusable and adds nothing to the figures.
        // The first problem met is the one kept, so fore gear's message comes before back gear's.
        if (!g.usable) {
            j.usable = false;
            if (j.problem.empty())
                j.problem = g.problem;
            continue;
        }
        // An unreached cut-off leaves a message but does not clear `usable`, so a caller that
        // needs all the listed cut-offs must look at reachesCutoffs too.
        if (!g.reachesCutoffs && j.problem.empty())
            j.problem = std::string("the listed cut-offs are not all reached in ") + GearWord(g.reverse) +
                        " gear within its working range";
        j.worst = std::max(j.worst, g.worst);
        j.sumSquares += g.sumSquares;
        j.fineWorst = std::max(j.fineWorst, g.fineWorst);
    }
}

// The mean cut-offs of the fine scan: every 1 % from the lowest listed, and
// the highest.
std::vector<double> FineLevels(const std::vector<double>& cutoffs)
{
    const double lo = *std::min_element(cutoffs.begin(), cutoffs.end());
    const double hi = *std::max_element(cutoffs.begin(), cutoffs.end());
    std::vector<double> levels;
    // The strict comparison keeps the highest level from appearing twice: 25 to 27 gives 25, 26,
    // 27, and 25 to 27.5 gives 25, 26, 27, 27.5. Equal ends give one level.
    for (int k = 0; lo + k < hi; ++k)
        levels.push_back(lo + k);
    levels.push_back(hi);
    return levels;
}

// Records the cut-off asked for beside the figures of the position the finder settled on, so their
// mean need not equal `c` to the last digit.
CutoffPoint PointOf(const study::CutoffFound& f, double c, bool reverse)
{
    RangeSample s;
    SampleOf(f.position, s);
    return {c, reverse, s.angleDeg, s.front, s.back, s.leadFront, s.leadBack, s.openingFront, s.openingBack};
}

} // namespace

const char* GearsName(DesignGears gears)
{
    switch (gears) {
    case DesignGears::Fore:
        return "fore";
    case DesignGears::Back:
        return "back";
    case DesignGears::Both:
        break;
    }
    return "both";
}

// Compares against GearsName itself, so the two directions cannot drift apart; `gears` is
// unchanged when the name is unknown.
bool GearsFromName(const std::string& name, DesignGears& gears)
{
    for (const DesignGears g : {DesignGears::Fore, DesignGears::Back, DesignGears::Both})
        if (name == GearsName(g)) {
            gears = g;
            return true;
        }
    return false;
}

const char* GearWord(bool reverse) { return reverse ? "back" : "fore"; }

std::vector<bool> JudgedGears(DesignGears gears)
{
    switch (gears) {
    case DesignGears::Fore:
        return {false};
    case DesignGears::Back:
        return {true};
    case DesignGears::Both:
        break;
    }
    return {false, true};
}

// The table is indexed by the enum's value, so a new or moved Limit needs the same change here and
// in LimitName.
const char* LimitCode(Limit l)
{
    static const char* const codes[] = {"L1", "L2", "L3", "L4", "L5"};
    return codes[static_cast<int>(l)];
}

const char* LimitName(Limit l)
{
    static const char* const names[] = {"assembly", "full-gear cut-off", "die deflection", "lead", "port opening"};
    return names[static_cast<int>(l)];
}

// The list is never empty and ends exactly at full gear. 22.5 gives 0 to 22 and then 22.5; 22
// gives 0 to 21 and then 22, because the strict comparison leaves the end to the last push.
// GearSide::FullGear relies on that last place.
std::vector<double> WorkingRange::Angles() const
{
    const double full = std::fabs(fullGearDeg);
    const double sign = reverse ? -1 : 1;
    std::vector<double> angles;
    for (int a = 0; a < full; ++a)
        angles.push_back(sign * a);
    angles.push_back(fullGearDeg);
    return angles;
}

double GearSide::MaxDieDeflection() const
{
    double m = 0;
    for (const RangeSample& s : samples)
        m = std::max(m, s.dieDeflection);
    return m;
}

// Starts from infinity so that the first lead always replaces it; a gear without samples returns
// infinity, and LeadMax minus infinity.
double GearSide::LeadMin() const
{
    double m = std::numeric_limits<double>::infinity();
    for (const RangeSample& s : samples)
        m = std::min({m, s.leadFront, s.leadBack});
    return m;
}

double GearSide::LeadMax() const
{
    double m = -std::numeric_limits<double>::infinity();
    for (const RangeSample& s : samples)
        m = std::max({m, s.leadFront, s.leadBack});
    return m;
}

// Settles the angles for each judged gear from the original's own sweep. Failures are thrown,
// since without a sound original there is nothing to compare a proposal with.
std::vector<WorkingRange> FindWorkingRanges(const GearSweeper& sweeper, const std::vector<double>& cutoffs,
                                            DesignGears gears, const std::vector<double>& fullGearDeg)
{
    const double highest = *std::max_element(cutoffs.begin(), cutoffs.end());
    std::vector<WorkingRange> ranges;
    const std::vector<bool> judged = JudgedGears(gears);
    for (std::size_t k = 0; k < judged.size(); ++k) {
        const bool reverse = judged[k];
        const double sign = reverse ? -1 : 1;
        const std::vector<GearPosition> side = study::DefaultSide(sweeper, reverse);
        // At least two positions are needed to have a range. The side is read as one position per
        // whole degree from mid gear, so its size is the next degree out; that one is swept again
        // to get the reason for the message.
        if (side.size() < 2) {
            const GearPosition p = sweeper.Sweep(sign * static_cast<double>(side.size()));
            throw std::runtime_error("the gear does not assemble or its valve does not settle " + FailedAt(p, reverse));
        }
        WorkingRange r{reverse, 0, false, false};
        // A single value serves every gear; otherwise values are matched by position in the judged
        // list, and a missing one counts as 0, which means full gear is to be found.
        const double given = fullGearDeg.size() == 1  ? fullGearDeg.front()
                             : k < fullGearDeg.size() ? fullGearDeg[k]
                                                      : 0;
        if (given > 0) {
            r.fullGearDeg = sign * given;
            r.given = true;
            const double lastWhole = std::fabs(side.back().angleDeg);
            // Checks the whole degrees inside the set range first. With 24 the last degree swept,
            // a setting of 24.5 passes here and has its end tested below, while 25.5 is refused
            // and the sweep at 25 supplies the reason.
            if (std::floor(given) > lastWhole)
                throw std::runtime_error("the gear does not assemble inside the full gear set (" +
                                         plat::FormatFixed(given, 2) + " deg) " +
                                         FailedAt(sweeper.Sweep(sign * (lastWhole + 1)), reverse));
            if (const GearPosition p = sweeper.Sweep(r.fullGearDeg); !p.Usable())
                throw std::runtime_error("the gear does not assemble at the full gear set " + FailedAt(p, reverse));
        } else {
            try {
                // Aims past the highest listed cut-off, so 75 % looks for a mean of 80 %. That
                // margin puts samples on both sides of the highest listed value for interpolation.
                const study::CutoffFound f = study::FindCutoff(
                    sweeper, side, CutoffRequest{highest + FullGearBeyondPct, CutoffEnd::Mean, reverse});
                r.fullGearDeg = f.position.angleDeg;
            } catch (const study::UnreachableCutoff&) {
                // Not reaching the extended cut-off is no error: the range then ends at the
                // outermost position of the side, and the flag records why.
                r.fullGearDeg = side.back().angleDeg;
                r.assemblyLimit = true;
            }
            // A range of zero would hold mid gear alone and leave no neighbour to interpolate
            // with, so it is widened to one degree in the gear's own direction.
            if (r.fullGearDeg == 0)
                r.fullGearDeg = sign * 1;
        }
        ranges.push_back(r);
    }
    return ranges;
}

GearJudgement SweepRanges(const GearSweeper& sweeper, const std::vector<WorkingRange>& ranges,
                          const std::vector<double>& cutoffs, const plat::ForEachIndex& forEach)
{
    GearJudgement j;
    // Sized before forEach runs, so each call can hold a reference to its own element and none of
    // them moves.
    j.gears.resize(ranges.size());
    forEach(static_cast<int>(ranges.size()), [&](int k) {
        const WorkingRange& r = ranges[k];
        GearSide& g = j.gears[k];
        g.reverse = r.reverse;
        const std::vector<double> angles = r.Angles();
        g.samples.resize(angles.size());
        // Full gear first: a gear that fails fails mostly there.
        std::vector<std::size_t> order{angles.size() - 1};
        // The order changes only when an angle is swept. Each result goes to its own index in
        // samples, which therefore still runs from mid gear to full gear, as Bracket expects.
        for (std::size_t i = 0; i + 1 < angles.size(); ++i)
            order.push_back(i);
        g.usable = true;
        for (const std::size_t i : order) {
            const GearPosition p = sweeper.Sweep(angles[i]);
            if (!SampleOf(p, g.samples[i])) {
                g.usable = false;
                g.problem = FailedAt(p, r.reverse);
                // Dropping the partly filled list keeps default zeros from being read as measured
                // figures. The return ends this gear alone; the others go on.
                g.samples.clear();
                return;
            }
        }
        TakeEvenness(g, cutoffs);
    });
    TakeTotals(j);
    return j;
}

GearJudgement JudgeFully(const GearSweeper& sweeper, const std::vector<WorkingRange>& ranges,
                         const std::vector<double>& cutoffs, const plat::ForEachIndex& forEach)
{
    // Every angle of every gear, side by side.
    std::vector<std::pair<std::size_t, double>> jobs; // gear, angle
    // The full positions are kept, not just their samples, because the finder below takes them as
    // its starting side.
    std::vector<std::vector<GearPosition>> sides(ranges.size());
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const std::vector<double> angles = ranges[k].Angles();
        sides[k].resize(angles.size());
        for (const double a : angles)
            jobs.emplace_back(k, a);
    }
    std::vector<GearPosition> swept(jobs.size());
    // Flattening the gears into one list lets the angles of all gears share the same forEach.
    // Unlike SweepRanges, a failed angle does not stop the rest.
    forEach(static_cast<int>(jobs.size()), [&](int i) { swept[i] = sweeper.Sweep(jobs[i].second); });
    // Deals the results back out by gear. This works because jobs were added gear by gear in angle
    // order; `n` restarts at each new gear.
    for (std::size_t i = 0, k = 0, n = 0; i < jobs.size(); ++i) {
        if (jobs[i].first != k) {
            k = jobs[i].first;
            n = 0;
        }
        sides[k][n++] = std::move(swept[i]);
    }

    GearJudgement j;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        GearSide g;
        g.reverse = ranges[k].reverse;
        g.usable = true;
        g.samples.resize(sides[k].size());
        for (std::size_t i = 0; i < sides[k].size(); ++i)
            if (!SampleOf(sides[k][i], g.samples[i])) {
                g.usable = false;
                // Samples are read from mid gear outwards, so the failure named is the innermost
                // one, whereas SweepRanges tries full gear first and may name another angle.
                g.problem = FailedAt(sides[k][i], g.reverse);
                g.samples.clear();
                break;
            }
        if (g.usable)
            TakeEvenness(g, cutoffs);
        j.gears.push_back(std::move(g));
    }

    // The listed cut-offs and the fine scan by the finder, side by side.
    const std::vector<double> levels = FineLevels(cutoffs);
    struct Find {
        std::size_t gear;
        double cutoff;
        bool listed;
        CutoffPoint point;
        bool found = false;
    };
    // The list is complete before forEach starts, and each call writes to its own entry. For each
    // gear the listed cut-offs come in list order and then the fine levels, an order the
    // collecting loop passes on to points and fine.
    std::vector<Find> finds;
    for (std::size_t k = 0; k < j.gears.size(); ++k) {
        if (!j.gears[k].usable)
            continue;
        for (const double c : cutoffs)
            finds.push_back({k, c, true, {}});
        for (const double c : levels)
            finds.push_back({k, c, false, {}});
    }
    forEach(static_cast<int>(finds.size()), [&](int i) {
        Find& f = finds[i];
        const bool reverse = ranges[f.gear].reverse;
        try {
            f.point =
                PointOf(study::FindCutoff(sweeper, sides[f.gear], CutoffRequest{f.cutoff, CutoffEnd::Mean, reverse}),
                        f.cutoff, reverse);
            f.found = true;
        } catch (const study::UnreachableCutoff&) {
        }
    });
    for (GearSide& g : j.gears) {
        if (g.usable) {
            // Discards the interpolated points that TakeEvenness left, so that the finder's own
            // replace them. The worst and the sum of squares stay as taken from the samples, which
            // keeps them on the same footing as those of SweepRanges.
            g.points.clear();
            g.fineWorst = 0;
        }
    }
    for (const Find& f : finds) {
        GearSide& g = j.gears[f.gear];
        if (!f.found) {
            // A fine level that is not found clears the flag as well as a listed one, so this test
            // is stricter than the one from the samples.
            g.reachesCutoffs = false;
            continue;
        }
        if (f.listed) {
            g.points.push_back(f.point);
        } else {
            g.fine.push_back(f.point);
            g.fineWorst = std::max(g.fineWorst, std::fabs(f.point.Difference()));
        }
    }
    TakeTotals(j);
    return j;
}

std::vector<LimitCheck> CheckLimits(const GearJudgement& before, const GearJudgement& after, double margin,
                                    double openingMargin)
{
    std::vector<LimitCheck> checks;
    // A margin of 0.1 means a check holds up to a used share of 0.9. The texts still quote the
    // full allowance, not the narrowed one.
    const double allowed = 1 - margin;
    for (std::size_t k = 0; k < before.gears.size(); ++k) {
        const GearSide& b = before.gears[k];
        const bool reverse = b.reverse;
        const GearSide* a = k < after.gears.size() ? &after.gears[k] : nullptr;
        const std::string in = std::string(" in ") + GearWord(reverse) + " gear";
        // The later checks pair samples by index and read the last one, so a gear that failed or
        // has a different number of samples gets this one broken check and no others. The share of
        // 2 simply marks it as above 1.
        if (a == nullptr || !a->usable || a->samples.size() != b.samples.size()) {
            checks.push_back({Limit::Assembly, reverse, false, 2,
                              a == nullptr || a->problem.empty() ? "does not assemble" + in : a->problem});
            continue;
        }
        // Stops at the first angle that lost a cut-off, giving one broken check per gear. Angles
        // where the original had none itself are not held against the proposal.
        bool cuts = true;
        for (std::size_t i = 0; i < b.samples.size() && cuts; ++i)
            if (b.samples[i].hasCutoffs && !a->samples[i].hasCutoffs) {
                cuts = false;
                checks.push_back({Limit::Assembly, reverse, false, 2,
                                  "no cut-off at one end at " + plat::FormatFixed(b.samples[i].angleDeg, 2) + " deg" +
                                      in + ", where the original cuts off at both"});
            }
        if (!cuts)
            continue;
        checks.push_back({Limit::Assembly, reverse, true, 0, "assembles and settles over the working range" + in});

        // L2: full-gear mean cut-off.
        {
            const double was = b.FullGear().Mean(), now = a->FullGear().Mean();
            // A fall from 80 to 79.4 % uses 0.6 of the allowance; a rise counts as 0.
            const double used = std::max(0.0, (was - now) / FullGearLossPct);
            checks.push_back({Limit::FullGear, reverse, used <= allowed, used,
                              "mean cut-off at full gear (" + plat::FormatFixed(b.FullGear().angleDeg, 2) + " deg)" +
                                  in + ": " + plat::FormatFixed(was, 2) + " % before, " + plat::FormatFixed(now, 2) +
                                  " % after, at least " + plat::FormatFixed(was - FullGearLossPct, 2) + " %"});
        }
        // L3: die deflection.
        {
            const double was = b.MaxDieDeflection(), now = a->MaxDieDeflection();
            const double allowance = (DeflectionGrowth - 1) * was;
            // With 0.0400 in before, the allowance is 0.0020 in, and 0.0415 in after uses 0.75 of
            // it. If the original has no deflection there is no allowance to divide by, so any
            // deflection at all counts as broken.
            const double used = allowance > 0 ? std::max(0.0, (now - was) / allowance) : (now > was ? 2.0 : 0.0);
            checks.push_back({Limit::DieDeflection, reverse, used <= allowed, used,
                              "largest die deflection" + in + ": " + plat::FormatFixed(was, 4) + " in before, " +
                                  plat::FormatFixed(now, 4) + " in after, at most " +
                                  plat::FormatFixed(DeflectionGrowth * was, 4) + " in"});
        }
        // L4: leads at every angle.
        {
            double moved = 0, at = 0;
            for (std::size_t i = 0; i < b.samples.size(); ++i) {
                // Movement counts in either direction and at either end, so a lead that grows is
                // limited like one that shrinks; 0.003 in moved uses 0.6 of the tolerance.
                const double m = std::max(std::fabs(a->samples[i].leadFront - b.samples[i].leadFront),
                                          std::fabs(a->samples[i].leadBack - b.samples[i].leadBack));
                if (m > moved) {
                    moved = m;
                    at = b.samples[i].angleDeg;
                }
            }
            const double used = moved / LeadToleranceIn;
            checks.push_back({Limit::Lead, reverse, used <= allowed, used,
                              "leads" + in + " move by at most " + plat::FormatFixed(moved, 4) + " in (at " +
                                  plat::FormatFixed(at, 2) + " deg), " + plat::FormatFixed(LeadToleranceIn, 3) +
                                  " in allowed"});
        }
        // L5: port openings at the listed cut-offs.
        {
            double used = 0;
            std::string text = "port openings" + in + " at the listed cut-offs kept";
            // Points can be paired by index only when neither side left one out; a differing count
            // is given a share of 2 below.
            const bool complete = a->points.size() == b.points.size();
            for (std::size_t i = 0; complete && i < b.points.size(); ++i) {
                const CutoffPoint &pb = b.points[i], &pa = a->points[i];
                // Each end's loss is measured against 5 % of its own opening: 0.400 in falling to
                // 0.388 in loses 0.012 of an allowed 0.020, a share of 0.6. The end with the
                // larger share counts.
                const double u = std::max((pb.openingFront - pa.openingFront) / (pb.openingFront * (1 - OpeningKept)),
                                          (pb.openingBack - pa.openingBack) / (pb.openingBack * (1 - OpeningKept)));
                // The first point is taken even without a loss, so the text has figures to show;
                // after that only a larger share replaces it.
                if (u > used || i == 0) {
                    used = std::max(0.0, u);
                    text = "port openings" + in + " at " + plat::FormatGeneral(pb.cutoffPct, 4) + " % cut-off: front " +
                           plat::FormatFixed(pb.openingFront, 4) + " -> " + plat::FormatFixed(pa.openingFront, 4) +
                           " in, back " + plat::FormatFixed(pb.openingBack, 4) + " -> " +
                           plat::FormatFixed(pa.openingBack, 4) + " in, " + plat::FormatFixed(OpeningKept * 100, 0) +
                           " % to be kept";
                }
            }
            if (!complete)
                used = 2;
            // The extra margin comes off the already narrowed share: 0.1 and 0.1 leave 0.8.
            checks.push_back({Limit::PortOpening, reverse, used <= allowed - openingMargin, used, text});
        }
    }
    return checks;
}

// Follows the order CheckLimits writes, gear by gear and L1 to L5 within each, so a later limit
// may be broken more badly than the one named.
std::string BrokenLimit(const std::vector<LimitCheck>& checks)
{
    for (const LimitCheck& c : checks)
        if (!c.held)
            return std::string(LimitCode(c.limit)) + " " + LimitName(c.limit) + ": " + c.text;
    return {};
}

} // namespace kestrow::design

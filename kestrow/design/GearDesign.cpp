#include "GearDesign.h"

#include "DimensionFields.h"
#include "EngineFields.h"
#include "GearCause.h"
#include "GearStudy.h"
#include "ParallelFor.h"

#include <nlopt.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace kestrow::design {

namespace {

using study::GearSweeper;

// The search: fixed starts, each a bounded COBYLA run of at most
// EvaluationsPerStart gears, then a polish of PolishEvaluations from the
// best gear found, with a smaller first step.
constexpr int Starts = 4;
constexpr int EvaluationsPerStart = 80;
constexpr int PolishEvaluations = 50;
constexpr double StartStep = 0.15; // of each variable's span
constexpr double PolishStep = 0.03;
// While searching, every limit is held this share inside its allowance, so
// that the full judgement does not throw the answer away: the port openings
// by more, since the search reads them between degrees where the full
// judgement finds each cut-off.
constexpr double SearchMargin = 0.01;
constexpr double OpeningMargin = 0.08;
// The best gears of the search that are judged in full.
constexpr std::size_t Finalists = 4;
// Limits of a gear that are constraints of the search (all but assembly).
constexpr std::size_t LimitsPerGear = 4;

using Field = shed::KestrowField;

// Better: the smaller worst difference, then the smaller sum of squares.
bool Better(double worstA, double sumA, double worstB, double sumB)
{
    if (worstA != worstB)
        return worstA < worstB;
    return sumA < sumB;
}

// The i-th element of the van der Corput sequence in `base`: spread starts.
double RadicalInverse(int i, int base)
{
    double f = 1, r = 0;
    for (; i > 0; i /= base) {
        f /= base;
        r += f * (i % base);
    }
    return r;
}

constexpr int Primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61};

double Resolution(Field field)
{
    return std::string(FieldUnit(field)) == "deg" ? AngleResolutionDeg : LengthResolutionIn;
}

// The spacing of the values a proposal may store near `value`: the
// resolution, or the last of the four figures the box shows.
double Quantum(Field field, double value)
{
    const double figures = value != 0 ? std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 3) : 0;
    return std::max(Resolution(field), figures);
}

// A gear the search found: where in the unit box, and how even.
struct Found {
    std::vector<double> x;
    double worst = INFINITY, sumSquares = INFINITY;
    bool Any() const { return !x.empty(); }
};

// What every start shares: the original, its ranges and judgement, the
// variables, the count of gears tried.
struct Problem {
    Problem(const shed::KestrowEngine& o, const DesignRequest& r, const std::vector<WorkingRange>& w,
            const GearJudgement& b)
        : original(o), request(r), ranges(w), before(b)
    {
    }
    const shed::KestrowEngine& original;
    const DesignRequest& request; // its variables in record order, each free to move
    const std::vector<WorkingRange>& ranges;
    const GearJudgement& before;                // full
    plat::ForEachIndex forEach = plat::InOrder; // the gears of a gear tried
    std::atomic<int> evaluations{0};
    // Of the gears tried: how many held every limit, and how often each
    // limit was the first one broken (for the note when none held).
    std::atomic<int> holding{0};
    std::array<std::atomic<int>, 5> broken{};
    std::mutex progressMutex;
    int budget = 1;

    std::size_t Size() const { return request.vary.size(); }

    // The engine at a point of the unit box, its varied fields at the
    // design's resolution and within their bounds; a field that rounds to
    // the original's value is the original's.
    shed::KestrowEngine EngineAt(const std::vector<double>& x) const
    {
        shed::KestrowEngine e = original;
        for (std::size_t i = 0; i < Size(); ++i) {
            const DesignVariable& v = request.vary[i];
            const double was = FieldValue(original, v.field);
            const double q = Quantum(v.field, was);
            double value = DesignRounded(original, v.field, v.lower + std::clamp(x[i], 0.0, 1.0) * (v.upper - v.lower));
            if (value > v.upper)
                value = DesignRounded(original, v.field, value - q);
            if (value < v.lower)
                value = DesignRounded(original, v.field, value + q);
            if (value < v.lower || value > v.upper || value == DesignRounded(original, v.field, was))
                value = was;
            shed::FieldOf(v.field).set(e, value);
        }
        return e;
    }

    void Tried()
    {
        const int done = ++evaluations;
        if (request.progress) {
            std::lock_guard<std::mutex> lock(progressMutex);
            request.progress(std::min(1.0, static_cast<double>(done) / budget));
        }
    }

    bool Stopped() const { return request.stop != nullptr && request.stop->load(); }
};

// One COBYLA run: over the variables (in the unit box) and a bound t on the
// differences, minimise t subject to -t <= d <= t at every degree of the
// listed range and at its two ends, and to every limit (as the share of its
// allowance used, less the margin). The best gear tried that holds every
// limit is kept.
class Run {
public:
    Run(Problem& p) : p_(p)
    {
        for (const GearSide& g : p.before.gears)
            m_ += static_cast<unsigned>(2 * g.samples.size() + 4 + LimitsPerGear);
    }

    Found Search(std::vector<double> x, double step, int evaluations)
    {
        const std::size_t n = p_.Size();
        nlopt::opt opt(nlopt::LN_COBYLA, static_cast<unsigned>(n + 1));
        std::vector<double> lower(n + 1, 0.0), upper(n + 1, 1.0);
        upper[n] = 100;
        opt.set_lower_bounds(lower);
        opt.set_upper_bounds(upper);
        opt_ = &opt;
        opt.set_min_objective([](const std::vector<double>& xt, std::vector<double>&, void*) { return xt.back(); },
                              nullptr);
        opt.add_inequality_mconstraint([](unsigned m, double* result, unsigned, const double* xt, double*,
                                          void* self) { static_cast<Run*>(self)->Constraints(m, result, xt); },
                                       this, std::vector<double>(m_, 1e-6));
        opt.set_maxeval(evaluations);
        // Steps finer than the design's resolution change nothing.
        std::vector<double> xtol(n + 1, 1e-4);
        for (std::size_t i = 0; i < n; ++i) {
            const DesignVariable& v = p_.request.vary[i];
            xtol[i] = 0.5 * Quantum(v.field, FieldValue(p_.original, v.field)) / (v.upper - v.lower);
        }
        opt.set_xtol_abs(xtol);
        std::vector<double> first(n + 1, step);
        first[n] = 0.5;
        opt.set_initial_step(first);
        std::vector<double> xt = x;
        xt.push_back(p_.before.worst);
        double value = 0;
        try {
            opt.optimize(xt, value);
        } catch (const nlopt::forced_stop&) {
        } catch (const nlopt::roundoff_limited&) {
        } catch (const std::runtime_error&) {
        }
        return best_;
    }

private:
    void Constraints(unsigned m, double* result, const double* xt)
    {
        if (p_.Stopped())
            opt_->force_stop();
        const std::size_t n = p_.Size();
        const std::vector<double> x(xt, xt + n);
        const double t = xt[n];
        p_.Tried();
        const shed::KestrowEngine e = p_.EngineAt(x);
        const GearJudgement j = SweepRanges(GearSweeper(e), p_.ranges, p_.request.cutoffs, p_.forEach);
        std::fill(result, result + m, -1.0);
        if (!j.usable || !j.problem.empty()) {
            ++p_.broken[static_cast<int>(Limit::Assembly)];
            std::fill(result, result + m, 10.0);
            return;
        }
        const std::vector<LimitCheck> checks = CheckLimits(p_.before, j, SearchMargin, OpeningMargin);
        const double lo = *std::min_element(p_.request.cutoffs.begin(), p_.request.cutoffs.end());
        const double hi = *std::max_element(p_.request.cutoffs.begin(), p_.request.cutoffs.end());
        unsigned k = 0;
        for (const GearSide& g : j.gears) {
            for (const RangeSample& s : g.samples) {
                if (s.hasCutoffs && s.Mean() >= lo && s.Mean() <= hi) {
                    result[k] = s.Difference() - t;
                    result[k + 1] = -s.Difference() - t;
                }
                k += 2;
            }
            // The two ends of the listed range.
            for (const CutoffPoint& c : g.points) {
                const unsigned end = c.cutoffPct == lo ? k : c.cutoffPct == hi ? k + 2 : m;
                if (end < m) {
                    result[end] = c.Difference() - t;
                    result[end + 1] = -c.Difference() - t;
                }
            }
            k += 4;
        }
        // The limits, each as the share of its allowance used beyond what
        // the margin leaves.
        bool holds = true;
        for (const LimitCheck& c : checks) {
            if (c.limit == Limit::Assembly) {
                if (holds && !c.held)
                    ++p_.broken[static_cast<int>(c.limit)];
                holds = holds && c.held;
                continue;
            }
            result[k++] = c.used - (1 - SearchMargin - (c.limit == Limit::PortOpening ? OpeningMargin : 0));
            if (holds && !c.held)
                ++p_.broken[static_cast<int>(c.limit)];
            holds = holds && c.held;
        }
        if (holds)
            ++p_.holding;
        if (holds && Better(j.worst, j.sumSquares, best_.worst, best_.sumSquares)) {
            best_.x = x;
            best_.worst = j.worst;
            best_.sumSquares = j.sumSquares;
        }
    }

    Problem& p_;
    nlopt::opt* opt_ = nullptr;
    unsigned m_ = 0;
    Found best_;
};

} // namespace

std::vector<Field> DesignableFields()
{
    std::vector<Field> fields;
    for (std::size_t i = 0; i < shed::KestrowFields().size(); ++i)
        if (shed::KestrowFields()[i].designable)
            fields.push_back(static_cast<Field>(i));
    return fields;
}

bool FindDesignable(const std::string& name, Field& field)
{
    for (const Field f : DesignableFields())
        if (name == shed::FieldOf(f).name) {
            field = f;
            return true;
        }
    return false;
}

bool FieldApplies(const shed::KestrowEngine& engine, Field field)
{
    // Only the suspension link's fields take part in some gears only.
    return shed::FieldOf(field).UsedBy(engine);
}

std::vector<Field> DefaultDesignFields(const shed::KestrowEngine& engine)
{
    std::vector<Field> fields = {Field::CrtoLt,  Field::CrtoLtv, Field::CrtoLa,
                                 Field::CrtoLav, Field::Radrod,  Field::Larm};
    for (Field f : {Field::Susp, Field::Susploc})
        if (FieldApplies(engine, f))
            fields.push_back(f);
    return fields;
}

double DesignRounded(const shed::KestrowEngine& engine, Field field, double value)
{
    shed::KestrowEngine e = engine;
    shed::FieldOf(field).set(e, std::round(value / Resolution(field)) * Resolution(field));
    // As the box shows it, which is what the results form reads.
    shed::KestrowEngine shown = e;
    ThroughDimensionBoxes(e, shown);
    return FieldValue(shown, field);
}

std::vector<DesignVariable> VariablesWithin(const shed::KestrowEngine& engine, const std::vector<Field>& fields,
                                            double rangePct)
{
    std::vector<DesignVariable> vars;
    for (const Field f : fields) {
        const double v = FieldValue(engine, f);
        const double half = v != 0 ? std::fabs(v) * rangePct / 100 : rangePct / 100;
        vars.push_back({f, v - half, v + half});
    }
    return vars;
}

std::vector<DesignVariable> InRecordOrder(std::vector<DesignVariable> vary)
{
    std::stable_sort(vary.begin(), vary.end(),
                     [](const DesignVariable& a, const DesignVariable& b) { return a.field < b.field; });
    return vary;
}

void CheckRequest(const shed::KestrowEngine& original, const DesignRequest& request)
{
    if (request.cutoffs.empty())
        throw DesignRefused("no cut-off to compare the ends at");
    for (const double c : request.cutoffs)
        if (!(c > 0 && c < 100))
            throw DesignRefused("a cut-off of " + std::to_string(c) + " % is not between 0 and 100");
    if (request.vary.empty())
        throw DesignRefused("no dimension to vary");
    for (std::size_t i = 0; i < request.vary.size(); ++i) {
        const DesignVariable& v = request.vary[i];
        const auto& field = shed::FieldOf(v.field);
        const std::string named = std::string(field.name) + " (" + field.Label() + ")";
        if (!field.designable)
            throw DesignRefused(std::string(field.name) + " is not a dimension the design may vary");
        for (std::size_t k = 0; k < i; ++k)
            if (request.vary[k].field == v.field)
                throw DesignRefused(named + " is listed twice");
        if (!FieldApplies(original, v.field))
            throw DesignRefused(named + " takes no part in a slot-and-die gear");
        const double now = FieldValue(original, v.field);
        if (!(v.lower <= now && now <= v.upper))
            throw DesignRefused(named + ": its bounds must hold its present value");
        if (!field.range.Contains(v.lower) || !field.range.Contains(v.upper))
            throw DesignRefused(named + ": its bounds must lie within its range " + field.range.Text(field.unit));
    }
    const std::size_t gears = JudgedGears(request.gears).size();
    if (request.fullGearDeg.size() > gears)
        throw DesignRefused("more full-gear angles than gears judged");
    for (const double a : request.fullGearDeg)
        if (!(a >= 0 && a <= study::DefaultRangeLimitDeg))
            throw DesignRefused("a full-gear angle must lie between 0 and 90 deg");
}

DesignResult DesignGear(const shed::KestrowEngine& original, const DesignRequest& request)
{
    const auto started = std::chrono::steady_clock::now();
    CheckRequest(original, request);
    if (const std::string p = study::SweepRangeProblem(original); !p.empty())
        throw DesignRefused("The gear cannot be judged as it is: " + p);

    DesignResult r;
    r.original = r.proposal = original;
    r.vary = InRecordOrder(request.vary);
    const GearSweeper sweeper(original);
    try {
        r.ranges = FindWorkingRanges(sweeper, request.cutoffs, request.gears, request.fullGearDeg);
    } catch (const std::runtime_error& e) {
        throw DesignRefused(std::string("The gear cannot be judged as it is: ") + e.what());
    }

    const plat::ForEachIndex sideBySide = plat::SideBySide(std::max(1, request.threads));
    r.before = JudgeFully(sweeper, r.ranges, request.cutoffs, sideBySide);
    if (!r.before.usable || !r.before.problem.empty())
        throw DesignRefused("The gear cannot be judged as it is: " + r.before.problem);
    r.after = r.before;
    r.limits = CheckLimits(r.before, r.after);
    const auto finish = [&] {
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return r;
    };

    // Only the variables that can move are searched.
    DesignRequest searched = request;
    searched.vary.clear();
    for (const DesignVariable& v : r.vary)
        if (v.upper > v.lower)
            searched.vary.push_back(v);
    const std::size_t n = searched.vary.size();
    if (n == 0) {
        r.note = "every variable is held at its value";
        return finish();
    }

    Problem problem{original, searched, r.ranges, r.before};
    problem.budget = Starts * EvaluationsPerStart + PolishEvaluations;
    problem.forEach = sideBySide;

    std::vector<double> x0(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DesignVariable& v = searched.vary[i];
        x0[i] = (FieldValue(original, v.field) - v.lower) / (v.upper - v.lower);
    }
    std::vector<std::vector<double>> starts(Starts, x0);
    for (int k = 1; k < Starts; ++k)
        for (std::size_t i = 0; i < n; ++i)
            starts[k][i] = 0.5 * x0[i] + 0.5 * RadicalInverse(k, Primes[i % std::size(Primes)]);

    // The starts side by side; each keeps its own best.
    std::vector<Found> found(Starts);
    sideBySide(Starts, [&](int k) { found[k] = Run(problem).Search(starts[k], StartStep, EvaluationsPerStart); });
    // The best of them polished.
    std::vector<Found> ranked;
    for (const Found& f : found)
        if (f.Any())
            ranked.push_back(f);
    std::stable_sort(ranked.begin(), ranked.end(), [](const Found& a, const Found& b) {
        return Better(a.worst, a.sumSquares, b.worst, b.sumSquares);
    });
    if (!ranked.empty() && !problem.Stopped()) {
        const Found polished = Run(problem).Search(ranked.front().x, PolishStep, PolishEvaluations);
        if (polished.Any())
            ranked.insert(ranked.begin(), polished);
    }
    r.evaluations = problem.evaluations.load();
    if (problem.Stopped()) {
        r.stopped = true;
        r.note = "stopped";
        return finish();
    }

    // The finalists judged in full; the best that holds every limit on the
    // fine scan is proposed.
    std::vector<shed::KestrowEngine> finalists;
    for (const Found& f : ranked) {
        const shed::KestrowEngine e = problem.EngineAt(f.x);
        bool seen = false;
        for (const shed::KestrowEngine& g : finalists) {
            bool same = true;
            for (const DesignVariable& v : r.vary)
                same = same && FieldValue(g, v.field) == FieldValue(e, v.field);
            seen = seen || same;
        }
        if (!seen && finalists.size() < Finalists)
            finalists.push_back(e);
    }
    std::vector<GearJudgement> judged(finalists.size());
    for (std::size_t k = 0; k < finalists.size(); ++k)
        judged[k] = JudgeFully(GearSweeper(finalists[k]), r.ranges, request.cutoffs, sideBySide);
    bool any = false;
    for (std::size_t k = 0; k < finalists.size(); ++k) {
        if (!judged[k].usable || !judged[k].problem.empty())
            continue;
        const std::vector<LimitCheck> checks = CheckLimits(r.before, judged[k]);
        if (!BrokenLimit(checks).empty())
            continue;
        if (!any || Better(judged[k].fineWorst, judged[k].worst, r.after.fineWorst, r.after.worst)) {
            any = true;
            r.after = judged[k];
            r.proposal = finalists[k];
            r.limits = checks;
        }
    }
    r.improved =
        any && r.after.fineWorst < r.before.fineWorst - std::max(MinimumGainPct, MinimumGainShare * r.before.fineWorst);
    if (!r.improved && any) {
        // The best that held every limit, and what held it back.
        std::string binding;
        for (const LimitCheck& c : r.limits)
            if (c.Binds())
                binding += std::string(binding.empty() ? "" : ", ") + LimitCode(c.limit) + " " + GearWord(c.reverse) +
                           " " + LimitName(c.limit);
        char gain[160];
        std::snprintf(gain, sizeof gain,
                      "the best gear within the bounds that holds every limit evens the fine scan "
                      "only from %.2f to %.2f %%",
                      r.before.fineWorst, r.after.fineWorst);
        r.note = std::string(gain) + (binding.empty() ? "" : " (at the edge: " + binding + ")") +
                 ", short of the gain that counts (5 % of the original's worst, and at least 0.1 % of stroke)";
    }
    if (!r.improved) {
        r.after = r.before;
        r.proposal = original;
        r.limits = CheckLimits(r.before, r.after);
        if (!any)
            r.note = "no gear within the bounds and the limits evens the cut-offs better than the original";
        if (problem.holding.load() == 0) {
            // Say what stood in the way.
            std::string why;
            for (int l = 0; l < static_cast<int>(problem.broken.size()); ++l)
                if (const int n = problem.broken[l].load(); n > 0)
                    why += std::string(why.empty() ? "" : ", ") + LimitCode(static_cast<Limit>(l)) + " " +
                           LimitName(static_cast<Limit>(l)) + " in " + std::to_string(n);
            r.note = "none of the " + std::to_string(r.evaluations) +
                     " gears tried within the bounds held every limit (the first limit broken: " + why +
                     "); the limits are measured against the original at every degree of its working range";
        }
    }
    return finish();
}

} // namespace kestrow::design

#include "GearDesign.h"

#include "DimensionFields.h"
#include "EngineFields.h"
#include "GearStudy.h"

#include <nlopt.hpp>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace kestrow::design {

namespace {

using study::CutoffEnd;
using study::CutoffRequest;
using study::GearPosition;
using study::GearSweeper;

// The hard limits of a proposal against the original.
constexpr double FullGearLossPct = 1.0;   // full-gear cut-off may fall by this much, % of stroke
constexpr double LeadToleranceIn = 0.005; // lead of each end within this of the original's
constexpr double OpeningKept = 0.95;      // port opening of each end at least this share of the original's
constexpr double DeflectionGrowth = 1.05; // die deflection at most this multiple of the original's

// While the optimiser searches, a gear is swept every CoarseStepDeg degrees
// from mid gear (the cut-off finder brackets each cut-off between those
// positions and refines it as usual); a proposal is then judged at every
// whole degree before it may be given.
constexpr int CoarseStepDeg = 5;

// The search: fixed starts, each a bounded COBYLA run of at most
// EvaluationsPerStart evaluations.
constexpr int Starts = 4;
constexpr int EvaluationsPerStart = 100;

// An improvement smaller than the finder's tolerance is no improvement.
constexpr double Noise = study::CutoffTolerancePct;

const std::vector<std::string> Designable = {"Conrod", "Rcrank", "CrtoLt", "CrtoLtv", "CrtoLa", "CrtoLav",
                                             "TtoT",   "Bset",   "Radrod", "Larm",    "Alink",  "Dlink",
                                             "LetoDa", "PrVs",   "Comb",   "CombTop", "Susp",   "Susploc"};

const shed::EngineField<shed::KestrowEngine>& Field(const std::string& name)
{
    for (const auto& f : shed::KestrowFields())
        if (name == f.name)
            return f;
    throw DesignRefused(name + " is not a field of the gear");
}

bool SlotAndDie(const shed::KestrowEngine& e) { return e.RadiusRodType == 1; }

// The positions of one side from mid gear outwards, `step` degrees apart, up
// to the last before the first that fails.
std::vector<GearPosition> Side(const GearSweeper& sweeper, bool reverse, int step)
{
    if (step == 1)
        return study::DefaultSide(sweeper, reverse);
    std::vector<GearPosition> side;
    for (int a = 0; a <= study::DefaultRangeLimitDeg; a += step) {
        GearPosition p = sweeper.Sweep(reverse ? -a : a);
        if (!p.Usable())
            break;
        side.push_back(std::move(p));
    }
    return side;
}

GearJudgement Judge(const shed::KestrowEngine& engine, const DesignRequest& request, int step)
{
    GearJudgement j;
    if (std::string p = study::SweepRangeProblem(engine); !p.empty()) {
        j.problem = p;
        return j;
    }
    const GearSweeper sweeper(engine);
    for (const bool reverse : {false, true}) {
        if ((reverse && request.gears == DesignGears::Fore) || (!reverse && request.gears == DesignGears::Back))
            continue;
        const std::vector<GearPosition> side = Side(sweeper, reverse, step);
        const char* gear = reverse ? "back gear" : "fore gear";
        if (side.size() < 2) {
            j.problem = std::string("the gear does not assemble or its valve does not settle in ") + gear;
            return j;
        }
        const GearPosition& full = side.back();
        j.fullGears.push_back({reverse, full.angleDeg, full.Events().percent[CutOffFront],
                               full.Events().percent[CutOffBack]});
        for (const GearPosition& p : side)
            j.dieDeflection = std::max(j.dieDeflection, p.DieDeflection());
        for (const double c : request.cutoffs) {
            try {
                const study::CutoffFound f = study::FindCutoff(sweeper, side, CutoffRequest{c, CutoffEnd::Mean, reverse});
                const GearPosition& p = f.position;
                CutoffPoint point{c,
                                  reverse,
                                  p.angleDeg,
                                  p.Events().percent[CutOffFront],
                                  p.Events().percent[CutOffBack],
                                  p.Revolution().leadFront,
                                  p.Revolution().leadBack,
                                  p.Revolution().portOpeningFront,
                                  p.Revolution().portOpeningBack};
                j.worst = std::max(j.worst, std::fabs(point.Difference()));
                j.sumSquares += point.Difference() * point.Difference();
                j.points.push_back(point);
            } catch (const study::UnreachableCutoff& e) {
                j.problem = std::string("in ") + gear + ": " + e.what();
                return j;
            }
        }
    }
    j.usable = true;
    return j;
}

// Better: the smaller worst difference, then the smaller sum of squares.
bool Better(const GearJudgement& a, const GearJudgement& b)
{
    if (a.worst != b.worst)
        return a.worst < b.worst;
    return a.sumSquares < b.sumSquares;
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

struct Search {
    Search(const shed::KestrowEngine& o, const DesignRequest& r, const GearJudgement& b, int evaluationBudget)
        : original(o), request(r), before(b), budget(evaluationBudget)
    {
    }

    const shed::KestrowEngine& original;
    const DesignRequest& request;
    const GearJudgement& before; // coarse, for the search
    std::atomic<int> evaluations{0};
    std::mutex progressMutex;
    int budget = 1;

    // The engine at a point of the unit box, as its dimension boxes show it
    // (four significant figures): what is judged is what would be stored
    // and what a user then sees and sweeps.
    shed::KestrowEngine EngineAt(const std::vector<double>& x) const
    {
        shed::KestrowEngine e = original;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const DesignVariable& v = request.vary[i];
            SetField(e, v.field, v.lower + x[i] * (v.upper - v.lower));
        }
        shed::KestrowEngine shown = e;
        ThroughDimensionBoxes(e, shown);
        return shown;
    }
};

// The search as a minimax problem for COBYLA, which takes inequality
// constraints as they are: over the variables (scaled to the unit box) and a
// bound t on the differences, minimise t subject to -t <= d_i <= t at every
// listed cut-off and to the limits, each limit scaled by its tolerance.
struct Epigraph {
    Search* search;
    nlopt::opt* opt;
    std::size_t n;
};

double EpigraphObjective(const std::vector<double>& xt, std::vector<double>&, void*) { return xt.back(); }

void EpigraphConstraints(unsigned m, double* result, unsigned, const double* xt, double*, void* data)
{
    auto* e = static_cast<Epigraph*>(data);
    Search& s = *e->search;
    if (s.request.stop != nullptr && s.request.stop->load())
        e->opt->force_stop();
    const std::vector<double> x(xt, xt + e->n);
    const double t = xt[e->n];
    const int done = ++s.evaluations;
    if (s.request.progress) {
        std::lock_guard<std::mutex> lock(s.progressMutex);
        s.request.progress(std::min(1.0, static_cast<double>(done) / s.budget));
    }
    const GearJudgement j = Judge(s.EngineAt(x), s.request, CoarseStepDeg);
    if (!j.usable) {
        std::fill(result, result + m, 10.0);
        return;
    }
    unsigned k = 0;
    const GearJudgement& b = s.before;
    for (std::size_t i = 0; i < j.points.size(); ++i) {
        const CutoffPoint &a = j.points[i], &o = b.points[i];
        result[k++] = a.Difference() - t;
        result[k++] = -a.Difference() - t;
        result[k++] = (std::fabs(a.leadFront - o.leadFront) - LeadToleranceIn) / LeadToleranceIn;
        result[k++] = (std::fabs(a.leadBack - o.leadBack) - LeadToleranceIn) / LeadToleranceIn;
        result[k++] = (OpeningKept * o.openingFront - a.openingFront) / (o.openingFront * (1 - OpeningKept));
        result[k++] = (OpeningKept * o.openingBack - a.openingBack) / (o.openingBack * (1 - OpeningKept));
    }
    for (std::size_t i = 0; i < j.fullGears.size(); ++i) {
        result[k++] = ((b.fullGears[i].front - FullGearLossPct) - j.fullGears[i].front) / FullGearLossPct;
        result[k++] = ((b.fullGears[i].back - FullGearLossPct) - j.fullGears[i].back) / FullGearLossPct;
    }
    result[k++] = SlotAndDie(s.original) && b.dieDeflection > 0
                      ? (j.dieDeflection - DeflectionGrowth * b.dieDeflection) /
                            (b.dieDeflection * (DeflectionGrowth - 1))
                      : -1.0;
    while (k < m)
        result[k++] = -1.0;
}

// The best point of one start, in the unit box.
std::vector<double> RunStart(Search& search, std::vector<double> x)
{
    const std::size_t n = x.size();
    nlopt::opt opt(nlopt::LN_COBYLA, static_cast<unsigned>(n + 1));
    std::vector<double> lower(n + 1, 0.0), upper(n + 1, 1.0);
    upper[n] = 100;
    opt.set_lower_bounds(lower);
    opt.set_upper_bounds(upper);
    Epigraph data{&search, &opt, n};
    opt.set_min_objective(EpigraphObjective, nullptr);
    const unsigned m = static_cast<unsigned>(search.before.points.size() * 6 + search.before.fullGears.size() * 2 + 1);
    opt.add_inequality_mconstraint(EpigraphConstraints, &data, std::vector<double>(m, 1e-6));
    opt.set_maxeval(EvaluationsPerStart);
    opt.set_xtol_abs(1e-4);
    std::vector<double> step(n + 1, 0.15);
    step[n] = 0.5;
    opt.set_initial_step(step);
    std::vector<double> xt = x;
    xt.push_back(search.before.worst);
    double value = 0;
    try {
        opt.optimize(xt, value);
    } catch (const nlopt::forced_stop&) {
    } catch (const nlopt::roundoff_limited&) {
    }
    xt.pop_back();
    return xt;
}
} // namespace

const char* GearsName(DesignGears gears)
{
    switch (gears) {
    case DesignGears::Fore: return "fore";
    case DesignGears::Back: return "back";
    case DesignGears::Both: break;
    }
    return "both";
}

const std::vector<std::string>& DesignableFields() { return Designable; }

std::vector<std::string> DefaultDesignFields(const shed::KestrowEngine& engine)
{
    std::vector<std::string> fields = {"CrtoLt", "CrtoLtv", "CrtoLa", "CrtoLav", "Radrod", "Larm"};
    if (!SlotAndDie(engine)) {
        fields.push_back("Susp");
        fields.push_back("Susploc");
    }
    return fields;
}

double FieldValue(const shed::KestrowEngine& engine, const std::string& field) { return Field(field).get(engine); }

const char* FieldUnit(const std::string& field) { return Field(field).unit; }

void SetField(shed::KestrowEngine& engine, const std::string& field, double value) { Field(field).set(engine, value); }

std::vector<DesignVariable> VariablesWithin(const shed::KestrowEngine& engine,
                                            const std::vector<std::string>& fields, double rangePct)
{
    std::vector<DesignVariable> vars;
    for (const std::string& f : fields) {
        const double v = FieldValue(engine, f);
        const double half = v != 0 ? std::fabs(v) * rangePct / 100 : rangePct / 100;
        vars.push_back({f, v - half, v + half});
    }
    return vars;
}

GearJudgement JudgeGear(const shed::KestrowEngine& engine, const DesignRequest& request)
{
    return Judge(engine, request, 1);
}

std::string BrokenLimit(const shed::KestrowEngine& original, const GearJudgement& before, const GearJudgement& after)
{
    if (!after.usable)
        return after.problem;
    char text[200];
    for (std::size_t i = 0; i < before.fullGears.size(); ++i) {
        const FullGear &b = before.fullGears[i], &a = after.fullGears[i];
        if (a.front < b.front - FullGearLossPct || a.back < b.back - FullGearLossPct) {
            std::snprintf(text, sizeof text, "full-gear cut-off in %s gear falls from %.4g/%.4g %% to %.4g/%.4g %%",
                          b.reverse ? "back" : "fore", b.front, b.back, a.front, a.back);
            return text;
        }
    }
    for (std::size_t i = 0; i < before.points.size(); ++i) {
        const CutoffPoint &b = before.points[i], &a = after.points[i];
        if (std::fabs(a.leadFront - b.leadFront) > LeadToleranceIn || std::fabs(a.leadBack - b.leadBack) > LeadToleranceIn) {
            std::snprintf(text, sizeof text, "lead at %.4g %% cut-off moves by more than %.3g in", b.cutoffPct,
                          LeadToleranceIn);
            return text;
        }
        if (a.openingFront < OpeningKept * b.openingFront || a.openingBack < OpeningKept * b.openingBack) {
            std::snprintf(text, sizeof text, "port opening at %.4g %% cut-off falls below %.0f %% of the original's",
                          b.cutoffPct, OpeningKept * 100);
            return text;
        }
    }
    if (SlotAndDie(original) && after.dieDeflection > DeflectionGrowth * before.dieDeflection) {
        std::snprintf(text, sizeof text, "die deflection grows from %.4g in to %.4g in", before.dieDeflection,
                      after.dieDeflection);
        return text;
    }
    return {};
}

DesignResult DesignGear(const shed::KestrowEngine& original, const DesignRequest& request)
{
    const auto started = std::chrono::steady_clock::now();
    if (request.cutoffs.empty())
        throw DesignRefused("no cut-off to compare the ends at");
    for (const DesignVariable& v : request.vary) {
        if (std::find(Designable.begin(), Designable.end(), v.field) == Designable.end())
            throw DesignRefused(v.field + " is not a dimension the design may vary");
        const double now = FieldValue(original, v.field);
        if (!(v.lower <= now && now <= v.upper))
            throw DesignRefused(v.field + ": its bounds must hold its present value");
    }

    DesignResult r;
    r.original = r.proposal = original;
    r.before = JudgeGear(original, request);
    if (!r.before.usable)
        throw DesignRefused("The gear cannot be judged as it is: " + r.before.problem);
    r.after = r.before;

    // Only the variables that can move are searched.
    DesignRequest searched = request;
    searched.vary.clear();
    for (const DesignVariable& v : request.vary)
        if (v.upper > v.lower)
            searched.vary.push_back(v);
    const std::size_t n = searched.vary.size();
    if (n == 0) {
        r.note = "every variable is held at its value";
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return r;
    }

    const GearJudgement coarse = Judge(original, searched, CoarseStepDeg);
    if (!coarse.usable)
        throw DesignRefused("The gear cannot be judged as it is: " + coarse.problem);
    Search search(original, searched, coarse, Starts * EvaluationsPerStart);

    std::vector<double> x0(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DesignVariable& v = searched.vary[i];
        x0[i] = (FieldValue(original, v.field) - v.lower) / (v.upper - v.lower);
    }
    std::vector<std::vector<double>> starts(Starts, x0);
    for (int k = 1; k < Starts; ++k)
        for (std::size_t i = 0; i < n; ++i)
            starts[k][i] = 0.5 * x0[i] + 0.5 * RadicalInverse(k, Primes[i % std::size(Primes)]);

    // Each start searched, then judged at every degree; side by side.
    std::vector<shed::KestrowEngine> found(Starts);
    std::vector<GearJudgement> judged(Starts);
    const auto one = [&](int k) {
        found[k] = search.EngineAt(RunStart(search, starts[k]));
        judged[k] = JudgeGear(found[k], request);
    };
    tbb::task_arena arena(std::max(1, request.threads));
    arena.execute([&] { tbb::parallel_for(0, Starts, one); });
    r.evaluations = search.evaluations.load();
    if (request.stop != nullptr && request.stop->load()) {
        r.stopped = true;
        r.note = "stopped";
    } else {
        // The best start that holds every limit, in start order on ties.
        for (int k = 0; k < Starts; ++k) {
            if (!judged[k].usable || !BrokenLimit(original, r.before, judged[k]).empty())
                continue;
            if (Better(judged[k], r.after)) {
                r.after = judged[k];
                r.proposal = found[k];
            }
        }
        r.improved = r.after.worst < r.before.worst - Noise;
        if (!r.improved) {
            r.after = r.before;
            r.proposal = original;
            r.note = "no gear within the bounds and the limits evens the cut-offs better than the original";
        }
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
}

} // namespace kestrow::design

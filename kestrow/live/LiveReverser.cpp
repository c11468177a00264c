/*
 * Decides whether the valve gear can be shown at a lifting-arm angle, and over what range, by
 * sweeping throwaway gears. Load has to succeed first: it keeps the engine that Try then loads
 * into a new gear on every call. Try turns both a raised fault and the findings of a finished
 * sweep into one status text, and FindRange calls it outwards from mid gear. The free functions do
 * the arithmetic in tenths and word the status line.
 */
#include "LiveReverser.h"

#include "Errors.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kestrow::live {

// Halves round away from zero: -0.25 deg is -2.5 tenths and becomes -3.
int TenthsOf(double degrees) { return static_cast<int>(std::lround(degrees * TenthsPerDegree)); }

double DegreesOf(int tenths) { return tenths / static_cast<double>(TenthsPerDegree); }

int ReverserRange::Clamp(int tenths) const
{
    if (!assembles)
        return 0;
    // std::clamp needs low <= high. FindRange ensures this, since its low is at most 0 and its
    // high at least 0.
    return std::clamp(tenths, low, high);
}

int SteppedTenths(int tenths, ReverserKey key)
{
    int step = 0;
    switch (key) {
    case ReverserKey::Up:
        step = ArrowStepTenths;
        break;
    case ReverserKey::Down:
        step = -ArrowStepTenths;
        break;
    case ReverserKey::PageUp:
        step = PageStepTenths;
        break;
    case ReverserKey::PageDown:
        step = -PageStepTenths;
        break;
    }
    const int limit = RangeLimitDeg * TenthsPerDegree;
    // From 898, Up gives 903, which is held at 900.
    return std::clamp(tenths + step, -limit, limit);
}

std::string FailureWords(const SweepDiagnostics& d)
{
    // Step 0 is a real step, so only a negative index means no failure. Steps are 2 deg apart:
    // step 60 is reported as 120 deg.
    if (d.firstUnassembledStep >= 0)
        return "the gear cannot be assembled at crank angle " + std::to_string(2 * d.firstUnassembledStep) +
               " deg: " + ConstructionWords(d.firstUnassembledConstruction);
    if (d.firstUnsettledStep >= 0)
        return "the valve position does not settle at crank angle " + std::to_string(2 * d.firstUnsettledStep) + " deg";
    return {};
}

ReverserProbe::ReverserProbe() = default;

ReverserProbe::~ReverserProbe() = default;

bool ReverserProbe::Load(const shed::KestrowEngine& engine)
{
    ui_.shown.clear();
    loaded_ = false;
    loadProblem_.clear();
    try {
        TValveGear gear(ui_);
        gear.LoadEngine(engine);
        // Reached only when LoadEngine raised nothing, so an engine that fails never replaces
        // engine_.
        engine_ = engine;
        loaded_ = true;
    } catch (const plat::Exception& e) {
        loadProblem_ = std::string("the mid gear cannot be built: ") + e.what();
    }
    return loaded_;
}

ReverserTrial ReverserProbe::Try(double degrees)
{
    ReverserTrial t;
    if (!loaded_) {
        t.status = loadProblem_.empty() ? "no engine is loaded" : loadProblem_;
        return t;
    }
    // Drops the boxes recorded by the trial before, which would otherwise pile up over a range
    // search.
    ui_.shown.clear();
    const auto gear = std::make_unique<TValveGear>(ui_);
    try {
        gear->LoadEngine(engine_);
        gear->Sweep(degrees);
    } catch (const plat::Exception& e) {
        t.status = std::string("the gear cannot be solved: ") + e.what();
        return t;
    }
    // A sweep can end without raising and still have failed at some step, so the diagnostics
    // decide.
    t.status = FailureWords(gear->Diagnostics());
    t.usable = t.status.empty();
    return t;
}

ReverserRange ReverserProbe::FindRange()
{
    ReverserRange r;
    const ReverserTrial mid = Try(0);
    if (!mid.usable) {
        r.problem = "In mid gear " + mid.status + ".";
        return r;
    }
    r.assembles = true;
    // One side: whole degrees outwards, then tenths past the last good one.
    const auto side = [this](int sign) {
        int good = 0;
        for (int deg = 1; deg <= RangeLimitDeg; ++deg) {
            if (!Try(sign * deg).usable)
                break;
            good = deg * TenthsPerDegree;
        }
        // If 17 deg works and 18 fails, good is 170 and 171 to 179 are tried; a failure at 174
        // leaves 173. If 1 deg already fails, the search starts at 0.1 deg.
        for (int t = good + 1; t < good + TenthsPerDegree && t <= RangeLimitDeg * TenthsPerDegree; ++t) {
            if (!Try(DegreesOf(sign * t)).usable)
                break;
            good = t;
        }
        return sign * good;
    };
    r.high = side(+1);
    r.low = side(-1);
    return r;
}

std::string ShownStatus(const std::string& angleText)
{
    return "Live at " + angleText + " deg: nothing is written; Go writes results.txt and valve.bin at this angle.";
}

std::string NotCurrentStatus(const std::string& angleText, const std::string& why, const std::string& shownText)
{
    // `why` is set in mid-sentence, so it has to be a clause without a capital or full stop, as
    // Try words its status.
    std::string s = "Not current: at " + angleText + " deg " + why + ".";
    if (shownText.empty())
        s += " Nothing is shown for this angle.";
    else
        s += " The picture and figures are still those of " + shownText + " deg.";
    return s;
}

} // namespace kestrow::live

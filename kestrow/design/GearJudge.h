// How the design aid judges a gear: over its working range, gear by gear.
//
// The working range of a gear (fore: positive lifting-arm angles, back:
// negative) runs from mid gear to full gear. Full gear is where the original
// gear reaches the highest listed mean cut-off + 5 %, or where it stops
// assembling when it never does; the designer may set it instead. The range
// belongs to the original and is held fixed for every candidate, so that a
// proposal keeps the reverser's scale and its travel.
//
// A gear is swept at every whole degree of the range and at its end. From
// those sweeps come:
//   - the evenness: the worst |front - back| cut-off over the degrees whose
//     mean cut-off lies between the lowest and highest listed cut-off, and
//     exactly at those two (interpolated between neighbouring degrees), with
//     the sum of squares to choose between equal worsts;
//   - the hard limits against the original: it assembles and settles at every
//     degree, and cuts off at both ends wherever the original does (L1); its mean cut-off at full gear is at most 1 % below the
//     original's (L2); its die deflection is at most 5 % above the original's
//     largest over the range (L3); each end's lead is within 0.005 in of the
//     original's at every degree (L4); each end's port opening at each listed
//     cut-off is at least 95 % of the original's (L5).
// A full judgement adds what a designer is shown: the gear at each listed
// cut-off and the "fine scan", the difference at every 1 % of mean cut-off
// from the lowest to the highest listed, both by the cut-off finder.
#pragma once

#include "EngineRecords.h"
#include "GearStudy.h"
#include "ParallelFor.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrow::design {

enum class DesignGears { Fore, Back, Both };
const char* GearsName(DesignGears gears); // "fore", "back", "both"
// The gears of a name GearsName gives; false for any other text.
bool GearsFromName(const std::string& name, DesignGears& gears);
const char* GearWord(bool reverse); // "fore", "back"

// The gears judged: fore (false) and/or back (true), fore first.
std::vector<bool> JudgedGears(DesignGears gears);

// Full gear is taken where the original reaches the highest listed cut-off
// plus this much, % of stroke.
inline constexpr double FullGearBeyondPct = 5.0;

// The hard limits.
inline constexpr double FullGearLossPct = 1.0;   // L2: mean cut-off at full gear may fall by this much
inline constexpr double DeflectionGrowth = 1.05; // L3: die deflection at most this multiple of the original's
inline constexpr double LeadToleranceIn = 0.005; // L4: lead of each end within this of the original's
inline constexpr double OpeningKept = 0.95;      // L5: port opening at least this share of the original's

enum class Limit { Assembly, FullGear, DieDeflection, Lead, PortOpening };
const char* LimitCode(Limit l); // "L1" .. "L5"
const char* LimitName(Limit l); // "assembly", "full-gear cut-off", ...

// The range of one gear.
struct WorkingRange {
    bool reverse = false;
    double fullGearDeg = 0;     // signed: negative in back gear
    bool given = false;         // set by the designer
    bool assemblyLimit = false; // the original never reaches the cut-off: its last assembling degree
    // The angles swept: 0, 1, ... whole degrees inside the range, then full
    // gear (when it is not a whole degree); signed.
    std::vector<double> Angles() const;
};

// The figures of a gear at one angle of the range.
struct RangeSample {
    double angleDeg = 0;
    double front = 0, back = 0;               // cut-offs, % of stroke
    double leadFront = 0, leadBack = 0;       // in
    double openingFront = 0, openingBack = 0; // maximum port openings, in
    double dieDeflection = 0;                 // in (magnitude)
    bool hasCutoffs = false;                  // both ends cut off (near mid gear a valve may not open at all)
    double Mean() const { return (front + back) / 2; }
    double Difference() const { return front - back; }
};

// The gear at one cut-off, found with the cut-off finder.
struct CutoffPoint {
    double cutoffPct = 0; // the mean cut-off asked for
    bool reverse = false;
    double angleDeg = 0;
    double front = 0, back = 0;
    double leadFront = 0, leadBack = 0;
    double openingFront = 0, openingBack = 0;
    double Difference() const { return front - back; }
};

// One gear of a judged engine.
struct GearSide {
    bool reverse = false;
    bool usable = false;              // assembles and settles at every angle of the range
    std::string problem;              // why not
    std::vector<RangeSample> samples; // at WorkingRange::Angles(), as far as usable
    // Evenness over the listed range (from the samples).
    double worst = 0, sumSquares = 0;
    bool reachesCutoffs = false; // the mean cut-off crosses the lowest and the highest listed
    // Full judgement only:
    std::vector<CutoffPoint> points; // at the listed cut-offs
    std::vector<CutoffPoint> fine;   // at every 1 % of mean cut-off
    double fineWorst = 0;

    const RangeSample& FullGear() const { return samples.back(); }
    double MaxDieDeflection() const;
    double LeadMin() const; // of both ends over the range
    double LeadMax() const;
};

struct GearJudgement {
    bool usable = false;
    std::string problem;              // why not, else empty
    std::vector<GearSide> gears;      // as JudgedGears orders them
    double worst = 0, sumSquares = 0; // over the gears
    double fineWorst = 0;             // full judgement only
};

// The working range of each judged gear of the original. `fullGearDeg`
// (magnitudes, per judged gear, 0: find it; one value for every gear) sets
// full gear. Throws
// std::runtime_error naming the problem when the original does not assemble
// over the range or does not reach the listed cut-offs in it.
std::vector<WorkingRange> FindWorkingRanges(const study::GearSweeper& original, const std::vector<double>& cutoffs,
                                            DesignGears gears, const std::vector<double>& fullGearDeg);

// Sweeps the gear over the ranges (the gears through `forEach`) and takes
// its evenness, with the listed cut-offs between neighbouring degrees: what
// the search needs. Sweeping a gear ends at its first angle that fails
// (`usable` false).
GearJudgement SweepRanges(const study::GearSweeper& sweeper, const std::vector<WorkingRange>& ranges,
                          const std::vector<double>& cutoffs, const plat::ForEachIndex& forEach = plat::InOrder);

// SweepRanges, then the listed cut-offs and the fine scan by the finder,
// each finding run through `forEach`.
GearJudgement JudgeFully(const study::GearSweeper& sweeper, const std::vector<WorkingRange>& ranges,
                         const std::vector<double>& cutoffs, const plat::ForEachIndex& forEach = plat::InOrder);

// How a proposal stands against one limit in one gear (or at one cut-off).
struct LimitCheck {
    Limit limit = Limit::Assembly;
    bool reverse = false;
    bool held = true;
    // The share of the allowance the proposal takes: 0 as the original, 1 at
    // the limit, above 1 broken. Assembly: 0 or above 1.
    double used = 0;
    std::string text; // the figures, in words
    bool Binds() const { return held && used >= BindingShare; }
    static constexpr double BindingShare = 0.9;
};

// Every limit of `after` against `before` (judged over the same ranges).
// `margin` (0 .. 1) narrows every allowance by that share, and the port
// openings' by `openingMargin` more: the search keeps clear of the edges
// with them, most of all where it reads the port openings between degrees.
std::vector<LimitCheck> CheckLimits(const GearJudgement& before, const GearJudgement& after, double margin = 0,
                                    double openingMargin = 0);

// The first broken limit in words; empty when every limit holds.
std::string BrokenLimit(const std::vector<LimitCheck>& checks);

} // namespace kestrow::design

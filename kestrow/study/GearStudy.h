// Studies of a stored valve gear across the reverser: the sweep at a lifting-
// arm angle given as a number, the reverser schedule over a range of angles
// (by default the whole range over which the gear assembles and its valve
// settles, found here), and the lifting-arm angle that gives a requested
// cut-off.
//
// Every sweep is made on a gear object of its own, so that a sweep depends
// only on the engine and the angle (never on an earlier sweep) and sweeps can
// run side by side on threads. Nothing is written to the disk here.
#pragma once

#include "EngineFields.h"
#include "EngineRecords.h"
#include "ParallelFor.h"
#include "ValveEvents.h"
#include "ValveGear.h"
#include "ValveTravelFile.h"

#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrow::study {

// The figures of one sweep at one lifting-arm angle.
struct GearPosition {
    double angleDeg = 0;    // lifting-arm angle relative to mid gear, degrees, positive downwards
    bool assembles = false; // every construction found its point at every step, and no fault
    bool settles = false;   // the valve iteration settled at every step
    std::string problem;    // why the gear failed (the sweep's warnings or the fault), else empty
    std::string cause;      // the cause of a fault in plain words (what failed, where, what to check), else empty

    SweepFigures figures;     // of the sweep; empty when it faulted
    shed::ValveTable valve{}; // what valve.bin would hold

    // True when the figures can be used: the gear assembles and settles.
    bool Usable() const { return assembles && settles; }
    // Events in ValveEvent order, percent of stroke from the end's dead centre.
    const ValveEvents& Events() const { return figures.revolution.events; }
    const RevolutionFigures& Revolution() const { return figures.revolution; }
    // Inches, as the form shows it (the magnitude).
    double DieDeflection() const { return std::fabs(figures.dieDeflection); }
};

// Which cut-off is meant: of the front end, the back end, or their mean.
enum class CutoffEnd { Front, Back, Mean };
const char* EndName(CutoffEnd end); // "front", "back", "mean"

// The cut-off of `end` at a position; false when that cut-off (either one,
// for the mean) does not happen in the revolution.
bool CutoffOf(const GearPosition& p, CutoffEnd end, double& percent);

// The text a user types for an angle so that the sweep reads exactly `deg`.
std::string AngleText(double deg);

// Sweeps one stored engine at any angle. The engine is taken as the data-
// entry form hands it to the results form (through the dimension boxes), so
// a sweep equals "Go" at that angle. Sweep is const and keeps nothing:
// several threads may call it on one sweeper.
class GearSweeper {
public:
    // shed::EEngineRange for an engine that SweepRangeProblem refuses.
    explicit GearSweeper(const shed::KestrowEngine& stored);

    GearPosition Sweep(double angleDeg) const;
    const shed::KestrowEngine& Engine() const { return engine_; }

private:
    shed::KestrowEngine engine_;
};

// The first field of a stored engine outside its range, as stored or as the
// dimension boxes hand it to the results form (shed::RangeProblem); empty
// when a GearSweeper can be made of it; FieldWords::Form: in the data-entry
// form's words.
std::string SweepRangeProblem(const shed::KestrowEngine& stored, shed::FieldWords words = shed::FieldWords::Record);

// A range of lifting-arm angles, both ends included, `step` apart.
struct AngleRange {
    double from = 0, to = 0, step = 1;
};

// Bound of the search for the default range: the arm swung a quarter turn
// either way from mid gear.
inline constexpr int DefaultRangeLimitDeg = 90;

// One side of the default range: the positions at mid gear (0) and at the
// whole degrees from it outwards, in fore gear (positive angles) or back gear
// (reverse: negative), up to the last one before the first at which the gear
// does not assemble or settle, at most DefaultRangeLimitDeg. Empty when mid
// gear itself fails. The angles are swept SideRound at a time through
// `forEach` (side by side when it runs them so), and the sweep stops at the
// round in which one fails.
inline constexpr int SideRound = 8;
std::vector<GearPosition> DefaultSide(const GearSweeper& sweeper, bool reverse,
                                      const plat::ForEachIndex& forEach = plat::InOrder);

// The whole range over which the gear assembles and settles, in 1 degree
// steps: from the end of the back-gear side to the end of the fore-gear
// side. Mid gear alone when mid gear fails.
AngleRange DefaultRange(const GearSweeper& sweeper);

// The angles of a range: from, from + step, ... up to `to` (a last angle
// within a millionth of a step of `to` counts as `to`). Throws
// std::invalid_argument for a step that is not positive or a range whose
// `to` is below `from`.
std::vector<double> RangeAngles(const AngleRange& range);

// The schedule over the default range: the back-gear side from its outer
// end, mid gear, the fore-gear side. Mid gear alone, listed as failed, when
// mid gear fails.
std::vector<GearPosition> DefaultSchedule(const GearSweeper& sweeper);

// The schedule: one position per angle of the range, in order, every angle
// listed whether or not the gear assembles there.
std::vector<GearPosition> Schedule(const GearSweeper& sweeper, const AngleRange& range);

// ---- cut-off finder -------------------------------------------------------

struct CutoffRequest {
    double percent = 0; // the cut-off wanted, percent of stroke
    CutoffEnd end = CutoffEnd::Mean;
    bool reverse = false; // back gear (negative angles); else fore gear
};

// How close the found angle's cut-off is to the one requested, percent of stroke.
inline constexpr double CutoffTolerancePct = 0.01;

// A cut-off that the gear cannot give in the chosen gear; the text names the
// range of cut-offs it gives there.
class UnreachableCutoff : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CutoffFound {
    CutoffRequest request;
    GearPosition position; // the sweep at the angle found
    double cutoffPct = 0;  // its cut-off of the requested end
    int sweeps = 0;        // sweeps made by the root finder
};

// Finds the lifting-arm angle, nearest mid gear, at which the requested
// cut-off happens: the first pair of neighbouring usable positions of
// `side` (positions ordered from mid gear outwards, as DefaultSide gives them
// for the requested gear) whose cut-offs bracket the request, then
// TOMS 748 on the sweep between them until the cut-off is within
// CutoffTolerancePct. Throws UnreachableCutoff when no pair brackets it.
CutoffFound FindCutoff(const GearSweeper& sweeper, const std::vector<GearPosition>& side, const CutoffRequest& request);

} // namespace kestrow::study

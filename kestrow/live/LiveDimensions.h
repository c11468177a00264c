// Live dimensions, as data: the dimensions of an engine that a designer may
// vary (the design aid's table: the fields a design may move that take part
// in this gear, in record order), each within +-15 % of its value when the
// window opened, and what a frame shows for the gear with its dimensions as
// set now:
//   - the sweep at the reverser angle: the oval diagram, the valve events,
//     leads and port openings of both ends, the die deflection;
//   - the front and back cut-off against the lifting-arm angle, every 2 deg
//     over the working range (the original's, held fixed while the
//     dimensions move, as the design aid holds it);
// and, on demand (when a slider is released), the design aid's fine scan:
// the worst front - back cut-off difference at every 1 % of mean cut-off
// from the lowest to the highest listed cut-off.
//
// Every gear is the engine as the data-entry form hands it to the results
// form (through the dimension boxes), so a frame equals what "GET    RESULTS"
// and "Go" would show for the values copied to the form. Nothing is written.
#pragma once

#include "EngineRecords.h"
#include "GearJudge.h"
#include "ParallelFor.h"
#include "ValveGear.h"

#include <string>
#include <vector>

namespace kestrow::live {

// Share of a stored value each dimension may move either way, percent.
inline constexpr double DimensionRangePct = 15;
// The spacing of the cut-off curves, degrees of lifting arm.
inline constexpr double ChartStepDeg = 2;
// Positions of a dimension's slider from its lower to its upper bound.
inline constexpr int SliderPositions = 1000;

struct LiveDimension {
    shed::KestrowField id{}; // the field
    std::string field;       // its record name ("Radrod")
    std::string label;       // the data-entry form's label ("Radius rod")
    std::string unit;        // "in", "deg"
    double stored = 0;       // the value when the window opened
    double lower = 0, upper = 0;
    double value = 0; // as set now (at the design's resolution, as a box shows it)
};

// The cut-offs of both ends at one lifting-arm angle.
struct CutoffSample {
    double angleDeg = 0;
    bool usable = false; // the gear assembles and settles there
    bool hasFront = false, hasBack = false;
    double front = 0, back = 0; // % of stroke
};

// What one live frame shows.
struct DimensionFrame {
    double angleDeg = 0;
    bool usable = false;               // the sweep at the angle assembles and settles
    std::string status;                // why not, in plain words; empty when usable
    OvalDiagram oval;                  // of the sweep at the angle
    SweepFigures figures;              // events, leads, port openings, die deflection
    std::vector<CutoffSample> cutoffs; // over the working range, back gear's end first
};

// The design aid's fine-scan evenness of the gear as set.
struct FineScanFigure {
    bool ok = false;
    double worst = 0; // % of stroke, the largest |front - back|
    std::string text; // the figure or why there is none, in words
};

class LiveDimensions {
public:
    // `engine`: the engine as the data-entry form holds it now.
    explicit LiveDimensions(const shed::KestrowEngine& engine);

    const std::vector<LiveDimension>& Dimensions() const { return dims_; }
    // Sets a dimension (clamped to its bounds, at the design's resolution);
    // returns the value taken.
    double SetValue(std::size_t i, double value);
    // The value at a slider position (0 .. SliderPositions) and back.
    double ValueAt(std::size_t i, int position) const;
    int PositionOf(std::size_t i) const;
    // Every dimension back to its stored value.
    void Reset();
    bool Moved() const;
    // The engine with the dimensions as set now.
    const shed::KestrowEngine& Engine() const { return engine_; }
    const shed::KestrowEngine& Stored() const { return stored_; }

    // The working range: from back gear's full gear to fore gear's (signed
    // degrees); when the original has none (it does not reach the listed
    // cut-offs), the range over which it assembles, with the reason.
    double RangeLow() const { return rangeLow_; }
    double RangeHigh() const { return rangeHigh_; }
    const std::string& RangeNote() const { return rangeNote_; }
    const std::vector<double>& Cutoffs() const { return cutoffs_; }
    // The angles of the cut-off curves: every ChartStepDeg from RangeLow,
    // and RangeHigh.
    const std::vector<double>& ChartAngles() const { return chartAngles_; }

    DimensionFrame Frame(double angleDeg, const plat::ForEachIndex& forEach = plat::InOrder) const;
    FineScanFigure FineScan(const plat::ForEachIndex& forEach = plat::InOrder) const;

private:
    shed::KestrowEngine stored_, engine_;
    std::vector<LiveDimension> dims_;
    std::vector<double> cutoffs_{15, 25, 40, 55, 70};
    std::vector<design::WorkingRange> ranges_; // empty: none (RangeNote says why)
    double rangeLow_ = 0, rangeHigh_ = 0;
    std::string rangeNote_;
    std::vector<double> chartAngles_;
};

} // namespace kestrow::live

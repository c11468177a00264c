/*
 * Keeps two copies of an engine, one as received and one that follows the dimensions set, and
 * computes what a live view shows for the second. The constructor fixes the bounds, the working
 * range and the chart angles from the received engine, and later changes leave them alone, so
 * frames stay comparable. SetValue and Reset change the working copy; Frame and FineScan only read
 * it and report failures in words in their results. Frame sweeps one gear for the oval and a
 * shared sweeper for the curves, spread over the caller's forEach.
 */
#include "LiveDimensions.h"

#include "DimensionFields.h"
#include "Errors.h"
#include "GearDesign.h"
#include "GearStudy.h"
#include "LiveReverser.h"
#include "NumFmt.h"
#include "ParallelFor.h"
#include "RecordingUi.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kestrow::live {

namespace kd = kestrow::design;
namespace ks = kestrow::study;

LiveDimensions::LiveDimensions(const shed::KestrowEngine& engine) : stored_(engine), engine_(engine)
{
    // Only fields that take part in this engine's gear are kept; the variables are then put in
    // record order, which fixes the index used by SetValue, ValueAt and PositionOf.
    std::vector<shed::KestrowField> fields;
    for (const shed::KestrowField f : kd::DesignableFields())
        if (kd::FieldApplies(engine, f))
            fields.push_back(f);
    for (const kd::DesignVariable& v : kd::InRecordOrder(kd::VariablesWithin(engine, fields, DimensionRangePct))) {
        LiveDimension d;
        d.id = v.field;
        d.field = kd::FieldName(v.field);
        d.label = kd::FieldLabel(v.field);
        d.unit = kd::FieldUnit(v.field);
        d.stored = kd::FieldValue(engine, v.field);
        // A share of a negative value can turn the bounds round: 15 % either way of -2 gives -1.7
        // and -2.3, and std::clamp needs the lower one first.
        d.lower = std::min(v.lower, v.upper);
        d.upper = std::max(v.lower, v.upper);
        d.value = d.stored;
        dims_.push_back(d);
    }

    // The original's working range, held while the dimensions move.
    try {
        // Two levels of failure: if only the working range cannot be found, the inner handler
        // falls back to the default range. If the sweeper cannot be built, or that fallback throws
        // as well, the outer handler leaves the range at 0 to 0.
        const ks::GearSweeper original(engine);
        try {
            ranges_ = kd::FindWorkingRanges(original, cutoffs_, kd::DesignGears::Both, {});
            for (const kd::WorkingRange& r : ranges_) {
                // Both limits start at 0, so the range takes in mid gear: full gears at -26 and 28
                // give -26 to 28.
                rangeLow_ = std::min(rangeLow_, r.fullGearDeg);
                rangeHigh_ = std::max(rangeHigh_, r.fullGearDeg);
            }
        } catch (const std::exception& e) {
            // Empty ranges are what FineScan goes by to say that there is no scan.
            ranges_.clear();
            const ks::AngleRange a = ks::DefaultRange(original);
            rangeLow_ = a.from;
            rangeHigh_ = a.to;
            rangeNote_ = std::string("No working range (") + e.what() +
                         "): the curves cover the range over which the gear assembles; no fine scan.";
        }
    } catch (const std::exception& e) {
        rangeNote_ = std::string("No working range: ") + e.what();
    }
    if (rangeHigh_ > rangeLow_)
        chartAngles_ = ks::RangeAngles({rangeLow_, rangeHigh_, ChartStepDeg});
    // Adds the high end when the steps miss it: from -25 in steps of 2 the last is 27, so 28 is
    // appended. With no range at all, this leaves the single angle 0, so the list is never empty.
    if (chartAngles_.empty() || chartAngles_.back() < rangeHigh_)
        chartAngles_.push_back(rangeHigh_);
}

double LiveDimensions::SetValue(std::size_t i, double value)
{
    LiveDimension& d = dims_.at(i);
    // Rounded with the stored engine, so the other dimensions' present settings play no part.
    double v = kd::DesignRounded(stored_, d.id, std::clamp(value, d.lower, d.upper));
    // Rounding may step just outside a bound: one resolution back in.
    if (v > d.upper || v < d.lower)
        v = d.value;
    d.value = v;
    // The list and the working engine must change together, as Frame and FineScan read only the
    // engine.
    shed::FieldOf(d.id).set(engine_, v);
    return v;
}

double LiveDimensions::ValueAt(std::size_t i, int position) const
{
    const LiveDimension& d = dims_.at(i);
    // Linear between the bounds, with the position clamped first: for 8.5 to 11.5, position 500
    // gives 10. The result is not rounded; SetValue does that.
    return d.lower + (d.upper - d.lower) * std::clamp(position, 0, SliderPositions) / SliderPositions;
}

int LiveDimensions::PositionOf(std::size_t i) const
{
    const LiveDimension& d = dims_.at(i);
    // Bounds that coincide, as for a stored value of 0, would mean dividing by zero.
    if (!(d.upper > d.lower))
        return 0;
    // The nearest position: 10.3 between 8.5 and 11.5 gives 600.
    return static_cast<int>(std::lround((d.value - d.lower) / (d.upper - d.lower) * SliderPositions));
}

void LiveDimensions::Reset()
{
    engine_ = stored_;
    for (LiveDimension& d : dims_)
        d.value = d.stored;
}

bool LiveDimensions::Moved() const
{
    // The comparison is exact: a stored 10.013 that SetValue rounds to 10.01 counts as moved.
    return std::any_of(dims_.begin(), dims_.end(), [](const LiveDimension& d) { return d.value != d.stored; });
}

namespace {

// The sweep at one angle on a gear of its own, as the results form would
// make it for the engine handed over through the boxes; nothing shown.
void SweepAt(const shed::KestrowEngine& engine, double angleDeg, DimensionFrame& f)
{
    // Declared before the gear that is given it, so it is destroyed after the gear.
    plat::RecordingUi ui;
    auto gear = std::make_unique<TValveGear>(ui);
    try {
        // Checked before loading; the early return leaves usable false and the reason in status.
        if (const std::string problem = ks::SweepRangeProblem(engine, shed::FieldWords::Form); !problem.empty()) {
            f.status = problem;
            return;
        }
        shed::KestrowEngine handed = engine;
        ThroughDimensionBoxes(engine, handed);
        gear->LoadEngine(handed);
        gear->Sweep(angleDeg);
    } catch (const plat::Exception& e) {
        f.status = std::string("the gear cannot be solved: ") + e.what();
        return;
    }
    const SweepDiagnostics& d = gear->Diagnostics();
    // Oval and figures are copied even when the sweep reports a failure, so readers must look at
    // usable first.
    f.oval = gear->Oval();
    f.figures = gear->Results();
    f.status = FailureWords(d);
    f.usable = f.status.empty();
}

} // namespace

DimensionFrame LiveDimensions::Frame(double angleDeg, const plat::ForEachIndex& forEach) const
{
    DimensionFrame f;
    f.angleDeg = angleDeg;
    std::unique_ptr<ks::GearSweeper> sweeper;
    try {
        sweeper = std::make_unique<ks::GearSweeper>(engine_);
    } catch (const std::exception& e) {
        // Without a sweeper the frame goes back with no cut-off samples at all.
        f.status = e.what();
        return f;
    }
    // The curves' angles and the oval's angle side by side: index 0 is the
    // oval's sweep.
    f.cutoffs.resize(chartAngles_.size());
    // The calls may run side by side: index 0 writes the oval, figures and status, and index i
    // writes only sample i - 1, so no lock is needed. The samples are sized beforehand because
    // growing the vector during the calls would move them.
    forEach(static_cast<int>(chartAngles_.size()) + 1, [&](int i) {
        if (i == 0) {
            SweepAt(engine_, angleDeg, f);
            return;
        }
        CutoffSample& c = f.cutoffs[static_cast<std::size_t>(i - 1)];
        c.angleDeg = chartAngles_[static_cast<std::size_t>(i - 1)];
        const ks::GearPosition p = sweeper->Sweep(c.angleDeg);
        c.usable = p.Usable();
        // An unusable angle keeps its place in the list with hasFront and hasBack false.
        if (c.usable) {
            c.hasFront = ks::CutoffOf(p, ks::CutoffEnd::Front, c.front);
            c.hasBack = ks::CutoffOf(p, ks::CutoffEnd::Back, c.back);
        }
    });
    return f;
}

FineScanFigure LiveDimensions::FineScan(const plat::ForEachIndex& forEach) const
{
    FineScanFigure r;
    if (ranges_.empty()) {
        r.text = "Fine scan: none, the original gear has no working range.";
        return r;
    }
    try {
        const ks::GearSweeper sweeper(engine_);
        // The gear as set now is judged over the original's ranges.
        const kd::GearJudgement j = kd::JudgeFully(sweeper, ranges_, cutoffs_, forEach);
        if (!j.usable) {
            // Where it fails and what fails there; the reliability note of
            // the sweep's warning after it is left out.
            std::string why = j.problem;
            // Looks for the end of the sentence only after "): ", so a full stop inside the
            // brackets does not cut it: "Gear (at 5 deg): rod too short. More" becomes "Gear (at 5
            // deg): rod too short". If either mark is missing, the text stays whole.
            if (const std::size_t end = why.find(". ", why.find("): ")); end != std::string::npos)
                why.resize(end);
            r.text = "Fine scan: none, " + why + ".";
            return r;
        }
        r.ok = true;
        r.worst = j.fineWorst;
        // The limits named are the first and last listed cut-offs, 15 and 70, so the list has to
        // stay in ascending order.
        r.text = "Fine scan (worst front - back at every 1 % of mean cut-off, " +
                 plat::FormatGeneral(cutoffs_.front(), 4) + " to " + plat::FormatGeneral(cutoffs_.back(), 4) +
                 " %): " + plat::FormatGeneral(j.fineWorst, 3) + " % of stroke";
    } catch (const std::exception& e) {
        r.text = std::string("Fine scan: none, ") + e.what();
    }
    return r;
}

} // namespace kestrow::live

// The design aid: a stored gear with some of its dimensions moved, within
// bounds, so that the two cylinder ends cut off alike over the working range
// of the reverser, without losing full-gear cut-off, lead, port opening or
// die deflection (GearJudge.h has the measures and the limits).
//
// The search is NLopt's COBYLA, a bounded derivative-free method that takes
// the limits as constraints as they are, run from several fixed starts (the
// original one of them) and then once more from the best gear found. Every
// gear tried is judged over the original's working range; the best one that
// holds every limit (with a small margin) is kept, whatever the search does
// after it. The few best are then judged in full, with the cut-off finder,
// and the best of those that hold every limit is proposed; when it does not
// even the fine scan better than the original, the original stands.
//
// Varied dimensions are stored at the design's resolution; every other field
// of the proposal is the original's, bit for bit.
//
// Qt-free and deterministic: the proposal is the same whatever the number of
// threads, and whatever the order in which the variables are given.
#pragma once

#include "EngineFields.h"
#include "EngineRecords.h"
#include "GearJudge.h"

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrow::design {

// One dimension the design may move, by its field of the record's table
// (EngineFields.h), and its bounds.
struct DesignVariable {
    shed::KestrowField field = shed::KestrowField::Conrod;
    double lower = 0, upper = 0;
};

// Fields a design may vary (the table's designable ones), in record order.
std::vector<shed::KestrowField> DesignableFields();
// The designable field of this record name ("Radrod"); false when there
// is none.
bool FindDesignable(const std::string& name, shed::KestrowField& field);
// Whether the field takes part in this gear (the suspension link and its
// point only on a suspension-link gear).
bool FieldApplies(const shed::KestrowEngine& engine, shed::KestrowField field);
// What a designer may move without touching the cylinders, the valve or the
// laps: the link trunnion and weighshaft positions, the radius rod and the
// lifting arm, and on a suspension-link gear the suspension link and the
// location of its suspension point.
std::vector<shed::KestrowField> DefaultDesignFields(const shed::KestrowEngine& engine);

// The bounds of each field: within +-rangePct % of its value (a field of
// value 0 moves within +-rangePct/100 of its unit).
std::vector<DesignVariable> VariablesWithin(const shed::KestrowEngine& engine,
                                            const std::vector<shed::KestrowField>& fields, double rangePct);

// The variables in record order: the order the search takes them in.
std::vector<DesignVariable> InRecordOrder(std::vector<DesignVariable> vary);

// The record's name of a field ("Radrod"), its label on the data-entry form
// ("Radius rod"), its value and unit (in, deg), all from the record's table.
inline const char* FieldName(shed::KestrowField field) { return shed::FieldOf(field).name; }
inline std::string FieldLabel(shed::KestrowField field) { return shed::FieldOf(field).Label(); }
inline double FieldValue(const shed::KestrowEngine& engine, shed::KestrowField field)
{
    return shed::FieldOf(field).get(engine);
}
inline const char* FieldUnit(shed::KestrowField field) { return shed::FieldOf(field).unit; }

// The design resolution: lengths to 0.001 in, angles to 0.01 deg, and never
// finer than the dimension box shows (four significant figures), since the
// results form reads every dimension through its box.
inline constexpr double LengthResolutionIn = 0.001;
inline constexpr double AngleResolutionDeg = 0.01;
// `value` of `field` as a proposal stores it.
double DesignRounded(const shed::KestrowEngine& engine, shed::KestrowField field, double value);

struct DesignRequest {
    std::vector<DesignVariable> vary;
    std::vector<double> cutoffs{15, 25, 40, 55, 70}; // mean cut-offs, % of stroke
    DesignGears gears = DesignGears::Both;
    // Full gear of each judged gear (as JudgedGears orders them), degrees of
    // lifting arm from mid gear (magnitudes; one value for every gear); empty
    // or 0: where the original reaches the highest cut-off + FullGearBeyondPct.
    std::vector<double> fullGearDeg;
    int threads = 1;
    // Called now and then with the fraction of the work done (0 .. 1); from
    // any thread, one call at a time.
    std::function<void(double)> progress;
    const std::atomic<bool>* stop = nullptr; // set: end as soon as possible
};

struct DesignResult {
    shed::KestrowEngine original, proposal; // the proposal is the original when not improved
    std::vector<DesignVariable> vary;       // as searched: in record order
    std::vector<WorkingRange> ranges;
    GearJudgement before, after;    // judged in full
    std::vector<LimitCheck> limits; // of the proposal
    bool improved = false;
    bool stopped = false; // ended by the stop flag: nothing is proposed
    std::string note;     // why the original stands, when it does
    int evaluations = 0;
    double seconds = 0;
};

// A gain in the fine-scan worst smaller than this, % of stroke, or than
// this share of the original's, is no improvement: no designer would
// rebuild a gear for it.
inline constexpr double MinimumGainPct = 0.1;
inline constexpr double MinimumGainShare = 0.05;

// A design that cannot be made: a gear that does not assemble or does not
// reach the listed cut-offs, a variable that is not designable or repeated,
// bounds that do not hold the present value or leave the field's range.
class DesignRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The request's variables and cut-offs checked against the engine; throws
// DesignRefused naming the first problem.
void CheckRequest(const shed::KestrowEngine& original, const DesignRequest& request);

// Designs the gear. Throws DesignRefused when the design cannot be made.
DesignResult DesignGear(const shed::KestrowEngine& original, const DesignRequest& request);

} // namespace kestrow::design

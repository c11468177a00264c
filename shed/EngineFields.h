// The numeric fields of both engine records as one table each: name, unit,
// how the field is stored, a getter and a setter, and the range within which
// the gear construction or the cylinder model means something. Whatever
// reads or writes fields by name (text import and export, the checks made
// before a run) goes through these tables.
//
// The ranges are checked where a run starts, never when a record file is
// loaded: a stored engine outside them stays readable, listable and editable.
#pragma once

#include "EngineRecords.h"
#include "Errors.h"

#include <span>
#include <string>

namespace shed {

// A closed or open interval, or (for coded integers) a set of allowed values.
struct FieldRange {
    double lower = 0, upper = 0;
    bool lowerIncluded = true, upperIncluded = true;
    std::span<const double> values{}; // not empty: only these values

    // "-1 or 1", "0 .. 1, 0 excluded", "-45 .. 45"; with a unit, the unit
    // follows the numbers: "0 .. 1000 in, 0 excluded".
    std::string Text() const;
    std::string Text(const char* unit) const;
    // False for not-a-number and the infinities.
    bool Contains(double v) const;
};

template <class Engine>
struct EngineField {
    const char* name; // the record field's name, e.g. "Conrod"
    const char* unit; // "in", "deg", "psig", "degC", "" for a plain number or code
    bool integer;     // stored as a 32-bit integer
    double (*get)(const Engine&);
    // For an integer field the value is taken toward zero and held within the
    // 32-bit range; callers check IsStorable first when that matters.
    void (*set)(Engine&, double);
    FieldRange range;
    // Whether the field takes part in the engine at all (the suspension link
    // only on a suspension-link gear, the blast orifice and wheel only on a
    // locomotive, the exhaust pressure only on a stationary engine); nullptr:
    // always. A field that takes no part still has to be a finite number,
    // since the forms show it, but its range is not checked.
    bool (*used)(const Engine&) = nullptr;

    bool UsedBy(const Engine& e) const { return used == nullptr || used(e); }
};

// Every numeric field, in record order (Prenmoor's Reserved bytes are no field).
std::span<const EngineField<KestrowEngine>> KestrowFields();
std::span<const EngineField<PrenmoorEngine>> PrenmoorFields();

// Whether `v` can be stored in the field as it is: finite, and for an integer
// field a whole number within the 32-bit range.
template <class Engine>
bool IsStorable(const EngineField<Engine>& field, double v);

// The first field of the engine that is not finite, or (when the field takes
// part in the engine) lies outside its range, as a message naming the engine,
// the field, its value and its range, e.g.
//   Engine "Pacific 20x28": Conrod = -126 is outside its range 0 .. 1000 in, 0 excluded
//   Engine "Pacific 20x28": Conrod = NaN is not a finite number (its range is 0 .. 1000 in, 0 excluded)
// When every field lies within its own range, the few bounds that one field
// sets another follow (a combination lever longer than its top section, an
// exhaust below the chest pressure):
//   Engine "Pacific 20x28": CombTop = 45 in must be shorter than the combination lever, Comb = 40 in
// Empty when every field fits.
std::string RangeProblem(const KestrowEngine& engine);
std::string RangeProblem(const PrenmoorEngine& engine);

// The first field that is not a finite number (what no form can show), as
// RangeProblem words it; empty when there is none.
std::string NonFiniteProblem(const KestrowEngine& engine);
std::string NonFiniteProblem(const PrenmoorEngine& engine);

// How a form names a field: the label beside its box and the factor from
// the stored value to the value the box shows (the main-crank box shows half
// the stroke the record holds).
struct FieldLabel {
    const char* field; // the record field's name, e.g. "Larm"
    std::string label; // e.g. "Lifting Arm"
    double shown = 1;
};

// The same messages in a form's words: a field that `labels` names is called
// by its label, its value and range as its box shows them, e.g.
//   Engine "Pacific 20x28": Lifting Arm = -5 is outside its range 0 .. 1000 in, 0 excluded
//   Engine "Pacific 20x28": Main crank = -7 is outside its range 0 .. 500 in, 0 excluded
// (a field that `labels` does not name keeps its record name).
std::string RangeProblem(const KestrowEngine& engine, std::span<const FieldLabel> labels);
std::string RangeProblem(const PrenmoorEngine& engine, std::span<const FieldLabel> labels);
std::string NonFiniteProblem(const KestrowEngine& engine, std::span<const FieldLabel> labels);
std::string NonFiniteProblem(const PrenmoorEngine& engine, std::span<const FieldLabel> labels);

// The same for one field: empty when it fits.
template <class Engine>
std::string FieldProblem(const Engine& engine, const EngineField<Engine>& field,
                         std::span<const FieldLabel> labels = {});

// Raised, with RangeProblem's message, by what refuses to run an engine
// outside its ranges when its caller has not checked them first.
class EEngineRange : public plat::Exception {
public:
    using plat::Exception::Exception;
};

// `Engine "<name>"` as the messages above begin, control characters escaped.
std::string EngineLabel(const EngineName& name);

} // namespace shed

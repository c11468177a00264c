// The fields of both engine records as one table each: for every field its
// id, its name in the record, its JSON key (snake_case with the unit), its
// unit, where it is stored, the range within which the gear construction or
// the cylinder model means something, and how the engine-definition form
// shows it (the label beside its box, the box, the factor and digits it is
// shown with) and whether the design aid may vary it. Whatever reads or
// writes fields (the record codec, text import and export, the checks made
// before a run, the forms' boxes and messages, the design variables) goes
// through these tables: a field is named here and nowhere else.
//
// The ranges are checked where a run starts, never when a record file is
// loaded: a stored engine outside them stays readable, listable and editable.
#pragma once

#include "EngineRecords.h"
#include "Errors.h"

#include <cstdint>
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

// Kestrow's fields, in record order (their places in KestrowFields()).
enum class KestrowField : int {
    Conrod,
    Mcrank,
    Rcrank,
    CrtoLt,
    CrtoLtv,
    CrtoLa,
    CrtoLav,
    TtoT,
    Bset,
    Radrod,
    Larm,
    Alink,
    Dlink,
    LetoDa,
    PrVs,
    Comb,
    CombTop,
    Slap,
    Elap,
    Port,
    ValveType,
    RadiusRodType,
    Susp,
    Susploc,
};
// Prenmoor's fields, in record order (their places in PrenmoorFields()).
enum class PrenmoorField : int {
    Loco,
    Lap,
    Lead,
    Lex,
    Pw,
    Perim,
    Cd,
    Xicv,
    N,
    M,
    CS,
    Po,
    Suptemp,
    Dp,
    Stroke,
    Nc,
    Db,
    Wdia,
    Pex,
};

template <class Engine>
struct EngineField {
    const char* name; // the record field's name, e.g. "Conrod"
    const char* key;  // its JSON key, snake_case with the unit: "conrod_in"
    const char* unit; // "in", "deg", "psig", "degC", "" for a plain number or code
    // Where the field is stored: a double, or a 32-bit integer.
    double Engine::*real = nullptr;
    std::int32_t Engine::*whole = nullptr;
    bool integer = false; // stored as a 32-bit integer (whole is set)
    FieldRange range{};
    // Whether the field takes part in the engine at all (the suspension link
    // only on a suspension-link gear, the blast orifice and wheel only on a
    // locomotive, the exhaust pressure only on a stationary engine); nullptr:
    // always. A field that takes no part still has to be a finite number,
    // since the forms show it, but its range is not checked.
    bool (*used)(const Engine&) = nullptr;
    // The engine-definition form: the label beside the field's box as the
    // form shows it (its blanks as they are), or the caption of the radio
    // group that holds a coded field; the box's control name ("" for a
    // radio group); the factor from the stored value to the value the box
    // shows (the main-crank box shows half the stroke the record holds); the
    // significant digits the box shows a picked value with.
    const char* label = "";
    const char* box = "";
    double shown = 1;
    int digits = 0;
    // Whether the design aid may vary the field.
    bool designable = false;

    double get(const Engine& e) const { return integer ? static_cast<double>(e.*whole) : e.*real; }
    // For an integer field the value is taken toward zero and held within the
    // 32-bit range; callers check IsStorable first when that matters.
    void set(Engine& e, double v) const;
    bool UsedBy(const Engine& e) const { return used == nullptr || used(e); }
    // The label as a sentence names the field (LabelInText), or the
    // record's name when the form shows no label for it.
    std::string Label() const;
};

// Every numeric field, in record order (Prenmoor's Reserved bytes are no field).
std::span<const EngineField<KestrowEngine>> KestrowFields();
std::span<const EngineField<PrenmoorEngine>> PrenmoorFields();

// A field by its id.
const EngineField<KestrowEngine>& FieldOf(KestrowField id);
const EngineField<PrenmoorEngine>& FieldOf(PrenmoorField id);
// A field's id by its record name ("Larm") or its JSON key ("larm_in");
// false when no field has that name.
bool FindField(const std::string& nameOrKey, KestrowField& id);
bool FindField(const std::string& nameOrKey, PrenmoorField& id);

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

// How the messages name the fields: by their record names, or in the form's
// words, by the label beside each box and with the value and range as the box
// shows them, e.g.
//   Engine "Pacific 20x28": Lifting Arm = -5 is outside its range 0 .. 1000 in, 0 excluded
//   Engine "Pacific 20x28": Main crank = -7 is outside its range 0 .. 500 in, 0 excluded
// (FieldWords::Key: by the JSON keys of engines as text.)
enum class FieldWords { Record, Form, Key };

std::string RangeProblem(const KestrowEngine& engine, FieldWords words);
std::string RangeProblem(const PrenmoorEngine& engine, FieldWords words);
std::string NonFiniteProblem(const KestrowEngine& engine, FieldWords words);
std::string NonFiniteProblem(const PrenmoorEngine& engine, FieldWords words);

// The same for one field: empty when it fits.
template <class Engine>
std::string FieldProblem(const Engine& engine, const EngineField<Engine>& field, FieldWords words = FieldWords::Record);

// Raised, with RangeProblem's message, by what refuses to run an engine
// outside its ranges when its caller has not checked them first.
class EEngineRange : public plat::Exception {
public:
    using plat::Exception::Exception;
};

// `Engine "<name>"` as the messages above begin, control characters escaped.
std::string EngineLabel(const EngineName& name);

} // namespace shed

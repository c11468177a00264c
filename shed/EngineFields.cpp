#include "EngineFields.h"

#include "JsonText.h"
#include "NumFmt.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace shed {

namespace {

// The longest length of any engine either program is meant for, in inches:
// the largest stationary engines had cylinders and strokes of about 12 ft
// (144 in), a locomotive's longest dimension in the gear is its connecting
// rod (about 10 ft). Anything beyond 1000 in (83 ft) is a typing error, and
// the bound keeps squares and products of lengths far from overflow.
constexpr double MaxLength = 1000;

constexpr std::array<double, 2> PlusMinusOne{-1, 1};
constexpr std::array<double, 2> ZeroOrOne{0, 1};

constexpr FieldRange Above(double lower, double upper)
{
    return FieldRange{lower, upper, false, true, {}};
}
constexpr FieldRange Within(double lower, double upper)
{
    return FieldRange{lower, upper, true, true, {}};
}
constexpr FieldRange OneOf(std::span<const double> values) { return FieldRange{0, 0, true, true, values}; }

// A length or a diameter.
constexpr FieldRange Length = Above(0, MaxLength);
// A signed offset in the plane of the gear, or a lap that may be negative.
constexpr FieldRange Offset = Within(-MaxLength, MaxLength);

std::string Number(double v) { return plat::FormatGeneral(v, 15); }

std::int32_t ToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

#define KF(field, unit, range) \
    EngineField<KestrowEngine>{#field, unit, false, [](const KestrowEngine& e) { return e.field; }, \
                               [](KestrowEngine& e, double v) { e.field = v; }, range}
#define KI(field, range) \
    EngineField<KestrowEngine>{#field, "", true, [](const KestrowEngine& e) { return double(e.field); }, \
                               [](KestrowEngine& e, double v) { e.field = ToInt(v); }, range}
#define KS(field, range) \
    EngineField<KestrowEngine>{#field, "in", false, [](const KestrowEngine& e) { return e.field; }, \
                               [](KestrowEngine& e, double v) { e.field = v; }, range, \
                               [](const KestrowEngine& e) { return e.RadiusRodType == -1; }}

// The gear construction: x from the crank axle toward the cylinder, y
// upward. Lengths of links, rods, cranks and levers, and the horizontal
// distances of the link trunnion and the weighshaft ahead of the crank axle,
// must be positive (the combination lever's top section may be 0, when the
// radius rod drives the valve pin alone and the lever gives no lap and
// lead). Heights (trunnion, weighshaft, valve spindle above the
// piston rod; drop-arm pin below it) and the horizontal set of the drop arm
// behind the crosshead pin may have either sign. The steam lap is the scale
// of the oval diagram and must be positive; a negative exhaust lap is an
// exhaust clearance.
const std::array<EngineField<KestrowEngine>, 24> Kestrow{{
    KF(Conrod, "in", Length),
    KF(Mcrank, "in", Length), // the stroke
    KF(Rcrank, "in", Length),
    KF(CrtoLt, "in", Length),
    KF(CrtoLtv, "in", Offset),
    KF(CrtoLa, "in", Length),
    KF(CrtoLav, "in", Offset),
    KF(TtoT, "in", Length),
    KF(Bset, "deg", Within(-45, 45)), // a few degrees either way in practice
    KF(Radrod, "in", Length),
    KF(Larm, "in", Length),
    KF(Alink, "in", Length),
    KF(Dlink, "in", Offset),
    KF(LetoDa, "in", Offset),
    KF(PrVs, "in", Offset),
    KF(Comb, "in", Length),
    KF(CombTop, "in", Within(0, MaxLength)), // 0: the radius rod drives the valve pin alone
    KF(Slap, "in", Length),
    KF(Elap, "in", Offset),
    KF(Port, "in", Length),
    KI(ValveType, OneOf(PlusMinusOne)),
    KI(RadiusRodType, OneOf(PlusMinusOne)),
    KS(Susp, Length),
    KS(Susploc, Length),
}};

#undef KF
#undef KI
#undef KS

#define PF(field, unit, range) \
    EngineField<PrenmoorEngine>{#field, unit, false, [](const PrenmoorEngine& e) { return e.field; }, \
                                [](PrenmoorEngine& e, double v) { e.field = v; }, range}
#define PI(field, range) \
    EngineField<PrenmoorEngine>{#field, "", true, [](const PrenmoorEngine& e) { return double(e.field); }, \
                                [](PrenmoorEngine& e, double v) { e.field = ToInt(v); }, range}
#define PU(field, unit, range, when) \
    EngineField<PrenmoorEngine>{#field, unit, false, [](const PrenmoorEngine& e) { return e.field; }, \
                                [](PrenmoorEngine& e, double v) { e.field = v; }, range, \
                                [](const PrenmoorEngine& e) { return when; }}

// The cylinder model: the steam lap divides the port openings, so it must be
// positive; the lead is not used by the model and the exhaust lap may be
// negative. The polytropic indices appear as n - 1 and m - 1 in divisors
// (the form adds 0.0001 to the compression index so that 1 may be typed for
// it; and 3, the highest index, is stored as 3.0001). The connecting rod must be longer than the crank (ratio to the stroke
// above 0.5), the clearance volume above 0 (the cylinder volume at a dead
// centre divides the pressure change). The chest pressure is looked up in the
// steam table, whose rows run from 0 to 374 degC and up to about 3200 psig;
// the exhaust pressure of a stationary engine is absolute above 0 (a
// condenser runs below atmosphere).
const std::array<EngineField<PrenmoorEngine>, 19> Prenmoor{{
    PI(Loco, OneOf(ZeroOrOne)),
    PF(Lap, "in", Length),
    PF(Lead, "in", Offset),
    PF(Lex, "in", Offset),
    PF(Pw, "in", Length),
    PF(Perim, "in", Length),
    PF(Cd, "", Above(0, 1)),
    PF(Xicv, "", Above(0, 1)),
    PF(N, "", Above(1, 3)),
    PF(M, "", Above(1, 3 + CompressionIndexAdded)), // a compression index of 3 typed on the form
    PF(CS, "", Above(0.5, 100)),
    PF(Po, "psig", Above(0, 3000)),
    PF(Suptemp, "degC", Within(0, 374)),
    PF(Dp, "in", Length),
    PF(Stroke, "in", Length),
    PI(Nc, Within(1, 100)),
    PU(Db, "in", Length, e.Loco != 0),
    PU(Wdia, "in", Length, e.Loco != 0),
    PU(Pex, "psig", Above(-14.7, 3000), e.Loco == 0),
}};

#undef PF
#undef PI
#undef PU

// How the messages name a field: by the form's label when `labels` has one,
// else by the record's name.
const FieldLabel* LabelOf(const char* field, std::span<const FieldLabel> labels)
{
    for (const FieldLabel& l : labels)
        if (std::string_view(l.field) == field)
            return &l;
    return nullptr;
}

std::string NameOf(const char* field, std::span<const FieldLabel> labels)
{
    const FieldLabel* l = LabelOf(field, labels);
    return l ? l->label : std::string(field);
}

double ShownOf(const char* field, std::span<const FieldLabel> labels)
{
    const FieldLabel* l = LabelOf(field, labels);
    return l ? l->shown : 1.0;
}

template <class Engine>
std::string FirstProblem(const Engine& engine, std::span<const EngineField<Engine>> fields,
                         std::span<const FieldLabel> labels)
{
    for (const auto& field : fields) {
        std::string problem = FieldProblem(engine, field, labels);
        if (!problem.empty())
            return problem;
    }
    return {};
}

template <class Engine>
std::string FirstNonFinite(const Engine& engine, std::span<const EngineField<Engine>> fields,
                           std::span<const FieldLabel> labels)
{
    for (const auto& field : fields)
        if (!std::isfinite(field.get(engine)))
            return FieldProblem(engine, field, labels);
    return {};
}

// "Engine "X": CombTop = 45 in must be shorter than the combination lever, Comb = 40 in"
std::string Bound(const EngineName& name, const char* field, double value, const char* unit,
                  const std::string& rule, const char* other, double otherValue, std::span<const FieldLabel> labels)
{
    const std::string u = *unit ? std::string(" ") + unit : std::string();
    return EngineLabel(name) + ": " + NameOf(field, labels) + " = " + Number(value * ShownOf(field, labels)) + u +
           " must be " + rule + ", " + NameOf(other, labels) + " = " + Number(otherValue * ShownOf(other, labels)) +
           u;
}

// The construction places the combination lever's foot at Comb - CombTop
// from its valve pin (inside admission) or its radius-rod pin (outside
// admission). (A connecting rod shorter than the crank is left to the
// construction, whose domain error names it at the step where it fails.)
std::string CrossProblem(const KestrowEngine& e, std::span<const FieldLabel> labels)
{
    if (!(e.CombTop < e.Comb))
        return Bound(e.Name, "CombTop", e.CombTop, "in", "shorter than the combination lever", "Comb", e.Comb,
                     labels);
    return {};
}

// Steam flows from the chest to the exhaust.
std::string CrossProblem(const PrenmoorEngine& e, std::span<const FieldLabel> labels)
{
    if (e.Loco == 0 && !(e.Pex < e.Po))
        return Bound(e.Name, "Pex", e.Pex, "psig", "below the chest pressure", "Po", e.Po, labels);
    return {};
}

} // namespace

std::string FieldRange::Text() const { return Text(""); }

std::string FieldRange::Text(const char* unit) const
{
    const std::string u = unit && *unit ? std::string(" ") + unit : std::string();
    if (!values.empty()) {
        std::string out;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                out += i + 1 == values.size() ? " or " : ", ";
            out += Number(values[i]);
        }
        return out + u;
    }
    std::string out = Number(lower) + " .. " + Number(upper) + u;
    if (!lowerIncluded && !upperIncluded)
        out += ", " + Number(lower) + " and " + Number(upper) + " excluded";
    else if (!lowerIncluded)
        out += ", " + Number(lower) + " excluded";
    else if (!upperIncluded)
        out += ", " + Number(upper) + " excluded";
    return out;
}

bool FieldRange::Contains(double v) const
{
    if (!std::isfinite(v))
        return false;
    if (!values.empty()) {
        for (double allowed : values)
            if (v == allowed)
                return true;
        return false;
    }
    const bool aboveLower = lowerIncluded ? v >= lower : v > lower;
    const bool belowUpper = upperIncluded ? v <= upper : v < upper;
    return aboveLower && belowUpper;
}

std::span<const EngineField<KestrowEngine>> KestrowFields() { return Kestrow; }
std::span<const EngineField<PrenmoorEngine>> PrenmoorFields() { return Prenmoor; }

template <class Engine>
bool IsStorable(const EngineField<Engine>& field, double v)
{
    if (!std::isfinite(v))
        return false;
    if (!field.integer)
        return true;
    return v == std::trunc(v) && v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

template bool IsStorable(const EngineField<KestrowEngine>&, double);
template bool IsStorable(const EngineField<PrenmoorEngine>&, double);

std::string EngineLabel(const EngineName& name) { return "Engine \"" + plat::PrintableText(NameText(name)) + "\""; }

template <class Engine>
std::string FieldProblem(const Engine& engine, const EngineField<Engine>& field, std::span<const FieldLabel> labels)
{
    // As the box shows it: a field shown scaled has its value and its
    // range scaled alike (a coded field is always shown as stored).
    const double scale = ShownOf(field.name, labels);
    FieldRange shownRange = field.range;
    if (scale != 1 && shownRange.values.empty()) {
        shownRange.lower *= scale;
        shownRange.upper *= scale;
    }
    const double v = field.get(engine);
    const std::string range = shownRange.Text(field.unit);
    const std::string head = EngineLabel(engine.Name) + ": " + NameOf(field.name, labels) + " = ";
    if (std::isnan(v))
        return head + "NaN is not a finite number (its range is " + range + ")";
    if (std::isinf(v))
        return head + (v > 0 ? "+Inf" : "-Inf") + " is not a finite number (its range is " + range + ")";
    if (field.UsedBy(engine) && !field.range.Contains(v))
        return head + Number(v * scale) + " is outside its range " + range;
    return {};
}

template std::string FieldProblem(const KestrowEngine&, const EngineField<KestrowEngine>&,
                                  std::span<const FieldLabel>);
template std::string FieldProblem(const PrenmoorEngine&, const EngineField<PrenmoorEngine>&,
                                  std::span<const FieldLabel>);

std::string RangeProblem(const KestrowEngine& engine, std::span<const FieldLabel> labels)
{
    std::string problem = FirstProblem(engine, KestrowFields(), labels);
    return problem.empty() ? CrossProblem(engine, labels) : problem;
}

std::string RangeProblem(const PrenmoorEngine& engine, std::span<const FieldLabel> labels)
{
    std::string problem = FirstProblem(engine, PrenmoorFields(), labels);
    return problem.empty() ? CrossProblem(engine, labels) : problem;
}

std::string RangeProblem(const KestrowEngine& engine) { return RangeProblem(engine, {}); }
std::string RangeProblem(const PrenmoorEngine& engine) { return RangeProblem(engine, {}); }

std::string NonFiniteProblem(const KestrowEngine& engine, std::span<const FieldLabel> labels)
{
    return FirstNonFinite(engine, KestrowFields(), labels);
}
std::string NonFiniteProblem(const PrenmoorEngine& engine, std::span<const FieldLabel> labels)
{
    return FirstNonFinite(engine, PrenmoorFields(), labels);
}
std::string NonFiniteProblem(const KestrowEngine& engine) { return NonFiniteProblem(engine, {}); }
std::string NonFiniteProblem(const PrenmoorEngine& engine) { return NonFiniteProblem(engine, {}); }

} // namespace shed

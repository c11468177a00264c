#include "EngineFields.h"

#include "JsonText.h"
#include "NumFmt.h"
#include "Wording.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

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

constexpr FieldRange Above(double lower, double upper) { return FieldRange{lower, upper, false, true, {}}; }
constexpr FieldRange Within(double lower, double upper) { return FieldRange{lower, upper, true, true, {}}; }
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

using KE = KestrowEngine;
using PE = PrenmoorEngine;

bool SuspensionLinkGear(const KE& e) { return e.RadiusRodType == -1; }
bool Locomotive(const PE& e) { return e.Loco != 0; }
bool Stationary(const PE& e) { return e.Loco == 0; }

// The gear construction: x from the crank axle toward the cylinder, y
// upward. Lengths of links, rods, cranks and levers, and the horizontal
// distances of the link trunnion and the weighshaft ahead of the crank axle,
// must be positive (the combination lever's top section may be 0, when the
// radius rod drives the valve pin alone and the lever gives no lap and
// lead). Heights (trunnion, weighshaft, valve spindle above the
// piston rod; drop-arm pin below it) and the horizontal set of the drop arm
// behind the crosshead pin may have either sign. The steam lap is the scale
// of the oval diagram and must be positive; a negative exhaust lap is an
// exhaust clearance. The boxes show 4 significant digits; the design aid
// may vary what leaves the cylinders, the valve and the laps alone.
constexpr std::array<EngineField<KE>, 24> Kestrow{{
    // clang-format off
    {"Conrod",  "conrod_in",   "in",  &KE::Conrod,  nullptr, false, Length, nullptr, "Connecting rod",                  "EdConrod",  1,   4, true},
    {"Mcrank",  "stroke_in",   "in",  &KE::Mcrank,  nullptr, false, Length, nullptr, "Main crank",                      "EdMcrank",  0.5, 4, false},
    {"Rcrank",  "rcrank_in",   "in",  &KE::Rcrank,  nullptr, false, Length, nullptr, "Return crank",                    "EdRcrank",  1,   4, true},
    {"CrtoLt",  "cr_to_lt_in", "in",  &KE::CrtoLt,  nullptr, false, Length, nullptr, "Crankshaft to Link trunnion (h)", "EdCrtoLt",  1,   4, true},
    {"CrtoLtv", "cr_to_ltv_in","in",  &KE::CrtoLtv, nullptr, false, Offset, nullptr, "Crankshaft to Link trunnion (v)", "EdCrtoLtv", 1,   4, true},
    {"CrtoLa",  "cr_to_la_in", "in",  &KE::CrtoLa,  nullptr, false, Length, nullptr, "Crankshaft to Weighshaft (h)",    "EdCrtoLa",  1,   4, true},
    {"CrtoLav", "cr_to_lav_in","in",  &KE::CrtoLav, nullptr, false, Offset, nullptr, "Crankshaft to Weighshaft (v)",    "EdCrtoLav", 1,   4, true},
    {"TtoT",    "t_to_t_in",   "in",  &KE::TtoT,    nullptr, false, Length, nullptr, "Link trunnion to tail pin",       "EdTtoT",    1,   4, true},
    // a few degrees either way in practice
    {"Bset",    "bset_deg",    "deg", &KE::Bset,    nullptr, false, Within(-45, 45), nullptr, "Backset  angle (deg)",  "EdBset",    1,   4, true},
    {"Radrod",  "radrod_in",   "in",  &KE::Radrod,  nullptr, false, Length, nullptr, "Radius rod",                      "EdRadrod",  1,   4, true},
    {"Larm",    "larm_in",     "in",  &KE::Larm,    nullptr, false, Length, nullptr, "Lifting Arm",                     "EdLarm",    1,   4, true},
    {"Alink",   "alink_in",    "in",  &KE::Alink,   nullptr, false, Length, nullptr, "Anchor link",                     "EdAlink",   1,   4, true},
    {"Dlink",   "dlink_in",    "in",  &KE::Dlink,   nullptr, false, Offset, nullptr, "Drop link",                       "EdDlink",   1,   4, true},
    {"LetoDa",  "le_to_da_in", "in",  &KE::LetoDa,  nullptr, false, Offset, nullptr, "Little end to drop arm",          "EdLetoDa",  1,   4, true},
    {"PrVs",    "pr_vs_in",    "in",  &KE::PrVs,    nullptr, false, Offset, nullptr, "Piston rod - valve spindle (v)",  "EdPrVs",    1,   4, true},
    {"Comb",    "comb_in",     "in",  &KE::Comb,    nullptr, false, Length, nullptr, "Combination lever",               "EdComb",    1,   4, true},
    // 0: the radius rod drives the valve pin alone
    {"CombTop", "comb_top_in", "in",  &KE::CombTop, nullptr, false, Within(0, MaxLength), nullptr, "Comb. lev. top section", "EdCombTop", 1, 4, true},
    {"Slap",    "slap_in",     "in",  &KE::Slap,    nullptr, false, Length, nullptr, "Steam Lap",                       "EdSlap",    1,   4, false},
    {"Elap",    "elap_in",     "in",  &KE::Elap,    nullptr, false, Offset, nullptr, "Exhaust  Lap",                    "EdElap",    1,   4, false},
    {"Port",    "port_in",     "in",  &KE::Port,    nullptr, false, Length, nullptr, "Port width",                      "EdPort",    1,   4, false},
    {"ValveType",     "valve_type",      "", nullptr, &KE::ValveType,     true, OneOf(PlusMinusOne), nullptr, "Valve type", "", 1, 0, false},
    {"RadiusRodType", "radius_rod_type", "", nullptr, &KE::RadiusRodType, true, OneOf(PlusMinusOne), nullptr, "Radius Rod", "", 1, 0, false},
    {"Susp",    "susp_in",     "in",  &KE::Susp,    nullptr, false, Length, SuspensionLinkGear, "Suspension link",             "EdSusp",    1, 4, true},
    {"Susploc", "susploc_in",  "in",  &KE::Susploc, nullptr, false, Length, SuspensionLinkGear, "Location of suspension point", "EdSusploc", 1, 4, true},
    // clang-format on
}};

// The cylinder model: the steam lap divides the port openings, so it must be
// positive; the lead is not used by the model and the exhaust lap may be
// negative. The polytropic indices appear as n - 1 and m - 1 in divisors
// (the form adds 0.0001 to the compression index so that 1 may be typed for
// it; and 3, the highest index, is stored as 3.0001). The connecting rod must be longer than the crank (ratio to the stroke
// above 0.5), the clearance volume above 0 (the cylinder volume at a dead
// centre divides the pressure change). The chest pressure is looked up in the
// steam table, whose rows run from 0 to 374 degC and up to about 3200 psig;
// the exhaust pressure of a stationary engine is absolute above 0 (a
// condenser runs below atmosphere). The boxes show 3 significant digits,
// the codes and the number of cylinders as whole numbers.
// The form adds CompressionIndexAdded to the compression index it shows, so
// an index of 3 typed on the form is stored as 3.0001.
constexpr FieldRange MAbove = Above(1, 3 + CompressionIndexAdded);

constexpr std::array<EngineField<PE>, 19> Prenmoor{{
    // clang-format off
    {"Loco",    "loco",         "",     nullptr,      &PE::Loco, true,  OneOf(ZeroOrOne),  nullptr, "Loco (1) or stationary (0)",      "EdLoco",     1, 0},
    {"Lap",     "lap_in",       "in",   &PE::Lap,     nullptr,   false, Length,            nullptr, "Steam lap  (in)",                 "Ed_Lap",     1, 3},
    {"Lead",    "lead_in",      "in",   &PE::Lead,    nullptr,   false, Offset,            nullptr, "Lead  (in)",                      "Ed_lead",    1, 3},
    {"Lex",     "lex_in",       "in",   &PE::Lex,     nullptr,   false, Offset,            nullptr, "Exhaust lap  (in)",               "Ed_Lex",     1, 3},
    {"Pw",      "pw_in",        "in",   &PE::Pw,      nullptr,   false, Length,            nullptr, "Port width  (in)",                "Ed_pw",      1, 3},
    {"Perim",   "perim_in",     "in",   &PE::Perim,   nullptr,   false, Length,            nullptr, "Effective. perim. of ports (in)", "Ed_perim",   1, 3},
    {"Cd",      "cd",           "",     &PE::Cd,      nullptr,   false, Above(0, 1),       nullptr, "Discharge coefficient",           "Ed_Cd",      1, 3},
    {"Xicv",    "xicv",         "",     &PE::Xicv,    nullptr,   false, Above(0, 1),       nullptr, "Clearance.vol. / swept vol",      "Ed_xicv",    1, 3},
    {"N",       "n",            "",     &PE::N,       nullptr,   false, Above(1, 3),       nullptr, "Expansion index",                 "Ed_n",       1, 3},
    {"M",       "m",            "",     &PE::M,       nullptr,   false, MAbove,            nullptr, "Compression index",               "Ed_m",       1, 3},
    {"CS",      "cs",           "",     &PE::CS,      nullptr,   false, Above(0.5, 100),   nullptr, "Con.rod / stroke",                "Ed_c_s",     1, 3},
    {"Po",      "po_psig",      "psig", &PE::Po,      nullptr,   false, Above(0, 3000),    nullptr, "Steam chest pressure (psig)",     "Ed_po",      1, 3},
    {"Suptemp", "suptemp_degc", "degC", &PE::Suptemp, nullptr,   false, Within(0, 374),    nullptr, "Steam temperature  (deg.C)",      "Ed_suptemp", 1, 3},
    {"Dp",      "dp_in",        "in",   &PE::Dp,      nullptr,   false, Length,            nullptr, "Piston dia.  (in)",               "Ed_Dp",      1, 3},
    {"Stroke",  "stroke_in",    "in",   &PE::Stroke,  nullptr,   false, Length,            nullptr, "Stroke  (in)",                    "Ed_stroke",  1, 3},
    {"Nc",      "nc",           "",     nullptr,      &PE::Nc,   true,  Within(1, 100),    nullptr, "No. of cylinders",                "Ed_Nc",      1, 0},
    {"Db",      "db_in",        "in",   &PE::Db,      nullptr,   false, Length,            Locomotive, " Blast orifice dia.  (in)",    "Ed_Db",      1, 3},
    {"Wdia",    "wdia_in",      "in",   &PE::Wdia,    nullptr,   false, Length,            Locomotive, " Wheel dia.  (in)",            "Ed_wdia",    1, 3},
    {"Pex",     "pex_psig",     "psig", &PE::Pex,     nullptr,   false, Above(-14.7, 3000), Stationary, " Exhaust pressure (psig)",    "Ed_pex",     1, 3},
    // clang-format on
}};

// Each table holds its fields at the places of their ids.
template <class Fields, class Id>
constexpr bool InIdOrder(const Fields& fields, std::initializer_list<std::pair<Id, const char*>> ids)
{
    for (const auto& [id, name] : ids)
        if (std::string_view(fields[static_cast<std::size_t>(id)].name) != name)
            return false;
    return true;
}
static_assert(InIdOrder(Kestrow, {std::pair{KestrowField::Conrod, "Conrod"},
                                  {KestrowField::Port, "Port"},
                                  {KestrowField::ValveType, "ValveType"},
                                  {KestrowField::Susploc, "Susploc"}}));
static_assert(InIdOrder(
    Prenmoor, {std::pair{PrenmoorField::Loco, "Loco"}, {PrenmoorField::Nc, "Nc"}, {PrenmoorField::Pex, "Pex"}}));

// How the messages name a field and the factor its value is shown with.
template <class Engine>
std::string NameOf(const EngineField<Engine>& field, FieldWords words)
{
    switch (words) {
    case FieldWords::Form:
        return field.Label();
    case FieldWords::Key:
        return field.key;
    case FieldWords::Record:
        break;
    }
    return field.name;
}

template <class Engine>
double ShownOf(const EngineField<Engine>& field, FieldWords words)
{
    return words == FieldWords::Form ? field.shown : 1.0;
}

template <class Engine>
std::string FirstProblem(const Engine& engine, std::span<const EngineField<Engine>> fields, FieldWords words)
{
    for (const auto& field : fields) {
        std::string problem = FieldProblem(engine, field, words);
        if (!problem.empty())
            return problem;
    }
    return {};
}

template <class Engine>
std::string FirstNonFinite(const Engine& engine, std::span<const EngineField<Engine>> fields, FieldWords words)
{
    for (const auto& field : fields)
        if (!std::isfinite(field.get(engine)))
            return FieldProblem(engine, field, words);
    return {};
}

// "Engine "X": CombTop = 45 in must be shorter than the combination lever, Comb = 40 in"
template <class Engine>
std::string Bound(const Engine& e, const EngineField<Engine>& field, const std::string& rule,
                  const EngineField<Engine>& other, FieldWords words)
{
    const std::string u = *field.unit ? std::string(" ") + field.unit : std::string();
    return EngineLabel(e.Name) + ": " + NameOf(field, words) + " = " + Number(field.get(e) * ShownOf(field, words)) +
           u + " must be " + rule + ", " + NameOf(other, words) + " = " + Number(other.get(e) * ShownOf(other, words)) +
           u;
}

// The construction places the combination lever's foot at Comb - CombTop
// from its valve pin (inside admission) or its radius-rod pin (outside
// admission). (A connecting rod shorter than the crank is left to the
// construction, whose domain error names it at the step where it fails.)
std::string CrossProblem(const KestrowEngine& e, FieldWords words)
{
    if (!(e.CombTop < e.Comb))
        return Bound(e, FieldOf(KestrowField::CombTop), "shorter than the combination lever",
                     FieldOf(KestrowField::Comb), words);
    return {};
}

// Steam flows from the chest to the exhaust.
std::string CrossProblem(const PrenmoorEngine& e, FieldWords words)
{
    if (e.Loco == 0 && !(e.Pex < e.Po))
        return Bound(e, FieldOf(PrenmoorField::Pex), "below the chest pressure", FieldOf(PrenmoorField::Po), words);
    return {};
}

template <class Id, class Fields>
bool FindIn(const Fields& fields, const std::string& nameOrKey, Id& id)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (nameOrKey == fields[i].name || nameOrKey == fields[i].key) {
            id = static_cast<Id>(i);
            return true;
        }
    return false;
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

const EngineField<KestrowEngine>& FieldOf(KestrowField id) { return Kestrow[static_cast<std::size_t>(id)]; }
const EngineField<PrenmoorEngine>& FieldOf(PrenmoorField id) { return Prenmoor[static_cast<std::size_t>(id)]; }

bool FindField(const std::string& nameOrKey, KestrowField& id) { return FindIn(Kestrow, nameOrKey, id); }
bool FindField(const std::string& nameOrKey, PrenmoorField& id) { return FindIn(Prenmoor, nameOrKey, id); }

template <class Engine>
void EngineField<Engine>::set(Engine& e, double v) const
{
    if (integer)
        e.*whole = ToInt(v);
    else
        e.*real = v;
}

template <class Engine>
std::string EngineField<Engine>::Label() const
{
    return *label ? plat::LabelInText(label) : std::string(name);
}

template struct EngineField<KestrowEngine>;
template struct EngineField<PrenmoorEngine>;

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
std::string FieldProblem(const Engine& engine, const EngineField<Engine>& field, FieldWords words)
{
    // As the box shows it: a field shown scaled has its value and its
    // range scaled alike (a coded field is always shown as stored).
    const double scale = ShownOf(field, words);
    FieldRange shownRange = field.range;
    if (scale != 1 && shownRange.values.empty()) {
        shownRange.lower *= scale;
        shownRange.upper *= scale;
    }
    const double v = field.get(engine);
    const std::string range = shownRange.Text(field.unit);
    const std::string head = EngineLabel(engine.Name) + ": " + NameOf(field, words) + " = ";
    if (std::isnan(v))
        return head + "NaN is not a finite number (its range is " + range + ")";
    if (std::isinf(v))
        return head + (v > 0 ? "+Inf" : "-Inf") + " is not a finite number (its range is " + range + ")";
    if (field.UsedBy(engine) && !field.range.Contains(v))
        return head + Number(v * scale) + " is outside its range " + range;
    return {};
}

template std::string FieldProblem(const KestrowEngine&, const EngineField<KestrowEngine>&, FieldWords);
template std::string FieldProblem(const PrenmoorEngine&, const EngineField<PrenmoorEngine>&, FieldWords);

std::string RangeProblem(const KestrowEngine& engine, FieldWords words)
{
    std::string problem = FirstProblem(engine, KestrowFields(), words);
    return problem.empty() ? CrossProblem(engine, words) : problem;
}

std::string RangeProblem(const PrenmoorEngine& engine, FieldWords words)
{
    std::string problem = FirstProblem(engine, PrenmoorFields(), words);
    return problem.empty() ? CrossProblem(engine, words) : problem;
}

std::string RangeProblem(const KestrowEngine& engine) { return RangeProblem(engine, FieldWords::Record); }
std::string RangeProblem(const PrenmoorEngine& engine) { return RangeProblem(engine, FieldWords::Record); }

std::string NonFiniteProblem(const KestrowEngine& engine, FieldWords words)
{
    return FirstNonFinite(engine, KestrowFields(), words);
}
std::string NonFiniteProblem(const PrenmoorEngine& engine, FieldWords words)
{
    return FirstNonFinite(engine, PrenmoorFields(), words);
}
std::string NonFiniteProblem(const KestrowEngine& engine) { return NonFiniteProblem(engine, FieldWords::Record); }
std::string NonFiniteProblem(const PrenmoorEngine& engine) { return NonFiniteProblem(engine, FieldWords::Record); }

} // namespace shed

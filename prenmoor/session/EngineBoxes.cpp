/*
 * Moves an engine between its record and the texts of the engine-definition form, with one table
 * tying each field to its control name and text member. Showing a pick goes from record to text
 * through the control names; reading goes from text to record through the field keys, one box at a
 * time. The text is what the next read converts, so digits dropped on display are lost to the
 * record too. Conversion errors leave here carrying the control name of the box at fault.
 */
#include "EngineBoxes.h"

#include "NumFmt.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace prenmoor {

namespace {

using F = TEngineFields;
using P = shed::PrenmoorField;
using V = FormValue;

const F::Box FormBoxes[] = {
    {P::Loco, "EdLoco", &F::EdLoco},
    {P::Lap, "Ed_Lap", &F::Ed_Lap},
    {P::Lead, "Ed_lead", &F::Ed_lead},
    {P::Lex, "Ed_Lex", &F::Ed_Lex},
    {P::Pw, "Ed_pw", &F::Ed_pw},
    {P::Perim, "Ed_perim", &F::Ed_perim},
    {P::Cd, "Ed_Cd", &F::Ed_Cd},
    {P::Xicv, "Ed_xicv", &F::Ed_xicv},
    {P::N, "Ed_n", &F::Ed_n},
    {P::M, "Ed_m", &F::Ed_m},
    {P::CS, "Ed_c_s", &F::Ed_c_s},
    {P::Po, "Ed_po", &F::Ed_po},
    {P::Suptemp, "Ed_suptemp", &F::Ed_suptemp},
    {P::Dp, "Ed_Dp", &F::Ed_Dp},
    {P::Stroke, "Ed_stroke", &F::Ed_stroke},
    {P::Nc, "Ed_Nc", &F::Ed_Nc},
    {P::Db, "Ed_Db", &F::Ed_Db},
    {P::Wdia, "Ed_wdia", &F::Ed_wdia},
    {P::Pex, "Ed_pex", &F::Ed_pex},
    {V::Cb, "Ed_Cb", &F::Ed_Cb},
    {V::Tcover, "Ed_Tcover", &F::Ed_Tcover},
    {V::Speed, "EdSpeed", &F::EdSpeed},
    {V::Name, "EdName", &F::EdName},
};

} // namespace

std::span<const TEngineFields::Box> TEngineFields::Boxes() { return FormBoxes; }

const TEngineFields::Box& TEngineFields::BoxOf(RunField field)
{
    for (const Box& b : FormBoxes)
        if (b.field == field)
            return b;
    throw std::logic_error("the engine-definition form has no box of that field");
}

// Hands back a reference into this object, so a caller can assign the text through it, as
// ShowEngineFields does.
std::string& TEngineFields::Text(std::string_view control)
{
    for (const Box& b : FormBoxes)
        if (control == b.control)
            return this->*(b.text);
    throw std::logic_error("the engine-definition form has no box " + std::string(control));
}

void ShowEngineFields(const shed::PrenmoorEngine& e, TEngineFields& f, char sep)
{
    f.EdName = shed::NameText(e.Name);
    // Whole numbers as they are; the others with the box's digits. A value
    // that is not a finite number (a damaged record) has no text.
    for (const auto& field : shed::PrenmoorFields()) {
        const double v = field.get(e);
        f.Text(field.box) = field.integer      ? std::to_string(static_cast<long long>(v))
                            : std::isfinite(v) ? plat::FormatGeneral(v, field.digits, sep)
                                               : std::string();
    }
    // These zeros have to follow the loop, which would otherwise overwrite them with the record's
    // values. They cover just the boxes that ReadEngineFields skips for that kind of engine, so a
    // shown "0" does not reach the record.
    const std::string zero(1, '0');
    if (e.Loco == 1) {
        f.Ed_pex = zero;
    } else if (e.Loco == 0) {
        f.Ed_wdia = zero;
        f.Ed_Db = zero;
    }
}

namespace {

// The box of `field` converted by `convert`; a text that is not a number is
// told after the box's label, at the box.
template <class Convert>
auto BoxNumber(RunField field, const TEngineFields& fields, Convert&& convert)
{
    // Looked up outside the try: a field without a box stays a logic_error and is not reported as
    // bad input.
    const TEngineFields::Box& box = TEngineFields::BoxOf(field);
    try {
        return convert(fields.*(box.text));
    } catch (const plat::EConvertError& e) {
        throw EFieldConvertError(box.control, RunFieldText(field) + ": " + e.what());
    }
}

} // namespace

double ReadBox(RunField field, const TEngineFields& fields, char sep)
{
    return BoxNumber(field, fields, [sep](const std::string& text) { return plat::StrToFloat(text, sep); });
}

std::string EngineRangeProblem(const shed::PrenmoorEngine& engine)
{
    return shed::RangeProblem(engine, shed::FieldWords::Form);
}

std::string EngineNonFiniteProblem(const shed::PrenmoorEngine& engine)
{
    return shed::NonFiniteProblem(engine, shed::FieldWords::Form);
}

int ReadEngineFields(const TEngineFields& f, shed::PrenmoorEngine& e, TFormValues& v, char sep)
{
    // Tested before the first assignment, which is what leaves the record and form values
    // unchanged on a return of 1.
    if (f.EdName.empty())
        return 1;
    const auto d = [&](RunField field) { return ReadBox(field, f, sep); };
    const auto integer = [&](RunField field) {
        return BoxNumber(field, f, [](const std::string& text) { return plat::StrToInt(text); });
    };
    shed::SetNameText(e.Name, f.EdName.substr(0, shed::MaxNameChars));
    e.Loco = integer(P::Loco);
    e.Lap = d(P::Lap);
    e.Lead = d(P::Lead);
    e.Lex = d(P::Lex);
    e.Pw = d(P::Pw);
    e.Perim = d(P::Perim);
    e.Cd = d(P::Cd);
    e.Xicv = d(P::Xicv);
    e.N = d(P::N);
    // The sum starts from the box, not from the old e.M: a box of 1.2 gives 1.2001 however often
    // it is read.
    e.M = d(P::M) + shed::CompressionIndexAdded;
    e.CS = d(P::CS);
    e.Po = d(P::Po);
    e.Suptemp = d(P::Suptemp);
    e.Dp = d(P::Dp);
    e.Stroke = d(P::Stroke);
    e.Nc = integer(P::Nc);
    v.Tcover = d(V::Tcover);
    // Uses the Loco just read from its box, so that read must come first. Any nonzero value takes
    // the locomotive branch; the fields of the other branch keep their earlier values.
    if (e.Loco != 0) {
        e.Db = d(P::Db);
        v.Cb = d(V::Cb);
        e.Wdia = d(P::Wdia);
    } else {
        e.Pex = d(P::Pex);
    }
    return 0;
}

} // namespace prenmoor

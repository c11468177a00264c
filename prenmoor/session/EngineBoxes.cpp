#include "EngineBoxes.h"

#include "NumFmt.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace prenmoor {

namespace {

using F = TEngineFields;

const F::Box FormBoxes[] = {
    {"EdLoco", &F::EdLoco},
    {"Ed_Lap", &F::Ed_Lap},
    {"Ed_lead", &F::Ed_lead},
    {"Ed_Lex", &F::Ed_Lex},
    {"Ed_pw", &F::Ed_pw},
    {"Ed_perim", &F::Ed_perim},
    {"Ed_Cd", &F::Ed_Cd},
    {"Ed_xicv", &F::Ed_xicv},
    {"Ed_n", &F::Ed_n},
    {"Ed_m", &F::Ed_m},
    {"Ed_c_s", &F::Ed_c_s},
    {"Ed_po", &F::Ed_po},
    {"Ed_suptemp", &F::Ed_suptemp},
    {"Ed_Dp", &F::Ed_Dp},
    {"Ed_stroke", &F::Ed_stroke},
    {"Ed_Nc", &F::Ed_Nc},
    {"Ed_Db", &F::Ed_Db},
    {"Ed_wdia", &F::Ed_wdia},
    {"Ed_pex", &F::Ed_pex},
    {"Ed_Cb", &F::Ed_Cb},
    {"Ed_Tcover", &F::Ed_Tcover},
    {"EdSpeed", &F::EdSpeed},
    {"EdName", &F::EdName},
};

} // namespace

std::span<const TEngineFields::Box> TEngineFields::Boxes() { return FormBoxes; }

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
    const std::string zero(1, '0');
    if (e.Loco == 1) {
        f.Ed_pex = zero;
    } else if (e.Loco == 0) {
        f.Ed_wdia = zero;
        f.Ed_Db = zero;
    }
}

double ReadBox(const char* control, RunField field, const std::string& text, char sep)
{
    try {
        return plat::StrToFloat(text, sep);
    } catch (const plat::EConvertError& e) {
        throw EFieldConvertError(control, RunFieldText(field) + ": " + e.what());
    }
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
    if (f.EdName.empty())
        return 1;
    const auto d = [sep](const char* control, RunField field, const std::string& text) {
        return ReadBox(control, field, text, sep);
    };
    shed::SetNameText(e.Name, f.EdName.substr(0, shed::MaxNameChars));
    const auto integer = [](const char* control, RunField field, const std::string& text) {
        try {
            return plat::StrToInt(text);
        } catch (const plat::EConvertError& x) {
            throw EFieldConvertError(control, RunFieldText(field) + ": " + x.what());
        }
    };
    e.Loco = integer("EdLoco", RunField::Loco, f.EdLoco);
    e.Lap = d("Ed_Lap", RunField::Lap, f.Ed_Lap);
    e.Lead = d("Ed_lead", RunField::Lead, f.Ed_lead);
    e.Lex = d("Ed_Lex", RunField::Lex, f.Ed_Lex);
    e.Pw = d("Ed_pw", RunField::Pw, f.Ed_pw);
    e.Perim = d("Ed_perim", RunField::Perim, f.Ed_perim);
    e.Cd = d("Ed_Cd", RunField::Cd, f.Ed_Cd);
    e.Xicv = d("Ed_xicv", RunField::Xicv, f.Ed_xicv);
    e.N = d("Ed_n", RunField::N, f.Ed_n);
    e.M = d("Ed_m", RunField::M, f.Ed_m) + shed::CompressionIndexAdded;
    e.CS = d("Ed_c_s", RunField::CS, f.Ed_c_s);
    e.Po = d("Ed_po", RunField::Po, f.Ed_po);
    e.Suptemp = d("Ed_suptemp", RunField::Suptemp, f.Ed_suptemp);
    e.Dp = d("Ed_Dp", RunField::Dp, f.Ed_Dp);
    e.Stroke = d("Ed_stroke", RunField::Stroke, f.Ed_stroke);
    e.Nc = integer("Ed_Nc", RunField::Nc, f.Ed_Nc);
    v.Tcover = d("Ed_Tcover", RunField::Tcover, f.Ed_Tcover);
    if (e.Loco != 0) {
        e.Db = d("Ed_Db", RunField::Db, f.Ed_Db);
        v.Cb = d("Ed_Cb", RunField::Cb, f.Ed_Cb);
        e.Wdia = d("Ed_wdia", RunField::Wdia, f.Ed_wdia);
    } else {
        e.Pex = d("Ed_pex", RunField::Pex, f.Ed_pex);
    }
    return 0;
}

} // namespace prenmoor

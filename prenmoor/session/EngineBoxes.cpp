#include "EngineBoxes.h"

#include "NumFmt.h"

#include <cmath>
#include <vector>

namespace prenmoor {

void ShowEngineFields(const shed::PrenmoorEngine& e, TEngineFields& f, char sep)
{
    // A value that is not a finite number (a damaged record) has no text.
    const auto g = [sep](double v) { return std::isfinite(v) ? plat::FormatGeneral(v, 3, sep) : std::string(); };
    f.EdName = shed::NameText(e.Name);
    f.EdLoco = std::to_string(e.Loco);
    f.Ed_Lap = g(e.Lap);
    f.Ed_lead = g(e.Lead);
    f.Ed_Lex = g(e.Lex);
    f.Ed_pw = g(e.Pw);
    f.Ed_perim = g(e.Perim);
    f.Ed_Cd = g(e.Cd);
    f.Ed_xicv = g(e.Xicv);
    f.Ed_n = g(e.N);
    f.Ed_m = g(e.M);
    f.Ed_c_s = g(e.CS);
    f.Ed_po = g(e.Po);
    f.Ed_suptemp = g(e.Suptemp);
    f.Ed_Dp = g(e.Dp);
    f.Ed_stroke = g(e.Stroke);
    f.Ed_Nc = std::to_string(e.Nc);
    f.Ed_Db = g(e.Db);
    f.Ed_wdia = g(e.Wdia);
    f.Ed_pex = g(e.Pex);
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

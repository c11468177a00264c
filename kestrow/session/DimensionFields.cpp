#include "DimensionFields.h"

#include "GearCause.h"

#include "Errors.h"
#include "NumFmt.h"

#include <cmath>

namespace kestrow {

namespace {

constexpr const char* BoxNames[DimensionBoxCount] = {
    "EdConrod", "EdMcrank", "EdRcrank", "EdCrtoLt", "EdCrtoLtv", "EdCrtoLa", "EdCrtoLav", "EdTtoT",
    "EdBset",   "EdRadrod", "EdLarm",   "EdAlink",  "EdDlink",   "EdLetoDa", "EdPrVs",    "EdComb",
    "EdCombTop", "EdSlap",  "EdElap",   "EdPort",   "EdSusp",    "EdSusploc",
};

// The record field each box fills, in box order.
double shed::KestrowEngine::*const Fields[DimensionBoxCount] = {
    &shed::KestrowEngine::Conrod, &shed::KestrowEngine::Mcrank,  &shed::KestrowEngine::Rcrank,
    &shed::KestrowEngine::CrtoLt, &shed::KestrowEngine::CrtoLtv, &shed::KestrowEngine::CrtoLa,
    &shed::KestrowEngine::CrtoLav, &shed::KestrowEngine::TtoT,   &shed::KestrowEngine::Bset,
    &shed::KestrowEngine::Radrod, &shed::KestrowEngine::Larm,    &shed::KestrowEngine::Alink,
    &shed::KestrowEngine::Dlink,  &shed::KestrowEngine::LetoDa,  &shed::KestrowEngine::PrVs,
    &shed::KestrowEngine::Comb,   &shed::KestrowEngine::CombTop, &shed::KestrowEngine::Slap,
    &shed::KestrowEngine::Elap,   &shed::KestrowEngine::Port,    &shed::KestrowEngine::Susp,
    &shed::KestrowEngine::Susploc,
};

// The box shows the main crank, half the stroke that the record holds.
double Shown(DimensionBox b, double stored) { return b == DimensionBox::EdMcrank ? stored / 2 : stored; }
double Stored(DimensionBox b, double shown) { return b == DimensionBox::EdMcrank ? 2 * shown : shown; }

// A box's number: its first 29 characters.
double BoxValue(DimensionBox box, const std::string& text, char sep)
{
    try {
        return plat::StrToFloat(text.substr(0, shed::BoxChars), sep);
    } catch (const plat::EConvertError& e) {
        throw EBoxConvertError(box, e.what());
    }
}

} // namespace

std::string DimensionBoxLabel(DimensionBox box)
{
    std::string s;
    for (const char* p = DimensionLabel(static_cast<GearDimension>(static_cast<int>(box))); *p != '\0'; ++p)
        if (!(*p == ' ' && (s.empty() || s.back() == ' ')))
            s += *p;
    return s;
}

std::span<const shed::FieldLabel> DimensionFieldLabels()
{
    static const std::vector<shed::FieldLabel> labels = [] {
        std::vector<shed::FieldLabel> l;
        // A box is named "Ed" and its record field.
        for (int i = 0; i < DimensionBoxCount; ++i) {
            const auto b = static_cast<DimensionBox>(i);
            l.push_back({BoxNames[i] + 2, DimensionBoxLabel(b), Shown(b, 1.0)});
        }
        l.push_back({"ValveType", "Valve type"});
        l.push_back({"RadiusRodType", "Radius Rod"});
        return l;
    }();
    return labels;
}

std::string DimensionRangeProblem(const shed::KestrowEngine& engine)
{
    return shed::RangeProblem(engine, DimensionFieldLabels());
}

std::string DimensionNonFiniteProblem(const shed::KestrowEngine& engine)
{
    return shed::NonFiniteProblem(engine, DimensionFieldLabels());
}

EBoxConvertError::EBoxConvertError(DimensionBox box, const std::string& conversionText)
    : plat::EConvertError(DimensionBoxLabel(box) + ": " + conversionText), box_(box)
{
}

const char* DimensionBoxName(DimensionBox box) { return BoxNames[static_cast<int>(box)]; }

std::string DimensionText(double value, char decimalSeparator)
{
    return plat::FormatGeneral(value, 4, decimalSeparator);
}

DimensionForm ShowDimensions(const shed::KestrowEngine& e, char sep)
{
    // A value that is not a finite number (a damaged record) has no text: its
    // box stays empty, so that it is marked missing until a number is typed.
    const auto text = [sep](double v) { return std::isfinite(v) ? DimensionText(v, sep) : std::string(); };
    DimensionForm form;
    form.name = shed::NameText(e.Name);
    for (int i = 0; i < CheckedBoxCount; ++i) {
        const auto b = static_cast<DimensionBox>(i);
        form.Box(b) = text(Shown(b, e.*Fields[i]));
    }
    form.valveType = e.ValveType == 1 ? InsideAdmission : OutsideAdmission;
    if (e.RadiusRodType == 1) {
        form.radiusRod = SlotAndDie;
    } else {
        form.radiusRod = SuspensionLink;
        form.Box(DimensionBox::EdSusp) = text(e.Susp);
        form.Box(DimensionBox::EdSusploc) = text(e.Susploc);
    }
    return form;
}

ReadResult ReadDimensions(const DimensionForm& form, shed::KestrowEngine& current, DimensionMarks& marks,
                          char sep)
{
    marks = {};
    const std::string name = form.name.substr(0, shed::MaxNameChars);
    if (name.empty())
        return NameMissing;
    // The name and its NUL; the bytes after it keep what they held.
    shed::SetNameText(current.Name, name);

    for (int i = 0; i < CheckedBoxCount; ++i) {
        const auto b = static_cast<DimensionBox>(i);
        const std::string& text = form.Box(b);
        if (text.empty() || text == MissingMark) {
            marks.missing.push_back(b);
            continue;
        }
        current.*Fields[i] = Stored(b, BoxValue(b, text, sep));
    }
    if (!marks.missing.empty())
        return DataMissing;

    current.ValveType = form.valveType == InsideAdmission ? 1 : -1;
    if (form.radiusRod == SlotAndDie) {
        current.RadiusRodType = 1;
        marks.disableSuspensionBoxes = true;
    } else {
        current.RadiusRodType = -1;
        current.Susp = BoxValue(DimensionBox::EdSusp, form.Box(DimensionBox::EdSusp), sep);
        current.Susploc = BoxValue(DimensionBox::EdSusploc, form.Box(DimensionBox::EdSusploc), sep);
    }
    return Complete;
}

ReadResult ThroughDimensionBoxes(const shed::KestrowEngine& picked, shed::KestrowEngine& current, char sep)
{
    current = picked; // the pick copies the stored record
    DimensionMarks marks;
    return ReadDimensions(ShowDimensions(picked, sep), current, marks, sep);
}

} // namespace kestrow

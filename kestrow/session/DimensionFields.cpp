/*
 * Carries an engine record to the texts of the data-entry form and back. ShowDimensions formats
 * the fields and ReadDimensions parses the boxes into a record the caller owns; both find a box's
 * field through FieldOfBox, so scale, label and digits come from one table. Texts hold rounded
 * values, so a trip through the form can change a number. ThroughDimensionBoxes makes that trip on
 * purpose, without a form.
 */
#include "DimensionFields.h"

#include "Errors.h"
#include "NumFmt.h"

#include <cmath>

namespace kestrow {

namespace {

// The record's fields from the valve type on follow the last checked box.
constexpr int CodedFields = 2;

// Shown and Stored are inverses. With a factor of 0.5 for EdMcrank, a stored stroke of 28 shows as
// 14, and a typed 14 is stored as 28.
double Shown(DimensionBox b, double stored) { return stored * FieldOfBox(b).shown; }
double Stored(DimensionBox b, double shown) { return shown / FieldOfBox(b).shown; }

// A box's number: its first 29 characters.
double BoxValue(DimensionBox box, const std::string& text, char sep)
{
    try {
        return plat::StrToFloat(text.substr(0, shed::BoxChars), sep);
    } catch (const plat::EConvertError& e) {
        // Raised anew because the plain conversion error does not know its box. The new type is
        // still an EConvertError, so handlers for that catch it too.
        throw EBoxConvertError(box, e.what());
    }
}

} // namespace

const shed::EngineField<shed::KestrowEngine>& FieldOfBox(DimensionBox box)
{
    const int i = static_cast<int>(box);
    // EdPort (19) maps to field 19, but EdSusp (20) maps to field 22, past the two coded fields.
    // The order of DimensionBox must therefore follow the table.
    return shed::KestrowFields()[static_cast<std::size_t>(i < CheckedBoxCount ? i : i + CodedFields)];
}

std::string DimensionBoxLabel(DimensionBox box) { return FieldOfBox(box).Label(); }

std::string DimensionRangeProblem(const shed::KestrowEngine& engine)
{
    return shed::RangeProblem(engine, shed::FieldWords::Form);
}

std::string DimensionNonFiniteProblem(const shed::KestrowEngine& engine)
{
    return shed::NonFiniteProblem(engine, shed::FieldWords::Form);
}

EBoxConvertError::EBoxConvertError(DimensionBox box, const std::string& conversionText)
    : plat::EConvertError(DimensionBoxLabel(box) + ": " + conversionText), box_(box)
{
}

const char* DimensionBoxName(DimensionBox box) { return FieldOfBox(box).box; }

std::string DimensionText(double value, char decimalSeparator)
{
    // The digits of EdConrod's field serve for every box: at 4 digits, 10.4375 becomes 10.44.
    return plat::FormatGeneral(value, FieldOfBox(DimensionBox::EdConrod).digits, decimalSeparator);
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
        form.Box(b) = text(Shown(b, FieldOfBox(b).get(e)));
    }
    form.valveType = e.ValveType == 1 ? InsideAdmission : OutsideAdmission;
    if (e.RadiusRodType == 1) {
        form.radiusRod = SlotAndDie;
    } else {
        form.radiusRod = SuspensionLink;
        // These two boxes are shown without the factor of Shown, and ReadDimensions reads them
        // without it too. For slot and die they stay empty.
        form.Box(DimensionBox::EdSusp) = text(e.Susp);
        form.Box(DimensionBox::EdSusploc) = text(e.Susploc);
    }
    return form;
}

ReadResult ReadDimensions(const DimensionForm& form, shed::KestrowEngine& current, DimensionMarks& marks, char sep)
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
            // The loop goes on after a missing box, so one pass marks them all. Boxes that do hold
            // numbers are already written to `current` even when the result is DataMissing.
            marks.missing.push_back(b);
            continue;
        }
        FieldOfBox(b).set(current, Stored(b, BoxValue(b, text, sep)));
    }
    if (!marks.missing.empty())
        return DataMissing;

    current.ValveType = form.valveType == InsideAdmission ? 1 : -1;
    if (form.radiusRod == SlotAndDie) {
        current.RadiusRodType = 1;
        marks.disableSuspensionBoxes = true;
    } else {
        // Set before the two boxes are parsed, so a conversion error there leaves the new type
        // beside the old suspension values.
        current.RadiusRodType = -1;
        current.Susp = BoxValue(DimensionBox::EdSusp, form.Box(DimensionBox::EdSusp), sep);
        current.Susploc = BoxValue(DimensionBox::EdSusploc, form.Box(DimensionBox::EdSusploc), sep);
    }
    return Complete;
}

ReadResult ThroughDimensionBoxes(const shed::KestrowEngine& picked, shed::KestrowEngine& current, char sep)
{
    // ReadDimensions writes only what the form holds. Starting from the pick keeps the rest, such
    // as the suspension values of a slot-and-die engine, unrounded.
    current = picked; // the pick copies the stored record
    DimensionMarks marks;
    return ReadDimensions(ShowDimensions(picked, sep), current, marks, sep);
}

} // namespace kestrow

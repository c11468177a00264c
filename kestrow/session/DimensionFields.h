// The dimension boxes of the data-entry form as data: their names, the texts
// they show for an engine, and the reading of them back into the current
// engine record with the "???" marking of missing boxes. The form copies the
// texts and radio-group choices into a DimensionForm, calls these and copies
// the results back into its controls; it holds no rule of its own.
#pragma once

#include "EngineFields.h"
#include "EngineRecords.h"
#include "Errors.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace kestrow {

// The 22 dimension boxes, in the order in which ReadDimensions reads them:
// the record's order without the two coded fields the radio groups hold.
// What each box shows, its label and its field are the record's table's
// (FieldOfBox).
enum class DimensionBox : int {
    EdConrod,
    EdMcrank,
    EdRcrank,
    EdCrtoLt,
    EdCrtoLtv,
    EdCrtoLa,
    EdCrtoLav,
    EdTtoT,
    EdBset,
    EdRadrod,
    EdLarm,
    EdAlink,
    EdDlink,
    EdLetoDa,
    EdPrVs,
    EdComb,
    EdCombTop,
    EdSlap,
    EdElap,
    EdPort,
    EdSusp,
    EdSusploc,
};
inline constexpr int DimensionBoxCount = 22;
// Boxes EdConrod .. EdPort: checked for a missing value.
inline constexpr int CheckedBoxCount = 20;

// The record field a box shows, and so its control name, label and unit.
const shed::EngineField<shed::KestrowEngine>& FieldOfBox(DimensionBox box);

// The control name ("EdConrod", ...).
const char* DimensionBoxName(DimensionBox box);

// The text of a marked (missing) box; it is shown in red.
inline constexpr const char* MissingMark = "???";

// Items of the two radio groups, as their item index (-1: no choice).
enum ValveTypeItem : int { NoValveType = -1, OutsideAdmission = 0, InsideAdmission = 1 };
enum RadiusRodItem : int { NoRadiusRod = -1, SlotAndDie = 0, SuspensionLink = 1 };

// What the data-entry form holds of an engine: the name box, the 22
// dimension boxes and the two radio groups.
struct DimensionForm {
    std::string name; // EdName
    std::array<std::string, DimensionBoxCount> boxes;
    int valveType = NoValveType; // RadioGroup1 item index
    int radiusRod = NoRadiusRod; // RadioGroup2 item index

    std::string& Box(DimensionBox b) { return boxes[static_cast<int>(b)]; }
    const std::string& Box(DimensionBox b) const { return boxes[static_cast<int>(b)]; }
    // The same texts and choices: nothing was changed since the other was taken.
    bool operator==(const DimensionForm&) const = default;
};

// A value as a box shows it: 4 significant digits, the user's separator.
std::string DimensionText(double value, char decimalSeparator);

// What picking an engine puts on the form: the name, the 20 boxes EdConrod
// to EdPort (EdMcrank shows half of Mcrank), the two radio groups and, for a
// suspension-link engine, EdSusp and EdSusploc. Every other box is emptied
// (the form clears its boxes before it shows a pick), and so is the box of a
// value that is not a finite number.
DimensionForm ShowDimensions(const shed::KestrowEngine& engine, char decimalSeparator);

// What ReadDimensions tells the form to change on itself.
struct DimensionMarks {
    // Boxes to mark: text "???" in red (in reading order).
    std::vector<DimensionBox> missing;
    // "Slot and die" was chosen: EdSusp and EdSusploc are disabled.
    bool disableSuspensionBoxes = false;
};

// A box whose text is not a number: the conversion error's text after the
// box's label as the form shows it ("Lifting Arm: '2,5x' is not a valid
// floating point value"), and the box, for the form to put the focus there.
class EBoxConvertError : public plat::EConvertError {
public:
    EBoxConvertError(DimensionBox box, const std::string& conversionText);
    DimensionBox Box() const { return box_; }

private:
    DimensionBox box_;
};

// The label of a box on the data-entry form, runs of blanks as one
// ("Backset angle (deg)").
std::string DimensionBoxLabel(DimensionBox box);

// shed::RangeProblem and shed::NonFiniteProblem in the form's words: each
// dimension by the label beside its box (the main crank shown as half the
// stroke the record holds), the valve type and radius rod by their groups'
// captions ("Engine "Pacific 20x28": Lifting Arm = -5 is outside its range ...").
std::string DimensionRangeProblem(const shed::KestrowEngine& engine);
std::string DimensionNonFiniteProblem(const shed::KestrowEngine& engine);

enum ReadResult : int { Complete = 0, NameMissing = 1, DataMissing = 2 };

// Reads the form into `current`: the name (at most 29 characters; empty:
// NameMissing, nothing read), then EdConrod .. EdPort (an empty box or one
// reading exactly "???" is marked and not read; EdMcrank is stored doubled).
// Any box marked: DataMissing, the valve type, radius rod and suspension
// boxes are then not read. Otherwise ValveType 1 for "Inside adm." (else -1),
// RadiusRodType 1 for "Slot and die" (suspension values not written), else -1
// with EdSusp and EdSusploc read unchecked. A text that is not a number
// raises EBoxConvertError naming its box; what was written and marked
// before it stays.
ReadResult ReadDimensions(const DimensionForm& form, shed::KestrowEngine& current, DimensionMarks& marks,
                          char decimalSeparator);

// A picked engine on its way to the results form, as "GET    RESULTS" hands
// it over: shown on the form and read back into `current` (which starts as
// the picked record). Returns what ReadDimensions returns.
ReadResult ThroughDimensionBoxes(const shed::KestrowEngine& picked, shed::KestrowEngine& current,
                                 char decimalSeparator = '.');

} // namespace kestrow

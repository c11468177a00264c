/*
 * Turns a stage of the valve-gear calculation into one sentence a user can act on. GearCauseText
 * takes the bare statement from Sentence, adds the place of the fault as far as it has a meaning
 * for that stage, and ends with the labels of the dimensions from DimensionsToCheck. StageOf leads
 * into the same path from a construction that found no point. Nothing is kept between calls, so
 * the engine, step and angle passed in must be those of the fault.
 */
#include "GearCause.h"

#include "NumFmt.h"
#include "Wording.h"

namespace kestrow {

namespace {

using D = shed::KestrowField;

// "A", "A and B", "A, B and C", each by its label on the form.
std::string List(const std::vector<D>& dims)
{
    std::vector<std::string> labels;
    for (const D d : dims)
        labels.push_back(shed::FieldOf(d).Label());
    return plat::ListInText(labels);
}

// Gives the statement without place or full stop, because GearCauseText appends to it.
const char* Sentence(GearStage stage, const shed::KestrowEngine& e)
{
    // With type 1 the lifting arm's end lies on the radius rod itself; otherwise a suspension link
    // joins them, so the parts that fail to meet have other names.
    const bool slot = e.RadiusRodType == 1;
    switch (stage) {
    case GearStage::MidLeverPin:
        return "The radius-rod pin cannot be placed on the combination lever: the lever below it is shorter than "
               "the main crank";
    case GearStage::MidRodAngle:
        return "The radius rod cannot reach from the link trunnion to the combination lever";
    case GearStage::MidEccentricRod:
        return "The length of the eccentric rod cannot be worked out";
    case GearStage::MidArmEnd:
        return slot ? "The lifting arm cannot reach the radius rod"
                    : "The lifting arm and the suspension link cannot meet";
    case GearStage::MidArmAngle:
        return "The angle of the lifting arm cannot be worked out";
    case GearStage::MidReturnCrank:
        return "The length of the return crank cannot be worked out";
    case GearStage::ArmAngle:
        return "The lifting-arm angle is too large to work with";
    case GearStage::Crosshead:
        return "The connecting rod is shorter than the main crank";
    case GearStage::TailPin:
        return "The eccentric rod cannot reach the tail pin of the expansion link";
    case GearStage::LeverFoot:
        return "The anchor link cannot reach the foot of the combination lever";
    case GearStage::SuspensionPin:
        return "The suspension link cannot reach the radius rod";
    case GearStage::Die:
        return "The radius rod cannot reach the die";
    case GearStage::ValveIteration:
        return "No valve position makes the radius rod fit between the link and the combination lever";
    case GearStage::Oval:
        return "The oval diagram cannot be scaled";
    case GearStage::Events:
        return "The valve events cannot be given in percent of stroke";
    // There is no default label, so a compiler that checks enum switches can point out a new stage
    // that has no sentence.
    case GearStage::None:
        break;
    }
    return "The valve gear cannot be worked out";
}

// The singular is chosen from the printed text, not the number: a value that only rounds to 1 must
// still read "1 degree".
std::string Degrees(double v)
{
    const std::string n = plat::FormatGeneral(v, 4);
    return n + (n == "1" || n == "-1" ? " degree" : " degrees");
}

} // namespace

// None stays None, for which GearCauseText gives the general sentence and no dimensions.
GearStage StageOf(Construction c)
{
    switch (c) {
    case Construction::TailPin:
        return GearStage::TailPin;
    case Construction::LeverFoot:
        return GearStage::LeverFoot;
    case Construction::SuspensionPin:
        return GearStage::SuspensionPin;
    case Construction::Die:
        return GearStage::Die;
    case Construction::MidGearArmEnd:
        return GearStage::MidArmEnd;
    case Construction::None:
        break;
    }
    return GearStage::None;
}

// Each list follows the inputs of the formula or construction that fails at that stage in
// ValveGear.cpp, so a change to the geometry there needs the same change here.
std::vector<D> DimensionsToCheck(GearStage stage, const shed::KestrowEngine& e)
{
    const bool inside = e.ValveType == 1;
    const bool slot = e.RadiusRodType == 1;
    switch (stage) {
    case GearStage::MidLeverPin:
        // The lever from the radius-rod pin to its foot: all of it inside,
        // less the top section outside.
        if (inside)
            return {D::Mcrank, D::Comb};
        return {D::Mcrank, D::Comb, D::CombTop};
    case GearStage::MidRodAngle:
        return {D::Radrod, D::CrtoLtv, D::PrVs, D::CombTop};
    case GearStage::MidEccentricRod:
        return {D::Rcrank, D::TtoT, D::Bset, D::CrtoLt, D::CrtoLtv};
    case GearStage::MidArmEnd:
        if (slot)
            return {D::Larm, D::Radrod, D::CrtoLa, D::CrtoLav};
        return {D::Larm, D::Susp, D::Susploc, D::CrtoLa, D::CrtoLav};
    case GearStage::MidArmAngle:
        return {D::Larm, D::CrtoLav};
    case GearStage::MidReturnCrank:
        return {D::Rcrank, D::Mcrank};
    case GearStage::ArmAngle:
        return {};
    case GearStage::Crosshead:
        return {D::Conrod, D::Mcrank};
    // The eccentric rod's length is not typed but worked out in mid gear, so the dimensions it
    // comes from are listed in its place, the same five as for MidEccentricRod.
    case GearStage::TailPin:
        return {D::Rcrank, D::TtoT, D::Bset, D::CrtoLt, D::CrtoLtv};
    case GearStage::LeverFoot:
        return {D::Alink, D::Dlink, D::LetoDa, D::Comb, D::CombTop, D::PrVs};
    case GearStage::SuspensionPin:
        return {D::Susp, D::Susploc, D::Larm};
    case GearStage::Die:
        if (slot)
            return {D::Larm, D::Radrod};
        return {D::Radrod, D::Susp, D::Susploc};
    case GearStage::ValveIteration:
        return {D::Radrod, D::TtoT, D::Comb, D::CombTop, D::Larm};
    // The oval is divided by the stroke (Mcrank) and by six times Slap.
    case GearStage::Oval:
        return {D::Mcrank, D::Slap};
    case GearStage::Events:
        return {D::Mcrank};
    case GearStage::None:
        break;
    }
    return {};
}

std::string GearCauseText(GearStage stage, const shed::KestrowEngine& e, int step, double armAngle)
{
    std::string text = Sentence(stage, e);
    const std::string arm = "lifting-arm angle " + Degrees(armAngle * 180 / Pi);
    // A step is 2 degrees: step 62 reads "crank angle 124 degrees".
    const std::string crank = "crank angle " + Degrees(2.0 * step);
    switch (stage) {
    // LoadEngine does not reset the step or the arm angle, so both may still belong to an earlier
    // sweep and are left out.
    case GearStage::MidLeverPin:
    case GearStage::MidRodAngle:
    case GearStage::MidEccentricRod:
    case GearStage::MidArmEnd:
    case GearStage::MidArmAngle:
    case GearStage::MidReturnCrank:
        text += " in mid gear";
        break;
    // Returns here because this text carries its own advice and full stop.
    case GearStage::ArmAngle:
        text += ": type an angle between -90 and 90 degrees.";
        return text;
    // The crosshead depends on the crank alone, so the arm angle would mislead.
    case GearStage::Crosshead:
        text += " at " + crank;
        break;
    case GearStage::TailPin:
    case GearStage::LeverFoot:
    case GearStage::SuspensionPin:
    case GearStage::Die:
    case GearStage::ValveIteration:
        text += " at " + arm + ", " + crank;
        break;
    // These stages come after the last step, when the step count stands at 180 and would read as
    // 360 degrees.
    case GearStage::Oval:
    case GearStage::Events:
        text += " at " + arm;
        break;
    case GearStage::None:
        break;
    }
    const std::vector<D> dims = DimensionsToCheck(stage, e);
    if (!dims.empty())
        text += ": check " + List(dims);
    return text + ".";
}

} // namespace kestrow

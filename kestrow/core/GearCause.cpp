#include "GearCause.h"

#include "NumFmt.h"

namespace kestrow {

namespace {

using D = GearDimension;

constexpr const char* Labels[GearDimensionCount] = {
    "Connecting rod",
    "Main crank",
    "Return crank",
    "Crankshaft to Link trunnion (h)",
    "Crankshaft to Link trunnion (v)",
    "Crankshaft to Weighshaft (h)",
    "Crankshaft to Weighshaft (v)",
    "Link trunnion to tail pin",
    "Backset  angle (deg)",
    "Radius rod",
    "Lifting Arm",
    "Anchor link",
    "Drop link",
    "Little end to drop arm",
    "Piston rod - valve spindle (v)",
    "Combination lever",
    "Comb. lev. top section",
    "Steam Lap",
    "Exhaust  Lap",
    "Port width",
    "Suspension link",
    "Location of suspension point",
};

// A label as a sentence shows it: the form's runs of blanks as one.
std::string InText(GearDimension d)
{
    std::string s;
    for (const char* p = DimensionLabel(d); *p != '\0'; ++p)
        if (!(*p == ' ' && !s.empty() && s.back() == ' '))
            s += *p;
    return s;
}

// "A", "A and B", "A, B and C".
std::string List(const std::vector<GearDimension>& dims)
{
    std::string s;
    for (std::size_t i = 0; i < dims.size(); ++i) {
        if (i > 0)
            s += i + 1 == dims.size() ? " and " : ", ";
        s += InText(dims[i]);
    }
    return s;
}

const char* Sentence(GearStage stage, const shed::KestrowEngine& e)
{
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
    case GearStage::None:
        break;
    }
    return "The valve gear cannot be worked out";
}

std::string Degrees(double v)
{
    const std::string n = plat::FormatGeneral(v, 4);
    return n + (n == "1" || n == "-1" ? " degree" : " degrees");
}

} // namespace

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

const char* DimensionLabel(GearDimension d) { return Labels[static_cast<int>(d)]; }

std::vector<GearDimension> DimensionsToCheck(GearStage stage, const shed::KestrowEngine& e)
{
    const bool inside = e.ValveType == 1;
    const bool slot = e.RadiusRodType == 1;
    switch (stage) {
    case GearStage::MidLeverPin:
        // The lever from the radius-rod pin to its foot: all of it inside,
        // less the top section outside.
        if (inside)
            return {D::MainCrank, D::Comb};
        return {D::MainCrank, D::Comb, D::CombTop};
    case GearStage::MidRodAngle:
        return {D::Radrod, D::CrtoLtv, D::PrVs, D::CombTop};
    case GearStage::MidEccentricRod:
        return {D::ReturnCrank, D::TtoT, D::Bset, D::CrtoLt, D::CrtoLtv};
    case GearStage::MidArmEnd:
        if (slot)
            return {D::Larm, D::Radrod, D::CrtoLa, D::CrtoLav};
        return {D::Larm, D::Susp, D::Susploc, D::CrtoLa, D::CrtoLav};
    case GearStage::MidArmAngle:
        return {D::Larm, D::CrtoLav};
    case GearStage::MidReturnCrank:
        return {D::ReturnCrank, D::MainCrank};
    case GearStage::ArmAngle:
        return {};
    case GearStage::Crosshead:
        return {D::Conrod, D::MainCrank};
    case GearStage::TailPin:
        return {D::ReturnCrank, D::TtoT, D::Bset, D::CrtoLt, D::CrtoLtv};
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
    case GearStage::Oval:
        return {D::MainCrank, D::Slap};
    case GearStage::Events:
        return {D::MainCrank};
    case GearStage::None:
        break;
    }
    return {};
}

std::string GearCauseText(GearStage stage, const shed::KestrowEngine& e, int step, double armAngle)
{
    std::string text = Sentence(stage, e);
    const std::string arm = "lifting-arm angle " + Degrees(armAngle * 180 / Pi);
    const std::string crank = "crank angle " + Degrees(2.0 * step);
    switch (stage) {
    case GearStage::MidLeverPin:
    case GearStage::MidRodAngle:
    case GearStage::MidEccentricRod:
    case GearStage::MidArmEnd:
    case GearStage::MidArmAngle:
    case GearStage::MidReturnCrank:
        text += " in mid gear";
        break;
    case GearStage::ArmAngle:
        text += ": type an angle between -90 and 90 degrees.";
        return text;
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
    case GearStage::Oval:
    case GearStage::Events:
        text += " at " + arm;
        break;
    case GearStage::None:
        break;
    }
    const std::vector<GearDimension> dims = DimensionsToCheck(stage, e);
    if (!dims.empty())
        text += ": check " + List(dims);
    return text + ".";
}

} // namespace kestrow

// The cause of a fault of the valve-gear calculation in plain words: the
// construction that failed, where (in mid gear, or at which lifting-arm and
// crank angle), and the dimensions to check, named by the labels of the
// data-entry form (EngineFields.h). The calculation only notes the stage it is at; the text
// is made when a fault is to be explained.
#pragma once

#include "EngineFields.h"
#include "EngineRecords.h"
#include "GearTypes.h"

#include <string>
#include <vector>

namespace kestrow {

// What the gear calculation is working out.
enum class GearStage : int {
    None,
    // LoadEngine, the mid-gear construction
    MidLeverPin,     // the radius-rod pin on the combination lever
    MidRodAngle,     // the radius rod from the trunnion to that pin
    MidEccentricRod, // the eccentric-rod length
    MidArmEnd,       // the lifting arm meeting the radius rod (or the suspension link)
    MidArmAngle,     // the lifting arm's angle
    MidReturnCrank,  // the return-crank length
    // a "Go"
    ArmAngle,       // the lifting-arm angle typed
    Crosshead,      // connecting rod and crank
    TailPin,        // eccentric rod to the expansion link
    LeverFoot,      // anchor link to the combination lever
    SuspensionPin,  // suspension link to the radius rod
    Die,            // radius rod to the link slot
    ValveIteration, // the valve position that makes the radius rod fit
    Oval,           // the scale of the oval diagram
    Events,         // the valve events in percent of stroke
};

// The stage of a construction that can find no point.
GearStage StageOf(Construction c);

// The dimensions to check when `stage` fails for this engine.
std::vector<shed::KestrowField> DimensionsToCheck(GearStage stage, const shed::KestrowEngine& engine);

// The cause of a fault at `stage`: a sentence naming the construction, where
// it failed and the dimensions to check, e.g. "The radius rod cannot reach
// the die at lifting-arm angle 8 degrees, crank angle 124 degrees: check
// Lifting Arm and Radius rod." `step` is the crank step (2 degrees each) and
// `armAngle` the lifting-arm angle from mid gear in radians; mid-gear stages
// use neither.
std::string GearCauseText(GearStage stage, const shed::KestrowEngine& engine, int step, double armAngle);

} // namespace kestrow

// The names and sizes shared by the valve-gear calculation: pi as the gear
// takes it, the 17 gear points (columns of the joint table), the steps of a
// revolution and the constructions that can find no point.
#pragma once

#include "ValveTravelFile.h"

namespace kestrow {

// pi as the gear calculation takes it, and pi/2.
inline constexpr double Pi = 3.14159265;
inline constexpr double HalfPi = 1.570796325;

// The 17 gear points: columns of the joint table. 8 and 10 are never written.
enum GearPoint : int {
    CrankCentre = 0,
    ReturnCrankPin = 1,
    Crosshead = 2,
    DropArmPin = 3,
    LeverFoot = 4,
    ValvePin = 5,
    RadiusRodPin = 6,
    CrankPin = 7,
    SuspensionPin = 9,
    TailPin = 11,
    Trunnion = 12,
    ArmEnd = 13,
    Weighshaft = 14,
    Die = 15,
    SlotCentre = 16,
};

inline constexpr int PointCount = 17;
inline constexpr int StepsPerRevolution = 180; // 2 degrees a step
inline constexpr int TableRows = 181;          // steps 0..180
inline constexpr int EventCount = shed::valve_slot::EventCount;
inline constexpr int MaxValvePasses = 10000; // bound of the valve iteration

// The valve events in the order of valve.bin (compression, admission,
// cut-off, release of the front end, then of the back end).
using shed::ValveEvent;
using shed::CompressionFront;
using shed::AdmissionFront;
using shed::CutOffFront;
using shed::ReleaseFront;
using shed::CompressionBack;
using shed::AdmissionBack;
using shed::CutOffBack;
using shed::ReleaseBack;

// The constructions that can find no point, as the warnings name them.
enum class Construction : int { None, TailPin, LeverFoot, SuspensionPin, Die, MidGearArmEnd };

} // namespace kestrow

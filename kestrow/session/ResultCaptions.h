// The captions of the results form ("RESULTS") beside its figures: the form
// shows them, and the command line prints them before the same figures, so
// that both say the same thing in the same words.
#pragma once

#include "KestrowKeys.h"
#include "ResultsSession.h"

#include <array>

namespace kestrow::captions {

inline constexpr const char* Engine = "ENGINE: ";
inline constexpr const char* MidGear = "In mid-gear the lifting arm points";
// "Set Lifting arm angle relative to mid-gear (Positive  downwards)", in
// three labels on the form (the middle one bold).
inline constexpr const char* SetAngle = "Set Lifting arm angle";
inline constexpr const char* RelativeToMidGear = "relative to mid-gear";
inline constexpr const char* PositiveDownwards = "(Positive  downwards)";
inline constexpr const char* DieDeflection =
    "This corresponds to a die deflection, with engine on dead centres,  of   ";
inline constexpr const char* LiftingArmAngle = "Lifting  Arm  Angle";
inline constexpr const char* ValveEvents = "VALVE  EVENTS  (%)";
inline constexpr const char* Back = "Back";
inline constexpr const char* Front = "Front";
inline constexpr const char* Degrees = "deg.";
inline constexpr const char* LinkMinimum = "Minimum angle of link (anticlock.)";
inline constexpr const char* LinkMaximum = "Maximum angle of link(clock.)";
inline constexpr const char* EccentricRod = "Length of eccentric rod  =  ";
inline constexpr const char* ReturnCrank = "Length of return crank     =";
// "Max. port opening", in two lines on the form.
inline constexpr std::array<const char*, 2> PortOpening{"Max. port", "opening"};

// The rows of the valve events, top to bottom, with the labels of their
// back and front figures.
struct EventRow {
    const char* caption;
    ResultLabel back;
    ResultLabel front;
};
inline constexpr std::array<EventRow, 5> EventRows{{
    {"Admission", ResultLabel::LbAdmB, ResultLabel::LbAdmF},
    {"Cut off", ResultLabel::LbCoB, ResultLabel::LbCoF},
    {"Exhaust", ResultLabel::LbExB, ResultLabel::LbExF},
    {"Compression", ResultLabel::LbCpB, ResultLabel::LbCpF},
    {"Lead", ResultLabel::LbLeadB, ResultLabel::LbLeadF},
}};

// The key of the figure each label shows (KestrowKeys.h), in the order of
// ResultLabel: the command line's JSON gives the label texts by these keys.
inline constexpr std::array<const plat::FigureKey*, ResultLabelCount> LabelKeys{
    &keys::MidGearArmText,
    &keys::DieDeflection,
    &keys::EccRodLength,
    &keys::ReturnCrankLength,
    &keys::ReturnCrankPhaseText,
    &keys::ReturnCrankPhase,
    &keys::LinkMinDeg,
    &keys::LinkMaxDeg,
    &keys::AdmissionBack,
    &keys::AdmissionFront,
    &keys::CutoffBack,
    &keys::CutoffFront,
    &keys::ReleaseBack,
    &keys::ReleaseFront,
    &keys::CompressionBack,
    &keys::CompressionFront,
    &keys::LeadBack,
    &keys::LeadFront,
    &keys::PortOpeningBack,
    &keys::PortOpeningFront,
};

} // namespace kestrow::captions

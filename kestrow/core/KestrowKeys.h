// Kestrow's figures in its machine-readable outputs (--batch --json,
// --schedule and --cutoff with --json or --csv, --design --json): every key
// is written here once and the printers and tables take it from here. The
// README lists them (a test holds the two lists together).
#pragma once

#include "FigureKey.h"

namespace kestrow::keys {

using plat::FigureKey;

// The lifting-arm angle and the valve events, % of stroke (null where an
// event does not happen in the revolution).
inline constexpr FigureKey Angle{"angle_deg", "deg", "lifting-arm angle from mid gear, positive downwards"};
// Shares its name with an event constant in kestrow, as do the other admission, release and
// compression keys. Write keys:: before it there, since a using-directive for this namespace would
// make the bare name ambiguous.
inline constexpr FigureKey AdmissionFront{"admission_front_pct", "% of stroke", "admission of the front end"};
// EventPercents measures back events from the back dead centre. With a stroke of 24 and the piston
// at -6, a front event is at 75 % and a back event at 25 %.
inline constexpr FigureKey AdmissionBack{"admission_back_pct", "% of stroke", "admission of the back end"};
// For an admission or cut-off that never happens the calculation stores 0, which is also a
// possible percentage. Only the found flag tells the two apart, so null has to be decided from
// that.
inline constexpr FigureKey CutoffFront{"cutoff_front_pct", "% of stroke", "cut-off of the front end"};
inline constexpr FigureKey CutoffBack{"cutoff_back_pct", "% of stroke", "cut-off of the back end"};
// A release or compression that never happens is stored as 100, not 0, so here too the found flag
// decides.
inline constexpr FigureKey ReleaseFront{"release_front_pct", "% of stroke", "release (exhaust) of the front end"};
inline constexpr FigureKey ReleaseBack{"release_back_pct", "% of stroke", "release (exhaust) of the back end"};
inline constexpr FigureKey CompressionFront{"compression_front_pct", "% of stroke", "compression of the front end"};
inline constexpr FigureKey CompressionBack{"compression_back_pct", "% of stroke", "compression of the back end"};

// Leads, port openings and the gear's figures.
inline constexpr FigureKey LeadFront{"lead_front_in", "in", "lead of the front end"};
// The travel at step 0 beyond the steam lap; the front takes step 90. Centring the travel on the
// mean of these two steps makes them equal and opposite, so both leads come out alike but for
// rounding: travels of 1.25 and -1.25 with a lap of 1 give 0.25 each.
inline constexpr FigureKey LeadBack{"lead_back_in", "in", "lead of the back end"};
// Capped at the port width but not held at 0: a greatest travel of 0.8 with a lap of 1 gives -0.2,
// a port that never opens. Which travel extreme belongs to the front depends on ValveType.
inline constexpr FigureKey PortOpeningFront{"port_opening_front_in", "in", "largest port opening of the front end"};
inline constexpr FigureKey PortOpeningBack{"port_opening_back_in", "in", "largest port opening of the back end"};
// Signed: the trunnion's height less the die's at step 0, so positive when the die lies below the
// trunnion.
inline constexpr FigureKey DieDeflection{"die_deflection_in", "in", "die deflection with the engine on dead centres"};
// Fixed by the mid-gear construction, so it stays the same whatever lifting-arm angle is swept.
inline constexpr FigureKey EccRodLength{"ecc_rod_length_in", "in", "length of the eccentric rod"};
// The distance between the return-crank pin and the main crank pin, by the cosine rule. Mcrank is
// the full stroke, hence its square over 4 in the formula.
inline constexpr FigureKey ReturnCrankLength{"return_crank_length_in", "in", "length of the return crank"};
// Worked out as the direction from the crank centre to the mid-gear tail pin; SolveLink places the
// return-crank pin a quarter turn from that line.
inline constexpr FigureKey ReturnCrankAngle{"return_crank_angle_rad", "rad", "angle of the return crank"};
inline constexpr FigureKey ReturnCrankPhase{"return_crank_phase_deg", "deg",
                                            "by how much the return crank leads or lags the main crank"};
inline constexpr FigureKey ReturnCrankPhaseText{"return_crank_phase_text", "text",
                                                "whether the return crank leads or lags the main crank"};
inline constexpr FigureKey LinkMinDeg{"link_min_deg", "deg", "least angle of the link (anticlockwise)"};
inline constexpr FigureKey LinkMaxDeg{"link_max_deg", "deg", "greatest angle of the link (clockwise)"};
// Run starts both link extremes at 0, the mid-gear angle, so the least is never above 0 and the
// greatest never below it.
inline constexpr FigureKey LinkMin{"link_min_rad", "rad", "least angle of the link, clockwise positive"};
inline constexpr FigureKey LinkMax{"link_max_rad", "rad", "greatest angle of the link, clockwise positive"};
inline constexpr FigureKey MidGearArmText{"mid_gear_arm_angle_text", "text",
                                          "where the lifting arm points in mid gear (up or down, deg.)"};
// Comes from an arcsine, so it lies within a quarter turn either way of the horizontal.
inline constexpr FigureKey MidGearArmAngle{"mid_gear_arm_angle_rad", "rad",
                                           "lifting-arm angle in mid gear, positive below the weighshaft"};
inline constexpr FigureKey ArmAngle{"arm_angle_rad", "rad", "lifting-arm angle of the sweep from mid gear"};
// The search starts from 0, so the greatest travel is never negative and the least never positive.
inline constexpr FigureKey TravelMax{"valve_travel_max_in", "in", "greatest valve travel from its centre"};
inline constexpr FigureKey TravelMin{"valve_travel_min_in", "in", "least valve travel from its centre"};
inline constexpr FigureKey TravelCentre{"valve_travel_centre_in", "in",
                                        "valve-pin position at the middle of its travel (mean of steps 0 and 90)"};
// Follows the sign of the lifting-arm angle: +1 above 0, otherwise -1, so mid gear itself counts
// as -1.
inline constexpr FigureKey CrankDirection{"crank_direction", "+1 or -1", "sense of rotation of the crank"};

// The cut-off finder.
inline constexpr FigureKey Cutoff{"cutoff_pct", "% of stroke", "the cut-off asked for (or listed)"};
inline constexpr FigureKey CutoffReached{"cutoff_reached_pct", "% of stroke", "the cut-off at the angle found"};

// The design aid.
inline constexpr FigureKey Cutoffs{"cutoffs_pct", "% of stroke", "the mean cut-offs listed"};
// The sign matters: 76 % at the front and 73.5 % at the back give 2.5, the front end cutting off
// later.
inline constexpr FigureKey Difference{"difference_pct", "% of stroke", "front minus back cut-off"};
inline constexpr FigureKey FullGear{"full_gear_deg", "deg", "full gear, lifting-arm angle from mid gear"};
inline constexpr FigureKey FullGearCutoffFront{"full_gear_cutoff_front_pct", "% of stroke",
                                               "cut-off of the front end in full gear"};
inline constexpr FigureKey FullGearCutoffBack{"full_gear_cutoff_back_pct", "% of stroke",
                                              "cut-off of the back end in full gear"};
inline constexpr FigureKey FullGearCutoffMean{"full_gear_cutoff_mean_pct", "% of stroke", "mean cut-off in full gear"};
inline constexpr FigureKey LeadMin{"lead_min_in", "in", "least lead over the working range"};
inline constexpr FigureKey LeadMax{"lead_max_in", "in", "greatest lead over the working range"};
inline constexpr FigureKey DieDeflectionMax{"die_deflection_max_in", "in",
                                            "largest die deflection over the working range"};
inline constexpr FigureKey WorstWholeDegrees{"worst_difference_whole_degrees_pct", "% of stroke",
                                             "worst difference of the ends' cut-offs at whole degrees of the range"};
inline constexpr FigureKey WorstFineScan{"worst_difference_fine_scan_pct", "% of stroke",
                                         "worst difference of the ends' cut-offs at every 1 % of mean cut-off"};
// Compare it only with the fine-scan figure after; the whole-degree pair samples other points of
// the range.
inline constexpr FigureKey WorstFineScanBefore{"worst_difference_fine_scan_before_pct", "% of stroke",
                                               "the fine-scan worst of the original"};
inline constexpr FigureKey WorstFineScanAfter{"worst_difference_fine_scan_after_pct", "% of stroke",
                                              "the fine-scan worst of the proposal"};
inline constexpr FigureKey WorstWholeDegreesBefore{"worst_difference_whole_degrees_before_pct", "% of stroke",
                                                   "the whole-degree worst of the original"};
inline constexpr FigureKey WorstWholeDegreesAfter{"worst_difference_whole_degrees_after_pct", "% of stroke",
                                                  "the whole-degree worst of the proposal"};
inline constexpr FigureKey AllowanceUsed{"allowance_used_fraction", "fraction",
                                         "share of a limit's allowance the proposal takes"};
inline constexpr FigureKey Time{"time_s", "s", "time the design took"};
// A key added here must be entered in All by hand as well, since the compiler does not report one
// left out.
inline constexpr FigureKey Evaluations{"evaluations", "count", "gears tried"};

// Every key above, in the order of the README's list.
inline constexpr FigureKey All[] = {
    Angle,
    AdmissionFront,
    AdmissionBack,
    CutoffFront,
    CutoffBack,
    ReleaseFront,
    ReleaseBack,
    CompressionFront,
    CompressionBack,
    LeadFront,
    LeadBack,
    PortOpeningFront,
    PortOpeningBack,
    DieDeflection,
    EccRodLength,
    ReturnCrankLength,
    ReturnCrankAngle,
    ReturnCrankPhase,
    ReturnCrankPhaseText,
    LinkMinDeg,
    LinkMaxDeg,
    LinkMin,
    LinkMax,
    MidGearArmText,
    MidGearArmAngle,
    ArmAngle,
    TravelMax,
    TravelMin,
    TravelCentre,
    CrankDirection,
    Cutoff,
    CutoffReached,
    Cutoffs,
    Difference,
    FullGear,
    FullGearCutoffFront,
    FullGearCutoffBack,
    FullGearCutoffMean,
    LeadMin,
    LeadMax,
    DieDeflectionMax,
    WorstWholeDegrees,
    WorstFineScan,
    WorstFineScanBefore,
    WorstFineScanAfter,
    WorstWholeDegreesBefore,
    WorstWholeDegreesAfter,
    AllowanceUsed,
    Time,
    Evaluations,
};

} // namespace kestrow::keys

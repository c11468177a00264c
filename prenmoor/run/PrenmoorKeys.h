// Prenmoor's figures in its machine-readable outputs (--batch --json, --map
// with --json or --csv): every key is written here once and the printers and
// tables take it from here. The README lists them (a test holds the two
// lists together).
#pragma once

#include "FigureKey.h"

namespace prenmoor::keys {

using plat::FigureKey;

// What a run is asked for.
inline constexpr FigureKey Speed{"speed", "mph or rpm", "speed: mph for a locomotive, rpm for a stationary engine"};
// Speed carries no fixed unit, so a reader of the output needs this text beside it: 40 is mph for
// a locomotive but rpm for a stationary engine.
inline constexpr FigureKey SpeedUnit{"speed_unit", "text", "the unit of the speed, mph or rpm"};
inline constexpr FigureKey Cover{"cover_temp_c", "deg C", "cylinder cover temperature"};
inline constexpr FigureKey Cutoff{"cutoff_pct", "% of stroke", "the cut-off of a cell of the map"};
inline constexpr FigureKey Angle{"angle_deg", "deg", "lifting-arm angle that gives the cut-off"};
// The run keeps cut-offs as fractions of the stroke and multiplies by 100 for display, so a mark
// of 0.25 appears as 25.
inline constexpr FigureKey CutoffFront{"cutoff_front_pct", "% of stroke", "cut-off of the front end"};
inline constexpr FigureKey CutoffBack{"cutoff_back_pct", "% of stroke", "cut-off of the back end"};

// The figures of a run.
inline constexpr FigureKey Steam{"steam_lb_per_h", "lb/h", "steam consumption"};
// Stays 0 when the admission ratio is 1 or more, so a 0 here means that no modified figure
// applies, not that the engine used no steam.
inline constexpr FigureKey SteamModified{"steam_modified_lb_per_h", "lb/h",
                                         "steam consumption modified for the admission ratio"};
// Divides the plain steam consumption, not the modified one, by the horsepower: 12000 lb/h at 600
// ihp gives 20.
inline constexpr FigureKey SteamPerIhpHour{"steam_lb_per_ihp_h", "lb/(ihp h)", "steam per indicated horsepower-hour"};
inline constexpr FigureKey Ihp{"ihp", "hp", "indicated horsepower"};
inline constexpr FigureKey Efficiency{"efficiency_pct", "%", "indicated efficiency"};
// Gauge pressure; the run's record also holds the blast pressure as an absolute value in MPa, so
// the two must not be mixed.
inline constexpr FigureKey Blastpipe{"blastpipe_psig", "psig", "blastpipe pressure"};
inline constexpr FigureKey Mep{"mep_psi", "psi", "average mean effective pressure"};
// The record holds 0 here for a stationary engine.
inline constexpr FigureKey TractiveEffort{"tractive_effort_lb", "lb", "indicated tractive effort (locomotives only)"};
// A ratio to the chest pressure, taken for this end alone, whereas mep_psi is a pressure averaged
// for the engine.
inline constexpr FigureKey MepFront{"mep_front_ratio", "ratio", "MEP / steam-chest pressure of the front end"};
inline constexpr FigureKey MepBack{"mep_back_ratio", "ratio", "MEP / steam-chest pressure of the back end"};
inline constexpr FigureKey SteamFront{"steam_front_ratio", "ratio", "relative steam consumption of the front end"};
inline constexpr FigureKey SteamBack{"steam_back_ratio", "ratio", "relative steam consumption of the back end"};
// Taken from the front end only, as the steam admitted by step 359 over that by step 180; it also
// decides whether the modified consumption is given.
inline constexpr FigureKey AdmissionRatio{"admission_ratio", "ratio",
                                          "front admitted steam at the end of the stroke / at mid stroke"};
inline constexpr FigureKey BlastFlow{"blast_flow_text", "text", "Sonic Blast or Sub-sonic Blast"};
inline constexpr FigureKey InletFlow{"inlet_port_flow_text", "text", "whether the inlet port is sonic"};
inline constexpr FigureKey ExhaustFlow{"exhaust_port_flow_text", "text", "whether the exhaust port is sonic"};
// A run that hits the iteration limit is abandoned, so this figure belongs to a run whose back
// pressure settled.
inline constexpr FigureKey Iterations{"iterations", "count", "iterations of the back pressure"};
inline constexpr FigureKey GaveUp{"gave_up_deg", "deg", "crank degrees the integrator gave up on"};

// Every key above, in the order of the README's list.
inline constexpr FigureKey All[] = {
    Speed,          SpeedUnit,     Cover,           Cutoff,     Angle,      CutoffFront,    CutoffBack,
    Steam,          SteamModified, SteamPerIhpHour, Ihp,        Efficiency, Blastpipe,      Mep,
    TractiveEffort, MepFront,      MepBack,         SteamFront, SteamBack,  AdmissionRatio, BlastFlow,
    InletFlow,      ExhaustFlow,   Iterations,      GaveUp,
};

} // namespace prenmoor::keys

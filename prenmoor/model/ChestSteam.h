// The steam in the chest: saturation state at the chest pressure from the
// steam table, and enthalpy and specific volume of the superheated steam.
#pragma once

#include "StmData.h"

namespace prenmoor {

struct TChestSteam {
    SteamState Saturation; // the table's row at the chest pressure
    double Tsat = 0;       // saturation temperature, deg C
    double H0 = 0;         // enthalpy, kJ/kg
    double V0 = 0;         // specific volume, m3/kg
    double Hf = 0;         // enthalpy of saturated liquid at the chest pressure, kJ/kg
};

// From the table's saturation state at `p0` (MPa absolute) and the steam
// temperature `t` (deg C), with D = t - Tsat degrees of superheat.
TChestSteam ChestSteam(const SteamState& saturation, double p0, double t);

} // namespace prenmoor

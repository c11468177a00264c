// Wall condensation and the water film: the constants of a revolution
// (latent heat, crank angular speed, condensation constant) and the terms
// held over one crank step (wall temperature difference, condensation term
// of the pressure equation, film-growth term).
#pragma once

#include "ChestSteam.h"
#include "EngineInputs.h"
#include "UserInterface.h"

namespace prenmoor {

struct TCondensationConstants {
    double Omega = 0;  // crank angular speed, rad/s
    double Latent = 0; // latent heat at the chest pressure, J/kg
    double Kc = 0;     // condensation constant
};

// `speed` in mph for a locomotive, rpm for a stationary engine;
// `frontCutOff` the front cut-off as a fraction of stroke (it serves both ends).
TCondensationConstants CondensationConstants(const TEngineInputs& engine, const TChestSteam& chest, double speed,
                                             double frontCutOff);

struct TStepCondensation {
    double DelT = 0; // saturation temperature of the cylinder steam - cover temperature, K
    double Qc = 0;   // condensation term of the pressure equation
    double Gf = 0;   // film-growth term
};

// From the pressure ratio `p` and the film thickness `film` (m) at the start
// of a crank step, with the cover at `tcover` deg C.
TStepCondensation StepCondensation(double p, double film, double tcover, const TEngineInputs& engine,
                                   const TCondensationConstants& k, plat::IUserInterface& ui);

} // namespace prenmoor

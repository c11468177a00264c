// The blast pipe: the exhaust back pressure that the mean steam flow of a
// revolution makes through the blast orifice (sub-sonic or sonic).
#pragma once

#include "ChestSteam.h"
#include "EngineInputs.h"
#include "UserInterface.h"

namespace prenmoor {

struct TBlast {
    double PressureMPa = 0; // blast pressure, absolute
    double BackRatio = 0;   // blast pressure / chest pressure: the exhaust's back-pressure ratio
    bool Sonic = false;
};

// From the means of both ends' work `wbar` and admitted steam `mbar`, with
// the port-flow constant `kf` and the atmospheric ratio of the revolution.
TBlast BlastPipe(const TEngineInputs& engine, const TChestSteam& chest, double kf, double atmRatio, double wbar,
                 double mbar, plat::IUserInterface& ui);

} // namespace prenmoor

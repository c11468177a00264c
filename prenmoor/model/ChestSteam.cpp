/*
 * Finds the state of the chest steam from the saturation row and two polynomials in pressure and
 * superheat. The saturation values are copied from the row, while enthalpy and volume are
 * computed.
 */
#include "ChestSteam.h"

#include "FloatMath.h"

namespace prenmoor {

TChestSteam ChestSteam(const SteamState& saturation, double p0, double t)
{
    TChestSteam s;
    s.Saturation = saturation;
    const double p = p0;
    const double ts = saturation.v[TStmData::ColRow];
    const double hg = saturation.v[TStmData::ColHg];
    // At saturation d is 0 and H0 is hg plus the first bracket, 0.034 at p = 1.
    const double d = t - ts;
    s.Tsat = ts;
    s.H0 = fp::Chk(hg + (0.0263 - 0.001521 * p + 0.009464 * (p * p)) + (2.111 + 0.46 * p - 0.0205 * (p * p)) * d -
                   (1.112 + 1.589 * p + 0.134 * (p * p)) * 0.001 * (d * d) +
                   (3.503 + 1.878 * p + 0.757 * (p * p)) * 1e-6 * (d * d * d));
    // Has the form of the gas law, with absolute temperature over pressure.
    s.V0 = fp::Div(((4.521 - 0.2493 * p + 0.02143 * (p * p)) + (1.2175 + 1.38 * p) * 0.001 * d -
                    (3.183 + 3.543 * p) * 1e-6 * (d * d)) *
                       0.0001 * (t + 273.15),
                   p);
    s.Hf = saturation.v[TStmData::ColHf];
    return s;
}

} // namespace prenmoor

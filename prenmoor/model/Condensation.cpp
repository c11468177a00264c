/*
 * Estimates the steam condensing on the cylinder wall. CondensationConstants gathers what does not
 * depend on the momentary pressure, and StepCondensation combines it with one step's pressure,
 * film and cover temperature.
 */
#include "Condensation.h"

#include "FloatMath.h"
#include "Units.h"

namespace prenmoor {

TCondensationConstants CondensationConstants(const TEngineInputs& e, const TChestSteam& chest, double speed,
                                             double frontCutOff)
{
    TCondensationConstants k;
    // Both branches give radians per second. 0.894 is twice 0.447, the metres per second in 1 mph,
    // so WheelM is a diameter; for a stationary engine 300 rpm gives 31.4.
    k.Omega = e.Loco ? fp::Div(0.894 * speed, e.WheelM) : speed * (2 * units::Pi) / 60;
    k.Latent = (chest.H0 - chest.Hf) * 1000;
    // The wall exposed up to cut-off (barrel and both end faces) over the piston area.
    const double wall = fp::Div((frontCutOff + e.ClearanceRatio) * 4 * e.StrokeM, e.BoreM) + 2;
    k.Kc = fp::Div(fp::Div(wall * fp::Div(0.68, k.Latent) * chest.V0, e.StrokeM), k.Omega);
    return k;
}

TStepCondensation StepCondensation(double p, double film, double tcover, const TEngineInputs& e,
                                   const TCondensationConstants& k, plat::IUserInterface& ui)
{
    TStepCondensation s;
    const double pbar = p * e.ChestMPa * 10; // the cylinder pressure in bar
    // At 1 bar this is 104.87 x 0.94911 = 99.5 deg C.
    const double ts = 104.87 * fp::Pow(0.94911, fp::Div(1, pbar), ui) * fp::Pow(pbar, 0.23647, ui);
    s.DelT = ts - tcover;
    s.Qc = fp::Div(k.Kc * s.DelT, fp::Pow(p, fp::Div(1, e.N), ui));
    // A negative film sets only Qc to zero; DelT and Gf are still given.
    if (fp::Lt(film, 0))
        s.Qc = 0;
    s.Gf = fp::Div(fp::Div(0.68, k.Latent) * 0.001 * s.DelT, k.Omega);
    return s;
}

} // namespace prenmoor

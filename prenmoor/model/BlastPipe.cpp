#include "BlastPipe.h"

#include "FloatMath.h"
#include "Units.h"

namespace prenmoor {

TBlast BlastPipe(const TEngineInputs& e, const TChestSteam& chest, double kf, double atmRatio, double wbar, double mbar,
                 plat::IUserInterface& ui)
{
    const double p0 = e.ChestMPa;
    const double hx = fp::Div(p0 * wbar * 1000 * chest.V0, mbar); // work per unit of steam, kJ/kg
    const double he = chest.H0 - hx;                              // exhaust enthalpy
    // A stationary engine exhausts through an unrestricted orifice: no
    // orifice ratio, so the back pressure is the exhaust pressure.
    const double kb = e.Loco ? fp::Div(e.Cd * e.PortPerimeterM * e.SteamLapM * e.Cylinders * 4,
                                       units::Pi * (e.BlastOrificeM * e.BlastOrificeM))
                             : 0.0;
    const double q = fp::Div(fp::Div(fp::Sqrt(1.3 * 1e6 * p0 * chest.V0, ui) * mbar, chest.V0), kf) * kb;
    const double pv = (0.2976 * he - 550.6 - 0.00001062 * (he * he)) * 1000;
    const double pa = atmRatio * p0 * 1e6;
    const double a = fp::Div(0.11538461538461539 * (q * q) * pv, pa * pa);
    const double r = fp::Pow(fp::Sqrt(a + 0.25, ui) + 0.5, 4.333333333333334, ui);
    TBlast b;
    b.PressureMPa = r * atmRatio * p0;
    b.Sonic = fp::Ge(r, 1.832);
    if (b.Sonic)
        b.PressureMPa = fp::Chk(fp::Sqrt(pv, ui) * 1.5 * q * 1e-6);
    b.BackRatio = fp::Div(b.PressureMPa, p0);
    return b;
}

} // namespace prenmoor

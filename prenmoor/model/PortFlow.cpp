/*
 * Works out how fast steam passes the ports, as flow functions of the pressure ratio and a
 * constant that scales them for engine and speed. The constructor prepares the powers, critical
 * ratios and choked values once, because the integrator calls the flow functions at nearly every
 * evaluation with an open port.
 */
#include "PortFlow.h"

#include "FloatMath.h"
#include "Units.h"

#include <cmath>

namespace prenmoor {

namespace {

// r^(2/k) - r^((k+1)/k)
double Bracket(double r, const TBracketPowers& k, plat::IUserInterface& ui)
{
    return fp::Pow(r, k.TwoOverK, ui) - fp::Pow(r, k.KPlusOneOverK, ui);
}

// An index of 1.3 gives about 0.546; an index of 1 would make the divisor zero.
double CriticalRatio(double k, plat::IUserInterface& ui) { return fp::Pow(fp::Div(2, k + 1), fp::Div(k, k - 1), ui); }

// s sqrt|e|, s the sign of e: a reversed pressure difference reverses the flow.
double SignedRoot(double e) { return (e >= 0 ? 1.0 : -1.0) * std::sqrt(std::fabs(e)); }

} // namespace

TBracketPowers::TBracketPowers(double k) : TwoOverK(fp::Div(2, k)), KPlusOneOverK(fp::Div(k + 1, k)) {}

// The choked values call the bracket methods, so the indices, powers and critical ratios must stay
// declared before them in the class.
TPortFlow::TPortFlow(double n, double m, plat::IUserInterface& ui)
    : ui_(ui), n_(n), m_(m), inletPowers_(n), exhaustPowers_(m), exhaustPressurePower_(fp::Div(n - 1, 2 * n)),
      inletCritical_(CriticalRatio(n, ui)), exhaustCritical_(CriticalRatio(m, ui)),
      inletChoked_(InletBracket(inletCritical_)), exhaustChoked_(ExhaustBracket(exhaustCritical_))
{
}

// e = (r^(2/n) - r^((n+1)/n)) x 2 / (n - 1)
double TPortFlow::InletBracket(double r) const { return fp::Div(Bracket(r, inletPowers_, ui_) * 2, n_ - 1); }

// e = (r^(2/m) - r^((m+1)/m)) x 2m / (n (m - 1))
double TPortFlow::ExhaustBracket(double r) const
{
    return fp::Div(Bracket(r, exhaustPowers_, ui_) * 2 * m_, n_ * (m_ - 1));
}

double TPortFlow::InletFlowFunction(double p, TSonicFlags& flags) const
{
    double e;
    if (fp::Ge(p, inletCritical_)) {
        // A cylinder pressure above the chest's makes the bracket negative, and the signed root
        // then sends steam back.
        e = InletBracket(p);
        flags.Inlet = 0;
    } else {
        e = inletChoked_; // r = the critical ratio
        flags.Inlet = 1;
    }
    // The pressure and steam equations multiply by p again, which this division allows for.
    return fp::Div(SignedRoot(e), p);
}

double TPortFlow::ExhaustFlowFunction(double p, double backRatio, TSonicFlags& flags) const
{
    // With p 0.5 and a back ratio of 0.1 this is 0.2, choked for an index of 1.3.
    const double rb = fp::Div(backRatio, p);
    double e;
    if (fp::Ge(rb, exhaustCritical_)) {
        e = ExhaustBracket(rb);
        flags.Exhaust = 0;
    } else {
        e = exhaustChoked_; // r = the critical ratio
        flags.Exhaust = 1;
    }
    return SignedRoot(e) * fp::Pow(p, exhaustPressurePower_, ui_); // p^((n-1)/2n)
}

TPortFlowConstants PortFlowConstants(const TEngineInputs& e, const TChestSteam& chest, double speed,
                                     plat::IUserInterface& ui)
{
    const double kp = fp::Div(e.PortPerimeterM * e.Cd * e.SteamLapM * 4, units::Pi * (e.BoreM * e.BoreM));
    // Speed of sound in the chest steam, with 1e6 turning MPa into Pa; the 1.3 is fixed, whatever
    // the engine's N.
    const double c0 = fp::Sqrt(1.3 * e.ChestMPa * 1e6 * chest.V0, ui);
    // Mean piston speed in m/s: a 0.6 m stroke at 100 rpm gives 2.
    const double omegaS =
        e.Loco ? fp::Div(e.StrokeM * speed, e.WheelM) * 0.285 : e.StrokeM * speed * 0.03333333333333333;
    TPortFlowConstants k;
    k.Kf = fp::Div(kp * c0, omegaS);
    k.AtmRatio = e.Loco ? fp::Div(0.1013, e.ChestMPa) : fp::Div(e.ExhaustMPa, e.ChestMPa);
    return k;
}

} // namespace prenmoor

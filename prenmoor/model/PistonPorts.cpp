/*
 * Turns a crank angle into piston position, its slope and the port openings of one cylinder end.
 * The piston follows closed-form geometry, while the openings are interpolated from a travel table
 * that must outlive the object.
 */
#include "PistonPorts.h"

#include "FloatMath.h"
#include "Units.h"

#include <cmath>

namespace prenmoor {

TTravelTable MakeBackTravel(const TTravelTable& front)
{
    TTravelTable back{};
    // Entry 90 is written twice and keeps -front[180], which matches -front[0] when the table
    // closes on itself.
    for (int i = 0; i <= 90; ++i) {
        back[i] = -front[i + 90];
        back[i + 90] = -front[i];
    }
    back[181] = 0;
    return back;
}

TPistonAndPorts::TPistonAndPorts(TEnd end, const TEngineInputs& engine, const TTravelTable& travel,
                                 plat::IUserInterface& ui)
    : end_(end), engine_(engine), travel_(travel), ui_(&ui)
{
}

void TPistonAndPorts::PistonPosition(double theta, double& x, double& dx) const
{
    const double s = std::sin(theta), c = std::cos(theta);
    const double l = engine_.ConrodRatio;
    // The rod must be longer than half the stroke, or the root turns negative near mid-stroke.
    // With a ratio of 3 at 90 degrees r is 2.958, so x is 0.542 at the front and 0.458 at the
    // back.
    const double r = fp::Sqrt(l * l - s * s / 4, *ui_);
    const double sc = fp::Div(s * c, 4 * r);
    if (end_ == FrontEnd) {
        x = (l + 0.5) - r - 0.5 * c;
        dx = sc + 0.5 * s;
    } else {
        x = r + (0.5 - l) - 0.5 * c;
        dx = 0.5 * s - sc;
    }
}

void TPistonAndPorts::PortOpenings(double theta, double& as, double& ae) const
{
    const double u = theta * 90 / units::Pi; // crank angle in 2-degree steps
    int i = static_cast<int>(u);
    if (i < 0)
        i = 0; // never below the first value or past the last interval
    if (i > 180)
        i = 180;
    // At 45 degrees u is 22.5, halfway between entries 22 and 23. At 360 degrees entry 181 is read
    // with practically no weight.
    const double f = u - i;
    const double t = travel_[i] + f * (travel_[i + 1] - travel_[i]);
    const double lap = engine_.SteamLapM;
    const double cap = fp::Div(engine_.PortWidthM, lap);
    as = fp::Div(t - lap, lap);
    if (fp::Gt(as, cap))
        as = cap;
    ae = fp::Div(-(t + engine_.ExhaustLapM), lap);
    if (fp::Gt(ae, cap))
        ae = cap;
}

} // namespace prenmoor

/*
 * Supplies the slopes of pressure ratio, work, admitted steam and film thickness for one cylinder
 * end at a given crank angle. Ports and piston come from the motion object, flow from the
 * port-flow object, and the wall terms from the last SetStep call, which must therefore come
 * before each crank step is integrated.
 */
#include "CylinderEnd.h"

#include "FloatMath.h"
#include "Units.h"

namespace prenmoor {

TCylinderEnd::TCylinderEnd(const TEngineInputs& engine, const TPistonAndPorts& motion, const TPortFlow& flow, double kf,
                           const double& backRatio, TSonicFlags& flags)
    : engine_(engine), motion_(motion), flow_(flow), kf_(kf), backRatio_(backRatio), flags_(flags)
{
}

void TCylinderEnd::CylinderDerivatives(double theta, const double* y, double* dydx)
{
    ++Evaluations;
    // The NaN start value differs from every angle, so the first call fills the cache.
    if (theta != at_.Theta) {
        motion_.PistonPosition(theta, at_.X, at_.Dx);
        motion_.PortOpenings(theta, at_.As, at_.Ae);
        at_.Theta = theta;
    }
    const double x = at_.X, dx = at_.Dx, as = at_.As, ae = at_.Ae;
    const double p = y[P];
    const double film = y[Film];
    const double n = engine_.N, m = engine_.M;
    // The added 1e-6 m keeps the divisor above zero on a dry wall, where film is 0.
    const double sink = fp::Div(step_.Qc, film + 1e-6); // condensation: volume lost to the walls
    const double vol = engine_.ClearanceRatio + x;
    if (ae > 0) { // exhaust (also when both ports are open)
        const double q = flow_.ExhaustFlowFunction(p, backRatio_, flags_) * kf_ * units::InvPi * ae;
        dydx[P] = fp::Div(-(q + dx + sink) * m * p, vol);
        dydx[A] = 0;
    } else if (as > 0) { // admission
        const double q = flow_.InletFlowFunction(p, flags_) * kf_ * units::InvPi * as;
        dydx[P] = fp::Div((q - dx - sink) * n * p, vol);
        dydx[A] = fp::Chk(q * p);
    } else { // both ports closed: expansion or compression with index n
        dydx[P] = fp::Div((-dx - sink) * n * p, vol);
        dydx[A] = 0;
    }
    dydx[W] = p * dx;
    // A film already below zero stops changing unless the steam is hotter than the cover.
    if (fp::Ge(film, 0) || step_.DelT > 0)
        dydx[Film] = fp::Div(step_.Gf, film + 1e-6);
    else
        dydx[Film] = 0;
}

} // namespace prenmoor

// The adaptive integrator of the cylinder-end equations: classical
// fourth-order Runge-Kutta steps, step doubling with local extrapolation,
// and a step that is quartered where a trial step meets a fault.
#pragma once

#include "CylinderEnd.h"

namespace prenmoor {

class TStepDoubling {
public:
    static constexpr int NVar = IEquations::NVar;
    static constexpr int MaxSubSteps = 10000;
    static constexpr double Extrapolation = 0.06666666; // as written, not 1/15 to full precision
    static constexpr int MaxRejections = 60;            // faulting attempts in a row before the fault stands

    TStepDoubling(IEquations& equations, plat::IUserInterface& ui) : eq_(equations), ui_(ui) {}

    // Advances `y` from theta1 to theta2 with the relative tolerance and the
    // first trial step h1; no least step is enforced. Returns false, leaving
    // `y` as it was, when MaxSubSteps do not reach theta2.
    bool Integrate(double* y, double theta1, double theta2, double tolerance, double h1);

    // One step from theta with trial step htry; advances theta and y and
    // gives the step done and the next trial step. An attempt that faults,
    // or passes the error test with an extrapolated pressure ratio that is
    // not positive, is tried again with a quarter of its step.
    void AdaptiveStep(double* y, const double* dydx, double& theta, double htry, double tolerance, const double* scale,
                      double& hdid, double& hnext);

    // One Runge-Kutta step of size h from (theta, y) with dydx given.
    void Rk4Step(const double* y, const double* dydx, double theta, double h, double* yout);

    int Rejections = 0; // attempts rejected as faulting, in all

private:
    IEquations& eq_;
    plat::IUserInterface& ui_;
};

} // namespace prenmoor

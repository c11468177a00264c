// The four equations of one cylinder end in crank angle: pressure ratio P,
// work W, admitted steam plus one, and film thickness, with the piston and
// port motion, the port flow and the condensation terms of the current step.
#pragma once

#include "Condensation.h"
#include "EngineInputs.h"
#include "PistonPorts.h"
#include "PortFlow.h"

#include <cstdint>
#include <limits>

namespace prenmoor {

// A system of equations the integrator advances.
class IEquations {
public:
    static constexpr int NVar = 4;
    virtual ~IEquations() = default;
    virtual void Derivatives(double theta, const double* y, double* dydx) = 0;
    // Where the equations show domain errors (the integrator holds them back
    // while it tries a step).
    virtual void SetUi(plat::IUserInterface& ui) = 0;
};

class TCylinderEnd : public IEquations {
public:
    // State numbering, from 0.
    enum { P = 0, W = 1, A = 2, Film = 3 };

    TCylinderEnd(const TEngineInputs& engine, const TPistonAndPorts& motion, const TPortFlow& flow, double kf,
                 const double& backRatio, TSonicFlags& flags);

    // The condensation terms held over the coming crank step.
    void SetStep(const TStepCondensation& step) { step_ = step; }

    void CylinderDerivatives(double theta, const double* y, double* dydx);
    void Derivatives(double theta, const double* y, double* dydx) override { CylinderDerivatives(theta, y, dydx); }
    void SetUi(plat::IUserInterface& ui) override { motion_.SetUi(ui); }

    std::uint64_t Evaluations = 0; // calls of CylinderDerivatives

private:
    const TEngineInputs& engine_;
    TPistonAndPorts motion_;
    const TPortFlow& flow_;
    double kf_;
    const double& backRatio_;
    TSonicFlags& flags_;
    TStepCondensation step_;

    // Piston and ports at the angle of the latest evaluation. A Runge-Kutta
    // step evaluates its midpoint twice and starts where the last one ended,
    // so consecutive evaluations often share the angle.
    struct TMotionAt {
        double Theta = std::numeric_limits<double>::quiet_NaN(); // equal to no angle: none yet
        double X = 0, Dx = 0, As = 0, Ae = 0;
    } at_;
};

} // namespace prenmoor

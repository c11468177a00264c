/*
 * Carries one cylinder end through a revolution in 360 steps of a degree. Each step fixes the wall
 * terms from the state at its start, integrates, then records the new state. The sonic flags and
 * the place belong to the caller and change along the way.
 */
#include "EndRevolution.h"

#include "Integrator.h"
#include "Units.h"

namespace prenmoor {

TEndResult SimulateEnd(TEnd end, double pStart, double filmStart, const TTravelTable& travel, const TRevolution& rev,
                       TSonicFlags& flags, THistory& hist, plat::IUserInterface& ui, TEndPlace* place)
{
    TEndPlace unused;
    TEndPlace& at = place != nullptr ? *place : unused;
    const TPistonAndPorts motion(end, rev.Engine, travel, ui);
    // The equations copy `motion`, so the integrator's switching of interfaces does not touch the
    // one used here.
    TCylinderEnd equations(rev.Engine, motion, rev.Flow, rev.Kf, rev.BackRatio, flags);
    TStepDoubling integrator(equations, ui);

    TEndResult res;
    // Admitted steam starts at 1, which keeps its error scale away from zero; the 1 is taken off
    // again in the results.
    double y[TCylinderEnd::NVar] = {pStart, 0, 1.0, filmStart};
    double theta = 0;
    hist[0] = THistoryRecord{0, pStart, 0, 0, 0, 0};
    for (int k = 1; k <= 360; ++k) {
        at.Degree = k;
        at.What = TEndPlace::Condensation;
        const TStepCondensation step =
            StepCondensation(y[TCylinderEnd::P], y[TCylinderEnd::Film], rev.Tcover, rev.Engine, rev.Condensation, ui);
        equations.SetStep(step);
        hist[k].DelT = step.DelT;
        hist[k].Cond = step.Qc;
        at.What = TEndPlace::Pressure;
        // On failure y still holds the start of the degree, and the revolution carries on from it.
        if (!integrator.Integrate(y, theta, theta + units::CrankDegree, 1e-7, 0.01))
            ++res.GaveUpDegrees;
        double x, dx;
        at.What = TEndPlace::PistonPosition;
        motion.PistonPosition(theta + units::CrankDegree, x, dx);
        hist[k].X = x;
        hist[k].P = y[TCylinderEnd::P];
        hist[k].Steam = y[TCylinderEnd::A] - 1;
        hist[k].Film = y[TCylinderEnd::Film];
        theta = theta + units::CrankDegree;
        // The flags show only the latest evaluation, so choking is sampled once a degree.
        res.InletSonic = res.InletSonic || flags.Inlet != 0;
        res.ExhaustSonic = res.ExhaustSonic || flags.Exhaust != 0;
    }
    res.P = y[TCylinderEnd::P];
    res.Film = y[TCylinderEnd::Film];
    res.Work = y[TCylinderEnd::W];
    res.Steam = y[TCylinderEnd::A] - 1;
    res.Evaluations = equations.Evaluations;
    res.Rejections = integrator.Rejections;
    return res;
}

} // namespace prenmoor

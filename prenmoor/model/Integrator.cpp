/*
 * Advances the state over an interval by Runge-Kutta steps whose size follows the measured error.
 * Integrate takes the slopes at the start of a substep and passes them to AdaptiveStep, which
 * compares two half steps with one whole step and repeats until the error is acceptable. It then
 * hands back the step done and the next one to try. Boxes raised during an attempt are held, and
 * dropped if a fault leads to another try.
 */
#include "Integrator.h"

#include "FloatMath.h"

#include <cmath>
#include <string>
#include <vector>

namespace prenmoor {

bool TStepDoubling::Integrate(double* ystart, double theta1, double theta2, double tolerance, double h1)
{
    double y[NVar], dydx[NVar], scale[NVar];
    for (int i = 0; i < NVar; ++i)
        y[i] = ystart[i];
    double theta = theta1;
    // The direction comes from the interval, so only the size of h1 counts.
    double h = theta2 - theta1 >= 0 ? std::fabs(h1) : -std::fabs(h1);
    for (int n = 0; n < MaxSubSteps; ++n) {
        eq_.Derivatives(theta, y, dydx);
        // Errors are judged against the value plus its change over the step. The 1e-30 prevents a
        // zero divisor when both vanish, as for work at dead centre.
        for (int i = 0; i < NVar; ++i)
            scale[i] = std::fabs(y[i]) + std::fabs(dydx[i] * h) + 1e-30;
        // The product is positive when the trial end lies outside the interval: from 0 to 1, at
        // theta 0.9 with h 0.2, it is 0.1 x 1.1, and h is cut to 0.1.
        if (fp::Gt((theta + h - theta2) * (theta + h - theta1), 0))
            h = theta2 - theta; // do not step past the end
        double hdid, hnext;
        AdaptiveStep(y, dydx, theta, h, tolerance, scale, hdid, hnext);
        if (fp::Ge((theta - theta2) * (theta2 - theta1), 0)) {
            for (int i = 0; i < NVar; ++i)
                ystart[i] = y[i];
            return true;
        }
        h = hnext;
    }
    return false;
}

namespace {

// The boxes of an attempt, held until it is known whether it stands.
class THeldBoxes : public plat::IUserInterface {
public:
    plat::Answer MessageBox(const std::string& text, const std::string& caption, plat::Buttons buttons,
                            const std::string& detail) override
    {
        boxes_.push_back({Kind::Message, text, caption, buttons, detail});
        // The caller gets Ok at once, since the box is not yet on show; the answer given later in
        // ShowTo is discarded.
        return plat::Answer::Ok;
    }
    void ErrorBox(const std::string& text, const std::string& detail) override
    {
        boxes_.push_back({Kind::Error, text, {}, plat::Buttons::Ok, detail});
    }
    void MathErrorBox(const std::string& text, const std::string& detail) override
    {
        boxes_.push_back({Kind::MathError, text, {}, plat::Buttons::Ok, detail});
    }
    void ShowTo(plat::IUserInterface& ui) const
    {
        for (const Box& b : boxes_) {
            switch (b.kind) {
            case Kind::Error:
                ui.ErrorBox(b.text, b.detail);
                break;
            case Kind::MathError:
                ui.MathErrorBox(b.text, b.detail);
                break;
            case Kind::Message:
                ui.MessageBox(b.text, b.caption, b.buttons, b.detail);
                break;
            }
        }
    }

private:
    enum class Kind { Message, Error, MathError };
    struct Box {
        Kind kind;
        std::string text, caption;
        plat::Buttons buttons;
        std::string detail;
    };
    std::vector<Box> boxes_;
};

} // namespace

// An attempt with step h that meets a floating-point fault (a value that is
// not finite included) is rejected without a word and tried again from the
// same start with h / 4, and so is one that passes the error test with an
// extrapolated pressure ratio that is not positive. After MaxRejections in a
// row the fault stands, with the boxes of the last attempt.
void TStepDoubling::AdaptiveStep(double* y, const double* dydx, double& theta, double htry, double tolerance,
                                 const double* scale, double& hdid, double& hnext)
{
    const double thetaSav = theta;
    double ysav[NVar], dysav[NVar], ytemp[NVar], dymid[NVar];
    for (int i = 0; i < NVar; ++i) {
        ysav[i] = y[i];
        dysav[i] = dydx[i];
    }
    double h = htry;
    int rejections = 0;
    for (;;) {
        THeldBoxes held;
        // Its destructor puts the real interface back on every way out of the attempt. Being
        // declared after `held`, it runs first, so the equations are not left pointing at a
        // destroyed object.
        struct Hold { // the equations show their boxes to `held` during the attempt
            IEquations& eq;
            plat::IUserInterface& ui;
            ~Hold() { eq.SetUi(ui); }
        } hold{eq_, ui_};
        eq_.SetUi(held);
        double errmax = 0;
        try {
            // Two half steps ...
            const double hh = 0.5 * h;
            // One attempt costs ten evaluations: three in each of the three Rk4Step calls and one
            // at the midpoint.
            Rk4Step(ysav, dysav, thetaSav, hh, ytemp);
            theta = thetaSav + hh;
            eq_.Derivatives(theta, ytemp, dymid);
            Rk4Step(ytemp, dymid, theta, hh, y);
            // ... and one whole step.
            theta = thetaSav + h;
            Rk4Step(ysav, dysav, thetaSav, h, ytemp);
            for (int i = 0; i < NVar; ++i) {
                // From here ytemp holds the difference between the two results, which serves both
                // as the error estimate and as the correction added at the end.
                ytemp[i] = y[i] - ytemp[i];
                const double temp = std::fabs(fp::Div(ytemp[i], scale[i]));
                if (fp::Lt(errmax, temp))
                    errmax = temp;
            }
            errmax = fp::Div(errmax, tolerance);
            // Written as a negated comparison so that a NaN pressure is refused too; the throw
            // goes to the handler below and shrinks the step like any other fault.
            if (errmax <= 1.0 && !(y[TCylinderEnd::P] + ytemp[TCylinderEnd::P] * Extrapolation > 0))
                throw plat::EInvalidOp();
        } catch (const plat::EMathError&) {
            // Sixty faults in a row are retried and the next one reaches the caller. The local
            // count restarts after an attempt that fails only the error test, while the member
            // keeps the total.
            if (rejections >= MaxRejections) {
                held.ShowTo(ui_);
                throw;
            }
            ++rejections;
            ++Rejections;
            h = h / 4;
            continue;
        }
        held.ShowTo(ui_);
        if (fp::Le(errmax, 1.0)) {
            hdid = h;
            // At an error of 0.0006 the formula gives about 3.97 h, so it meets the fourfold limit
            // almost without a jump, and a zero error never reaches the negative power.
            hnext = errmax > 0.0006 ? 0.9 * h * fp::Pow(errmax, -0.2, ui_) : 4 * h;
            break;
        }
        // An error 16 times too large gives 0.9 x 0.5 = 0.45 of the step.
        h = 0.9 * h * fp::Pow(errmax, -0.25, ui_);
        rejections = 0;
    }
    for (int i = 0; i < NVar; ++i)
        y[i] = fp::Chk(y[i] + ytemp[i] * Extrapolation);
}

void TStepDoubling::Rk4Step(const double* y, const double* dydx, double theta, double h, double* yout)
{
    double dym[NVar], dyt[NVar], yt[NVar];
    const double hh = h * 0.5;
    const double h6 = h / 6;
    const double xh = theta + hh;
    for (int i = 0; i < NVar; ++i)
        yt[i] = y[i] + hh * dydx[i];
    eq_.Derivatives(xh, yt, dyt);
    for (int i = 0; i < NVar; ++i)
        yt[i] = y[i] + hh * dyt[i];
    eq_.Derivatives(xh, yt, dym);
    for (int i = 0; i < NVar; ++i) {
        yt[i] = y[i] + h * dym[i];
        // Both midpoint slopes have the same weight, so they are summed here, which frees dyt for
        // the slope at the end.
        dym[i] += dyt[i];
    }
    eq_.Derivatives(theta + h, yt, dyt);
    for (int i = 0; i < NVar; ++i)
        yout[i] = y[i] + h6 * (dydx[i] + dyt[i] + 2 * dym[i]);
}

} // namespace prenmoor

// Piston and port motion, the back-end valve travel, the cylinder equations
// and their integrator.
#include "CylinderEnd.h"
#include "Integrator.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace prenmoor {
namespace {

constexpr double In = 1 / 39.37;
constexpr TEnd Front = FrontEnd;
constexpr TEnd Back = BackEnd;

class CylinderEndTest : public ::testing::Test {
protected:
    plat::RecordingUi ui;
    TEngineInputs engine;
    TTravelTable front{}, back{};
    double kf = 0;
    double backRatio = 0.1;
    TSonicFlags flags;
    std::unique_ptr<TPortFlow> flow;

    void SetUp() override
    {
        engine.ConrodRatio = 4.5;
        engine.SteamLapM = 1.6 * In;
        engine.PortWidthM = 1.75 * In;
        engine.ExhaustLapM = 0;
        engine.ClearanceRatio = 0.09;
        engine.N = 1.3;
        engine.M = 1.3001;
        flow = std::make_unique<TPortFlow>(engine.N, engine.M, ui);
    }
    void FillTravel(double inches)
    {
        for (int i = 0; i <= 180; ++i)
            front[i] = inches * In;
        front[181] = 0;
        back = MakeBackTravel(front);
    }
    TPistonAndPorts Motion(TEnd e) { return TPistonAndPorts(e, engine, e == Front ? front : back, ui); }
    TCylinderEnd End(TEnd e) { return TCylinderEnd(engine, Motion(e), *flow, kf, backRatio, flags); }
};

TEST_F(CylinderEndTest, PistonIsAtItsDeadCentresAtZeroAndHalfARevolution)
{
    for (TEnd e : {Front, Back}) {
        SCOPED_TRACE(e);
        double x, dx;
        Motion(e).PistonPosition(0, x, dx);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(dx, 0);
        Motion(e).PistonPosition(std::numbers::pi, x, dx);
        EXPECT_NEAR(x, 1, 1e-15);
        EXPECT_NEAR(dx, 0, 1e-15);
    }
}

TEST_F(CylinderEndTest, ConnectingRodAdvancesTheFrontPistonAndHoldsBackTheBackOne)
{
    // Half a stroke from each end's dead centre at a quarter turn, less the
    // rod's angularity for the crank end, more for the other.
    const double l = engine.ConrodRatio;
    const double lag = l - std::sqrt(l * l - 0.25); // rod angularity, fraction of stroke
    double xf, xb, dx;
    Motion(Front).PistonPosition(std::numbers::pi / 2, xf, dx);
    Motion(Back).PistonPosition(std::numbers::pi / 2, xb, dx);
    EXPECT_NEAR(xf, 0.5 + lag, 1e-15);
    EXPECT_NEAR(xb, 0.5 - lag, 1e-15);
}

TEST_F(CylinderEndTest, PistonSpeedIsTheSlopeOfItsPosition)
{
    for (TEnd e : {Front, Back})
        for (double th : {0.3, 1.2, 2.5, 4.0, 5.9}) {
            SCOPED_TRACE(th);
            double x1, x2, dx, unused;
            const double d = 1e-6;
            Motion(e).PistonPosition(th - d, x1, unused);
            Motion(e).PistonPosition(th + d, x2, unused);
            Motion(e).PistonPosition(th, unused, dx);
            EXPECT_NEAR(dx, (x2 - x1) / (2 * d), 1e-8);
        }
}

TEST_F(CylinderEndTest, PortOpensOnlyBeyondTheLapAndNoFurtherThanThePort)
{
    struct Case {
        double travel; // inches
        double steam;  // opening in steam laps
        double exhaust;
    };
    const double cap = 1.75 / 1.6;
    for (const Case c : {Case{1.6, 0, -1}, Case{2.0, 0.25, -1.25}, Case{1.6 + 1.75 + 0.5, cap, -3.85 / 1.6},
                         Case{-0.8, -1.5, 0.5}, Case{-4.0, -3.5, cap}}) {
        SCOPED_TRACE(c.travel);
        FillTravel(c.travel);
        double as, ae;
        Motion(Front).PortOpenings(0.7, as, ae);
        EXPECT_NEAR(as, c.steam, 1e-15);
        EXPECT_NEAR(ae, c.exhaust, 1e-15);
    }
    FillTravel(1.6); // exactly the lap: closed, not open by nothing
    double as, ae;
    Motion(Front).PortOpenings(0.7, as, ae);
    EXPECT_FALSE(as > 0);
}

TEST_F(CylinderEndTest, TravelIsInterpolatedBetweenTheTwoDegreeValues)
{
    for (int i = 0; i <= 180; ++i)
        front[i] = (1.5 + 0.01 * i) * engine.SteamLapM;
    back = MakeBackTravel(front);
    double as, ae;
    // 21 degrees: halfway between the values of 20 and 22 degrees.
    Motion(Front).PortOpenings(21 * 3.14159 / 180, as, ae);
    EXPECT_NEAR(as, 0.5 + 0.01 * 10.5, 1e-12);
}

TEST_F(CylinderEndTest, BackTravelIsTheFrontTravelNegatedHalfARevolutionLater)
{
    for (int i = 0; i <= 180; ++i)
        front[i] = 1000 + i; // distinct values
    front[181] = 0;
    back = MakeBackTravel(front);
    for (int i = 0; i <= 90; ++i)
        EXPECT_EQ(back[i], -front[i + 90]) << i;
    for (int i = 1; i <= 90; ++i)
        EXPECT_EQ(back[i + 90], -front[i]) << i;
    EXPECT_EQ(back[0], -front[90]);   // front travel at 180 degrees
    EXPECT_EQ(back[90], -front[180]); // front travel at 360 degrees
    EXPECT_EQ(back[181], 0);
}

TEST_F(CylinderEndTest, ClosedPortsWithoutCondensationExpandPolytropically)
{
    FillTravel(0); // neither port open
    engine.ExhaustLapM = 0.1 * In;
    TCylinderEnd e = End(Front);
    e.SetStep({0, 0, 0});
    const auto invariant = [&](double theta, double p) {
        double x, dx;
        Motion(Front).PistonPosition(theta, x, dx);
        return p * std::pow(engine.ClearanceRatio + x, engine.N);
    };
    for (double from : {0.3, 3.6}) { // expansion, then compression
        SCOPED_TRACE(from);
        double y[4] = {0.5, 0, 1, 0};
        ASSERT_TRUE(TStepDoubling(e, ui).Integrate(y, from, from + 1.0, 1e-7, 0.01));
        EXPECT_NEAR(invariant(from + 1.0, y[0]) / invariant(from, 0.5), 1, 1e-7);
        EXPECT_EQ(y[2], 1); // no steam admitted
        EXPECT_EQ(y[3], 0); // no film
    }
}

TEST_F(CylinderEndTest, SteamGoesBackToTheChestWhenTheCylinderPressureIsHigher)
{
    FillTravel(2.5); // steam port open
    kf = 5;
    TCylinderEnd e = End(Front);
    e.SetStep({0, 0, 0});
    double dy[4];
    const double above[4] = {1.05, 0, 1.2, 0};
    e.CylinderDerivatives(0.2, above, dy);
    EXPECT_LT(dy[2], 0);
    const double below[4] = {0.95, 0, 1.2, 0};
    e.CylinderDerivatives(0.2, below, dy);
    EXPECT_GT(dy[2], 0);
}

TEST_F(CylinderEndTest, FilmStaysPutOnceEvaporatedUntilTheWallIsColderThanTheSteam)
{
    FillTravel(0);
    TCylinderEnd e = End(Front);
    double dy[4];
    const double gone[4] = {0.5, 0, 1, -1e-8};
    e.SetStep({-5, 0, -1e-9});
    e.CylinderDerivatives(1.0, gone, dy);
    EXPECT_EQ(dy[3], 0);
    e.SetStep({5, 0, 1e-9});
    e.CylinderDerivatives(1.0, gone, dy);
    EXPECT_GT(dy[3], 0);
    const double thin[4] = {0.5, 0, 1, 0};
    e.CylinderDerivatives(1.0, thin, dy);
    EXPECT_NEAR(dy[3], 1e-9 * 1e6, 1e-12); // the largest rate, from no film at all
}

TEST_F(CylinderEndTest, AGiveUpLeavesTheStateOfTheStepAsItWas)
{
    // A clearance of almost nothing makes the pressure equation so stiff
    // near the dead centre that a degree takes far more than 10000 sub-steps.
    FillTravel(2.5);
    engine.ClearanceRatio = 1e-9;
    kf = 50;
    TCylinderEnd e = End(Front);
    e.SetStep({0, 0, 0});
    double y[4] = {0.5, 0, 1, 0};
    const std::uint64_t before = e.Evaluations;
    EXPECT_FALSE(TStepDoubling(e, ui).Integrate(y, 0, 3.14159 / 180, 1e-7, 0.01));
    EXPECT_EQ(y[0], 0.5);
    EXPECT_EQ(y[2], 1);
    EXPECT_GE(e.Evaluations - before, 10000u * 11u);
}

TEST_F(CylinderEndTest, EachSubStepCostsElevenEvaluations)
{
    FillTravel(0);
    TCylinderEnd e = End(Front);
    e.SetStep({0, 0, 0});
    double y[4] = {0.5, 0, 1, 0};
    const std::uint64_t before = e.Evaluations;
    // A degree from a first trial of 0.01 rad: two accepted sub-steps at least.
    ASSERT_TRUE(TStepDoubling(e, ui).Integrate(y, 1.0, 1.0 + 3.14159 / 180, 1e-7, 0.01));
    const std::uint64_t used = e.Evaluations - before;
    EXPECT_EQ(used % 11, 0u) << used; // no step was rejected on this smooth stretch
    EXPECT_GE(used, 22u);
}

} // namespace
} // namespace prenmoor

namespace prenmoor {
namespace {

// A system whose pressure falls at a constant rate, and which can be made to
// fault (with a domain-error box first) wherever a trial step reaches beyond
// a given angle.
class Falling : public IEquations {
public:
    double rate = -1;         // dP/dtheta
    double faultBeyond = 1e9; // angles beyond this fault
    plat::IUserInterface* ui = nullptr;
    int evaluations = 0;

    void Derivatives(double theta, const double*, double* dydx) override
    {
        ++evaluations;
        if (theta > faultBeyond) {
            ui->MathErrorBox("pow: DOMAIN error");
            throw plat::EInvalidOp();
        }
        dydx[0] = rate;
        dydx[1] = dydx[2] = dydx[3] = 0;
    }
    void SetUi(plat::IUserInterface& u) override { ui = &u; }
};

class StepRuleTest : public ::testing::Test {
protected:
    plat::RecordingUi ui;
    Falling eq;
    TStepDoubling integrator{eq, ui};
    void SetUp() override { eq.SetUi(ui); }
};

// A trial step that meets a fault is tried again with a quarter of its step,
// without a word, until it no longer does.
TEST_F(StepRuleTest, AFaultingTrialIsQuarteredSilently)
{
    const struct {
        double faultBeyond; // from 0 with a first trial of 0.01
        int rejections;
    } cases[] = {{1.0, 0}, {0.009, 1}, {0.0024, 2}, {0.0006, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faultBeyond);
        eq.faultBeyond = c.faultBeyond;
        integrator.Rejections = 0;
        double y[4] = {1, 0, 1, 0}, dydx[4];
        eq.Derivatives(0, y, dydx);
        const double scale[4] = {1, 1, 1, 1};
        double theta = 0, hdid = 0, hnext = 0;
        integrator.AdaptiveStep(y, dydx, theta, 0.01, 1e-7, scale, hdid, hnext);
        EXPECT_EQ(integrator.Rejections, c.rejections);
        EXPECT_EQ(hdid, 0.01 / std::pow(4, c.rejections));
        EXPECT_EQ(theta, hdid);
        EXPECT_NEAR(y[0], 1 - hdid, 1e-15);
        EXPECT_TRUE(ui.shown.empty());
    }
}

// After 60 rejections in a row the fault stands, with the box of the last
// trial only.
TEST_F(StepRuleTest, SixtyRejectionsInARowLetTheFaultStand)
{
    eq.faultBeyond = 0; // every trial faults
    double y[4] = {1, 0, 1, 0}, dydx[4] = {-1, 0, 0, 0};
    const double scale[4] = {1, 1, 1, 1};
    double theta = 0, hdid = 0, hnext = 0;
    EXPECT_THROW(integrator.AdaptiveStep(y, dydx, theta, 0.01, 1e-7, scale, hdid, hnext), plat::EInvalidOp);
    EXPECT_EQ(integrator.Rejections, TStepDoubling::MaxRejections);
    EXPECT_EQ(integrator.MaxRejections, 60);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "pow: DOMAIN error");
}

// A pressure that would have to fall below zero: each trial whose
// extrapolated pressure is not positive is rejected like a faulting one, so
// the steps close in on zero without crossing it until the integration gives
// up and leaves the state as it was.
TEST_F(StepRuleTest, ATrialThatTakesThePressureBelowZeroIsRejected)
{
    eq.rate = -10; // zero at 0.005
    double y[4] = {0.05, 0, 1, 0};
    EXPECT_FALSE(integrator.Integrate(y, 0, 0.01, 1e-7, 0.01));
    EXPECT_EQ(y[0], 0.05);
    EXPECT_GT(integrator.Rejections, 1000);
    // Short of zero the same system integrates with the trial quartered once.
    integrator.Rejections = 0;
    double z[4] = {0.05, 0, 1, 0};
    ASSERT_TRUE(integrator.Integrate(z, 0, 0.004, 1e-7, 0.01));
    EXPECT_NEAR(z[0], 0.01, 1e-15);
    EXPECT_EQ(integrator.Rejections, 0);
    EXPECT_TRUE(ui.shown.empty());
}

} // namespace
} // namespace prenmoor

// Piston and port motion, the back-end valve travel, the cylinder equations
// and their integrator.
#include "PCalcUnit.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace prenmoor {
namespace {

constexpr double In = 1 / 39.37;
constexpr int Front = TPCalcUnit::Front;
constexpr int Back = TPCalcUnit::Back;

class CylinderEndTest : public ::testing::Test {
protected:
    plat::RecordingUi ui;
    TFormValues form{150, 0.9};
    std::unique_ptr<TPCalcUnit> calc = std::make_unique<TPCalcUnit>(ui);

    void SetUp() override
    {
        calc->SetFormValues(&form);
        calc->CS = 4.5;
        calc->Lap = 1.6 * In;
        calc->Pw = 1.75 * In;
        calc->Lex = 0;
        calc->Xicv = 0.09;
        calc->N = 1.3;
        calc->M = 1.3001;
    }
    void FillTravel(double inches)
    {
        for (int i = 0; i <= 180; ++i)
            calc->Travel[i] = inches * In;
        calc->Travel[181] = 0;
        calc->MakeBackTravel();
    }
    TCylinderEnd& End(int e) { return calc->EndModel(e); }
};

TEST_F(CylinderEndTest, PistonIsAtItsDeadCentresAtZeroAndHalfARevolution)
{
    for (int e : {Front, Back}) {
        SCOPED_TRACE(e);
        double x, dx;
        End(e).PistonPosition(0, x, dx);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(dx, 0);
        End(e).PistonPosition(std::numbers::pi, x, dx);
        EXPECT_NEAR(x, 1, 1e-15);
        EXPECT_NEAR(dx, 0, 1e-15);
    }
}

TEST_F(CylinderEndTest, ConnectingRodAdvancesTheFrontPistonAndHoldsBackTheBackOne)
{
    // Half a stroke from each end's dead centre at a quarter turn, less the
    // rod's angularity for the crank end, more for the other.
    const double l = calc->CS;
    const double lag = l - std::sqrt(l * l - 0.25); // rod angularity, fraction of stroke
    double xf, xb, dx;
    End(Front).PistonPosition(std::numbers::pi / 2, xf, dx);
    End(Back).PistonPosition(std::numbers::pi / 2, xb, dx);
    EXPECT_NEAR(xf, 0.5 + lag, 1e-15);
    EXPECT_NEAR(xb, 0.5 - lag, 1e-15);
}

TEST_F(CylinderEndTest, PistonSpeedIsTheSlopeOfItsPosition)
{
    for (int e : {Front, Back})
        for (double th : {0.3, 1.2, 2.5, 4.0, 5.9}) {
            SCOPED_TRACE(th);
            double x1, x2, dx, unused;
            const double d = 1e-6;
            End(e).PistonPosition(th - d, x1, unused);
            End(e).PistonPosition(th + d, x2, unused);
            End(e).PistonPosition(th, unused, dx);
            EXPECT_NEAR(dx, (x2 - x1) / (2 * d), 1e-8);
        }
}

TEST_F(CylinderEndTest, PortOpensOnlyBeyondTheLapAndNoFurtherThanThePort)
{
    struct Case {
        double travel;  // inches
        double steam;   // opening in steam laps
        double exhaust;
    };
    const double cap = 1.75 / 1.6;
    for (const Case c : {Case{1.6, 0, -1}, Case{2.0, 0.25, -1.25}, Case{1.6 + 1.75 + 0.5, cap, -3.85 / 1.6},
                         Case{-0.8, -1.5, 0.5}, Case{-4.0, -3.5, cap}}) {
        SCOPED_TRACE(c.travel);
        FillTravel(c.travel);
        double as, ae;
        End(Front).PortOpenings(0.7, as, ae);
        EXPECT_NEAR(as, c.steam, 1e-15);
        EXPECT_NEAR(ae, c.exhaust, 1e-15);
    }
    FillTravel(1.6); // exactly the lap: closed, not open by nothing
    double as, ae;
    End(Front).PortOpenings(0.7, as, ae);
    EXPECT_FALSE(as > 0);
}

TEST_F(CylinderEndTest, TravelIsInterpolatedBetweenTheTwoDegreeValues)
{
    for (int i = 0; i <= 180; ++i)
        calc->Travel[i] = (1.5 + 0.01 * i) * calc->Lap;
    calc->MakeBackTravel();
    double as, ae;
    // 21 degrees: halfway between the values of 20 and 22 degrees.
    End(Front).PortOpenings(21 * 3.14159 / 180, as, ae);
    EXPECT_NEAR(as, 0.5 + 0.01 * 10.5, 1e-12);
}

TEST_F(CylinderEndTest, BackTravelIsTheFrontTravelNegatedHalfARevolutionLater)
{
    for (int i = 0; i <= 180; ++i)
        calc->Travel[i] = 1000 + i; // distinct values
    calc->Travel[181] = 0;
    calc->MakeBackTravel();
    for (int i = 0; i <= 90; ++i)
        EXPECT_EQ(calc->BackTravel[i], -calc->Travel[i + 90]) << i;
    for (int i = 1; i <= 90; ++i)
        EXPECT_EQ(calc->BackTravel[i + 90], -calc->Travel[i]) << i;
    EXPECT_EQ(calc->BackTravel[0], -calc->Travel[90]);   // front travel at 180 degrees
    EXPECT_EQ(calc->BackTravel[90], -calc->Travel[180]); // front travel at 360 degrees
    EXPECT_EQ(calc->BackTravel[181], 0);
}

TEST_F(CylinderEndTest, ClosedPortsWithoutCondensationExpandPolytropically)
{
    FillTravel(0); // neither port open
    calc->Lex = 0.1 * In;
    TCylinderEnd& e = End(Front);
    e.Qc = 0;
    e.Gf = 0;
    e.DelT = 0;
    const auto invariant = [&](double theta, double p) {
        double x, dx;
        e.PistonPosition(theta, x, dx);
        return p * std::pow(calc->Xicv + x, calc->N);
    };
    for (double from : {0.3, 3.6}) { // expansion, then compression
        SCOPED_TRACE(from);
        double y[4] = {0.5, 0, 1, 0};
        ASSERT_TRUE(e.Integrate(y, from, from + 1.0, 1e-7, 0.01, 0));
        EXPECT_NEAR(invariant(from + 1.0, y[0]) / invariant(from, 0.5), 1, 1e-7);
        EXPECT_EQ(y[2], 1); // no steam admitted
        EXPECT_EQ(y[3], 0); // no film
    }
}

TEST_F(CylinderEndTest, SteamGoesBackToTheChestWhenTheCylinderPressureIsHigher)
{
    FillTravel(2.5); // steam port open
    calc->Kf = 5;
    TCylinderEnd& e = End(Front);
    e.Qc = 0;
    e.Gf = 0;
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
    TCylinderEnd& e = End(Front);
    e.Qc = 0;
    e.Gf = -1e-9;
    double dy[4];
    const double gone[4] = {0.5, 0, 1, -1e-8};
    e.DelT = -5;
    e.CylinderDerivatives(1.0, gone, dy);
    EXPECT_EQ(dy[3], 0);
    e.DelT = 5;
    e.Gf = 1e-9;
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
    calc->Xicv = 1e-9;
    calc->Kf = 50;
    TCylinderEnd& e = End(Front);
    e.Qc = 0;
    e.Gf = 0;
    double y[4] = {0.5, 0, 1, 0};
    const std::uint64_t before = e.Evaluations;
    EXPECT_FALSE(e.Integrate(y, 0, 3.14159 / 180, 1e-7, 0.01, 0));
    EXPECT_EQ(y[0], 0.5);
    EXPECT_EQ(y[2], 1);
    EXPECT_GE(e.Evaluations - before, 10000u * 11u);
}

TEST_F(CylinderEndTest, EachSubStepCostsElevenEvaluations)
{
    FillTravel(0);
    TCylinderEnd& e = End(Front);
    e.Qc = 0;
    e.Gf = 0;
    double y[4] = {0.5, 0, 1, 0};
    const std::uint64_t before = e.Evaluations;
    // A degree from a first trial of 0.01 rad: two accepted sub-steps at least.
    ASSERT_TRUE(e.Integrate(y, 1.0, 1.0 + 3.14159 / 180, 1e-7, 0.01, 0));
    const std::uint64_t used = e.Evaluations - before;
    EXPECT_EQ(used % 11, 0u) << used; // no step was rejected on this smooth stretch
    EXPECT_GE(used, 22u);
}

TEST(SonicTrackTest, ARevolutionSeesTheFlagItInheritedUntilItsFirstEvaluation)
{
    struct Case {
        bool evaluated, inheritedSeen, ownMark;
        int flag, inherited;
        bool mark;
        int finalFlag;
    };
    const Case cases[] = {
        {false, true, false, 0, 1, true, 1},  // never evaluated: the old flag all along
        {false, true, false, 0, 0, false, 0},
        {true, true, false, 0, 1, true, 0},   // old flag seen after the first steps, then cleared
        {true, false, false, 0, 1, false, 0}, // evaluated from the first step: the old flag unseen
        {true, false, true, 0, 0, true, 0},   // sonic once, sub-sonic at the end
    };
    for (const Case c : cases) {
        TSonicTrack t;
        t.evaluated = c.evaluated;
        t.inheritedSeen = c.inheritedSeen;
        t.ownMark = c.ownMark;
        t.flag = c.flag;
        EXPECT_EQ(t.Mark(c.inherited), c.mark);
        EXPECT_EQ(t.FinalFlag(c.inherited), c.finalFlag);
    }
}

} // namespace
} // namespace prenmoor

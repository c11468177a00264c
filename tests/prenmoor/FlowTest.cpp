// Port flow, blast pipe and condensation terms of the cylinder model.
#include "PCalcUnit.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace prenmoor {
namespace {

constexpr double In = 1 / 39.37;

class FlowTest : public ::testing::Test {
protected:
    plat::RecordingUi ui;
    TRecordingDisplay display;
    TFormValues form{150, 0.9};
    std::unique_ptr<TPCalcUnit> calc = std::make_unique<TPCalcUnit>(ui);
    TCylinderEnd& end = calc->EndModel(TPCalcUnit::Front);

    void SetUp() override
    {
        calc->SetDisplay(&display);
        calc->SetFormValues(&form);
        calc->N = 1.3;
        calc->M = 1.3001;
    }

    // A locomotive at 40 mph with the chest steam of 250 psig and 370 C,
    // with the constants of its revolution made.
    void Locomotive()
    {
        TPCalcUnit& c = *calc;
        c.Loco = 1;
        c.Nc = 2;
        c.Lap = 1.6 * In;
        c.Pw = 1.75 * In;
        c.Perim = 22 * In;
        c.Cd = 0.8;
        c.Xicv = 0.09;
        c.CS = 4.5;
        c.P0 = (250 + 14.7) / 145;
        c.Dp = 20 * In;
        c.Stroke = 28 * In;
        c.Db = std::sqrt(0.9) * 5.5 * In;
        c.Wdia = 80 * In;
        c.Pex = (0 + 14.7) / 145;
        c.Mph = 40;
        c.H0 = 3180;
        c.Hf = 900;
        c.V0 = 0.155;
        c.Marks[TPCalcUnit::Front].CutOff = 0.3;
        c.RevolutionConstants();
        c.Wbar = 0.35;
        c.Mbar = 0.25;
    }
    bool SonicBlast() const { return display.Text("EdSonic") == "Sonic Blast"; }
};

// --- inlet --------------------------------------------------------------------

TEST_F(FlowTest, InletChokesBelowTheTextbookCriticalRatio)
{
    calc->N = 1.4; // critical ratio (2/2.4)^3.5 = 0.528282
    end.InletFlowFunction(0.52829);
    EXPECT_EQ(end.Inlet.flag, 0);
    end.InletFlowFunction(0.52827);
    EXPECT_EQ(end.Inlet.flag, 1);
}

TEST_F(FlowTest, InletAtExactlyTheCriticalRatioIsSubsonic)
{
    const double n = calc->N;
    const double rc = std::pow(2 / (n + 1), n / (n - 1));
    end.InletFlowFunction(rc);
    EXPECT_EQ(end.Inlet.flag, 0);
    end.InletFlowFunction(std::nextafter(rc, 0.0));
    EXPECT_EQ(end.Inlet.flag, 1);
}

TEST_F(FlowTest, ChokedInletPassesTheSameMassWhateverTheCylinderPressure)
{
    // F x P is the mass flow over the chest's; choked, it no longer depends on P,
    // and it joins the sub-sonic branch without a step.
    const double n = calc->N;
    const double rc = std::pow(2 / (n + 1), n / (n - 1));
    const double atRc = end.InletFlowFunction(rc) * rc;
    for (double p : {std::nextafter(rc, 0.0), 0.4, 0.2, 0.05}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(end.InletFlowFunction(p) * p, atRc, 1e-14 * atRc);
        EXPECT_EQ(end.Inlet.flag, 1);
    }
}

TEST_F(FlowTest, InletFlowIsZeroAtChestPressureAndReversesAboveIt)
{
    EXPECT_EQ(end.InletFlowFunction(1.0), 0.0);
    const double back = end.InletFlowFunction(1.001);
    EXPECT_LT(back, 0.0);
    EXPECT_GT(back, -0.1);
    EXPECT_EQ(end.Inlet.flag, 0);
}

TEST_F(FlowTest, SubsonicFlowFunctionsHaveTheirPublishedForm)
{
    const double n = 1.3, m = 1.3001;
    for (double p : {0.6, 0.85, 0.99}) {
        SCOPED_TRACE(p);
        const double fin = std::sqrt((std::pow(p, 2 / n) - std::pow(p, (n + 1) / n)) * 2 / (n - 1)) / p;
        EXPECT_NEAR(end.InletFlowFunction(p), fin, 1e-14 * fin);
        calc->BackRatio = 0.9 * p; // sub-sonic exhaust
        const double r = 0.9;
        const double fex = std::sqrt((std::pow(r, 2 / m) - std::pow(r, (m + 1) / m)) * 2 * m / (n * (m - 1))) *
                           std::pow(p, (n - 1) / (2 * n));
        EXPECT_NEAR(end.ExhaustFlowFunction(p), fex, 1e-14 * fex);
        EXPECT_EQ(end.Exhaust.flag, 0);
    }
}

// --- exhaust ------------------------------------------------------------------

TEST_F(FlowTest, ExhaustFlowStopsAtTheBackPressureAndReversesBelowIt)
{
    calc->BackRatio = 0.3;
    EXPECT_EQ(end.ExhaustFlowFunction(0.3), 0.0);
    EXPECT_LT(end.ExhaustFlowFunction(0.29), 0.0); // back pressure above the cylinder's: steam comes back
    EXPECT_GT(end.ExhaustFlowFunction(0.31), 0.0);
}

TEST_F(FlowTest, ChokedExhaustDependsOnTheCylinderPressureAlone)
{
    calc->BackRatio = 0.1; // critical ratio about 0.546: choked above P = 0.183
    const double f1 = end.ExhaustFlowFunction(0.9);
    EXPECT_EQ(end.Exhaust.flag, 1);
    const double f2 = end.ExhaustFlowFunction(0.3);
    EXPECT_EQ(end.Exhaust.flag, 1);
    const double n = calc->N;
    EXPECT_NEAR(f1 / f2, std::pow(0.9 / 0.3, (n - 1) / (2 * n)), 1e-14);
    end.ExhaustFlowFunction(0.15);
    EXPECT_EQ(end.Exhaust.flag, 0);
}

// --- blast pipe -----------------------------------------------------------------

TEST_F(FlowTest, LocomotiveExhaustsAgainstTheAtmosphereWhateverTheExhaustEntry)
{
    Locomotive();
    calc->Pex = 0.5;
    calc->RevolutionConstants();
    EXPECT_EQ(calc->AtmRatio, 0.1013 / calc->P0);
}

TEST_F(FlowTest, UnrestrictedExhaustGivesTheReferencePressure)
{
    Locomotive();
    calc->Loco = 0; // stationary: no blast orifice
    calc->Rpm = 100;
    calc->Pex = (3 + 14.7) / 145;
    calc->RevolutionConstants();
    const double pb = calc->BlastPipe();
    EXPECT_EQ(pb, calc->AtmRatio * calc->P0);
    EXPECT_EQ(calc->BackRatio, pb / calc->P0);
    EXPECT_EQ(display.Text("EdSonic"), "Sub-sonic Blast");
}

TEST_F(FlowTest, BlastTurnsSonicWhereThePressureRatioReaches1832)
{
    Locomotive();
    // Narrowing the orifice raises the blast pressure ratio R; find where the
    // blast turns sonic.
    double wide = 0.5, narrow = 0.005; // m
    calc->Db = wide;
    calc->BlastPipe();
    ASSERT_FALSE(SonicBlast());
    calc->Db = narrow;
    calc->BlastPipe();
    ASSERT_TRUE(SonicBlast());
    for (int i = 0; i < 200; ++i) {
        const double mid = (wide + narrow) / 2;
        calc->Db = mid;
        calc->BlastPipe();
        (SonicBlast() ? narrow : wide) = mid;
    }
    calc->Db = wide;
    calc->BlastPipe();
    ASSERT_FALSE(SonicBlast());
    const double r = calc->BackRatio / calc->AtmRatio; // sub-sonic: pb = R x reference pressure
    EXPECT_LT(r, 1.832);
    EXPECT_GT(r, 1.832 - 1e-9);
}

TEST_F(FlowTest, SonicBlastPressureIsProportionalToTheSteamFlow)
{
    Locomotive();
    calc->Db = 0.01;
    calc->Nc = 1;
    const double one = calc->BlastPipe();
    ASSERT_TRUE(SonicBlast());
    calc->Nc = 2; // twice the steam through the same orifice
    const double two = calc->BlastPipe();
    ASSERT_TRUE(SonicBlast());
    EXPECT_NEAR(two, 2 * one, 1e-14 * two);
}

// --- condensation ---------------------------------------------------------------

TEST_F(FlowTest, SaturationFitFollowsTheSteamTable)
{
    calc->P0 = 1.0; // MPa: the pressure ratio is then the pressure in MPa
    calc->Kc = 1;
    calc->Latent = 2e6;
    calc->Omega = 30;
    form.Tcover = 0;
    struct Case {
        double mpa, tsat;
    };
    for (const Case c : {Case{0.101325, 100.0}, Case{0.2, 120.21}, Case{1.0, 179.88}, Case{2.0, 212.38}}) {
        SCOPED_TRACE(c.mpa);
        end.StepCondensation(c.mpa, 0);
        EXPECT_NEAR(end.DelT, c.tsat, 0.5); // the fit, not the table
    }
}

TEST_F(FlowTest, CoverAtSaturationTemperatureStopsCondensation)
{
    calc->P0 = 1.5;
    calc->Kc = 2e-4;
    calc->Latent = 2e6;
    calc->Omega = 30;
    form.Tcover = 0;
    end.StepCondensation(0.7, 1e-5);
    const double ts = end.DelT;
    ASSERT_GT(end.Qc, 0);
    ASSERT_GT(end.Gf, 0);
    form.Tcover = ts;
    end.StepCondensation(0.7, 1e-5);
    EXPECT_EQ(end.DelT, 0);
    EXPECT_EQ(end.Qc, 0);
    EXPECT_EQ(end.Gf, 0);
}

TEST_F(FlowTest, FilmBelowZeroNeitherCondensesNorEvaporates)
{
    calc->P0 = 1.5;
    calc->Kc = 2e-4;
    calc->Latent = 2e6;
    calc->Omega = 30;
    form.Tcover = 400; // hotter than the steam: evaporation
    end.StepCondensation(0.7, -1e-7);
    EXPECT_LT(end.DelT, 0);
    EXPECT_EQ(end.Qc, 0); // no condensation term once the film is gone
    EXPECT_LT(end.Gf, 0);
    form.Tcover = 100; // colder: condensation on a wall without film
    end.StepCondensation(0.7, -1e-7);
    EXPECT_EQ(end.Qc, 0);
    EXPECT_GT(end.Gf, 0);
}

} // namespace
} // namespace prenmoor

// Port flow, blast pipe and condensation terms of the cylinder model.
#include "BlastPipe.h"
#include "Condensation.h"
#include "PortFlow.h"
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
    double n = 1.3, m = 1.3001;
    TSonicFlags flags;
    double backRatio = 0.1;
    TEngineInputs engine;
    TChestSteam chest;
    TPortFlowConstants k;
    double wbar = 0.35, mbar = 0.25;

    double Inlet(double p) { return TPortFlow(n, m, ui).InletFlowFunction(p, flags); }
    double Exhaust(double p) { return TPortFlow(n, m, ui).ExhaustFlowFunction(p, backRatio, flags); }

    // A locomotive at 40 mph with the chest steam of 250 psig and 370 C,
    // with the constants of its revolution made.
    void Locomotive()
    {
        TEngineInputs& e = engine;
        e.Loco = true;
        e.Cylinders = 2;
        e.SteamLapM = 1.6 * In;
        e.PortWidthM = 1.75 * In;
        e.PortPerimeterM = 22 * In;
        e.Cd = 0.8;
        e.ClearanceRatio = 0.09;
        e.ConrodRatio = 4.5;
        e.N = n;
        e.M = m;
        e.ChestMPa = (250 + 14.7) / 145;
        e.BoreM = 20 * In;
        e.StrokeM = 28 * In;
        e.BlastOrificeM = std::sqrt(0.9) * 5.5 * In;
        e.WheelM = 80 * In;
        e.ExhaustMPa = (0 + 14.7) / 145;
        chest.H0 = 3180;
        chest.Hf = 900;
        chest.V0 = 0.155;
        k = PortFlowConstants(engine, chest, 40, ui);
    }
    TBlast Blast() { return BlastPipe(engine, chest, k.Kf, k.AtmRatio, wbar, mbar, ui); }
    // Condensation at the chest pressure `p0` with the cover at `tcover`.
    TStepCondensation Step(double p, double film, double p0, double kc, double tcover)
    {
        engine.ChestMPa = p0;
        engine.N = n;
        TCondensationConstants c;
        c.Kc = kc;
        c.Latent = 2e6;
        c.Omega = 30;
        return StepCondensation(p, film, tcover, engine, c, ui);
    }
};

// --- inlet --------------------------------------------------------------------

TEST_F(FlowTest, InletChokesBelowTheTextbookCriticalRatio)
{
    n = 1.4; // critical ratio (2/2.4)^3.5 = 0.528282
    Inlet(0.52829);
    EXPECT_EQ(flags.Inlet, 0);
    Inlet(0.52827);
    EXPECT_EQ(flags.Inlet, 1);
}

TEST_F(FlowTest, InletAtExactlyTheCriticalRatioIsSubsonic)
{
    const double rc = std::pow(2 / (n + 1), n / (n - 1));
    Inlet(rc);
    EXPECT_EQ(flags.Inlet, 0);
    Inlet(std::nextafter(rc, 0.0));
    EXPECT_EQ(flags.Inlet, 1);
}

TEST_F(FlowTest, ChokedInletPassesTheSameMassWhateverTheCylinderPressure)
{
    // F x P is the mass flow over the chest's; choked, it no longer depends on P,
    // and it joins the sub-sonic branch without a step.
    const double rc = std::pow(2 / (n + 1), n / (n - 1));
    const double atRc = Inlet(rc) * rc;
    for (double p : {std::nextafter(rc, 0.0), 0.4, 0.2, 0.05}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(Inlet(p) * p, atRc, 1e-14 * atRc);
        EXPECT_EQ(flags.Inlet, 1);
    }
}

TEST_F(FlowTest, InletFlowIsZeroAtChestPressureAndReversesAboveIt)
{
    EXPECT_EQ(Inlet(1.0), 0.0);
    const double back = Inlet(1.001);
    EXPECT_LT(back, 0.0);
    EXPECT_GT(back, -0.1);
    EXPECT_EQ(flags.Inlet, 0);
}

TEST_F(FlowTest, SubsonicFlowFunctionsHaveTheirPublishedForm)
{
    for (double p : {0.6, 0.85, 0.99}) {
        SCOPED_TRACE(p);
        const double fin = std::sqrt((std::pow(p, 2 / n) - std::pow(p, (n + 1) / n)) * 2 / (n - 1)) / p;
        EXPECT_NEAR(Inlet(p), fin, 1e-14 * fin);
        backRatio = 0.9 * p; // sub-sonic exhaust
        const double r = 0.9;
        const double fex = std::sqrt((std::pow(r, 2 / m) - std::pow(r, (m + 1) / m)) * 2 * m / (n * (m - 1))) *
                           std::pow(p, (n - 1) / (2 * n));
        EXPECT_NEAR(Exhaust(p), fex, 1e-14 * fex);
        EXPECT_EQ(flags.Exhaust, 0);
    }
}

// --- exhaust ------------------------------------------------------------------

TEST_F(FlowTest, ExhaustFlowStopsAtTheBackPressureAndReversesBelowIt)
{
    backRatio = 0.3;
    EXPECT_EQ(Exhaust(0.3), 0.0);
    EXPECT_LT(Exhaust(0.29), 0.0); // back pressure above the cylinder's: steam comes back
    EXPECT_GT(Exhaust(0.31), 0.0);
}

TEST_F(FlowTest, ChokedExhaustDependsOnTheCylinderPressureAlone)
{
    backRatio = 0.1; // critical ratio about 0.546: choked above P = 0.183
    const double f1 = Exhaust(0.9);
    EXPECT_EQ(flags.Exhaust, 1);
    const double f2 = Exhaust(0.3);
    EXPECT_EQ(flags.Exhaust, 1);
    EXPECT_NEAR(f1 / f2, std::pow(0.9 / 0.3, (n - 1) / (2 * n)), 1e-14);
    Exhaust(0.15);
    EXPECT_EQ(flags.Exhaust, 0);
}

// --- blast pipe -----------------------------------------------------------------

TEST_F(FlowTest, LocomotiveExhaustsAgainstTheAtmosphereWhateverTheExhaustEntry)
{
    Locomotive();
    engine.ExhaustMPa = 0.5;
    EXPECT_EQ(PortFlowConstants(engine, chest, 40, ui).AtmRatio, 0.1013 / engine.ChestMPa);
}

TEST_F(FlowTest, UnrestrictedExhaustGivesTheReferencePressure)
{
    Locomotive();
    engine.Loco = false; // stationary: no blast orifice
    engine.BlastOrificeM = 0;
    engine.ExhaustMPa = (3 + 14.7) / 145;
    k = PortFlowConstants(engine, chest, 100, ui); // rpm
    const TBlast b = Blast();
    EXPECT_EQ(b.PressureMPa, k.AtmRatio * engine.ChestMPa);
    EXPECT_EQ(b.BackRatio, b.PressureMPa / engine.ChestMPa);
    EXPECT_FALSE(b.Sonic);
}

TEST_F(FlowTest, BlastTurnsSonicWhereThePressureRatioReaches1832)
{
    Locomotive();
    // Narrowing the orifice raises the blast pressure ratio R; find where the
    // blast turns sonic.
    double wide = 0.5, narrow = 0.005; // m
    engine.BlastOrificeM = wide;
    ASSERT_FALSE(Blast().Sonic);
    engine.BlastOrificeM = narrow;
    ASSERT_TRUE(Blast().Sonic);
    for (int i = 0; i < 200; ++i) {
        const double mid = (wide + narrow) / 2;
        engine.BlastOrificeM = mid;
        (Blast().Sonic ? narrow : wide) = mid;
    }
    engine.BlastOrificeM = wide;
    const TBlast b = Blast();
    ASSERT_FALSE(b.Sonic);
    const double r = b.BackRatio / k.AtmRatio; // sub-sonic: pb = R x reference pressure
    EXPECT_LT(r, 1.832);
    EXPECT_GT(r, 1.832 - 1e-9);
}

TEST_F(FlowTest, SonicBlastPressureIsProportionalToTheSteamFlow)
{
    Locomotive();
    engine.BlastOrificeM = 0.01;
    engine.Cylinders = 1;
    const TBlast one = Blast();
    ASSERT_TRUE(one.Sonic);
    engine.Cylinders = 2; // twice the steam through the same orifice
    const TBlast two = Blast();
    ASSERT_TRUE(two.Sonic);
    EXPECT_NEAR(two.PressureMPa, 2 * one.PressureMPa, 1e-14 * two.PressureMPa);
}

// --- condensation ---------------------------------------------------------------

TEST_F(FlowTest, SaturationFitFollowsTheSteamTable)
{
    // At a chest pressure of 1 MPa the pressure ratio is the pressure in MPa.
    struct Case {
        double mpa, tsat;
    };
    for (const Case c : {Case{0.101325, 100.0}, Case{0.2, 120.21}, Case{1.0, 179.88}, Case{2.0, 212.38}}) {
        SCOPED_TRACE(c.mpa);
        EXPECT_NEAR(Step(c.mpa, 0, 1.0, 1, 0).DelT, c.tsat, 0.5); // the fit, not the table
    }
}

TEST_F(FlowTest, CoverAtSaturationTemperatureStopsCondensation)
{
    const TStepCondensation cold = Step(0.7, 1e-5, 1.5, 2e-4, 0);
    const double ts = cold.DelT;
    ASSERT_GT(cold.Qc, 0);
    ASSERT_GT(cold.Gf, 0);
    const TStepCondensation at = Step(0.7, 1e-5, 1.5, 2e-4, ts);
    EXPECT_EQ(at.DelT, 0);
    EXPECT_EQ(at.Qc, 0);
    EXPECT_EQ(at.Gf, 0);
}

TEST_F(FlowTest, FilmBelowZeroNeitherCondensesNorEvaporates)
{
    const TStepCondensation hot = Step(0.7, -1e-7, 1.5, 2e-4, 400); // hotter than the steam: evaporation
    EXPECT_LT(hot.DelT, 0);
    EXPECT_EQ(hot.Qc, 0); // no condensation term once the film is gone
    EXPECT_LT(hot.Gf, 0);
    const TStepCondensation cold = Step(0.7, -1e-7, 1.5, 2e-4, 100); // colder: condensation on a wall without film
    EXPECT_EQ(cold.Qc, 0);
    EXPECT_GT(cold.Gf, 0);
}

} // namespace
} // namespace prenmoor

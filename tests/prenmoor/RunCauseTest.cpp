// Runs that fault: the specified error box stays as it is and carries the
// cause as its details: the run (engine, speed, cover temperature), what went
// wrong (which quantity, at which crank angle of which end) and what to do.
#include "HarmonicValve.h"
#include "PrenmoorSamples.h"
#include "RecordingUi.h"
#include "RunCause.h"
#include "RunSession.h"
#include "RunFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace prenmoor {
namespace {

using Kind = plat::ShownBox::Kind;

shed::PrenmoorEngine Pacific() { return SampleEngines()[0]; }
shed::PrenmoorEngine Mill() { return SampleEngines()[1]; }

// The engine is taken by value and one double field is set through a pointer to member, so a case
// can spoil a single quantity and leave the sample engine as it was.
shed::PrenmoorEngine With(shed::PrenmoorEngine e, double shed::PrenmoorEngine::*field, double value)
{
    e.*field = value;
    return e;
}

TEST(RunCauses, EachFaultNamesTheRunTheQuantityAndWhatToDo)
{
    // Value-initialised, so its numbers start at 0. Loco is then set to 1 to make it a locomotive,
    // which is why the expected cause also lists the blast orifice and the wheel.
    shed::PrenmoorEngine blank{}; // a new engine whose boxes were never filled
    shed::SetNameText(blank.Name, "New");
    blank.Loco = 1;
    const std::string pacific = "Run of Pacific 20x28 at 40 mph, cover temperature 150 deg C: ";
    const struct {
        const char* what;
        shed::PrenmoorEngine engine;
        // In mph for a locomotive and in rpm for a stationary engine, as the expected texts show.
        double speed;
        bool sampleValve; // valve.bin of the sample gear at 8 degrees, else a travel made for the Pacific's laps
        const char* error;
        // The whole text is compared, crank angle included. For the short connecting rod the angle
        // follows from the geometry: half a stroke times the sine of the angle reaches the rod's
        // 0.3 strokes at about 36.9 degrees, and the text names 36.
        std::string cause;
    } cases[] = {
        {"a new engine whose boxes hold 0", blank, 40, true, "Invalid floating point operation",
         "Run of New at 40 mph, cover temperature 150 deg C: the port-flow constant could not be worked out: Steam "
         "lap (in), Port width (in), Effective. perim. of ports (in), Discharge coefficient, Expansion index, "
         "Compression index, Con.rod / stroke, Piston dia. (in), Stroke (in), No. of cylinders, Blast orifice dia. "
         "(in) and Wheel dia. (in) cannot be 0."},
        {"a steam lap the valve never passes", With(Pacific(), &shed::PrenmoorEngine::Lap, 5), 40, false,
         "Invalid floating point operation",
         pacific + "no steam was admitted to the cylinder, so the efficiency could not be worked out: the valve "
                   "travel in valve.bin does not fit this engine's laps: press Reset valvegear."},
        {"the mill engine with a steam lap of 3 on the locomotive's valve.bin",
         With(Mill(), &shed::PrenmoorEngine::Lap, 3), 100, true, "Invalid floating point operation",
         "Run of Mill engine 18x36 at 100 rpm, cover temperature 150 deg C: no steam was admitted to the cylinder, "
         "so the efficiency could not be worked out: the valve travel in valve.bin does not fit this engine's laps: "
         "press Reset valvegear."},
        {"a connecting rod shorter than half the stroke", With(Pacific(), &shed::PrenmoorEngine::CS, 0.3), 40, false,
         "Floating point overflow",
         pacific + "the piston position could not be worked out (the connecting rod must be at least half the "
                   "stroke) at crank angle 36 degrees of the back end: check Con.rod / stroke."},
        {"no clearance volume", With(Pacific(), &shed::PrenmoorEngine::Xicv, 0), 40, false,
         "Floating point division by zero",
         pacific + "the cylinder pressure could not be integrated at crank angle 1 degree of the back end: check "
                   "Steam lap (in), Exhaust lap (in), Port width (in), Clearance.vol. / swept vol, Expansion index "
                   "and Compression index."},
        {"an expansion index of 1", With(Pacific(), &shed::PrenmoorEngine::N, 1), 40, false,
         "Floating point division by zero",
         pacific + "the port flow of the expansion and compression indices could not be worked out (neither index "
                   "can be 0 or 1): check Expansion index and Compression index."},
        {"no blast orifice", With(Pacific(), &shed::PrenmoorEngine::Db, 0), 40, false,
         "Floating point division by zero",
         pacific + "the blast-pipe pressure could not be worked out: Blast orifice dia. (in) cannot be 0."},
        {"a speed of 0", Pacific(), 0, false, "Floating point division by zero",
         "Run of Pacific 20x28 at 0 mph, cover temperature 150 deg C: the port-flow constant could not be worked "
         "out: Speed cannot be 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that no case can pick up the valve.bin of the one
        // before.
        ScratchFolder folder;
        test::CopySteamTable(folder);
        if (c.sampleValve) {
            std::filesystem::copy_file(PRENMOOR_SAMPLE_VALVE, folder.File("valve.bin"));
        } else {
            const auto p = Pacific();
            // The travel is made from the unchanged Pacific, not from the case's engine. That is
            // what makes the lap case fail as intended: a steam lap of 5 meets a travel made for a
            // lap of 1.6. It also keeps a spoilt connecting rod out of the making of the travel,
            // so the fault arises in the calculator.
            test::WriteValve(folder, HarmonicValveTravel(p.Lap, p.Lead, p.Lex, 0.30, p.CS));
        }
        // On the calculator itself: most of these engines and the speed of 0
        // lie outside their ranges, which a run session refuses before the
        // calculation (RangesTest); the causes are the calculator's own.
        plat::RecordingUi ui;
        TPCalcUnit calc(ui);
        // Has to come before the run: the steam table and valve.bin of this case lie in this
        // folder.
        calc.SetFolder(folder.Str());
        // RunHandler turns the fault into a box on the recording ui and returns false, so the test
        // goes on to the next case. The 150 is the cover temperature that each expected text
        // quotes.
        EXPECT_FALSE(plat::RunHandler(ui, [&] { calc.RunPerformance(TRunRequest{c.engine, c.speed, 150, 0.9}); }));
        // An assertion that ends the test, because the checks below index the first box. It also
        // holds the run to one box for one fault.
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].kind, Kind::Error);
        EXPECT_EQ(ui.shown[0].text, c.error);
        EXPECT_EQ(ui.shown[0].detail, c.cause);
    }
}

// Whether a valve travel opens every port of both ends with an engine's laps.
TEST(RunCauses, ATravelMissesThePortsWhenItNeverPassesALap)
{
    const auto p = Pacific();
    shed::ValveTable table = HarmonicValveTravel(p.Lap, p.Lead, p.Lex, 0.30, p.CS);
    const TValveTravel travel = ValveTravel(table, TAdmission::Inside);
    plat::RecordingUi ui;
    TEngineInputs e = EngineInputs(p, 0.9, ui);
    EXPECT_FALSE(TravelMissesPorts(travel, e));
    // Both laps are saved so that each check spoils one and puts it back before the next;
    // otherwise a true result could come from the lap spoilt earlier.
    const double lap = e.SteamLapM, exhaust = e.ExhaustLapM;
    // Laps are in metres here, though the engine record has them in inches, so 10 is far beyond
    // any travel of this valve.
    e.SteamLapM = 10;
    EXPECT_TRUE(TravelMissesPorts(travel, e)) << "steam never admitted";
    e.SteamLapM = lap;
    e.ExhaustLapM = 10;
    EXPECT_TRUE(TravelMissesPorts(travel, e)) << "never exhausted";
    e.ExhaustLapM = exhaust;
    // A value-initialised table holds no movement. Both laps are back to the Pacific's by now, so
    // the result is down to the travel alone.
    shed::ValveTable still{};
    EXPECT_TRUE(TravelMissesPorts(ValveTravel(still, TAdmission::Inside), e)) << "a valve that does not move";
}

// A travel made in memory for the map names the gear, not valve.bin.
TEST(RunCauses, ATravelMadeInMemoryIsNamedAsTheGears)
{
    // The lap of 5 is what the travel below, made for a lap of 1.6, can never pass.
    const auto p = With(Pacific(), &shed::PrenmoorEngine::Lap, 5);
    plat::RecordingUi ui;
    const TEngineInputs e = EngineInputs(p, 0.9, ui);
    const TValveTravel travel = ValveTravel(HarmonicValveTravel(1.6, 0.25, 0, 0.30, p.CS), TAdmission::Inside);
    // The fault is filled in by hand and no run takes place. The engine's name in the text comes
    // from the inputs given here.
    TRunFault f{e};
    f.Speed = 25;
    f.Tcover = 150;
    f.Cb = 0.9;
    // The fault keeps a pointer, so the travel has to live until the text is made.
    f.Valve = &travel;
    // This flag picks the wording: with false the text speaks of the gear and advises another gear
    // or cut-off, where the runs above name valve.bin and advise Reset valvegear.
    f.ValveFromFile = false;
    // The stage says which quantity failed; together with a travel that misses the ports it gives
    // the cause that no steam was admitted.
    f.Stage = RunStage::Efficiency;
    EXPECT_EQ(RunCauseText(f),
              "Run of Pacific 20x28 at 25 mph, cover temperature 150 deg C: no steam was admitted "
              "to the cylinder, so the efficiency could not be worked out: the valve travel of the "
              "gear does not fit this engine's laps: choose another gear or cut-off.");
}

} // namespace
} // namespace prenmoor

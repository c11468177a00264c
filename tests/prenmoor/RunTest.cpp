// Whole performance runs: the back-pressure iteration, the figures, the
// display, the result files and the plot hand-over, and the ways a run ends
// early.
#include "HarmonicValve.h"
#include "NumFmt.h"
#include "PCalcUnit.h"
#include "RecordingUi.h"
#include "PrenmoorSamples.h"
#include "TempFolder.h"

#ifdef PRENMOOR_HAVE_IF97
#include "If97.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace prenmoor {
namespace {

constexpr int Front = TPCalcUnit::Front;
constexpr int Back = TPCalcUnit::Back;

shed::PrenmoorEngine Pacific() { return SampleEngines()[0]; }
shed::PrenmoorEngine Mill() { return SampleEngines()[1]; }

class RunTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    plat::RecordingUi ui;
    TRecordingDisplay display;
    TResultFiles files;
    TFormValues form{150, 0.9};
    std::unique_ptr<TPCalcUnit> calc = MakeCalc(display);

    std::unique_ptr<TPCalcUnit> MakeCalc(TRecordingDisplay& d)
    {
        auto c = std::make_unique<TPCalcUnit>(ui);
        c->SetFolder(folder.Str());
        c->SetDisplay(&d);
        c->SetFormValues(&form);
        return c;
    }
    void SetUp() override
    {
        folder.CopySteamTable();
        const auto e = Pacific();
        folder.WriteValve(HarmonicValveTravel(e.Lap, e.Lead, e.Lex, 0.30, e.CS));
    }
    void StartFiles(const std::string& name = "Pacific 20x28")
    {
        ASSERT_TRUE(files.Start(folder.Str(), name));
        calc->SetResultFiles(&files);
    }
    bool Run(const shed::PrenmoorEngine& e, double speed)
    {
        return plat::RunHandler(ui, [&] { calc->RunPerformance(e, speed); });
    }
};

// The figures a run leaves, bit for bit.
struct Figures {
    double stcons, ihp, effy, psig, mep, teff, wf, wb, sf, sb, ratio, back;
    int iterations;
    bool operator==(const Figures&) const = default;
};
Figures Of(const TPCalcUnit& c)
{
    return {c.Stcons,        c.Ihp,           c.Effy,           c.BlastPsig,         c.Mep,
            c.Teff,          c.Work[Front],   c.Work[Back],     c.Steam[Front],      c.Steam[Back],
            c.AdmissionRatio, c.BackRatio,    c.Iterations};
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// --- the run ------------------------------------------------------------------

TEST_F(RunTest, LocomotiveRunGivesPlausibleFiguresAndFillsTheDisplay)
{
    ASSERT_TRUE(Run(Pacific(), 55)) << ui.Texts().front();
    EXPECT_TRUE(ui.shown.empty());
    // A 20 x 28 in two-cylinder engine at 30 % cut-off and 55 mph.
    EXPECT_GT(calc->Ihp, 1400);
    EXPECT_LT(calc->Ihp, 2100);
    EXPECT_GT(calc->Effy, 8);
    EXPECT_LT(calc->Effy, 20);
    EXPECT_GT(calc->BlastPsig, 2);
    EXPECT_LT(calc->BlastPsig, 15);
    EXPECT_GE(calc->Iterations, 2);

    const auto g = [](double v) { return plat::FormatGeneral(v, 3); };
    EXPECT_EQ(display.Text("LbEngName"), "Pacific 20x28");
    EXPECT_EQ(display.Text("LblSpeed"), "mph");
    EXPECT_EQ(display.Text("EdCutoff"), "30");
    EXPECT_EQ(display.Text("R_Stcons"), g(calc->Stcons));
    EXPECT_EQ(display.Text("R_Ihp"), g(calc->Ihp));
    EXPECT_EQ(display.Text("R_Effy"), g(calc->Effy));
    EXPECT_EQ(display.Text("R_Bpress"), g(calc->BlastPsig));
    EXPECT_EQ(display.Text("R_Mep"), g(calc->Mep));
    EXPECT_EQ(display.Text("R_Teff"), g(calc->Teff));
    EXPECT_EQ(display.Text("R_MepF"), g(calc->Work[Front]));
    EXPECT_EQ(display.Text("R_StmB"), g(calc->Steam[Back]));
    for (const char* c : {"EdSonic", "EdCrit", "EdCret"})
        EXPECT_FALSE(display.Text(c).empty()) << c;
    EXPECT_EQ(display.shown, 1);
    EXPECT_FALSE(display.busy); // the cursor is back
    // The figures follow from the two ends as their definitions say.
    EXPECT_EQ(calc->Wbar, (calc->Work[Front] + calc->Work[Back]) / 2);
    EXPECT_NEAR(calc->Mep, calc->Wbar * 145 * calc->P0, 1e-12 * calc->Mep);
    EXPECT_NEAR(calc->Teff / calc->Ihp, 112334.4 / 299.56 / 55, 1e-12);
}

TEST_F(RunTest, SampleLocomotiveOnTheSampleGearMakesItsExpectedPower)
{
    std::filesystem::copy_file(PRENMOOR_SAMPLE_VALVE, folder.File("valve.bin"),
                               std::filesystem::copy_options::overwrite_existing);
    auto e = Pacific();
    e.M = 1.3 + 0.0001; // as the form takes it back from its box
    ASSERT_TRUE(Run(e, 55));
    EXPECT_EQ(display.Text("EdCutoff"), "29.6");
    EXPECT_GT(calc->Ihp, 1700);
    EXPECT_LT(calc->Ihp, 1800);
}

// The figures of the sample locomotive at 40 mph on the sample gear, as an
// implementation of the same equations written apart from this one gives them.
TEST_F(RunTest, SampleLocomotiveAgreesWithAnIndependentImplementation)
{
    std::filesystem::copy_file(PRENMOOR_SAMPLE_VALVE, folder.File("valve.bin"),
                               std::filesystem::copy_options::overwrite_existing);
    auto e = Pacific();
    e.M = 1.3 + 0.0001;
    ASSERT_TRUE(Run(e, 40));
    const struct {
        const char* name;
        double value, expected;
    } figures[] = {
        {"steam consumption", calc->Stcons, 21842.44576532824},
        {"IHP", calc->Ihp, 1454.9666513109792},
        {"efficiency", calc->Effy, 12.538360841244536},
        {"blastpipe psig", calc->BlastPsig, 5.9730427672169535},
        {"MEP", calc->Mep, 97.46530055826899},
        {"tractive effort", calc->Teff, 13640.239500853588},
        {"front work", calc->Work[Front], 0.36379027698083444},
        {"back work", calc->Work[Back], 0.3726305810340428},
        {"front steam", calc->Steam[Front], 0.26465160756440165},
        {"back steam", calc->Steam[Back], 0.274253432097749},
        {"admission ratio", calc->AdmissionRatio, 1.1539830411688323},
    };
    for (const auto& f : figures)
        EXPECT_NEAR(f.value, f.expected, 1e-9 * f.expected) << f.name;
    EXPECT_EQ(calc->Iterations, 5);
}

// The half and whole steps of an attempt evaluated side by side leave exactly
// what evaluating them one after the other leaves, flags and counts included.
TEST_F(RunTest, SideBySideStagesGiveExactlyTheFiguresOfOneAfterTheOther)
{
    for (const auto& [engine, speed] : {std::pair{Pacific(), 55.0}, std::pair{Mill(), 150.0}}) {
        ASSERT_TRUE(Run(engine, speed));
        const Figures paired = Of(*calc);
        const auto texts = display.texts;
        const std::uint64_t evaluations = calc->Evaluations;
        THistoryRecord history[2][TPCalcUnit::HistoryRows];
        std::copy(&calc->History[0][0], &calc->History[0][0] + 2 * TPCalcUnit::HistoryRows, &history[0][0]);

        TRecordingDisplay serialDisplay;
        auto serial = MakeCalc(serialDisplay);
        for (int end : {Front, Back})
            serial->EndModel(end).SetSideBySide(false);
        ASSERT_TRUE(plat::RunHandler(ui, [&] { serial->RunPerformance(engine, speed); }));
        EXPECT_EQ(Of(*serial), paired);
        EXPECT_EQ(serialDisplay.texts, texts); // the sonic texts come from the flags
        EXPECT_EQ(serial->Evaluations, evaluations);
        for (int end : {Front, Back})
            for (int k = 0; k <= 360; ++k) {
                const THistoryRecord& a = serial->History[end][k];
                const THistoryRecord& b = history[end][k];
                ASSERT_TRUE(a.X == b.X && a.P == b.P && a.Steam == b.Steam && a.Film == b.Film && a.Cond == b.Cond &&
                            a.DelT == b.DelT)
                    << end << ' ' << k;
            }
    }
}

TEST_F(RunTest, EveryRunStartsAfreshSoRepeatingItRepeatsTheFigures)
{
    ASSERT_TRUE(Run(Pacific(), 40));
    const Figures first = Of(*calc);
    const THistoryRecord last = calc->History[Back][360];
    ASSERT_TRUE(Run(Pacific(), 70));
    const Figures faster = Of(*calc);
    EXPECT_NE(faster.back, first.back);
    EXPECT_NE(faster.ihp, first.ihp);
    ASSERT_TRUE(Run(Pacific(), 40));
    EXPECT_EQ(Of(*calc), first);
    EXPECT_EQ(calc->History[Back][360].P, last.P);
    EXPECT_EQ(calc->History[Back][360].Film, last.Film);
}

TEST_F(RunTest, BothEndsAtOnceGiveExactlyTheFiguresOfOneAfterTheOther)
{
    ASSERT_TRUE(Run(Pacific(), 55));
    const Figures together = Of(*calc);
    const auto texts = display.texts;

    TRecordingDisplay serialDisplay;
    auto serial = MakeCalc(serialDisplay);
    serial->SetParallelEnds(false);
    ASSERT_TRUE(plat::RunHandler(ui, [&] { serial->RunPerformance(Pacific(), 55); }));
    EXPECT_EQ(Of(*serial), together);
    EXPECT_EQ(serialDisplay.texts, texts);
    EXPECT_EQ(serial->Evaluations, calc->Evaluations);
    for (int end : {Front, Back})
        for (int k = 0; k <= 360; ++k) {
            ASSERT_EQ(serial->History[end][k].P, calc->History[end][k].P) << end << ' ' << k;
            ASSERT_EQ(serial->History[end][k].Film, calc->History[end][k].Film) << end << ' ' << k;
        }
}

TEST_F(RunTest, TwoIterationsRunEvenWhenTheBackPressureAgreesAtOnce)
{
    // A stationary engine whose exhaust pressure is a tenth of the chest
    // pressure: the first blast-pipe result equals the starting back pressure.
    auto e = Mill();
    e.Po = 132.3;
    e.Pex = 0;
    ASSERT_NEAR((e.Pex + 14.7) / (e.Po + 14.7), 0.1, 1e-15);
    ASSERT_TRUE(Run(e, 80));
    EXPECT_EQ(calc->Iterations, 2);
}

TEST_F(RunTest, EachIterationStartsAnEndFromWhereItsLastRevolutionEnded)
{
    ASSERT_TRUE(Run(Pacific(), 55));
    ASSERT_GE(calc->Iterations, 2);
    for (int end : {Front, Back}) {
        SCOPED_TRACE(end);
        const THistoryRecord* h = calc->History[end];
        // Record 0 of the last revolution shows no film although the end
        // began it with the film of the revolution before.
        EXPECT_EQ(h[0].X, 0);
        EXPECT_EQ(h[0].Steam, 0);
        EXPECT_EQ(h[0].Film, 0);
        EXPECT_EQ(h[0].DelT, 0);
        EXPECT_NE(h[1].Film, 0);
        EXPECT_EQ(calc->StartP[end], h[360].P);
        EXPECT_EQ(calc->StartFilm[end], h[360].Film);
        EXPECT_GT(calc->Work[end], 0);
        EXPECT_EQ(calc->Steam[end], h[360].Steam);
    }
}

TEST_F(RunTest, ChestSteamComesFromTheTableAndTheSuperheatFits)
{
    auto e = Pacific();
    e.Po = 200;
    calc->SetEngineInputs(e);
    calc->ChestSteamState();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(calc->P0, 214.7 / 145);
    EXPECT_EQ(calc->Wdia, 80 * 0.025400050800101603);
#ifdef PRENMOOR_HAVE_IF97
    const double p = calc->P0;
    EXPECT_NEAR(calc->Tsat, if97::SaturationTemperature(p) - 273.15, 0.05);
    const if97::State chest = if97::Region2(p, 370 + 273.15);
    EXPECT_NEAR(calc->H0, chest.h, 0.01 * chest.h);
    EXPECT_NEAR(calc->V0, chest.v, 0.02 * chest.v);
    EXPECT_NEAR(calc->Hf, if97::SaturationAt(calc->Tsat + 273.15).liquid.h, 1.0);
#endif
}

TEST_F(RunTest, AdmissionRatioOfOneOrMoreShowsNoModifiedConsumption)
{
    calc->Stcons = 20000;
    calc->AdmissionRatio = 1;
    calc->Loco = 1;
    calc->ShowFigures();
    EXPECT_EQ(display.Text("LbStmV"), "");
    EXPECT_EQ(calc->StconsMod, 0);
    calc->AdmissionRatio = 0.8;
    calc->ShowFigures();
    EXPECT_EQ(display.Text("LbStmV"), "2.5E4");
    EXPECT_EQ(calc->StconsMod, 25000);
}

// --- result files and plots -------------------------------------------------------

TEST_F(RunTest, RunsAppendTheirRowsToTheResultFilesByteForByte)
{
    StartFiles();
    ASSERT_TRUE(Run(Pacific(), 40));
    std::string results = "Engine: Pacific 20x28\r\n"
                          "Cut-off\tSpeed\tSt.cons\tSt,cMod\tIHP\tBackP\tITE\tMEP\tEffy\tCover\r\n"
                          "  %\t mph\t lb/hr\t lb/hr \t \t psi\t  lb\t psi\t%\tdeg C\r\n";
    std::string detail = "Engine: Pacific 20x28\r\n"
                         "Angle Thick     DelT            Xi                Cond          v//vo          Tcov.\r\n";
    const auto addRows = [&] {
        const TPCalcUnit& c = *calc;
        results += Printf("%4.1f\t%4.1f\t%5.0f\t%5.0f\t%4.0f\t%4.2f\t%5.0f\t%4.1f\t%4.1f\t%4.0f\r\n",
                          c.Marks[Front].CutOff * 100, 40.0, c.Stcons, c.StconsMod, c.Ihp, c.BlastPsig, c.Teff,
                          c.Mep, c.Effy, 150.0);
        for (int j = 0; j < 360; ++j) {
            const THistoryRecord& r = c.History[Back][j];
            detail += Printf("%d,%10f,%10f,%10f,%10f,%10f,%10f\r\n", j, r.Film, r.DelT, r.X, r.Cond, r.P, 150.0);
        }
    };
    addRows();
    EXPECT_EQ(folder.Read("Results.txt"), results);
    EXPECT_EQ(folder.Read("detail.txt"), detail);

    ASSERT_TRUE(Run(Pacific(), 40));
    addRows();
    EXPECT_EQ(folder.Read("Results.txt"), results);
    EXPECT_EQ(folder.Read("detail.txt"), detail);
    // Row 0 of each run: angle 0, piston at its dead centre, the back end's
    // starting pressure, no film and no temperature difference.
    EXPECT_NE(detail.find("\r\n0,  0.000000,  0.000000,  0.000000,  0.000000,"), std::string::npos);
}

TEST_F(RunTest, DetailRowsCarryTheCondensationTermOfEachDegree)
{
    StartFiles();
    ASSERT_TRUE(Run(Pacific(), 40));
    const THistoryRecord* h = calc->History[Back];
    int condensing = 0;
    for (int k = 1; k < 360; ++k) {
        if (h[k].DelT > 0 && h[k - 1].Film >= 0) {
            EXPECT_GT(h[k].Cond, 0) << k;
        }
        condensing += h[k].Cond > 0;
    }
    EXPECT_GT(condensing, 10);
}

TEST_F(RunTest, TheCardAndThePlotsGetEveryDegreeOfBothEnds)
{
    ASSERT_TRUE(Run(Pacific(), 55));
    EXPECT_EQ(display.cardsDrawn, 1);
    const TCardData& card = display.card;
    EXPECT_EQ(card.AtmosRatio, 0.1013 / calc->P0);
    EXPECT_EQ(card.Front, calc->Marks[Front]);
    EXPECT_EQ(card.Back, calc->Marks[Back]);
    EXPECT_EQ(card.Front.CutOff, calc->Events[2]);
    EXPECT_EQ(card.Back.Admission, calc->Events[5]);
    for (int j = 1; j < 360; ++j) {
        EXPECT_EQ(card.FrontX[j], calc->History[Front][j].X);
        EXPECT_EQ(card.BackP[j], calc->History[Back][j].P);
        EXPECT_EQ(display.valve.FrontP[j], calc->History[Front][j].P);
        EXPECT_EQ(display.film.BackFilmMm[j], calc->History[Back][j].Film * 1000);
    }
    EXPECT_EQ(display.valve.AtmosRatio, card.AtmosRatio);
    EXPECT_EQ(display.valve.FrontAdmission, calc->Marks[Front].Admission);
}

// --- stationary engines ------------------------------------------------------------

TEST_F(RunTest, StationaryEngineExhaustsAtItsExhaustPressureAndHasNoTractiveEffort)
{
    StartFiles("Mill engine 18x36");
    auto e = Mill();
    e.Pex = 2; // psig
    ASSERT_TRUE(Run(e, 90)) << ui.Texts().front();
    EXPECT_EQ(calc->Omega, 90 * (2 * 3.14159) / 60);
    EXPECT_EQ(calc->AtmRatio, calc->Pex / calc->P0);
    EXPECT_EQ(calc->BlastPressure, calc->AtmRatio * calc->P0);
    EXPECT_EQ(display.Text("EdSonic"), "Sub-sonic Blast");
    EXPECT_EQ(display.Text("LblSpeed"), "rpm");
    EXPECT_EQ(display.Text("R_Teff"), "");
    EXPECT_GT(calc->Ihp, 50);
    EXPECT_LT(calc->Ihp, 500);
    const std::string results = folder.Read("Results.txt");
    const std::string row = results.substr(results.rfind("deg C\r\n") + 7);
    EXPECT_NE(row.find("\t    0\t"), std::string::npos) << row; // ITE written as 0
}

TEST_F(RunTest, StationaryRunOwesNothingToAnEarlierLocomotiveRun)
{
    ASSERT_TRUE(Run(Mill(), 90));
    const Figures alone = Of(*calc);
    ASSERT_TRUE(Run(Pacific(), 55));
    form.Cb = 0.5; // a later locomotive's blast coefficient is not the mill's business
    ASSERT_TRUE(Run(Mill(), 90));
    EXPECT_EQ(Of(*calc), alone);
}

// --- outside admission ----------------------------------------------------------------

TEST_F(RunTest, OutsideAdmissionPairsTheBackEndEventsWithTheFirstDeadCentre)
{
    auto valve = HarmonicValveTravel(1.6, 0.25, 0, 0.30, 4.5);
    valve[184] = 31.0; // front end's cut-off in the file
    valve[188] = 27.0; // back end's
    folder.WriteValve(valve);
    StartFiles();
    ASSERT_TRUE(Run(Pacific(), 55));
    EXPECT_EQ(display.Text("EdCutoff"), "31");
    EXPECT_EQ(display.Text("LbBackCo"), "27");
    const double kcInside = calc->Kc;

    calc->SetAdmission(TAdmission::Outside);
    ASSERT_TRUE(Run(Pacific(), 55));
    EXPECT_EQ(display.Text("EdCutoff"), "27");
    EXPECT_EQ(display.Text("LbBackCo"), "31");
    EXPECT_EQ(calc->Marks[Front].CutOff, calc->Events[6]);
    EXPECT_EQ(calc->Marks[Back].Admission, calc->Events[1]);
    EXPECT_LT(calc->Kc, kcInside); // condensation reckoned to the simulated end's cut-off
    const std::string results = folder.Read("Results.txt");
    EXPECT_EQ(results.substr(results.rfind("\r\n", results.size() - 3) + 2, 5), "27.0\t");
}

// --- runs that end early ---------------------------------------------------------------

TEST_F(RunTest, MissingValveFileWarnsAndAbandonsTheRun)
{
    StartFiles();
    std::filesystem::remove(folder.File("valve.bin"));
    EXPECT_FALSE(Run(Pacific(), 55));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Can't open valve data file");
    EXPECT_EQ(ui.shown[0].caption, "Warning !");
    EXPECT_EQ(display.Text("R_Ihp"), "");
    EXPECT_EQ(display.shown, 0);
    files.Flush();
    const std::string results = folder.Read("Results.txt");
    EXPECT_EQ(results.substr(results.size() - 7), "deg C\r\n"); // the heading lines only
}

TEST_F(RunTest, MissingSteamTableAbandonsTheRunAndTheFilesCarryOn)
{
    StartFiles();
    ASSERT_TRUE(Run(Pacific(), 40));
    const std::string before = folder.Read("Results.txt");
    std::filesystem::remove(folder.File("BINPSTM.BIN"));
    EXPECT_FALSE(Run(Pacific(), 55));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, "Failed to open steam file, 'binpstm.bin'");
    EXPECT_FALSE(display.busy);
    files.Flush();
    EXPECT_EQ(folder.Read("Results.txt"), before);
    // The table back, the next run goes on appending.
    folder.CopySteamTable();
    ui.shown.clear();
    EXPECT_TRUE(Run(Pacific(), 55));
    EXPECT_GT(folder.Read("Results.txt").size(), before.size());
}

TEST_F(RunTest, BackPressureThatNeverSettlesEndsTheRunAfter101Iterations)
{
    StartFiles();
    auto e = Pacific();
    e.Db = 0.5; // a blast orifice far too small: the back pressure swings
    EXPECT_FALSE(Run(e, 20));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Iteration limit exceeded ");
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_EQ(calc->Iterations, 101);
    EXPECT_EQ(display.Text("R_Ihp"), "");
}

TEST_F(RunTest, DegreesThatCannotBeIntegratedAreCountedAndReported)
{
    auto e = Pacific();
    e.Xicv = 1e-6; // almost no clearance: the pressure equation turns very stiff
    ASSERT_TRUE(Run(e, 40)) << ui.Texts().front();
    EXPECT_GT(calc->GaveUpDegrees, 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Warning !");
    EXPECT_EQ(ui.shown[0].text.rfind(std::to_string(calc->GaveUpDegrees) + " crank degree(s)", 0), 0u)
        << ui.shown[0].text;
    EXPECT_FALSE(display.Text("R_Ihp").empty()); // the figures are still shown
}

} // namespace
} // namespace prenmoor

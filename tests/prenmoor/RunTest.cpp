// Whole performance runs: the back-pressure iteration, the figures, the
// display, the result files and the plot hand-over, and the ways a run ends
// early.
#include "HarmonicValve.h"
#include "NumFmt.h"
#include "If97.h"
#include "RunSession.h"
#include "RecordingUi.h"
#include "PrenmoorSamples.h"
#include "RunFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace prenmoor {
namespace {

// Drives complete engine runs through one session per test and compares what comes out by four
// routes: the calculator's figures and degree-by-degree histories, the recorded display, the
// recorded messages and the text files in a scratch folder. The fixture puts the steam table and a
// valve file in place first, because a run reads both from that folder. A test then adjusts the
// engine record or the fixture's settings, calls Run, and reads the results through short
// accessors. Those accessors refer to the latest run, so a test comparing two runs has to copy the
// first before starting the second.
constexpr TEnd Front = FrontEnd;
constexpr TEnd Back = BackEnd;

// Returned by value, so a test can alter its engine record without touching the sample that the
// next test starts from. The order of the samples matters: index 0 is the locomotive and index 1
// the stationary engine.
shed::PrenmoorEngine Pacific() { return SampleEngines()[0]; }
shed::PrenmoorEngine Mill() { return SampleEngines()[1]; }

class RunTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    plat::RecordingUi ui;
    TRecordingDisplay display;
    // Settings that Run copies into its request. A test changes them before calling Run, and they
    // stay changed for later runs in the same test.
    double tcover = 150, cb = 0.9;
    bool outside = false;
    // Declared after folder, ui and display because its initialiser uses all three: members are
    // built in order of declaration and destroyed in reverse, so the session goes first.
    std::unique_ptr<TRunSession> runs = MakeRuns(display);

    // The session is given the display's address and writes to it during later runs, so the
    // display must outlive the session.
    std::unique_ptr<TRunSession> MakeRuns(TRecordingDisplay& d)
    {
        auto r = std::make_unique<TRunSession>(ui, folder.Str());
        r->SetDisplay(&d);
        return r;
    }
    void SetUp() override
    {
        test::CopySteamTable(folder);
        const auto e = Pacific();
        // Builds the valve travel from the engine's own gear dimensions for a 30 % cut-off, which
        // is why the display test expects "30" in EdCutoff. Tests wanting another gear overwrite
        // this file before they run.
        test::WriteValve(folder, HarmonicValveTravel(e.Lap, e.Lead, e.Lex, 0.30, e.CS));
    }
    // Returns void because ASSERT_TRUE needs a void function. A failure here leaves this helper
    // but not the calling test, which goes on with its next statement.
    void StartFiles(const std::string& name = "Pacific 20x28") { ASSERT_TRUE(runs->StartResultFiles(name)); }
    // Goes through RunHandler so that an abandoned run comes back as false with its message
    // recorded in ui, instead of an exception ending the test. The request is built afresh from
    // the fixture's settings on each call.
    bool Run(const shed::PrenmoorEngine& e, double speed)
    {
        return plat::RunHandler(ui, [&] {
            TRunRequest r;
            r.Engine = e;
            r.Speed = speed;
            r.Tcover = tcover;
            r.Cb = cb;
            r.Admission = outside ? TAdmission::Outside : TAdmission::Inside;
            runs->Run(r);
        });
    }
    // These three return references into the session's calculator, not snapshots. The next run
    // overwrites what they show.
    const TPCalcUnit& C() const { return runs->Calculator(); }
    const TPerformance& P() const { return runs->Calculator().Performance(); }
    const THistory& H(TEnd end) const { return runs->Calculator().History(end); }
};

// The figures a run leaves, bit for bit.
struct Figures {
    double stcons, ihp, effy, psig, mep, teff, wf, wb, sf, sb, ratio, back;
    int iterations;
    bool operator==(const Figures&) const = default;
};
// Fills the aggregate by position, so the order here must follow the declaration of Figures.
// Nearly all members are doubles, and two swapped ones would still compile.
Figures Of(const TPerformance& p)
{
    return {p.SteamConsumption, p.Ihp,         p.Efficiency, p.BlastPsig,    p.Mep,
            p.TractiveEffort,   p.Work[Front], p.Work[Back], p.Steam[Front], p.Steam[Back],
            p.AdmissionRatio,   p.BackRatio,   p.Iterations};
}

// The attribute has the compiler check the arguments against the format string: parameter 1 is the
// format and the values start at parameter 2. It stands on a separate declaration because GCC does
// not accept it in this place on a definition.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    // vsnprintf cuts off longer text rather than overrunning the buffer. The longest row built
    // here, ten short columns or seven fields of about ten characters, stays far below 512.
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
    // The streamed message is evaluated only if the assertion fails, so a successful run with no
    // texts never reaches front().
    ASSERT_TRUE(Run(Pacific(), 55)) << ui.Texts().front();
    EXPECT_TRUE(ui.shown.empty());
    // A 20 x 28 in two-cylinder engine at 30 % cut-off and 55 mph.
    EXPECT_GT(P().Ihp, 1400);
    EXPECT_LT(P().Ihp, 2100);
    EXPECT_GT(P().Efficiency, 8);
    EXPECT_LT(P().Efficiency, 20);
    EXPECT_GT(P().BlastPsig, 2);
    EXPECT_LT(P().BlastPsig, 15);
    EXPECT_GE(P().Iterations, 2);

    // The display carries figures to three significant digits, so the expected text is formatted
    // the same way from the full value rather than typed in.
    const auto g = [](double v) { return plat::FormatGeneral(v, 3); };
    EXPECT_EQ(display.Text("LbEngName"), "Pacific 20x28");
    EXPECT_EQ(display.Text("LblSpeed"), "mph");
    EXPECT_EQ(display.Text("EdCutoff"), "30");
    EXPECT_EQ(display.Text("R_Stcons"), g(P().SteamConsumption));
    EXPECT_EQ(display.Text("R_Ihp"), g(P().Ihp));
    EXPECT_EQ(display.Text("R_Effy"), g(P().Efficiency));
    EXPECT_EQ(display.Text("R_Bpress"), g(P().BlastPsig));
    EXPECT_EQ(display.Text("R_Mep"), g(P().Mep));
    EXPECT_EQ(display.Text("R_Teff"), g(P().TractiveEffort));
    EXPECT_EQ(display.Text("R_MepF"), g(P().Work[Front]));
    EXPECT_EQ(display.Text("R_StmB"), g(P().Steam[Back]));
    for (const char* c : {"EdSonic", "EdCrit", "EdCret"})
        EXPECT_FALSE(display.Text(c).empty()) << c;
    EXPECT_EQ(display.shown, 1);
    EXPECT_FALSE(display.busy); // the cursor is back
    // The figures follow from the two ends as their definitions say.
    EXPECT_EQ(P().Wbar, (P().Work[Front] + P().Work[Back]) / 2);
    // Wbar is a fraction of the absolute chest pressure, and 145 turns MPa into psi. In the 40 mph
    // sample run below, the ends give 0.36379 and 0.37263, mean 0.36821; times 264.7 psi that is
    // an MEP of 97.465.
    EXPECT_NEAR(P().Mep, P().Wbar * 145 * C().Engine().ChestMPa, 1e-12 * P().Mep);
    // The constants come to 374.998, close to the 375 that links pounds of pull, miles per hour
    // and horsepower. At 55 mph the ratio is therefore about 6.818 lb per horsepower.
    EXPECT_NEAR(P().TractiveEffort / P().Ihp, 112334.4 / 299.56 / 55, 1e-12);
}

TEST_F(RunTest, SampleLocomotiveOnTheSampleGearMakesItsExpectedPower)
{
    // SetUp has already written a valve.bin, and copy_file reports an error on an existing target
    // unless told to overwrite it.
    std::filesystem::copy_file(PRENMOOR_SAMPLE_VALVE, folder.File("valve.bin"),
                               std::filesystem::copy_options::overwrite_existing);
    auto e = Pacific();
    e.M = 1.3 + 0.0001; // as the form takes it back from its box
    ASSERT_TRUE(Run(e, 55));
    EXPECT_EQ(display.Text("EdCutoff"), "29.6");
    EXPECT_GT(P().Ihp, 1700);
    EXPECT_LT(P().Ihp, 1800);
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
    // Each row pairs a figure with its expected value and a name for the failure message, so one
    // loop can check them all and report which one differs.
    const struct {
        const char* name;
        double value, expected;
    } figures[] = {
        {"steam consumption", P().SteamConsumption, 21842.44576532824},
        {"IHP", P().Ihp, 1454.9666513109792},
        {"efficiency", P().Efficiency, 12.538360841244536},
        {"blastpipe psig", P().BlastPsig, 5.9730427672169535},
        {"MEP", P().Mep, 97.46530055826899},
        {"tractive effort", P().TractiveEffort, 13640.239500853588},
        {"front work", P().Work[Front], 0.36379027698083444},
        {"back work", P().Work[Back], 0.3726305810340428},
        {"front steam", P().Steam[Front], 0.26465160756440165},
        {"back steam", P().Steam[Back], 0.274253432097749},
        {"admission ratio", P().AdmissionRatio, 1.1539830411688323},
    };
    // The tolerance is relative, because the figures run from about 0.26 to over 21000. For the
    // IHP of 1455 it allows roughly 0.0000015.
    for (const auto& f : figures)
        EXPECT_NEAR(f.value, f.expected, 1e-9 * f.expected) << f.name;
    EXPECT_EQ(P().Iterations, 5);
}

// The same calculator serves all three runs, so anything left over from the 70 mph run would show
// in the third. The inequalities in the middle prove that speed does change the figures; without
// them, a run that ignored speed would pass.
TEST_F(RunTest, EveryRunStartsAfreshSoRepeatingItRepeatsTheFigures)
{
    ASSERT_TRUE(Run(Pacific(), 40));
    const Figures first = Of(P());
    // Copied by value on purpose: the calculator's history is refilled by the following runs.
    // Index 360 is the end of the revolution, where carried-over state would have had the longest
    // time to show.
    const THistoryRecord last = H(Back)[360];
    ASSERT_TRUE(Run(Pacific(), 70));
    const Figures faster = Of(P());
    EXPECT_NE(faster.back, first.back);
    EXPECT_NE(faster.ihp, first.ihp);
    ASSERT_TRUE(Run(Pacific(), 40));
    EXPECT_EQ(Of(P()), first);
    EXPECT_EQ(H(Back)[360].P, last.P);
    EXPECT_EQ(H(Back)[360].Film, last.Film);
}

TEST_F(RunTest, TwoIterationsRunEvenWhenTheBackPressureAgreesAtOnce)
{
    // A stationary engine whose exhaust pressure is a tenth of the chest
    // pressure: the first blast-pipe result equals the starting back pressure.
    auto e = Mill();
    // With the exhaust at 0 psig, the ratio is 14.7 / (132.3 + 14.7) = 14.7 / 147 = 0.1. The
    // assertion below guards this premise, since another value would make the iteration count
    // meaningless.
    e.Po = 132.3;
    e.Pex = 0;
    ASSERT_NEAR((e.Pex + 14.7) / (e.Po + 14.7), 0.1, 1e-15);
    ASSERT_TRUE(Run(e, 80));
    EXPECT_EQ(P().Iterations, 2);
}

TEST_F(RunTest, EachIterationStartsAnEndFromWhereItsLastRevolutionEnded)
{
    ASSERT_TRUE(Run(Pacific(), 55));
    ASSERT_GE(P().Iterations, 2);
    for (TEnd end : {Front, Back}) {
        SCOPED_TRACE(end);
        const THistory& h = H(end);
        // Record 0 of the last revolution shows no film although the end
        // began it with the film of the revolution before.
        EXPECT_EQ(h[0].X, 0);
        EXPECT_EQ(h[0].Steam, 0);
        EXPECT_EQ(h[0].Film, 0);
        EXPECT_EQ(h[0].DelT, 0);
        // A film already present after one degree, next to the zero in record 0, is the trace of
        // the film carried over from the previous revolution.
        EXPECT_NE(h[1].Film, 0);
        EXPECT_GT(P().Work[end], 0);
        // The steam column accumulates over the revolution, starting from 0 in record 0, so its
        // last record is the end's total.
        EXPECT_EQ(P().Steam[end], h[360].Steam);
    }
}

TEST_F(RunTest, ChestSteamComesFromTheTableAndTheSuperheatFits)
{
    auto e = Pacific();
    e.Po = 200;
    // Gauge pounds become absolute MPa: (200 + 14.7) / 145 is about 1.481. The 80 inch wheel
    // becomes about 2.032 m. Both are compared exactly below, so the conversion has to use the
    // same constants and order of operations.
    const TEngineInputs in = EngineInputs(e, 0.9, ui);
    TStmData table(ui, folder.File("BINPSTM.BIN"));
    SteamState sat;
    ASSERT_EQ(table.Lookup(sat, 1, in.ChestMPa), 0);
    const TChestSteam chest = ChestSteam(sat, in.ChestMPa, in.SteamTempC);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(in.ChestMPa, 214.7 / 145);
    EXPECT_EQ(in.WheelM, 80 * 0.025400050800101603);
    const double p = in.ChestMPa;
    // The reference formulation works in kelvin and the chest steam in Celsius, hence the 273.15.
    // Saturation values come from the table and get a tight limit, while the superheated enthalpy
    // and volume come from a fit and are allowed 1 % and 2 %.
    EXPECT_NEAR(chest.Tsat, if97::SaturationTemperature(p) - 273.15, 0.05);
    const if97::State state = if97::Region2(p, 370 + 273.15);
    EXPECT_NEAR(chest.H0, state.h, 0.01 * state.h);
    EXPECT_NEAR(chest.V0, state.v, 0.02 * state.v);
    EXPECT_NEAR(chest.Hf, if97::SaturationAt(chest.Tsat + 273.15).liquid.h, 1.0);
}

TEST_F(RunTest, AdmissionRatioOfOneOrMoreShowsNoModifiedConsumption)
{
    TPerformance p;
    p.Loco = true;
    p.SteamConsumption = 20000;
    // Looks up the text meant for one control. The "(none)" fallback keeps a missing row distinct
    // from a row whose text is blank, which is what the first check expects.
    const auto text = [&p](const std::string& control) {
        for (const auto& [c, t] : FigureTexts(p, '.'))
            if (c == control)
                return t;
        return std::string("(none)");
    };
    // Exactly one is the boundary case, and it already counts as blank. Below it the number is
    // shown: 25000 to three significant digits reads 2.5E4.
    p.AdmissionRatio = 1;
    EXPECT_EQ(text("LbStmV"), "");
    p.AdmissionRatio = 0.8;
    p.ModifiedSteamConsumption = 25000;
    EXPECT_EQ(text("LbStmV"), "2.5E4");
    // A run sets the modified consumption as the row writes it: 0 from a ratio of one.
    ASSERT_TRUE(Run(Pacific(), 40));
    // A premise rather than a result: the zero and the blank text below apply only if this run's
    // ratio has reached one.
    ASSERT_GE(P().AdmissionRatio, 1);
    EXPECT_EQ(P().ModifiedSteamConsumption, 0);
    EXPECT_EQ(display.Text("LbStmV"), "");
}

// --- result files and plots -------------------------------------------------------

TEST_F(RunTest, RunsAppendTheirRowsToTheResultFilesByteForByte)
{
    StartFiles();
    ASSERT_TRUE(Run(Pacific(), 40));
    std::string results =
        "Engine: Pacific 20x28\r\n"
        "Cut-off\tSpeed\tSt.cons\tSt,cMod\tIHP\tBackP\tITE\tMEP\tEffy\tCover\r\n"
        "  %\t mph\t lb/hr\t lb/hr \t \t psi\t  lb\t psi\t%\tdeg C\r\n";
    std::string detail =
        "Engine: Pacific 20x28\r\n"
        "Angle Thick     DelT            Xi                Cond          v//vo          Tcov.\r\n";
    // Appends the rows expected from the latest run, read from the live calculator, so it must be
    // called after a run and before the next. The cut-off is stored as a fraction and written as a
    // percentage, so 0.30 becomes 30.0.
    const auto addRows = [&] {
        const TPerformance& c = P();
        results += Printf("%4.1f\t%4.1f\t%5.0f\t%5.0f\t%4.0f\t%4.2f\t%5.0f\t%4.1f\t%4.1f\t%4.0f\r\n",
                          c.Marks[Front].CutOff * 100, 40.0, c.SteamConsumption, c.ModifiedSteamConsumption, c.Ihp,
                          c.BlastPsig, c.TractiveEffort, c.Mep, c.Efficiency, 150.0);
        // Degrees 0 to 359 make 360 rows. Record 360 closes the revolution and is not written.
        for (int j = 0; j < 360; ++j) {
            const THistoryRecord& r = H(Back)[j];
            detail += Printf("%d,%10f,%10f,%10f,%10f,%10f,%10f\r\n", j, r.Film, r.DelT, r.X, r.Cond, r.P, 150.0);
        }
    };
    addRows();
    EXPECT_EQ(folder.Read("Results.txt"), results);
    EXPECT_EQ(folder.Read("detail.txt"), detail);

    // The second run must add rows below the first without repeating the headings or rewriting
    // what is there, so the expected text simply grows.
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
    const THistory& h = H(Back);
    int condensing = 0;
    // Starts at 1 because the condition looks at the film of the degree before.
    for (int k = 1; k < 360; ++k) {
        if (h[k].DelT > 0 && h[k - 1].Film >= 0) {
            EXPECT_GT(h[k].Cond, 0) << k;
        }
        condensing += h[k].Cond > 0;
    }
    // The check inside the loop is conditional and would pass if no degree met its condition. This
    // count makes sure that condensation really took place.
    EXPECT_GT(condensing, 10);
}

TEST_F(RunTest, TheCardAndThePlotsGetEveryDegreeOfBothEnds)
{
    ASSERT_TRUE(Run(Pacific(), 55));
    EXPECT_EQ(display.cardsDrawn, 1);
    const TCardData& card = display.card;
    // 0.1013 is atmospheric pressure in MPa, so the card's atmospheric line lies at a fraction of
    // chest pressure. For 264.7 psi, or about 1.8255 MPa, that is about 0.0555.
    EXPECT_EQ(card.AtmosRatio, 0.1013 / C().Engine().ChestMPa);
    EXPECT_EQ(card.Front, P().Marks[Front]);
    EXPECT_EQ(card.Back, P().Marks[Back]);
    // The valve's events hold the front end's admission and cut-off at 1 and 2, and the back end's
    // at 5 and 6. With inside admission they go to the marks of the same end.
    EXPECT_EQ(card.Front.CutOff, C().Valve().Events[2]);
    EXPECT_EQ(card.Back.Admission, C().Valve().Events[5]);
    for (int j = 1; j < 360; ++j) {
        EXPECT_EQ(card.FrontX[j], H(Front)[j].X);
        EXPECT_EQ(card.BackP[j], H(Back)[j].P);
        EXPECT_EQ(display.valve.FrontP[j], H(Front)[j].P);
        // The history keeps the film in metres and the plot takes millimetres, hence the factor of
        // 1000.
        EXPECT_EQ(display.film.BackFilmMm[j], H(Back)[j].Film * 1000);
    }
    EXPECT_EQ(display.valve.AtmosRatio, card.AtmosRatio);
    EXPECT_EQ(display.valve.FrontAdmission, P().Marks[Front].Admission);
}

// --- stationary engines ------------------------------------------------------------

TEST_F(RunTest, StationaryEngineExhaustsAtItsExhaustPressureAndHasNoTractiveEffort)
{
    StartFiles("Mill engine 18x36");
    auto e = Mill();
    e.Pex = 2; // psig
    ASSERT_TRUE(Run(e, 90)) << ui.Texts().front();
    // Compared exactly, so the expected value needs the same shortened 3.14159: 90 rpm gives
    // 9.42477 radians per second. A fuller value of pi would not match.
    EXPECT_EQ(C().CondensationConstants().Omega, 90 * (2 * 3.14159) / 60);
    EXPECT_EQ(P().AtmRatio, C().Engine().ExhaustMPa / C().Engine().ChestMPa);
    // Written as the same divide and multiply the ratio implies, because in floating point that
    // need not return ExhaustMPa to the last bit.
    EXPECT_EQ(P().BlastMPa, P().AtmRatio * C().Engine().ChestMPa);
    EXPECT_EQ(display.Text("EdSonic"), "Sub-sonic Blast");
    EXPECT_EQ(display.Text("LblSpeed"), "rpm");
    EXPECT_EQ(display.Text("R_Teff"), "");
    EXPECT_GT(P().Ihp, 50);
    EXPECT_LT(P().Ihp, 500);
    const std::string results = folder.Read("Results.txt");
    // The search text is seven characters long, counting the line break, so this lands on the
    // first data row after the headings.
    const std::string row = results.substr(results.rfind("deg C\r\n") + 7);
    EXPECT_NE(row.find("\t    0\t"), std::string::npos) << row; // ITE written as 0
}

TEST_F(RunTest, StationaryRunOwesNothingToAnEarlierLocomotiveRun)
{
    ASSERT_TRUE(Run(Mill(), 90));
    // The reference comes from a session that has run nothing else. The same engine is run again
    // after the locomotive, and any state left behind would break the exact equality.
    const Figures alone = Of(P());
    ASSERT_TRUE(Run(Pacific(), 55));
    cb = 0.5; // a later locomotive's blast coefficient is not the mill's business
    ASSERT_TRUE(Run(Mill(), 90));
    EXPECT_EQ(Of(P()), alone);
}

// --- outside admission ----------------------------------------------------------------

TEST_F(RunTest, OutsideAdmissionPairsTheBackEndEventsWithTheFirstDeadCentre)
{
    auto valve = HarmonicValveTravel(1.6, 0.25, 0, 0.30, 4.5);
    // Giving the two ends different cut-offs makes the exchange visible. The file holds
    // percentages and the marks hold fractions, so 31.0 here is 0.31 in the run.
    valve[184] = 31.0; // front end's cut-off in the file
    valve[188] = 27.0; // back end's
    test::WriteValve(folder, valve);
    StartFiles();
    ASSERT_TRUE(Run(Pacific(), 55));
    EXPECT_EQ(display.Text("EdCutoff"), "31");
    EXPECT_EQ(display.Text("LbBackCo"), "27");
    // Copied before the second run, which sets the constants anew. It belongs to a 31 % cut-off,
    // and the later comparison expects a smaller value at 27 %.
    const double kcInside = C().CondensationConstants().Kc;

    outside = true;
    ASSERT_TRUE(Run(Pacific(), 55));
    EXPECT_EQ(display.Text("EdCutoff"), "27");
    EXPECT_EQ(display.Text("LbBackCo"), "31");
    EXPECT_EQ(P().Marks[Front].CutOff, C().Valve().Events[6]);
    EXPECT_EQ(P().Marks[Back].Admission, C().Valve().Events[1]);
    EXPECT_LT(C().CondensationConstants().Kc, kcInside); // condensation reckoned to the simulated end's cut-off
    const std::string results = folder.Read("Results.txt");
    // The file ends in a line break, so the search starts at size - 3 to step over it and find the
    // one before the last row. The five characters after that are the cut-off under %4.1f and its
    // tab.
    EXPECT_EQ(results.substr(results.rfind("\r\n", results.size() - 3) + 2, 5), "27.0\t");
}

// --- trial steps that fault --------------------------------------------------------------

// Runs in which a trial step of the integrator takes the pressure below zero
// during exhaust. Each finishes; its IHP lies between those of its
// neighbours, which never met such a trial, and is the figure the
// independent implementation gives with the same rule.
TEST_F(RunTest, RunsWhoseTrialStepsFaultFinishBetweenTheirNeighbours)
{
    const struct {
        const char* valve;
        shed::PrenmoorEngine engine;
        double below, faulting, above; // speeds
        double ihp;                    // at the faulting speed
    } cases[] = {
        {PRENMOOR_SAMPLE_VALVE, Pacific(), 15, 18, 22, 793.2154987138761},
        {PRENMOOR_SAMPLE_VALVE, Pacific(), 15, 20, 22, 869.1036872594657},
        {PRENMOOR_SAMPLE_VALVE_20, Mill(), 60, 80, 120, 453.32602019522943},
        {PRENMOOR_SAMPLE_VALVE_20, Mill(), 60, 100, 120, 560.52016231533628},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faulting);
        std::filesystem::copy_file(c.valve, folder.File("valve.bin"),
                                   std::filesystem::copy_options::overwrite_existing);
        // The record as the form's boxes give it back.
        auto e = c.engine;
        TEngineFields fields;
        // Sends the record out to the form's boxes and back, so the run gets the values a user's
        // request would give it. The cover temperature is not part of the record and has to be
        // filled in by hand before the boxes are read.
        ShowEngineFields(e, fields);
        fields.Ed_Tcover = "150";
        TFormValues values;
        ASSERT_EQ(ReadEngineFields(fields, e, values), 0);
        double ihp[3];
        int rejections[3];
        const double speeds[3] = {c.below, c.faulting, c.above};
        // The three speeds run in rising order on one session, and the figures are copied out each
        // time because the next run replaces them.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Run(e, speeds[i])) << ui.Texts().back();
            ihp[i] = P().Ihp;
            rejections[i] = P().Rejections;
        }
        EXPECT_TRUE(ui.shown.empty());
        EXPECT_EQ(rejections[0], 0);
        EXPECT_GT(rejections[1], 0);
        EXPECT_LT(ihp[0], ihp[1]);
        EXPECT_LT(ihp[1], ihp[2]);
        // Exact equality, unlike the relative limit in the sample comparison above, so a change in
        // how rejected steps are retried shows up even in the last digit.
        EXPECT_EQ(ihp[1], c.ihp);
    }
}

// --- runs that end early ---------------------------------------------------------------

TEST_F(RunTest, MissingValveFileWarnsAndAbandonsTheRun)
{
    StartFiles();
    // Removed after the result files have been started, so the check at the end can tell an
    // untouched file, still ending in its headings, from one that gained a row.
    std::filesystem::remove(folder.File("valve.bin"));
    EXPECT_FALSE(Run(Pacific(), 55));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Can't open valve data file: " + folder.File("valve.bin") +
                                    ": No such file or directory. " + MissingValveFileRemedy);
    EXPECT_EQ(ui.shown[0].caption, "Warning !");
    EXPECT_EQ(display.Text("R_Ihp"), "");
    EXPECT_EQ(display.shown, 0);
    const std::string results = folder.Read("Results.txt");
    EXPECT_EQ(results.substr(results.size() - 7), "deg C\r\n"); // the heading lines only
}

// A valve file cut short would run on travels of zero; it is refused and
// nothing is run or written.
TEST_F(RunTest, IncompleteValveFileIsRefusedNamingTheFile)
{
    StartFiles();
    const std::string whole = folder.Read("valve.bin");
    ASSERT_EQ(whole.size(), 1560u);
    // Covers an empty file, three lengths that are multiples of eight bytes, and a file short by a
    // single byte. A check that only looked for some data, or for whole eight-byte values, would
    // let part of these through.
    for (std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{800}, std::size_t{1456}, std::size_t{1559}}) {
        SCOPED_TRACE(size);
        {
            std::ofstream f(folder.File("valve.bin"), std::ios::binary | std::ios::trunc);
            f.write(whole.data(), static_cast<std::streamsize>(size));
        }
        // Messages and texts pile up across the passes of the loop, so both are emptied to make
        // the counts below refer to this length alone.
        ui.shown.clear();
        display.texts.clear();
        EXPECT_FALSE(Run(Pacific(), 55));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, "Warning !");
        const std::string& text = ui.shown[0].text;
        EXPECT_NE(text.find("'" + folder.File("valve.bin") + "'"), std::string::npos) << text;
        EXPECT_NE(text.find("incomplete (" + std::to_string(size) + " of 1560 bytes)"), std::string::npos) << text;
        EXPECT_NE(text.find("\"Go\" in Kestrow"), std::string::npos) << text;
        EXPECT_TRUE(display.texts.empty());
        EXPECT_EQ(display.shown, 0);
    }
    const std::string results = folder.Read("Results.txt");
    EXPECT_EQ(results.substr(results.size() - 7), "deg C\r\n"); // the heading lines only
}

TEST_F(RunTest, MissingSteamTableAbandonsTheRunAndTheFilesCarryOn)
{
    StartFiles();
    ASSERT_TRUE(Run(Pacific(), 40));
    const std::string before = folder.Read("Results.txt");
    // The table is read again for each run, so removing it between two runs is enough to make the
    // second one fail.
    std::filesystem::remove(folder.File("BINPSTM.BIN"));
    EXPECT_FALSE(Run(Pacific(), 55));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, "Failed to open steam file, 'binpstm.bin': " + folder.File("BINPSTM.BIN") +
                                        ": No such file or directory");
    // The busy cursor has to be released on the failing path as well, or the form would be left
    // looking occupied.
    EXPECT_FALSE(display.busy);
    EXPECT_EQ(folder.Read("Results.txt"), before);
    // The table back, the next run goes on appending.
    test::CopySteamTable(folder);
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
    // The calculator still gives the iteration count of the abandoned run, while none of its
    // figures reach the display.
    EXPECT_EQ(P().Iterations, 101);
    EXPECT_EQ(display.Text("R_Ihp"), "");
}

// Giving up on single degrees is not a failure of the run: it returns true, shows its figures and
// adds one warning that opens with the number of degrees concerned.
TEST_F(RunTest, DegreesThatCannotBeIntegratedAreCountedAndReported)
{
    auto e = Pacific();
    e.Xicv = 1e-6; // almost no clearance: the pressure equation turns very stiff
    ASSERT_TRUE(Run(e, 40)) << ui.Texts().front();
    EXPECT_GT(P().GaveUpDegrees, 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Warning !");
    // rfind with position 0 can match only at the start of the text, which makes this a
    // starts-with test.
    EXPECT_EQ(ui.shown[0].text.rfind(std::to_string(P().GaveUpDegrees) + " crank degree(s)", 0), 0u)
        << ui.shown[0].text;
    EXPECT_FALSE(display.Text("R_Ihp").empty()); // the figures are still shown
}

} // namespace
} // namespace prenmoor

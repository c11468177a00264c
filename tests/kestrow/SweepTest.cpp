// The sweep of "Go": results.txt, valve.bin, the valve events and the
// figures of the results form, the warnings and the faults.
#include "NumFmt.h"
#include "RecordingUi.h"
#include "TestSupport.h"
#include "ValveGear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sys/stat.h>

namespace kestrow {
namespace {

using test::ReadBytes;
using test::ScratchDir;

constexpr double DegToRad = 3.14159265 / 180;

std::string Fixture(const std::string& name) { return std::string(KESTROW_FIXTURES_DIR) + "/" + name; }

// results.txt and valve.bin as the second construction of the same gear
// (tests/kestrow/reference/kestrow_reference.py) writes them.
TEST(SweepFiles, AgreeByteForByteWithTheSecondConstruction)
{
    const struct {
        const char* fixture;
        shed::KestrowEngine engine;
        std::vector<const char*> angles; // successive "Go" presses
    } cases[] = {
        {"pacific_p30", test::Pacific(), {"30"}},
        {"mogul_m20", test::Mogul(), {"-20"}},
        {"suspension_p25", test::SuspensionEngine(), {"25"}},
        {"outside_susp_p15", test::OutsideSuspensionBigLap(), {"15"}},
        {"pacific_0_then_m12", test::Pacific(), {"0", "-12.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        ScratchDir dir;
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->WorkDir = dir.Path();
        g->LoadEngine(c.engine);
        for (const char* a : c.angles)
            g->RunSweep(a);
        EXPECT_TRUE(ui.shown.empty());
        const auto results = ReadBytes(dir.File("results.txt"));
        const auto expected = ReadBytes(Fixture(std::string(c.fixture) + ".results.txt"));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(std::string(results.begin(), results.end()), std::string(expected.begin(), expected.end()));
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")), ReadBytes(Fixture(std::string(c.fixture) + ".valve.bin")));
    }
}

TEST(SweepFiles, ValveFileLayout)
{
    ScratchDir dir;
    plat::RecordingUi ui;
    auto g = std::make_unique<TValveGear>(ui);
    g->WorkDir = dir.Path();
    g->LoadEngine(test::Pacific());
    g->RunSweep("30");
    const auto t = test::ValveTable(dir.File("valve.bin"));
    ASSERT_EQ(t.size(), 195u);
    EXPECT_EQ(t[180], t[0]);
    EXPECT_EQ(t[181], 0.0);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(t[182 + j], g->EventPercent[j]);
    EXPECT_EQ(t[190], 2.0);
    for (int i = 191; i < 195; ++i)
        EXPECT_EQ(t[i], 0.0);
    // Centred on the dead-centre positions, positive and about lap plus lead
    // at step 0.
    EXPECT_NEAR(t[0] + t[90], 0, 1e-12);
    EXPECT_NEAR(t[0], 1.6 + 0.25, 0.01);
}

// A made-up revolution: piston at R cos(2 degrees x i), valve travel
// A sin(2 degrees x (i + shift)). Events then fall where the circle says:
// admissions at 50 (1 - cos a) percent, cut-offs at 50 (1 + cos a), with
// sin a = lap / A.
struct MadeUp {
    std::unique_ptr<TValveGear> g;
    plat::RecordingUi ui;
    explicit MadeUp(double A, double shiftDeg = 0, double slap = 1, double elap = 0, double port = 1.5)
        : g(std::make_unique<TValveGear>(ui))
    {
        g->Mcrank = 20;
        g->ValveType = 1;
        g->Slap = slap;
        g->Elap = elap;
        g->Port = port;
        for (int i = 0; i <= 180; ++i) {
            g->PistonPos[i] = 10 * std::cos(2 * i * M_PI / 180);
            g->Travel[i] = A * std::sin((2 * i + shiftDeg) * M_PI / 180);
        }
        g->Travel[180] = g->Travel[0];
        g->PistonPos[180] = g->PistonPos[0];
    }
};

TEST(ValveEvents, PercentOfStrokeFromEachDeadCentre)
{
    MadeUp m(3);
    m.g->ShowResults();
    const double c = std::cos(std::asin(1.0 / 3));
    EXPECT_NEAR(m.g->EventPercent[AdmissionFront], 50 * (1 - c), 0.02);
    EXPECT_NEAR(m.g->EventPercent[CutOffFront], 50 * (1 + c), 0.02);
    EXPECT_NEAR(m.g->EventPercent[AdmissionBack], 50 * (1 - c), 0.02);
    EXPECT_NEAR(m.g->EventPercent[CutOffBack], 50 * (1 + c), 0.02);
    // Release of the front at the back dead centre: 100 % of the front's
    // stroke; compression of the back there too: 0 % of the back's.
    EXPECT_NEAR(m.g->EventPercent[ReleaseFront], 100, 0.02);
    EXPECT_NEAR(m.g->EventPercent[CompressionBack], 0, 0.02);
    EXPECT_EQ(m.g->Text(ResultLabel::LbCoF), plat::FormatGeneral(m.g->EventPercent[CutOffFront], 4));
}

TEST(ValveEvents, SampleExactlyAtTheLevelFindsNoEvent)
{
    // Travel 0 exactly at step 0 and the exhaust lap 0: the rising crossing
    // through 0 there is neither in the pair 179-180 nor in 0-1.
    MadeUp m(3);
    ASSERT_EQ(m.g->Travel[0], 0.0);
    m.g->ShowResults();
    EXPECT_FALSE(m.g->EventFound[CompressionFront]);
    EXPECT_FALSE(m.g->EventFound[ReleaseBack]);
    EXPECT_EQ(m.g->Text(ResultLabel::LbCpF), "none");
    EXPECT_EQ(m.g->Text(ResultLabel::LbExB), "none");
    EXPECT_EQ(m.g->EventPercent[CompressionFront], 100.0);
    EXPECT_EQ(m.g->EventPercent[ReleaseBack], 100.0);
}

TEST(ValveEvents, CrossingBetween358And360IsFound)
{
    // Shifted by 1 degree the travel rises through 0 between step 179 and
    // step 180 (= step 0): found, interpolated half way.
    MadeUp m(3, 1);
    double pos[EventCount] = {};
    m.g->FindValveEvents(pos);
    ASSERT_TRUE(m.g->EventFound[CompressionFront]);
    const double half = (m.g->PistonPos[179] + m.g->PistonPos[180]) / 2;
    EXPECT_NEAR(pos[CompressionFront], half, 1e-9);
    EXPECT_TRUE(m.g->EventFound[ReleaseBack]);
    EXPECT_EQ(pos[ReleaseBack], pos[CompressionFront]);
}

TEST(ValveEvents, InterpolationAtTheCrossingLevel)
{
    MadeUp m(3);
    // Put one crossing of the steam lap exactly a quarter of the way from
    // step 10 to step 11.
    for (int i = 0; i <= 180; ++i)
        m.g->Travel[i] = i <= 10 ? 2.0 : (i <= 60 ? 0.0 : 2.0);
    m.g->Travel[10] = 1.5;
    m.g->Travel[11] = -0.5; // falls through 1 at a quarter of the way
    m.g->Travel[180] = m.g->Travel[0];
    double pos[EventCount] = {};
    m.g->FindValveEvents(pos);
    ASSERT_TRUE(m.g->EventFound[CutOffFront]);
    EXPECT_NEAR(pos[CutOffFront], m.g->PistonPos[10] + 0.25 * (m.g->PistonPos[11] - m.g->PistonPos[10]), 1e-12);
}

TEST(ResultsFigures, PortOpeningIsCappedAtThePortWidth)
{
    const struct {
        double A, port;
        double expected; // both ends
    } cases[] = {
        {3, 1.5, 1.5},   // opens 2 in.: shown as the port, 1.5
        {3, 5, 2},       // opens 2 in.
        {0.5, 1.5, -0.5} // never opens: negative, unchanged
    };
    for (const auto& c : cases) {
        MadeUp m(c.A, 0, 1, 0, c.port);
        m.g->ShowResults();
        EXPECT_NEAR(m.g->PortOpeningFront, c.expected, 1e-9);
        EXPECT_NEAR(m.g->PortOpeningBack, c.expected, 1e-9);
        EXPECT_EQ(m.g->Text(ResultLabel::LbPopF), plat::FormatGeneral(m.g->PortOpeningFront, 4));
        EXPECT_GE(m.g->TravelMax, 0);
        EXPECT_LE(m.g->TravelMin, 0);
    }
}

TEST(ResultsFigures, ValveThatNeverPassesTheLapShowsNoneAndNothingCarriesOver)
{
    ScratchDir dir;
    plat::RecordingUi ui;
    auto g = std::make_unique<TValveGear>(ui);
    g->WorkDir = dir.Path();
    g->LoadEngine(test::Pacific());
    g->RunSweep("30");
    ASSERT_TRUE(g->EventFound[CutOffFront]);

    // Another engine on the same form whose valve never passes its steam lap.
    g->LoadEngine(test::OutsideSuspensionBigLap());
    g->RunSweep("15");
    const auto t = test::ValveTable(dir.File("valve.bin"));
    for (int j : {AdmissionFront, CutOffFront, AdmissionBack, CutOffBack}) {
        EXPECT_FALSE(g->EventFound[j]);
        EXPECT_EQ(g->EventPos[j], 0.0);
        EXPECT_EQ(t[182 + j], 0.0) << "admission and cut-off that never happen are written as 0";
    }
    for (auto l : {ResultLabel::LbAdmF, ResultLabel::LbCoF, ResultLabel::LbAdmB, ResultLabel::LbCoB})
        EXPECT_EQ(g->Text(l), "none");
    EXPECT_TRUE(g->EventFound[ReleaseFront]);
    EXPECT_NE(g->Text(ResultLabel::LbExF), "none");
    EXPECT_LT(g->PortOpeningFront, 0);
}

TEST(ResultsFigures, LabelsOfTheForm)
{
    struct View : IResultsView {
        std::vector<std::pair<ResultLabel, std::string>> changes;
        int ovals = 0;
        void LabelChanged(ResultLabel l, const std::string& t) override { changes.emplace_back(l, t); }
        void DrawOval(const TValveGear&) override { ++ovals; }
    } view;
    ScratchDir dir;
    plat::RecordingUi ui;
    auto g = std::make_unique<TValveGear>(ui, &view);
    g->WorkDir = dir.Path();
    g->LoadEngine(test::Mogul());
    g->RunSweep("25");
    g->ShowReturnCrankAndLink();
    EXPECT_EQ(view.ovals, 1);
    ASSERT_GE(view.changes.size(), 3u);
    EXPECT_EQ(view.changes[0].first, ResultLabel::LbMid_deg);
    EXPECT_EQ(view.changes[1].first, ResultLabel::LbDieDef);
    EXPECT_EQ(view.changes[2].first, ResultLabel::LbEccRod);
    const auto F = [](double v) { return plat::FormatGeneral(v, 4); };
    EXPECT_EQ(g->Text(ResultLabel::LbDieDef), F(std::fabs(g->DieDeflection)));
    EXPECT_EQ(g->Text(ResultLabel::LbLeadB), F(std::fabs(g->Travel[0]) - 1));
    EXPECT_EQ(g->Text(ResultLabel::LbLeadF), F(std::fabs(g->Travel[90]) - 1));
    // Outside admission: "leads" by 90 - rho.
    EXPECT_EQ(g->Text(ResultLabel::LbAngleText), "Return crank leads main crank by");
    EXPECT_EQ(g->Text(ResultLabel::LbAngle), F(90 - g->ReturnCrankAngle * 180 / 3.14159265));
    EXPECT_EQ(g->Text(ResultLabel::LbLinkmin), F(g->LinkMin * 180 / 3.14159265));
    EXPECT_EQ(g->Text(ResultLabel::LbLinkmax), F(g->LinkMax * 180 / 3.14159265));
    EXPECT_LE(g->LinkMin, 0);
    EXPECT_GE(g->LinkMax, 0);
    EXPECT_EQ(g->Text(ResultLabel::LbRetcrank), F(g->ReturnCrankLength));
    // The oval diagram's world coordinates.
    EXPECT_EQ(g->OvalLapHigh, 0.5 + 1.0 / 6);
    EXPECT_EQ(g->OvalCurve[0].x, g->PistonPos[0] / 26 + 0.5);

    g->LoadEngine(test::Pacific());
    g->RunSweep("30");
    g->ShowReturnCrankAndLink();
    EXPECT_EQ(g->Text(ResultLabel::LbAngleText), "Return crank lags main crank by");
    EXPECT_EQ(g->Text(ResultLabel::LbAngle), F(g->ReturnCrankAngle * 180 / 3.14159265 + 90));

    // "CLEAR  FORM" empties all but the die deflection and the mid gear.
    g->ClearResults();
    for (int l = 0; l < ResultLabelCount; ++l) {
        const auto label = static_cast<ResultLabel>(l);
        const bool kept = label == ResultLabel::LbDieDef || label == ResultLabel::LbMid_deg;
        EXPECT_EQ(g->Text(label).empty(), !kept) << LabelName(label);
    }
}

// ---- warnings -------------------------------------------------------------

TEST(Warnings, GearThatCannotBeAssembledOrDoesNotSettle)
{
    shed::KestrowEngine shortLink = test::Pacific();
    shortLink.TtoT = 8;
    shed::KestrowEngine longTop = test::Pacific();
    longTop.CombTop = 19;
    const struct {
        const char* what;
        shed::KestrowEngine engine;
        std::vector<std::string> boxes;
    } cases[] = {
        {"the eccentric rod cannot reach", shortLink, {UnassembledWarning(129, Construction::TailPin)}},
        {"the anchor link cannot reach, and the valve does not settle",
         longTop,
         {UnassembledWarning(82, Construction::LeverFoot), UnsettledWarning(75)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->WorkDir = dir.Path();
        g->LoadEngine(c.engine);
        ASSERT_TRUE(ui.shown.empty());
        g->RunSweep("30");
        EXPECT_EQ(ui.Texts(), c.boxes);
        for (const auto& b : ui.shown)
            EXPECT_EQ(b.caption, "Message");
        // The sweep still finishes: both files are written.
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")).size(), 1560u);
        EXPECT_TRUE(test::Exists(dir.File("results.txt")));
    }
    EXPECT_NE(UnassembledWarning(129, Construction::TailPin).find("step 129 (crank angle 258 deg.)"),
              std::string::npos);
}

// ---- faults and files -----------------------------------------------------

struct FaultCase {
    const char* what;
    shed::KestrowEngine engine;
    std::vector<std::string> boxes; // the boxes shown, in order
    bool resultsWritten;
};

TEST(Faults, WhatIsAndIsNotWritten)
{
    shed::KestrowEngine noStroke = test::Pacific();
    noStroke.Mcrank = 0;
    shed::KestrowEngine noLap = test::Pacific();
    noLap.Slap = 0;
    const shed::KestrowEngine shortRod = test::ShortConrod();
    const FaultCase cases[] = {
        // Found when the oval diagram is drawn, after results.txt.
        {"stroke of 0", noStroke, {"Invalid floating point operation"}, true},
        {"steam lap of 0", noLap, {"Invalid floating point operation"}, true},
        // Found in the revolution: nothing is written.
        {"connecting rod shorter than the crank", shortRod,
         {"sqrt: DOMAIN error", "Invalid floating point operation"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::vector<std::uint8_t> oldValve(1560, 0x5a);
        test::WriteBytes(dir.File("valve.bin"), oldValve);
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->WorkDir = dir.Path();
        EXPECT_TRUE(plat::RunHandler(ui, [&] { g->LoadEngine(c.engine); }));
        const bool ran = plat::RunHandler(ui, [&] {
            g->RunSweep("30");
            g->ShowReturnCrankAndLink();
        });
        EXPECT_FALSE(ran);
        EXPECT_EQ(ui.Texts(), c.boxes);
        EXPECT_EQ(test::Exists(dir.File("results.txt")), c.resultsWritten);
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")), oldValve) << "valve.bin is not rewritten";
        // Shown at once after the first solution; the rest is not.
        EXPECT_FALSE(g->Text(ResultLabel::LbDieDef).empty());
        EXPECT_FALSE(g->Text(ResultLabel::LbEccRod).empty());
        EXPECT_TRUE(g->Text(ResultLabel::LbCoF).empty());
        EXPECT_TRUE(g->Text(ResultLabel::LbRetcrank).empty());
    }
}

// Faults met in the revolution, at the step where solving one step after the
// other meets them: a valve iteration that runs away ends in an overflow
// (the squared length of the radius rod is the first infinite value), a
// crosshead that cannot be placed in a domain error. Nothing is written, and
// the rows after that step keep what they held (0 on a new form), whatever
// the steps solved side by side had done to them before they gave way.
TEST(Faults, RevolutionStopsAtTheStepOfTheFault)
{
    shed::KestrowEngine shortLink = test::Pacific();
    shortLink.TtoT = 1;
    shed::KestrowEngine longReturnCrank = test::Pacific();
    longReturnCrank.Rcrank = 60;
    shed::KestrowEngine longLeverTop = test::Pacific();
    longLeverTop.CombTop = 25;
    shed::KestrowEngine conrod10 = test::Pacific();
    conrod10.Conrod = 10;
    const struct {
        const char* what;
        shed::KestrowEngine engine;
        const char* angle;
        int step; // where the revolution stops
        std::vector<std::string> boxes;
    } cases[] = {
        {"short link", shortLink, "30", 5, {"Floating point overflow"}},
        {"short link, less gear", shortLink, "20", 5, {"Floating point overflow"}},
        {"long return crank", longReturnCrank, "5", 77,
         {UnassembledWarning(5, Construction::TailPin), "Floating point overflow"}},
        {"long lever top", longLeverTop, "-30", 8,
         {UnassembledWarning(3, Construction::LeverFoot), UnsettledWarning(0), "Floating point overflow"}},
        {"connecting rod of 10", conrod10, "90", 23,
         {"sqrt: DOMAIN error", UnassembledWarning(0, Construction::Die), "Invalid floating point operation"}},
        {"connecting rod of 10, less gear", conrod10, "75", 23,
         {"sqrt: DOMAIN error", UnassembledWarning(0, Construction::Die), "Invalid floating point operation"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(c.angle);
        ScratchDir dir;
        const std::vector<std::uint8_t> oldValve(1560, 0x5a);
        test::WriteBytes(dir.File("valve.bin"), oldValve);
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->WorkDir = dir.Path();
        g->LoadEngine(c.engine);
        ASSERT_TRUE(ui.shown.empty());
        EXPECT_FALSE(plat::RunHandler(ui, [&] {
            g->RunSweep(c.angle);
            g->ShowReturnCrankAndLink();
        }));
        EXPECT_EQ(ui.Texts(), c.boxes);
        EXPECT_EQ(ui.shown.back().kind, plat::ShownBox::Kind::Error);
        if (c.boxes.front() == "sqrt: DOMAIN error") {
            EXPECT_EQ(ui.shown.front().kind, plat::ShownBox::Kind::MathError);
        }
        EXPECT_EQ(g->Step, c.step);
        EXPECT_FALSE(g->LastRevolutionSideBySide);
        EXPECT_FALSE(test::Exists(dir.File("results.txt")));
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")), oldValve) << "valve.bin is not rewritten";
        EXPECT_TRUE(g->Text(ResultLabel::LbCoF).empty());
        for (int s = c.step + 1; s < TableRows; ++s) {
            EXPECT_EQ(g->PistonPos[s], 0.0) << "step " << s;
            for (int p = 0; p < PointCount; ++p)
                ASSERT_TRUE(g->X[s][p] == 0.0 && g->Y[s][p] == 0.0) << "step " << s << " point " << p;
        }
    }
}

TEST(Faults, AngleThatIsNotANumberChangesNothing)
{
    ScratchDir dir;
    plat::RecordingUi ui;
    auto g = std::make_unique<TValveGear>(ui);
    g->WorkDir = dir.Path();
    g->LoadEngine(test::Pacific());
    g->RunSweep("30");
    const double arm = g->ArmAngle, cut = g->EventPercent[CutOffFront];
    const auto before = ReadBytes(dir.File("results.txt"));
    EXPECT_FALSE(plat::RunHandler(ui, [&] { g->RunSweep("3O"); }));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"'3O' is not a valid floating point value"});
    EXPECT_EQ(g->ArmAngle, arm);
    EXPECT_EQ(g->EventPercent[CutOffFront], cut);
    EXPECT_EQ(ReadBytes(dir.File("results.txt")), before);
}

class FailingWriter : public IFileWriter {
public:
    std::string failOpen, failWrite; // file names (last part of the path)
    std::vector<std::string> opened;
    bool Open(const std::string& path) override
    {
        current_ = path.substr(path.find_last_of('/') + 1);
        opened.push_back(current_);
        return current_ != failOpen;
    }
    bool Write(const void*, std::size_t) override { return current_ != failWrite; }
    bool Close() override { return true; }

private:
    std::string current_;
};

TEST(Files, FileThatCannotBeWrittenAbandonsTheGo)
{
    const struct {
        const char* what;
        const char* failOpen;
        const char* failWrite;
        const char* box;
        std::vector<std::string> opened;
        bool eventsShown;
    } cases[] = {
        {"results.txt cannot be opened", "results.txt", "", "Can't open Results file", {"results.txt"}, false},
        {"results.txt cannot be written", "", "results.txt", "Can't write Results file", {"results.txt"}, false},
        {"valve.bin cannot be opened", "valve.bin", "", "Cannot open Valve data file", {"results.txt", "valve.bin"}, true},
        {"valve.bin cannot be written", "", "valve.bin", "Cannot write Valve data file", {"results.txt", "valve.bin"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FailingWriter writer;
        writer.failOpen = c.failOpen;
        writer.failWrite = c.failWrite;
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->FileWriter = &writer;
        g->LoadEngine(test::Pacific());
        EXPECT_FALSE(plat::RunHandler(ui, [&] {
            g->RunSweep("30");
            g->ShowReturnCrankAndLink();
        }));
        ASSERT_EQ(ui.shown.size(), 1u) << "the box only: the abandoned Go is not reported again";
        EXPECT_EQ(ui.shown[0].text, c.box);
        EXPECT_EQ(ui.shown[0].caption, "Message");
        EXPECT_EQ(writer.opened, c.opened);
        EXPECT_EQ(g->Text(ResultLabel::LbCoF).empty(), !c.eventsShown);
        EXPECT_TRUE(g->Text(ResultLabel::LbRetcrank).empty());
    }
}

TEST(Files, RealFolders)
{
    // A folder that does not exist: results.txt cannot be opened.
    {
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->WorkDir = "/nonexistent/kestrow";
        g->LoadEngine(test::Pacific());
        EXPECT_THROW(g->RunSweep("30"), plat::EAbort);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Can't open Results file"});
    }
    // valve.bin is a folder: results.txt is written, valve.bin is not.
    {
        ScratchDir dir;
        ASSERT_EQ(::mkdir(dir.File("valve.bin").c_str(), 0755), 0);
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->WorkDir = dir.Path();
        g->LoadEngine(test::Pacific());
        EXPECT_THROW(g->RunSweep("30"), plat::EAbort);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Cannot open Valve data file"});
        EXPECT_EQ(ReadBytes(dir.File("results.txt")), ReadBytes(Fixture("pacific_p30.results.txt")));
    }
}

} // namespace
} // namespace kestrow

// The sweep of "Go": results.txt, valve.bin, the valve events and the
// figures of the results form, the warnings and the faults.
#include "NumFmt.h"
#include "RecordingUi.h"
#include "ResultsSession.h"
#include "TestSupport.h"
#include "ValveEvents.h"
#include "ValveGear.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <sys/stat.h>

namespace kestrow {
namespace {

using test::ReadBytes;

std::string Fixture(const std::string& name) { return std::string(KESTROW_FIXTURES_DIR) + "/" + name; }

// The results form as its window drives it: the engine handed over, "Go" at
// an angle text (raising what the button handler would show), the labels,
// and the calculation behind it.
class Form {
public:
    explicit Form(plat::IUserInterface& ui, const std::string& dir = "") : s_(ui)
    {
        if (!dir.empty())
            s_.SetWorkDir(dir);
    }
    ResultsSession& Session() { return s_; }
    void LoadEngine(const shed::KestrowEngine& e) { s_.ShowEngine(e); }
    void Go(const std::string& angle)
    {
        s_.AngleChanged(angle);
        s_.Go();
    }
    const std::string& Text(ResultLabel l) const { return s_.Text(l); }
    const TValveGear* operator->() const { return &s_.Gear(); }

private:
    ResultsSession s_;
};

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
        ScratchFolder dir;
        plat::RecordingUi ui;
        Form g(ui, dir.Path());
        g.LoadEngine(c.engine);
        for (const char* a : c.angles)
            g.Go(a);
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
    ScratchFolder dir;
    plat::RecordingUi ui;
    Form g(ui, dir.Path());
    g.LoadEngine(test::Pacific());
    g.Go("30");
    const auto t = test::ValveTable(dir.File("valve.bin"));
    ASSERT_EQ(t.size(), 195u);
    EXPECT_EQ(t[180], t[0]);
    EXPECT_EQ(t[181], 0.0);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(t[182 + j], g->Events().percent[j]);
    EXPECT_EQ(t[190], 2.0);
    for (int i = 191; i < 195; ++i)
        EXPECT_EQ(t[i], 0.0);
    // The file is the table the form holds.
    for (int i = 0; i < 195; ++i)
        ASSERT_EQ(t[i], g->Travel()[i]) << i;
    // Centred on the dead-centre positions, positive and about lap plus lead
    // at step 0.
    EXPECT_NEAR(t[0] + t[90], 0, 1e-12);
    EXPECT_NEAR(t[0], 1.6 + 0.25, 0.01);
}

TEST(SweepFiles, SweepWithoutFilesGivesWhatGoWrites)
{
    ScratchFolder dir;
    plat::RecordingUi ui;
    auto g = std::make_unique<TValveGear>(ui);
    g->SetFiles(dir.Path(), plat::FileReplacer::Default());
    g->LoadEngine(test::Pacific());
    const SweepOutcome o = g->Sweep(30);
    EXPECT_EQ(test::FolderEntries(dir.Path()), 0u) << "no file is written";
    const auto bytes = shed::EncodeValveTable(o.valveTable);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), ReadBytes(Fixture("pacific_p30.valve.bin")));
    EXPECT_EQ(o.figures.direction, 1);
    EXPECT_TRUE(o.warnings.empty());
    EXPECT_TRUE(o.figures.revolution.events.found[CutOffFront]);
    EXPECT_EQ(o.figures.revolution.events.percent[CutOffFront], o.valveTable[182 + CutOffFront]);

    // Its warnings are those its message boxes show.
    shed::KestrowEngine shortLink = test::Pacific();
    shortLink.TtoT = 8;
    g->LoadEngine(shortLink);
    const SweepOutcome w = g->Sweep(30);
    EXPECT_EQ(w.warnings, std::vector<std::string>{UnassembledWarning(129, Construction::TailPin)});
    EXPECT_EQ(ui.Texts(), w.warnings);
}

// A made-up revolution: piston at R cos(2 degrees x i), valve travel
// A sin(2 degrees x (i + shift)). Events then fall where the circle says:
// admissions at 50 (1 - cos a) percent, cut-offs at 50 (1 + cos a), with
// sin a = lap / A.
struct MadeUp {
    shed::KestrowEngine e{};
    double travel[TableRows] = {};
    double pos[TableRows] = {};
    explicit MadeUp(double A, double shiftDeg = 0, double slap = 1, double elap = 0, double port = 1.5)
    {
        e.Mcrank = 20;
        e.ValveType = 1;
        e.Slap = slap;
        e.Elap = elap;
        e.Port = port;
        for (int i = 0; i <= 180; ++i) {
            pos[i] = 10 * std::cos(2 * i * M_PI / 180);
            travel[i] = A * std::sin((2 * i + shiftDeg) * M_PI / 180);
        }
        travel[180] = travel[0];
        pos[180] = pos[0];
    }
    RevolutionFigures Analyse() const { return AnalyseRevolution(travel, pos, e); }
};

TEST(ValveEvents, PercentOfStrokeFromEachDeadCentre)
{
    const MadeUp m(3);
    const auto f = m.Analyse();
    const double c = std::cos(std::asin(1.0 / 3));
    EXPECT_NEAR(f.events.percent[AdmissionFront], 50 * (1 - c), 0.02);
    EXPECT_NEAR(f.events.percent[CutOffFront], 50 * (1 + c), 0.02);
    EXPECT_NEAR(f.events.percent[AdmissionBack], 50 * (1 - c), 0.02);
    EXPECT_NEAR(f.events.percent[CutOffBack], 50 * (1 + c), 0.02);
    // Release of the front at the back dead centre: 100 % of the front's
    // stroke; compression of the back there too: 0 % of the back's.
    EXPECT_NEAR(f.events.percent[ReleaseFront], 100, 0.02);
    EXPECT_NEAR(f.events.percent[CompressionBack], 0, 0.02);
}

TEST(ValveEvents, SampleExactlyAtTheLevelFindsNoEvent)
{
    // Travel 0 exactly at step 0 and the exhaust lap 0: the rising crossing
    // through 0 there is neither in the pair 179-180 nor in 0-1.
    const MadeUp m(3);
    ASSERT_EQ(m.travel[0], 0.0);
    const auto f = m.Analyse();
    EXPECT_FALSE(f.events.found[CompressionFront]);
    EXPECT_FALSE(f.events.found[ReleaseBack]);
    EXPECT_EQ(f.events.percent[CompressionFront], 100.0);
    EXPECT_EQ(f.events.percent[ReleaseBack], 100.0);
    EXPECT_EQ(f.events.pos[CompressionFront], 0.0);
    // The search leaves the position of an event it does not find as it was.
    ValveEvents ev;
    ev.pos[CompressionFront] = 7.5;
    FindValveEvents(m.travel, m.pos, m.e, ev);
    EXPECT_FALSE(ev.found[CompressionFront]);
    EXPECT_EQ(ev.pos[CompressionFront], 7.5);
}

TEST(ValveEvents, CrossingBetween358And360IsFound)
{
    // Shifted by 1 degree the travel rises through 0 between step 179 and
    // step 180 (= step 0): found, interpolated half way.
    const MadeUp m(3, 1);
    ValveEvents ev;
    FindValveEvents(m.travel, m.pos, m.e, ev);
    ASSERT_TRUE(ev.found[CompressionFront]);
    const double half = (m.pos[179] + m.pos[180]) / 2;
    EXPECT_NEAR(ev.pos[CompressionFront], half, 1e-9);
    EXPECT_TRUE(ev.found[ReleaseBack]);
    EXPECT_EQ(ev.pos[ReleaseBack], ev.pos[CompressionFront]);
}

TEST(ValveEvents, InterpolationAtTheCrossingLevel)
{
    MadeUp m(3);
    // Put one crossing of the steam lap exactly a quarter of the way from
    // step 10 to step 11.
    for (int i = 0; i <= 180; ++i)
        m.travel[i] = i <= 10 ? 2.0 : (i <= 60 ? 0.0 : 2.0);
    m.travel[10] = 1.5;
    m.travel[11] = -0.5; // falls through 1 at a quarter of the way
    m.travel[180] = m.travel[0];
    ValveEvents ev;
    FindValveEvents(m.travel, m.pos, m.e, ev);
    ASSERT_TRUE(ev.found[CutOffFront]);
    EXPECT_NEAR(ev.pos[CutOffFront], m.pos[10] + 0.25 * (m.pos[11] - m.pos[10]), 1e-12);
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
        const auto f = MadeUp(c.A, 0, 1, 0, c.port).Analyse();
        EXPECT_NEAR(f.portOpeningFront, c.expected, 1e-9);
        EXPECT_NEAR(f.portOpeningBack, c.expected, 1e-9);
        EXPECT_GE(f.travel.max, 0);
        EXPECT_LE(f.travel.min, 0);
    }
}

TEST(ResultsFigures, ValveThatNeverPassesTheLapShowsNoneAndNothingCarriesOver)
{
    ScratchFolder dir;
    plat::RecordingUi ui;
    Form g(ui, dir.Path());
    g.LoadEngine(test::Pacific());
    g.Go("30");
    ASSERT_TRUE(g->Events().found[CutOffFront]);

    // Another engine on the same form whose valve never passes its steam lap.
    g.LoadEngine(test::OutsideSuspensionBigLap());
    g.Go("15");
    const auto t = test::ValveTable(dir.File("valve.bin"));
    for (int j : {AdmissionFront, CutOffFront, AdmissionBack, CutOffBack}) {
        EXPECT_FALSE(g->Events().found[j]);
        EXPECT_EQ(g->Events().pos[j], 0.0);
        EXPECT_EQ(t[182 + j], 0.0) << "admission and cut-off that never happen are written as 0";
    }
    for (auto l : {ResultLabel::LbAdmF, ResultLabel::LbCoF, ResultLabel::LbAdmB, ResultLabel::LbCoB})
        EXPECT_EQ(g.Text(l), "none");
    EXPECT_TRUE(g->Events().found[ReleaseFront]);
    EXPECT_NE(g.Text(ResultLabel::LbExF), "none");
    EXPECT_LT(g->Results().revolution.portOpeningFront, 0);
}

TEST(ResultsFigures, LabelsOfTheForm)
{
    struct View : IResultsFormView {
        std::vector<std::pair<ResultLabel, std::string>> changes;
        int ovals = 0;
        void LabelChanged(ResultLabel l, const std::string& t) override { changes.emplace_back(l, t); }
        void DrawOval(const ResultsSession&) override { ++ovals; }
    } view;
    ScratchFolder dir;
    plat::RecordingUi ui;
    Form g(ui, dir.Path());
    g.Session().SetView(&view);
    g.LoadEngine(test::Mogul());
    view.changes.clear();
    g.Go("25");
    EXPECT_EQ(view.ovals, 1);
    ASSERT_GE(view.changes.size(), 3u);
    EXPECT_EQ(view.changes[0].first, ResultLabel::LbDieDef);
    EXPECT_EQ(view.changes[1].first, ResultLabel::LbEccRod);
    const auto F = [](double v) { return plat::FormatGeneral(v, 4); };
    const RevolutionFigures& r = g->Results().revolution;
    EXPECT_EQ(g.Text(ResultLabel::LbDieDef), F(std::fabs(g->Results().dieDeflection)));
    EXPECT_EQ(g.Text(ResultLabel::LbLeadB), F(std::fabs(g->Travel()[0]) - 1));
    EXPECT_EQ(g.Text(ResultLabel::LbLeadF), F(std::fabs(g->Travel()[90]) - 1));
    EXPECT_EQ(g.Text(ResultLabel::LbCoF), F(r.events.percent[CutOffFront]));
    EXPECT_EQ(g.Text(ResultLabel::LbCpB), F(r.events.percent[CompressionBack]));
    EXPECT_EQ(g.Text(ResultLabel::LbPopF), F(r.portOpeningFront));
    EXPECT_EQ(g.Text(ResultLabel::LbPopB), F(r.portOpeningBack));
    // Outside admission: "leads" by 90 - rho.
    EXPECT_EQ(g.Text(ResultLabel::LbAngleText), "Return crank leads main crank by");
    EXPECT_EQ(g.Text(ResultLabel::LbAngle), F(90 - g->Mid().returnCrankAngle * 180 / 3.14159265));
    EXPECT_EQ(g.Text(ResultLabel::LbLinkmin), F(g->Results().linkMin * 180 / 3.14159265));
    EXPECT_EQ(g.Text(ResultLabel::LbLinkmax), F(g->Results().linkMax * 180 / 3.14159265));
    EXPECT_LE(g->Results().linkMin, 0);
    EXPECT_GE(g->Results().linkMax, 0);
    EXPECT_EQ(g.Text(ResultLabel::LbRetcrank), F(g->Mid().returnCrankLength));
    // The oval diagram's world coordinates.
    EXPECT_EQ(g->Oval().levels.lapHigh, 0.5 + 1.0 / 6);
    EXPECT_EQ(g->Oval().curve[0].x, g->PistonPositions()[0] / 26 + 0.5);

    g.LoadEngine(test::Pacific());
    g.Go("30");
    EXPECT_EQ(g.Text(ResultLabel::LbAngleText), "Return crank lags main crank by");
    EXPECT_EQ(g.Text(ResultLabel::LbAngle), F(g->Mid().returnCrankAngle * 180 / 3.14159265 + 90));

    // The user's decimal separator.
    g.Session().SetDecimalSeparator(',');
    g.Go("12,5");
    EXPECT_EQ(g->ArmAngle(), 12.5 * 3.14159265 * (1.0 / 180));
    EXPECT_NE(g.Text(ResultLabel::LbCoF).find(','), std::string::npos);

    // "CLEAR  FORM" empties all but the die deflection and the mid gear.
    g.Session().ClearResults();
    for (int l = 0; l < ResultLabelCount; ++l) {
        const auto label = static_cast<ResultLabel>(l);
        const bool kept = label == ResultLabel::LbDieDef || label == ResultLabel::LbMid_deg;
        EXPECT_EQ(g.Text(label).empty(), !kept) << LabelName(label);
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
        ScratchFolder dir;
        plat::RecordingUi ui;
        Form g(ui, dir.Path());
        g.LoadEngine(c.engine);
        ASSERT_TRUE(ui.shown.empty());
        g.Go("30");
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
};

TEST(Faults, WhatIsAndIsNotWritten)
{
    shed::KestrowEngine noStroke = test::Pacific();
    noStroke.Mcrank = 0;
    shed::KestrowEngine noLap = test::Pacific();
    noLap.Slap = 0;
    const shed::KestrowEngine shortRod = test::ShortConrod();
    // A stroke or a steam lap of 0 (which would divide by zero when the oval
    // diagram is drawn, after results.txt) is refused before anything runs.
    for (const auto& [engine, box] :
         {std::pair{noStroke, "Engine \"Pacific 20x28\": Main crank = 0 is outside its range 0 .. 500 in, 0 excluded"},
          std::pair{noLap, "Engine \"Pacific 20x28\": Steam Lap = 0 is outside its range 0 .. 1000 in, 0 excluded"}}) {
        SCOPED_TRACE(box);
        ScratchFolder dir;
        const std::vector<std::uint8_t> oldValve(1560, 0x5a);
        test::WriteBytes(dir.File("valve.bin"), oldValve);
        plat::RecordingUi ui;
        Form g(ui, dir.Path());
        const shed::KestrowEngine& picked = engine; // a lambda takes no structured binding
        EXPECT_FALSE(plat::RunHandler(ui, [&] { g.LoadEngine(picked); }));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{box});
        EXPECT_FALSE(test::Exists(dir.File("results.txt")));
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")), oldValve);
    }
    // results.txt and valve.bin are written together at the end: a fault
    // anywhere before writes neither.
    const FaultCase cases[] = {
        // Found in the revolution: nothing is written.
        {"connecting rod shorter than the crank", shortRod, {"sqrt: DOMAIN error", "Invalid floating point operation"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::vector<std::uint8_t> oldValve(1560, 0x5a);
        test::WriteBytes(dir.File("valve.bin"), oldValve);
        plat::RecordingUi ui;
        Form g(ui, dir.Path());
        EXPECT_TRUE(plat::RunHandler(ui, [&] { g.LoadEngine(c.engine); }));
        g.Session().AngleChanged("30");
        EXPECT_FALSE(g.Session().GoClick());
        EXPECT_EQ(ui.Texts(), c.boxes);
        EXPECT_FALSE(test::Exists(dir.File("results.txt")));
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")), oldValve) << "valve.bin is not rewritten";
        // Shown at once after the first solution; the rest is not.
        EXPECT_FALSE(g.Text(ResultLabel::LbDieDef).empty());
        EXPECT_FALSE(g.Text(ResultLabel::LbEccRod).empty());
        EXPECT_TRUE(g.Text(ResultLabel::LbCoF).empty());
        EXPECT_TRUE(g.Text(ResultLabel::LbRetcrank).empty());
    }
}

// Faults met in the revolution, at the step where they happen: a valve
// iteration that runs away ends in an overflow (the squared length of the
// radius rod is the first infinite value), a crosshead that cannot be placed
// in a domain error. Nothing is written, and the rows after that step keep
// what they held (0 on a new form).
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
        {"long return crank",
         longReturnCrank,
         "5",
         77,
         {UnassembledWarning(5, Construction::TailPin), "Floating point overflow"}},
        {"long lever top",
         longLeverTop,
         "-30",
         8,
         {UnassembledWarning(3, Construction::LeverFoot), UnsettledWarning(0), "Floating point overflow"}},
        {"connecting rod of 10",
         conrod10,
         "90",
         23,
         {"sqrt: DOMAIN error", UnassembledWarning(0, Construction::Die), "Invalid floating point operation"}},
        {"connecting rod of 10, less gear",
         conrod10,
         "75",
         23,
         {"sqrt: DOMAIN error", UnassembledWarning(0, Construction::Die), "Invalid floating point operation"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(c.angle);
        ScratchFolder dir;
        const std::vector<std::uint8_t> oldValve(1560, 0x5a);
        test::WriteBytes(dir.File("valve.bin"), oldValve);
        plat::RecordingUi ui;
        Form g(ui, dir.Path());
        g.LoadEngine(c.engine);
        ASSERT_TRUE(ui.shown.empty());
        g.Session().AngleChanged(c.angle);
        EXPECT_FALSE(g.Session().GoClick());
        EXPECT_EQ(ui.Texts(), c.boxes);
        EXPECT_EQ(ui.shown.back().kind, plat::ShownBox::Kind::Error);
        if (c.boxes.front() == "sqrt: DOMAIN error") {
            EXPECT_EQ(ui.shown.front().kind, plat::ShownBox::Kind::MathError);
        }
        EXPECT_EQ(g->Step(), c.step);
        EXPECT_FALSE(test::Exists(dir.File("results.txt")));
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")), oldValve) << "valve.bin is not rewritten";
        EXPECT_TRUE(g.Text(ResultLabel::LbCoF).empty());
        for (int s = c.step + 1; s < TableRows; ++s) {
            EXPECT_EQ(g->PistonPositions()[s], 0.0) << "step " << s;
            for (int p = 0; p < PointCount; ++p)
                ASSERT_TRUE(g->Joints().x[s][p] == 0.0 && g->Joints().y[s][p] == 0.0) << "step " << s << " point " << p;
        }
    }
}

TEST(Faults, AngleThatIsNotANumberChangesNothing)
{
    ScratchFolder dir;
    plat::RecordingUi ui;
    Form g(ui, dir.Path());
    g.LoadEngine(test::Pacific());
    g.Go("30");
    const double arm = g->ArmAngle(), cut = g->Events().percent[CutOffFront];
    const auto before = ReadBytes(dir.File("results.txt"));
    g.Session().AngleChanged("3O");
    EXPECT_FALSE(g.Session().GoClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"'3O' is not a valid floating point value"});
    EXPECT_EQ(g->ArmAngle(), arm);
    EXPECT_EQ(g->Events().percent[CutOffFront], cut);
    EXPECT_EQ(g.Text(ResultLabel::LbCoF), "78.28");
    EXPECT_EQ(ReadBytes(dir.File("results.txt")), before);
}

// A replacer whose n-th write fails, as on a full disk.
class FailingReplacer : public plat::FileReplacer {
public:
    explicit FailingReplacer(int failAt) : failAt_(failAt) {}
    int writes = 0;

protected:
    bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) override
    {
        if (++writes == failAt_) {
            errno = ENOSPC;
            return false;
        }
        return plat::FileReplacer::WriteAll(fd, bytes);
    }

private:
    int failAt_;
};

// results.txt and valve.bin are made whole before either is put in place:
// one that cannot be written leaves both old files.
TEST(Files, FileThatCannotBeWrittenAbandonsTheGoAndKeepsBothOldFiles)
{
    const struct {
        const char* what;
        int failAt; // results.txt is written first, valve.bin second
        const char* box;
        const char* file;
    } cases[] = {
        {"results.txt cannot be written", 1, "Can't open Results file", "results.txt"},
        {"valve.bin cannot be written", 2, "Cannot open Valve data file", "valve.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::vector<std::uint8_t> oldResults = {'o', 'l', 'd', '\r', '\n'};
        const std::vector<std::uint8_t> oldValve(1560, 0x5a);
        test::WriteBytes(dir.File("results.txt"), oldResults);
        test::WriteBytes(dir.File("valve.bin"), oldValve);
        FailingReplacer replacer(c.failAt);
        plat::RecordingUi ui;
        Form g(ui, dir.Path());
        g.Session().SetFileReplacer(replacer);
        g.LoadEngine(test::Pacific());
        g.Session().AngleChanged("30");
        EXPECT_FALSE(g.Session().GoClick());
        ASSERT_EQ(ui.shown.size(), 1u) << "the box only: the abandoned Go is not reported again";
        EXPECT_EQ(ui.shown[0].text, std::string(c.box) + ": " + dir.File(c.file) + ": No space left on device");
        EXPECT_EQ(ui.shown[0].caption, "Message");
        EXPECT_EQ(replacer.writes, c.failAt);
        EXPECT_FALSE(g.Text(ResultLabel::LbCoF).empty()) << "the events were shown before the files";
        EXPECT_TRUE(g.Text(ResultLabel::LbRetcrank).empty());
        // Both old files, and no left-overs but the lock file.
        EXPECT_EQ(ReadBytes(dir.File("results.txt")), oldResults);
        EXPECT_EQ(ReadBytes(dir.File("valve.bin")), oldValve);
        EXPECT_EQ(test::FolderEntries(dir.Path()), 3u);
        EXPECT_TRUE(test::Exists(dir.File("kestrow-results.lock")));
    }
}

TEST(Files, RealFolders)
{
    // A folder that does not exist: results.txt cannot be written.
    {
        plat::RecordingUi ui;
        Form g(ui, "/nonexistent/kestrow");
        g.LoadEngine(test::Pacific());
        EXPECT_THROW(g.Go("30"), plat::EAbort);
        EXPECT_EQ(ui.Texts(),
                  std::vector<std::string>{
                      "Can't open Results file: /nonexistent/kestrow/results.txt: No such file or directory"});
    }
    // valve.bin is a folder: neither file is written.
    {
        ScratchFolder dir;
        ASSERT_EQ(::mkdir(dir.File("valve.bin").c_str(), 0755), 0);
        plat::RecordingUi ui;
        Form g(ui, dir.Path());
        g.LoadEngine(test::Pacific());
        EXPECT_THROW(g.Go("30"), plat::EAbort);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Cannot open Valve data file: " + dir.File("valve.bin") +
                                                       ": Is a directory"});
        EXPECT_FALSE(test::Exists(dir.File("results.txt")));
    }
}

} // namespace
} // namespace kestrow

// The results form as its window drives it: the handed-over engine, the
// angle text, "Go", "CLEAR  FORM", the labels, the oval and the solved gear.
#include "NumFmt.h"
#include "RecordingUi.h"
#include "ResultsSession.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrow {
namespace {

using test::ReadBytes;

// Drives a ResultsSession through the calls a window would make, and checks what it holds against
// what it reports. Message boxes land in a RecordingUi, label and oval callbacks in a FormView,
// and the written files in a ScratchFolder, where they are compared byte for byte with fixtures.
// Each run follows the same order: work folder, ShowEngine, AngleChanged, GoClick. The angle has
// to be given again after every ShowEngine, because the hand-over empties it.
std::string Fixture(const std::string& name) { return std::string(KESTROW_FIXTURES_DIR) + "/" + name; }

// Keeps label changes in the order they arrive. DrawOval reads the curve from inside the callback,
// so the later check of firstPoint shows that the curve was already complete when the draw was
// asked for.
struct FormView : IResultsFormView {
    std::vector<std::pair<ResultLabel, std::string>> changes;
    int ovals = 0;
    OvalPoint firstPoint;
    void LabelChanged(ResultLabel l, const std::string& t) override { changes.emplace_back(l, t); }
    void DrawOval(const ResultsSession& s) override
    {
        ++ovals;
        firstPoint = s.OvalCurvePoint(0);
    }
};

TEST(ResultsSession, HandOverAngleAndGo)
{
    ScratchFolder dir;
    plat::RecordingUi ui;
    FormView view;
    ResultsSession s(ui);
    s.SetWorkDir(dir.Path());
    s.SetView(&view);

    s.ShowEngine(test::Pacific());
    EXPECT_EQ(s.Text(ResultLabel::LbMid_deg), " down 9.854 deg. ");
    EXPECT_FALSE(s.GoEnabled());
    EXPECT_FALSE(s.AnimateEnabled());
    EXPECT_EQ(s.AngleText(), "");
    EXPECT_FALSE(s.HasSweep());

    s.AngleChanged("30");
    EXPECT_TRUE(s.GoEnabled());
    EXPECT_FALSE(s.AnimateEnabled());
    // Drops whatever the hand-over reported, so the count and order below belong to "Go" alone.
    view.changes.clear();
    ASSERT_TRUE(s.GoClick());
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(s.AnimateEnabled());
    EXPECT_TRUE(s.HasSweep());
    EXPECT_TRUE(s.Warnings().empty());

    // The files of the form, the labels in the order written, the oval once.
    EXPECT_EQ(ReadBytes(dir.File("results.txt")), ReadBytes(Fixture("pacific_p30.results.txt")));
    EXPECT_EQ(ReadBytes(dir.File("valve.bin")), ReadBytes(Fixture("pacific_p30.valve.bin")));
    ASSERT_EQ(view.changes.size(), 19u); // all figure labels but the mid gear
    EXPECT_EQ(view.changes[0].first, ResultLabel::LbDieDef);
    EXPECT_EQ(view.changes[1].first, ResultLabel::LbEccRod);
    EXPECT_EQ(view.changes.back().first, ResultLabel::LbRetcrank);
    // Each reported text must equal the final one, so a label written twice with different texts
    // would fail here.
    for (const auto& [label, text] : view.changes)
        EXPECT_EQ(text, s.Text(label)) << LabelName(label);
    EXPECT_EQ(s.Text(ResultLabel::LbCoF), "78.28");
    EXPECT_EQ(s.Text(ResultLabel::LbAngleText), "Return crank lags main crank by");
    EXPECT_EQ(view.ovals, 1);

    // Figures, the oval and the solved gear agree with the labels and files.
    const SweepFigures f = s.Figures();
    EXPECT_EQ(s.Text(ResultLabel::LbCoF), plat::FormatGeneral(f.revolution.events.percent[CutOffFront], 4));
    EXPECT_EQ(s.Text(ResultLabel::LbLeadB), plat::FormatGeneral(f.revolution.leadBack, 4));
    EXPECT_EQ(f.direction, 1);
    // Compared exactly: the shortened pi and the multiplication by (1.0 / 180) must stay in this
    // form, as M_PI or a plain division could change the last bits.
    EXPECT_EQ(f.armAngle, 30 * 3.14159265 * (1.0 / 180));
    const auto valve = test::ValveTable(dir.File("valve.bin"));
    for (int i = 0; i <= 180; ++i)
        ASSERT_EQ(s.ValveTravel(i), valve[i]) << i;
    EXPECT_EQ(view.firstPoint.x, s.OvalCurvePoint(0).x);
    // The oval is drawn in a unit square centred on 0.5. Its height stands for six steam laps, so
    // a travel of one lap, 1.6, lies at 0.5 + 1/6, about 0.667. Its width is the stroke: piston
    // positions of -14 and 14 fall on 0 and 1.
    EXPECT_EQ(s.OvalCurvePoint(45).y, s.ValveTravel(45) / (6 * 1.6) + 0.5);
    EXPECT_EQ(s.OvalCurvePoint(45).x, s.PistonPosition(45) / 28 + 0.5);
    EXPECT_EQ(s.Levels().lapHigh, 0.5 + 1.6 / (6 * 1.6));
    EXPECT_EQ(s.OvalStroke(), 28.0);
    for (int step : {0, 45, 179}) {
        EXPECT_EQ(s.Joint(step, Crosshead).y, 0.0);
        // Piston positions count from mid-stroke, one rod length (126) from the crank centre: a
        // crosshead at 140 gives 14.
        EXPECT_EQ(s.PistonPosition(step), s.Joint(step, Crosshead).x - 126);
        EXPECT_EQ(s.Joint(step, Trunnion).x, 80.0);
        EXPECT_NEAR(std::hypot(s.Joint(step, CrankPin).x, s.Joint(step, CrankPin).y), 14, 1e-12);
    }
    // Joints exist for steps 0 to 179 only, while the valve travel above also has a row 180.
    EXPECT_THROW(s.Joint(180, Die), std::out_of_range);
    EXPECT_EQ(s.Engine().Conrod, 126.0);

    // "CLEAR  FORM" keeps the die deflection and the mid gear; a new pick
    // also disables "Animate".
    s.ClearResults();
    EXPECT_EQ(s.Text(ResultLabel::LbCoF), "");
    EXPECT_NE(s.Text(ResultLabel::LbDieDef), "");
    EXPECT_TRUE(s.AnimateEnabled());
    s.EnginePicked();
    EXPECT_FALSE(s.AnimateEnabled());

    // Handing over the next engine empties the die deflection, the eccentric
    // rod and the angle text, and disables "Go".
    s.ShowEngine(test::Mogul());
    EXPECT_EQ(s.Text(ResultLabel::LbDieDef), "");
    EXPECT_EQ(s.Text(ResultLabel::LbEccRod), "");
    EXPECT_EQ(s.AngleText(), "");
    EXPECT_FALSE(s.GoEnabled());
    EXPECT_FALSE(s.HasSweep());
}

TEST(ResultsSession, GoThatFailsIsShownAndLeavesAnimateOn)
{
    // The first angle ends in a capital letter O, not a zero. The boxes are listed in the order
    // shown; the fault raises two.
    const struct {
        const char* what;
        shed::KestrowEngine engine;
        const char* angle;
        std::vector<std::string> boxes;
    } cases[] = {
        {"not a number", test::Pacific(), "3O", {"'3O' is not a valid floating point value"}},
        {"fault", test::ShortConrod(), "30", {"sqrt: DOMAIN error", "Invalid floating point operation"}},
    };
    // Folder, recorder and session are new for each case, so no file, box or sweep carries over
    // into the checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        plat::RecordingUi ui;
        ResultsSession s(ui);
        s.SetWorkDir(dir.Path());
        s.ShowEngine(c.engine);
        s.AngleChanged(c.angle);
        EXPECT_FALSE(s.GoClick());
        EXPECT_EQ(ui.Texts(), c.boxes);
        // An enabled "Animate" therefore does not prove that there is a sweep to show; HasSweep
        // tells that.
        EXPECT_TRUE(s.AnimateEnabled()) << "enabled before the sweep runs";
        EXPECT_FALSE(s.HasSweep());
        EXPECT_FALSE(test::Exists(dir.File("valve.bin")));
    }
}

TEST(ResultsSession, WarningsOfTheLastGo)
{
    shed::KestrowEngine shortLink = test::Pacific();
    // With this value the eccentric rod cannot reach at step 129, which at 2 degrees a step is
    // crank angle 258. That is a warning and not a fault, so GoClick still returns true.
    shortLink.TtoT = 8;
    ScratchFolder dir;
    plat::RecordingUi ui;
    ResultsSession s(ui);
    s.SetWorkDir(dir.Path());
    s.ShowEngine(shortLink);
    s.AngleChanged("30");
    ASSERT_TRUE(s.GoClick());
    EXPECT_EQ(s.Warnings(), ui.Texts());
    EXPECT_EQ(s.Warnings(), std::vector<std::string>{UnassembledWarning(129, Construction::TailPin)});
    s.ShowEngine(test::Pacific());
    s.AngleChanged("30");
    ASSERT_TRUE(s.GoClick());
    // Only the session's list starts afresh with each "Go"; the recorder still holds the box of
    // the first one, so it is not compared here.
    EXPECT_TRUE(s.Warnings().empty());
}

} // namespace
} // namespace kestrow

// The animation: start, stop, stop from outside and the toggle that stays
// on, the frame order, the closed window, the marker over the oval and the
// oval's picture, print and saved pictures left whole under it.
#include "AnimaForm.h"
#include "GuiSupport.h"
#include "../FigurePicture.h"
#include "../SvgPicture.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "KestrowSampleEngines.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPrinterInfo>

#include <functional>
#include <vector>

namespace {

using namespace kestrow::gui;
using steam::test::Named;
using namespace plat::colors;
using test::Pump;

struct AnimaFixture : ::testing::Test {
    test::WorkFolder folder;
    plat::RecordingUi ui;
    FormGroup group;
    // "PRINT FORM" without a printer: the PDF's name, and what is looked at
    // while the form is being printed.
    QString pdf;
    std::function<void()> whilePrinting;
    TResultForm results{FormContext{ui, group, [this](QWidget&) {
                                        if (whilePrinting)
                                            whilePrinting();
                                        return pdf;
                                    }}};
    TAnimaForm anima{FormContext{ui, group}, results};

    void Load(int sample)
    {
        results.SetAnimaForm(&anima);
        results.ShowEngine(kestrow::SampleEngines().at(static_cast<std::size_t>(sample)).record);
        test::Pump(30); // the results form is active before "Animate" is pressed
        Named<QLineEdit>(results, "EdLa_ang")->setText("8");
        Named<QPushButton>(results, "BtGo")->click();
        ASSERT_TRUE(ui.shown.empty());
        Named<QPushButton>(results, "BtAnima")->click();
        test::Pump(30);
        ASSERT_TRUE(anima.isVisible());
    }
    QColor At(const QPoint& p) const { return anima.Picture().Image().pixelColor(p); }
    // The pixels of a circle of radius 3 around p: how many are black.
    int BlackAround(const QPoint& p) const
    {
        int n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                n += anima.Picture().Image().pixelColor(p.x() + dx, p.y() + dy) == clBlack;
        return n;
    }
    QPoint OvalPoint(int step) const
    {
        return {results.OvalX(results.Session().OvalCurvePoint(step).x),
                results.OvalY(results.Session().OvalCurvePoint(step).y)};
    }
    // The oval's picture, and the oval as its control shows it on the screen
    // (with whatever lies over the picture).
    QImage OvalPixels() const
    {
        return Named<plat::ImageBox>(results, "Oval")->Image().convertToFormat(QImage::Format_RGB32);
    }
    QImage OvalOnScreen() const
    {
        return Named<plat::ImageBox>(results, "Oval")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // `picture` with a red disc drawn on it as the canvas draws the ellipse
    // (x - r, y - r)-(x + r, y + r).
    static QImage WithDisc(QImage picture, const QPoint& at, int r)
    {
        plat::Canvas c(picture);
        c.pen.color = c.brush.color = clRed;
        c.Ellipse(at.x() - r, at.y() - r, at.x() + r, at.y() + r);
        return picture;
    }
    // The same size and pixels, or where they differ.
    static ::testing::AssertionResult SamePixels(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << "sizes differ";
        int n = 0;
        QPoint first;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0)
                    first = {x, y};
        if (n == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << n << " pixels differ, the first at (" << first.x() << "," << first.y()
                                             << "): " << a.pixelColor(first).name().toStdString() << " against "
                                             << b.pixelColor(first).name().toStdString();
    }
    // Runs the animation until `frames` more frames are drawn, then stops it.
    void Run(int frames, int pauseMs)
    {
        anima.PauseMs = pauseMs;
        const int until = anima.FramesDrawn() + frames;
        Named<QPushButton>(anima, "BtTog")->click();
        QElapsedTimer t;
        t.start();
        while (anima.FramesDrawn() < until && t.elapsed() < 20000)
            Pump(5);
        Named<QPushButton>(anima, "BtTog")->click();
        Pump(3 * pauseMs + 30);
        ASSERT_FALSE(anima.Running());
        ASSERT_GE(anima.FramesDrawn(), until);
    }
};

TEST_F(AnimaFixture, FirstPressStartsFromTheStepAfterTheHeldOneAndTheSecondStops)
{
    Load(0);
    EXPECT_EQ(anima.StepShown(), 0);
    Named<QPushButton>(anima, "BtTog")->click();
    EXPECT_TRUE(anima.ToggleOn());
    EXPECT_TRUE(anima.Running());
    EXPECT_EQ(anima.StepShown(), 1) << "the first step drawn after a start follows the held one";
    EXPECT_EQ(anima.FramesDrawn(), 1);
    // Step 1 is drawn in black: the crank pin of step 1 has its circle.
    EXPECT_GT(BlackAround(anima.GearPixel(1, kestrow::CrankPin)), 8);

    Pump(300);
    const int shown = anima.StepShown();
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 40) << "about 20 ms a frame";
    // Only the step shown is on the picture: the crank pin of step 1 is gone.
    if (std::abs(shown - 1) > 5) {
        EXPECT_LT(BlackAround(anima.GearPixel(1, kestrow::CrankPin)), 6) << "only the axis and rods passing by";
    }

    Named<QPushButton>(anima, "BtTog")->click();
    EXPECT_FALSE(anima.ToggleOn());
    Pump(80);
    EXPECT_FALSE(anima.Running());
    const int stoppedAt = anima.StepShown();
    Pump(100);
    EXPECT_EQ(anima.StepShown(), stoppedAt);
    EXPECT_GT(BlackAround(anima.GearPixel(stoppedAt, kestrow::CrankPin)), 8) << "the last frame stays drawn";
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(AnimaFixture, AfterAStopFromOutsideOnePressTurnsTheToggleOffAndTheNextStarts)
{
    Load(0);
    Named<QPushButton>(anima, "BtTog")->click();
    Pump(60);
    // The data-entry form's stop request and close.
    anima.Stop();
    anima.close();
    Pump(80);
    EXPECT_FALSE(anima.Running());
    EXPECT_TRUE(anima.ToggleOn()) << "the toggle is left as it was";

    Named<QPushButton>(results, "BtAnima")->click();
    EXPECT_EQ(anima.StepShown(), 0) << "reopening restarts from step 0";
    Named<QPushButton>(anima, "BtTog")->click();
    EXPECT_FALSE(anima.ToggleOn());
    EXPECT_FALSE(anima.Running());
    Named<QPushButton>(anima, "BtTog")->click();
    EXPECT_TRUE(anima.Running());
    EXPECT_EQ(anima.StepShown(), 1);
    Named<QPushButton>(anima, "BtTog")->click();
    Pump(60);
}

TEST_F(AnimaFixture, ClosingTheWindowStopsTheLoop)
{
    Load(0);
    Named<QPushButton>(anima, "BtTog")->click();
    Pump(60);
    Named<QPushButton>(anima, "BtClose")->click();
    Pump(80);
    EXPECT_FALSE(anima.Running());
    const int frames = anima.FramesDrawn();
    Pump(100);
    EXPECT_EQ(anima.FramesDrawn(), frames);
}

// The marker runs round the oval over the picture: over a revolution and
// more, across the grid, the lap and port lines and an earlier oval, the
// picture keeps every pixel and every vector of the two "Go"s, and the
// screen shows the diagram with one red disc at the step the gear stopped at.
TEST_F(AnimaFixture, TheMarkerRunsOverTheOvalAndLeavesThePictureAsGoDrewIt)
{
    Load(0);
    Named<QLineEdit>(results, "EdLa_ang")->setText("-20");
    Named<QPushButton>(results, "BtGo")->click();
    ASSERT_TRUE(ui.shown.empty());
    const QImage drawn = OvalPixels();
    const std::vector<plat::Mark> marks = Named<plat::ImageBox>(results, "Oval")->GetCanvas().Recorded()->Marks();
    EXPECT_TRUE(SamePixels(OvalOnScreen(), drawn)) << "no marker before the animation";

    Run(200, 1); // through the wrap from step 179 to step 0
    const int step = anima.StepShown();
    EXPECT_TRUE(SamePixels(OvalPixels(), drawn));
    ASSERT_NE(Named<plat::ImageBox>(results, "Oval")->GetCanvas().Recorded(), nullptr);
    EXPECT_TRUE(Named<plat::ImageBox>(results, "Oval")->GetCanvas().Recorded()->Marks() == marks)
        << "the vectors of the picture";

    ASSERT_TRUE(results.Marker().Shown()) << "the marker stays where the gear stopped";
    EXPECT_EQ(results.Marker().Centre(), OvalPoint(step));
    EXPECT_EQ(results.Marker().Radius(), 706 / 200);
    EXPECT_TRUE(SamePixels(OvalOnScreen(), WithDisc(drawn, OvalPoint(step), 3))) << "one disc, no dot left behind";

    // "Save picture…": the diagram, without the marker.
    QString problem;
    ASSERT_TRUE(results.SaveOvalPicture("after.png", problem)) << problem.toStdString();
    const QImage saved =
        svgtest::PlotPart(QImage("after.png").convertToFormat(QImage::Format_RGB32), results.OvalPictureFigure());
    EXPECT_GE(svgtest::ShareRepeated(drawn, saved), 0.999);
    EXPECT_GE(svgtest::ShareRepeated(saved, drawn, plat::colors::clRed), 0.995) << "no disc";
}

TEST_F(AnimaFixture, ClearGoAndAnotherEngineRemoveTheMarkerAndTheLoopDoesNotBringItBack)
{
    Load(0);
    Run(5, 20);
    ASSERT_TRUE(results.Marker().Shown());

    Named<QPushButton>(results, "BtClear")->click();
    EXPECT_FALSE(results.Marker().Shown());
    EXPECT_TRUE(SamePixels(OvalOnScreen(), OvalPixels()));
    const QImage blank = OvalPixels();
    for (int y = 2; y < 181; ++y)
        for (int x = 2; x < 278; ++x)
            ASSERT_EQ(blank.pixelColor(x, y), clWhite) << x << "," << y;

    // A clear served while a frame is held: the loop, stopped at the same
    // time (the results form made active closes the animation), ends
    // without showing the marker again.
    Named<QPushButton>(results, "BtGo")->click();
    anima.PauseMs = 20;
    Named<QPushButton>(anima, "BtTog")->click();
    ASSERT_TRUE(anima.Running());
    anima.close();
    Named<QPushButton>(results, "BtClear")->click();
    Pump(80);
    EXPECT_FALSE(anima.Running());
    EXPECT_FALSE(results.Marker().Shown());
    EXPECT_TRUE(SamePixels(OvalOnScreen(), OvalPixels()));

    // The next "Go" draws its oval without the last one's marker.
    Named<QPushButton>(results, "BtAnima")->click();
    Named<QPushButton>(anima, "BtTog")->click(); // the toggle was left on: this press turns it off
    Run(5, 20);
    ASSERT_TRUE(results.Marker().Shown());
    Named<QLineEdit>(results, "EdLa_ang")->setText("12");
    Named<QPushButton>(results, "BtGo")->click();
    EXPECT_FALSE(results.Marker().Shown());
    EXPECT_TRUE(SamePixels(OvalOnScreen(), OvalPixels()));

    // Another engine picked clears the form and the marker with it.
    Named<QPushButton>(results, "BtAnima")->click();
    Run(5, 20);
    ASSERT_TRUE(results.Marker().Shown());
    results.EnginePicked();
    EXPECT_FALSE(results.Marker().Shown());
}

// "PRINT FORM" prints the diagram: while the form is printed the marker is
// not on it, and afterwards it is back on the screen.
TEST_F(AnimaFixture, ThePrintOfTheResultsFormShowsTheDiagramWithoutTheMarker)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here";
    Load(0);
    Run(5, 20);
    const int step = anima.StepShown();
    const QImage drawn = OvalPixels();
    ASSERT_TRUE(SamePixels(OvalOnScreen(), WithDisc(drawn, OvalPoint(step), 3)));

    pdf = QString::fromStdString(folder.File("results.pdf"));
    QImage printed;
    whilePrinting = [&] { printed = OvalOnScreen(); };
    Named<QPushButton>(results, "BtPrint")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("No printer"), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(SamePixels(printed, drawn));
    EXPECT_TRUE(SamePixels(OvalOnScreen(), WithDisc(drawn, OvalPoint(step), 3)));
}

TEST_F(AnimaFixture, TheRadiusRodHangsFromTheArmEndOrFromTheSuspensionLink)
{
    Load(0); // slot and die: the radius rod from the lifting-arm end
    anima.DrawStill(10);
    EXPECT_GT(BlackAround(anima.GearPixel(10, kestrow::ArmEnd)), 8);
    anima.close();

    Load(2); // suspension link: the die and the suspension pin have circles
    anima.DrawStill(10);
    EXPECT_GT(BlackAround(anima.GearPixel(10, kestrow::Die)), 8);
    EXPECT_GT(BlackAround(anima.GearPixel(10, kestrow::SuspensionPin)), 8);
}

} // namespace

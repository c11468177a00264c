// The animation: start, stop, stop from outside and the toggle that stays
// on, the frame order, the closed window, the marker on the oval.
#include "AnimaForm.h"
#include "GuiSupport.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "KestrowSampleEngines.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrow::gui;
using namespace plat::colors;
using test::Pump;

struct AnimaFixture : ::testing::Test {
    test::WorkFolder folder;
    plat::RecordingUi ui;
    FormGroup group;
    TResultForm results{FormContext{ui, group}};
    TAnimaForm anima{FormContext{ui, group}, results};

    void Load(int sample)
    {
        results.AnimaForm = &anima;
        results.ShowEngine(kestrow::SampleEngines().at(static_cast<std::size_t>(sample)).record);
        test::Pump(30); // the results form is active before "Animate" is pressed
        results.EdLa_ang->setText("8");
        results.BtGo->click();
        ASSERT_TRUE(ui.shown.empty());
        results.BtAnima->click();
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
        return {results.OvalX(results.Link().OvalX(step)), results.OvalY(results.Link().OvalY(step))};
    }
};

TEST_F(AnimaFixture, FirstPressStartsFromTheStepAfterTheHeldOneAndTheSecondStops)
{
    Load(0);
    EXPECT_EQ(anima.StepShown(), 0);
    anima.BtTog->click();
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

    anima.BtTog->click();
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
    anima.BtTog->click();
    Pump(60);
    // The data-entry form's stop request and close.
    anima.Stop();
    anima.close();
    Pump(80);
    EXPECT_FALSE(anima.Running());
    EXPECT_TRUE(anima.ToggleOn()) << "the toggle is left as it was";

    results.BtAnima->click();
    EXPECT_EQ(anima.StepShown(), 0) << "reopening restarts from step 0";
    anima.BtTog->click();
    EXPECT_FALSE(anima.ToggleOn());
    EXPECT_FALSE(anima.Running());
    anima.BtTog->click();
    EXPECT_TRUE(anima.Running());
    EXPECT_EQ(anima.StepShown(), 1);
    anima.BtTog->click();
    Pump(60);
}

TEST_F(AnimaFixture, ClosingTheWindowStopsTheLoop)
{
    Load(0);
    anima.BtTog->click();
    Pump(60);
    anima.BtClose->click();
    Pump(80);
    EXPECT_FALSE(anima.Running());
    const int frames = anima.FramesDrawn();
    Pump(100);
    EXPECT_EQ(anima.FramesDrawn(), frames);
}

TEST_F(AnimaFixture, TheMarkerRunsRoundTheOvalAndLeavesNoDotBehind)
{
    Load(0);
    anima.BtTog->click();
    Pump(200);
    anima.BtTog->click();
    Pump(80);
    ASSERT_FALSE(anima.Running());
    const int step = anima.StepShown();
    // A red disc of radius 706 div 200 = 3 around the current step's point.
    const QPoint now = OvalPoint(step);
    int red = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            red += results.Oval->Image().pixelColor(now.x() + dx, now.y() + dy) == clRed;
    EXPECT_GE(red, 15);
    // Around the earlier steps' points only the curve is red (a disc would fill the square).
    for (int s = 1; s < step - 3; ++s) {
        const QPoint p = OvalPoint(s);
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                n += results.Oval->Image().pixelColor(p.x() + dx, p.y() + dy) == clRed;
        EXPECT_LT(n, 15) << "step " << s;
    }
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

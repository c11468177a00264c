// The dimension diagram: grid to pixels, the pen that carries over, the
// highlighting variants and the clearing fill.
#include "DataForm.h"
#include "NamedControl.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrow::gui;
using steam::test::Named;
using namespace plat::colors;

struct DiagramFixture : ::testing::Test {
    TDataForm form;
    TDimensionDiagram d{*Named<plat::ImageBox>(form, "Img_Scantlings")};
    QColor At(double a, double b) const
    {
        const QPoint p = d.Grid(a, b);
        return Named<plat::ImageBox>(form, "Img_Scantlings")->Image().pixelColor(p);
    }
    QColor Pixel(int x, int y) const { return Named<plat::ImageBox>(form, "Img_Scantlings")->Image().pixelColor(x, y); }
    // The colours around the middle of the line between two grid points.
    bool AtHas(double a, double b, const QColor& c) const
    {
        const QPoint p = d.Grid(a, b);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Pixel(p.x() + dx, p.y() + dy) == c)
                    return true;
        return false;
    }
    bool MidHas(double a1, double b1, double a2, double b2, const QColor& c) const
    {
        const QPoint p = d.Grid(a1, b1), q = d.Grid(a2, b2);
        const int x = (p.x() + q.x()) / 2, y = (p.y() + q.y()) / 2;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Pixel(x + dx, y + dy) == c)
                    return true;
        return false;
    }
};

TEST_F(DiagramFixture, GridPointsAreDoubleProductsCutTowardZero)
{
    EXPECT_EQ(Named<plat::ImageBox>(form, "Img_Scantlings")->Image().size(), QSize(450, 200));
    EXPECT_EQ(d.Grid(45, 243), QPoint(60, 162));
    EXPECT_EQ(d.Grid(272.5, 85), QPoint(366, 56));
    // Rows that extended precision would put one pixel higher.
    EXPECT_EQ(d.Grid(0, 45).y(), 30);
    EXPECT_EQ(d.Grid(0, 90).y(), 60);
    EXPECT_EQ(d.Grid(0, 258).y(), 172);
    // End points outside the grid are cut toward zero.
    EXPECT_EQ(d.Grid(122.5, -248), QPoint(164, -165));
}

TEST_F(DiagramFixture, SpindleLineBeforeAnyValveTypeRunsFromTheTopRow)
{
    ASSERT_EQ(d.SpindleRow, 0);
    d.DrawPrVs(false);
    const int x = d.Grid(305, 0).x();
    EXPECT_EQ(Pixel(x, 0), clBlue);
    EXPECT_EQ(Pixel(x, 100), clBlue);
    EXPECT_EQ(Pixel(x, 161), clBlue);
    d.ValveTypeRedraw(true);
    EXPECT_EQ(d.SpindleRow, 100);
    d.ValveTypeRedraw(false);
    EXPECT_EQ(d.SpindleRow, 70);
}

TEST_F(DiagramFixture, BacksetEntryDrawsRedAndTheTailLineGreenAndExitAllGreen)
{
    // Below the tail pin the two backset lines stand clear of the tail line.
    const double a = 127.5 + 7.5 * 80 / 90;
    d.DrawBset(true);
    EXPECT_TRUE(AtHas(a, 180, clRed));
    EXPECT_TRUE(MidHas(127.5, 100, 132.5, 160, clGreen)); // trunnion to tail pin, drawn over
    d.DrawBset(false);
    EXPECT_TRUE(AtHas(a, 180, clGreen));
    EXPECT_FALSE(AtHas(a, 180, clRed));
    // The pen is left 2 pixels wide and solid: the next line shows it.
    d.DrawConrod(true);
    const QPoint p = d.Grid(64, 275), q = d.Grid(285, 243);
    const QPoint m((p.x() + q.x()) / 2, (p.y() + q.y()) / 2);
    int red = 0;
    for (int dy = -2; dy <= 2; ++dy)
        red += Pixel(m.x(), m.y() + dy) == clRed;
    EXPECT_GE(red, 2);
}

TEST_F(DiagramFixture, OutsideLeverHighlightIsTheLongLeverOnly)
{
    // The two lever lines nearly coincide on the picture: count the pixels
    // of each colour between the rows of the pins and the foot.
    const auto count = [&](const QColor& c) {
        int n = 0;
        for (int y = 60; y < 160; ++y)
            for (int x = 340; x < 420; ++x)
                n += Pixel(x, y) == c;
        return n;
    };
    d.DrawCombOutside(true);
    const int red = count(clRed);
    EXPECT_GE(red, 100); // one line, one pixel wide, a pixel a row
    EXPECT_LE(red, 130);
    EXPECT_TRUE(MidHas(270, 70, 297.5, 258, clRed));
    d.DrawCombOutside(false);
    EXPECT_EQ(count(clRed), 0);
    EXPECT_GT(count(clGreen), red * 3 / 2) << "normal: the long lever and, 2 pixels wide, the part from the pin";
}

TEST_F(DiagramFixture, CentreLinesTakeTheLastColourAndTheClearingStopsAtBlack)
{
    // Right after start the pen is black: the centre lines are black.
    d.DrawDiagram();
    const QColor centre = Pixel(d.Grid(45, 100).x(), d.Grid(45, 100).y());
    EXPECT_TRUE(centre == clBlack || centre == clWhite) << "dash-dot";
    int black = 0;
    for (int y = d.Grid(0, 20).y(); y < d.Grid(0, 280).y(); ++y)
        black += Pixel(d.Grid(45, 0).x(), y) == clBlack;
    EXPECT_GT(black, 40);
    EXPECT_TRUE(MidHas(64, 275, 285, 243, clGreen));

    d.Clear();
    int stillBlack = 0;
    for (int y = d.Grid(0, 20).y(); y < d.Grid(0, 280).y(); ++y)
        stillBlack += Pixel(d.Grid(45, 0).x(), y) == clBlack;
    EXPECT_EQ(stillBlack, black);
    EXPECT_EQ(Pixel(225, 100), clWhite);
    EXPECT_FALSE(MidHas(272.5, 243, 272.5, 268, clGreen) || MidHas(272.5, 243, 272.5, 268, clRed)) << "green lines reached by the fill are blanked";

    // A second diagram draws its centre lines in the colour last used
    // (blue, from the piston-rod to valve-spindle line).
    d.DrawDiagram();
    int blue = 0;
    for (int x = d.Grid(10, 0).x(); x < d.Grid(45, 0).x(); ++x)
        blue += Pixel(x, d.Grid(0, 243).y()) == clBlue;
    EXPECT_GT(blue, 5);
}

TEST_F(DiagramFixture, ClearingAPictureWithoutBlackMakesItWhite)
{
    d.ValveTypeRedraw(true);
    d.RadiusRodRedraw(false);
    d.DrawConrod(false);
    d.Clear();
    const QImage& img = Named<plat::ImageBox>(form, "Img_Scantlings")->Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixelColor(x, y), clWhite) << x << "," << y;
}

TEST_F(DiagramFixture, RadiusRodRedrawErasesTheOtherArm)
{
    d.RadiusRodRedraw(false);
    EXPECT_TRUE(MidHas(105, 73, 150, 85, clGreen));
    EXPECT_TRUE(MidHas(150, 85, 155, 115, clGreen));
    d.RadiusRodRedraw(true);
    EXPECT_FALSE(MidHas(105, 73, 150, 85, clGreen) || MidHas(105, 73, 150, 85, clRed));
    EXPECT_FALSE(MidHas(150, 85, 155, 115, clGreen) || MidHas(150, 85, 155, 115, clRed));
    EXPECT_TRUE(MidHas(82.5, 73, 107.5, 125, clGreen));
}

} // namespace

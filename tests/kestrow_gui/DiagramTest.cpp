// The dimension diagram: grid to pixels, the pen that carries over, the
// highlighting variants and the clearing fill.
#include "DataForm.h"
#include "NamedControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace kestrow::gui;
using steam::test::Named;
using namespace plat::colors;
using B = kestrow::DimensionBox;

struct DiagramFixture : ::testing::Test {
    TDataForm form;
    TDimensionDiagram d{*Named<plat::ImageBox>(form, "Img_Scantlings")};
    // A box's line as the form draws it with no valve type or radius-rod
    // support chosen, or with the ones given.
    void Draw(B box, bool highlight, int valveType = kestrow::NoValveType, int radiusRod = kestrow::NoRadiusRod)
    {
        d.DrawDimension(box, highlight, valveType, radiusRod);
    }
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
    Draw(B::EdPrVs, false);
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
    Draw(B::EdBset, true);
    EXPECT_TRUE(AtHas(a, 180, clRed));
    EXPECT_TRUE(MidHas(127.5, 100, 132.5, 160, clGreen)); // trunnion to tail pin, drawn over
    Draw(B::EdBset, false);
    EXPECT_TRUE(AtHas(a, 180, clGreen));
    EXPECT_FALSE(AtHas(a, 180, clRed));
    // The pen is left 2 pixels wide and solid: the next line shows it.
    Draw(B::EdConrod, true);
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
    Draw(B::EdComb, true, kestrow::OutsideAdmission);
    const int red = count(clRed);
    EXPECT_GE(red, 100); // one line, one pixel wide, a pixel a row
    EXPECT_LE(red, 130);
    EXPECT_TRUE(MidHas(270, 70, 297.5, 258, clRed));
    Draw(B::EdComb, false, kestrow::OutsideAdmission);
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
    EXPECT_FALSE(MidHas(272.5, 243, 272.5, 268, clGreen) || MidHas(272.5, 243, 272.5, 268, clRed))
        << "green lines reached by the fill are blanked";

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
    Draw(B::EdConrod, false);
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

// A segment between two grid points.
struct Seg {
    double a1, b1, a2, b2;
};

// A box entered and left on the whole diagram, for the valve type and
// radius-rod support chosen (none given: either).
struct HighlightCase {
    B box;
    std::optional<int> valveType, radiusRod;
    QColor normal;
    std::vector<Seg> red;    // red from end to end while the box is entered
    std::vector<Seg> partly; // may show red, dash-dot or drawn over
};

const std::vector<HighlightCase>& HighlightCases()
{
    using namespace kestrow;
    const auto any = std::nullopt;
    static const std::vector<HighlightCase> cases = {
        {B::EdConrod, any, any, clGreen, {{64, 275, 285, 243}}, {}},
        {B::EdMcrank, any, any, clGreen, {{45, 243, 64, 275}}, {}},
        {B::EdRcrank, any, any, clGreen, {{45, 243, 50, 208}}, {}},
        {B::EdCrtoLt, any, any, clBlue, {{45, 195, 127.5, 195}}, {}},
        {B::EdCrtoLtv, any, any, clBlue, {{162.5, 100, 162.5, 243}}, {}},
        {B::EdCrtoLa, any, SlotAndDie, clBlue, {{45, 45, 82.5, 45}}, {}},
        {B::EdCrtoLa, any, SuspensionLink, clBlue, {{45, 45, 105, 45}}, {}},
        {B::EdCrtoLav, any, any, clBlue, {{30, 73, 30, 243}}, {}},
        {B::EdTtoT, any, any, clGreen, {{127.5, 100, 132.5, 160}}, {}},
        // The solid backset line shows red below the tail pin; above it the
        // trunnion to tail-pin line lies over it, dash-dot, as over the
        // dash-dot backset line.
        {B::EdBset, any, any, clGreen, {{132.5, 160, 135, 190}}, {{127.5, 100, 132.5, 160}, {127.5, 100, 140, 190}}},
        {B::EdRadrod, any, any, clGreen, {{131.5, 121, 272.5, 85}}, {}},
        {B::EdLarm, any, SlotAndDie, clGreen, {{82.5, 73, 107.5, 125}}, {}},
        {B::EdLarm, any, SuspensionLink, clGreen, {{105, 73, 150, 85}}, {}},
        {B::EdAlink, any, any, clGreen, {{272.5, 268, 297.5, 258}}, {}},
        {B::EdDlink, any, any, clGreen, {{272.5, 243, 272.5, 268}}, {}},
        {B::EdLetoDa, any, any, clGreen, {{285, 243, 272.5, 243}}, {}},
        // From the spindle's row, which the valve type sets.
        {B::EdPrVs, InsideAdmission, any, clBlue, {{305, 100, 305, 243}}, {}},
        {B::EdPrVs, OutsideAdmission, any, clBlue, {{305, 70, 305, 243}}, {}},
        {B::EdComb, InsideAdmission, any, clGreen, {{272.5, 85, 297.5, 258}}, {}},
        {B::EdComb, OutsideAdmission, any, clGreen, {{270, 70, 297.5, 258}}, {}},
        {B::EdCombTop, InsideAdmission, any, clGreen, {{272.5, 85, 275, 100}}, {}},
        {B::EdCombTop, OutsideAdmission, any, clGreen, {{272.5, 85, 270, 70}}, {}},
        {B::EdSlap, any, any, clGreen, {}, {}},
        {B::EdElap, any, any, clGreen, {}, {}},
        {B::EdPort, any, any, clGreen, {}, {}},
        {B::EdSusp, any, any, clGreen, {{150, 85, 155, 115}}, {}},
        {B::EdSusploc, any, any, clGreen, {{155, 115, 272.5, 85}}, {}},
    };
    return cases;
}

// Pixel distance from (x, y) to the segment between two grid points.
double Distance(const TDimensionDiagram& d, int x, int y, const Seg& s)
{
    const QPointF p = d.Grid(s.a1, s.b1), q = d.Grid(s.a2, s.b2), v = q - p, w = QPointF(x, y) - p;
    const double len2 = QPointF::dotProduct(v, v);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(w, v) / len2, 0.0, 1.0) : 0.0;
    const QPointF off = w - t * v;
    return std::hypot(off.x(), off.y());
}

TEST(DiagramHighlight, EachBoxTurnsItsOwnLineRedAndLeavingItPutsBackItsNormalColour)
{
    using namespace kestrow;
    for (const int valveType : {InsideAdmission, OutsideAdmission})
        for (const int radiusRod : {SlotAndDie, SuspensionLink}) {
            // The whole diagram of this gear, as the form shows it.
            TDataForm form;
            const QImage& image = Named<plat::ImageBox>(form, "Img_Scantlings")->Image();
            TDimensionDiagram d{*Named<plat::ImageBox>(form, "Img_Scantlings")};
            d.DrawDiagram();
            d.ValveTypeRedraw(valveType == InsideAdmission);
            d.RadiusRodRedraw(radiusRod == SlotAndDie);
            for (const HighlightCase& c : HighlightCases()) {
                if (c.valveType.value_or(valveType) != valveType || c.radiusRod.value_or(radiusRod) != radiusRod)
                    continue;
                SCOPED_TRACE(::testing::Message() << DimensionBoxName(c.box) << ", valve type " << valveType
                                                  << ", radius rod " << radiusRod);
                EXPECT_EQ(TDimensionDiagram::HasLine(c.box), !c.red.empty());
                std::vector<Seg> line = c.red;
                line.insert(line.end(), c.partly.begin(), c.partly.end());
                const auto onLine = [&](int x, int y) {
                    return std::any_of(line.begin(), line.end(),
                                       [&](const Seg& s) { return Distance(d, x, y, s) <= 2; });
                };
                // Pixels that differ from `from`: each on the box's line and
                // of the colour `ok` allows.
                const auto expectChangesOnLine = [&](const QImage& from, auto ok, const char* when) {
                    int off = 0, wrong = 0;
                    for (int y = 0; y < image.height(); ++y)
                        for (int x = 0; x < image.width(); ++x)
                            if (image.pixel(x, y) != from.pixel(x, y)) {
                                off += !onLine(x, y);
                                wrong += !ok(image.pixelColor(x, y));
                            }
                    EXPECT_EQ(off, 0) << when << ": pixels changed off the box's line";
                    EXPECT_EQ(wrong, 0) << when << ": pixels changed to another colour";
                };

                // Along each segment of the line, end to end, the colour `colour`.
                const auto expectAlong = [&](const QColor& colour, const char* when) {
                    for (const Seg& s : c.red) {
                        const QPoint p = d.Grid(s.a1, s.b1), q = d.Grid(s.a2, s.b2);
                        for (int i = 0; i <= 10; ++i) {
                            const int x = static_cast<int>(std::lround(p.x() + (q.x() - p.x()) * i / 10.0));
                            const int y = static_cast<int>(std::lround(p.y() + (q.y() - p.y()) * i / 10.0));
                            bool found = false;
                            for (int dy = -1; dy <= 1; ++dy)
                                for (int dx = -1; dx <= 1; ++dx)
                                    found |= image.valid(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == colour;
                            EXPECT_TRUE(found) << when << ": not " << colour.name().toStdString() << " at " << i
                                               << "/10 of the line, pixel " << x << "," << y;
                        }
                    }
                };

                const QImage before = image.copy();
                d.DrawDimension(c.box, true, valveType, radiusRod);
                expectChangesOnLine(
                    before, [&](const QColor& p) { return p == clRed || p == c.normal; }, "entered");
                expectAlong(clRed, "entered");

                const QImage entered = image.copy();
                d.DrawDimension(c.box, false, valveType, radiusRod);
                expectChangesOnLine(
                    before, [&](const QColor& p) { return p == c.normal; }, "left");
                expectAlong(c.normal, "left");
                int red = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        red += image.pixel(x, y) == clRed.rgb();
                EXPECT_EQ(red, 0) << "red left on the picture";
                if (c.red.empty()) {
                    EXPECT_EQ(entered, before) << "a box without a line draws nothing";
                }
            }
        }
}

} // namespace

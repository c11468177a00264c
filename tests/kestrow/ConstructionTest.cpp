// The two constructions everything is built from: two circles, and a line
// with a circle.
#include "RecordingUi.h"
#include "Constructions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrow {
namespace {

constexpr double Stale = 123.25; // what the output cell held before

struct CirclesCase {
    const char* what;
    int selector;
    double r1, x1, y1, r0, x0, y0;
    int found;
    double px, py; // expected point when found
    // pi taken as 3.14159265 (when C1 lies left of or straight above or
    // below C0) puts the point about 1e-8 off the true one.
    double tol = 1e-12;
};

// Solutions are checked against the geometry: the 3-4-5 triangle puts the
// answer at whole numbers. Selector 1 is the solution clockwise of C0->C1
// seen from C0, selector 0 the anticlockwise one.
const CirclesCase circlesCases[] = {
    {"C1 right of C0, clockwise", 1, 5, 6, 0, 5, 0, 0, 1, 3, -4},
    {"C1 right of C0, anticlockwise", 0, 5, 6, 0, 5, 0, 0, 1, 3, 4},
    {"C1 left of C0 (angle + pi), clockwise", 1, 5, -6, 0, 5, 0, 0, 1, -3, 4, 1e-7},
    {"C1 left of C0, anticlockwise", 0, 5, -6, 0, 5, 0, 0, 1, -3, -4, 1e-7},
    {"C1 straight above C0 (vertical), clockwise", 1, 5, 1, 7, 5, 1, 1, 1, 5, 4, 1e-7},
    {"C1 straight above C0, anticlockwise", 0, 5, 1, 7, 5, 1, 1, 1, -3, 4, 1e-7},
    {"C1 straight below C0, clockwise", 1, 5, 1, -5, 5, 1, 1, 1, -3, -2, 1e-7},
    {"unequal radii", 1, 4, 5, 0, 3, 0, 0, 1, 1.8, -2.4},
    {"touching from outside", 1, 2, 5, 0, 3, 0, 0, 0, 0, 0},
    {"touching from inside", 1, 2, 1, 0, 3, 0, 0, 0, 0, 0},
    {"too far apart", 1, 2, 6, 0, 3, 0, 0, 0, 0, 0},
    {"one inside the other", 1, 1, 0.5, 0, 3, 0, 0, 0, 0, 0},
    {"same centre", 1, 3, 0, 0, 3, 0, 0, 0, 0, 0},
};

TEST(IntersectCircles, FindsThePointOnTheChosenSideOrNone)
{
    for (const auto& c : circlesCases) {
        SCOPED_TRACE(c.what);
        plat::RecordingUi ui;
        double px = Stale, py = -Stale;
        const int found = IntersectCircles(ui, c.selector, px, py, c.r1, c.x1, c.y1, c.r0, c.x0, c.y0);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_NEAR(px, c.px, c.tol);
            EXPECT_NEAR(py, c.py, c.tol);
            EXPECT_NEAR(std::hypot(px - c.x0, py - c.y0), c.r0, 1e-12) << "always on the circle about C0";
            EXPECT_NEAR(std::hypot(px - c.x1, py - c.y1), c.r1, c.tol);
        } else {
            EXPECT_EQ(px, Stale) << "a construction without a point leaves the cell alone";
            EXPECT_EQ(py, -Stale);
        }
        EXPECT_TRUE(ui.shown.empty());
    }
}

struct LineCase {
    const char* what;
    int selector;
    double r, cx, cy, ax, ay, bx, by;
    int found;
    double px, py;
};

// Selector 1 takes the meeting of smaller x, selector 0 the larger; on a
// vertical line selector 1 takes the lower point.
const LineCase lineCases[] = {
    {"horizontal chord, smaller x", 1, 5, 0, 0, -10, 3, 10, 3, 1, -4, 3},
    {"horizontal chord, larger x", 0, 5, 0, 0, -10, 3, 10, 3, 1, 4, 3},
    {"sloping line through the centre", 1, 5, 1, 1, -2, -3, 4, 5, 1, -2, -3},
    {"sloping line, the other end", 0, 5, 1, 1, -2, -3, 4, 5, 1, 4, 5},
    {"line given right to left", 1, 5, 0, 0, 10, 3, -10, 3, 1, -4, 3},
    {"vertical line, lower point", 1, 5, 0, 0, 3, -9, 3, 9, 1, 3, -4},
    {"vertical line, upper point", 0, 5, 0, 0, 3, -9, 3, 9, 1, 3, 4},
    {"vertical line off the circle", 1, 5, 0, 0, 5.5, -9, 5.5, 9, 0, 0, 0},
    {"vertical tangent counts as a meeting", 1, 5, 0, 0, 5, -9, 5, 9, 1, 5, 0},
    {"horizontal tangent is no meeting", 1, 5, 0, 0, -10, 5, 10, 5, 0, 0, 0},
    {"line that misses", 0, 5, 0, 0, -10, 7, 10, 6, 0, 0, 0},
};

TEST(IntersectLineCircle, FindsTheChosenRootOrNone)
{
    for (const auto& c : lineCases) {
        SCOPED_TRACE(c.what);
        plat::RecordingUi ui;
        double px = Stale, py = -Stale;
        const int found = IntersectLineCircle(ui, c.selector, px, py, c.r, c.cx, c.cy, c.ax, c.ay, c.bx, c.by);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_NEAR(px, c.px, 1e-12);
            EXPECT_NEAR(py, c.py, 1e-12);
        } else {
            EXPECT_EQ(px, Stale);
            EXPECT_EQ(py, -Stale);
        }
        EXPECT_TRUE(ui.shown.empty());
    }
}

TEST(IntersectCircles, NotANumberIsAFault)
{
    plat::RecordingUi ui;
    double px = 0, py = 0;
    EXPECT_THROW(IntersectCircles(ui, 1, px, py, 1, std::nan(""), 0, 1, 0, 0), plat::EInvalidOp);
    EXPECT_THROW(IntersectLineCircle(ui, 1, px, py, std::nan(""), 0, 0, 0, 0, 1, 1), plat::EInvalidOp);
}

// Points so far apart that a squared distance is infinite: an overflow,
// never a construction that merely finds no point.
TEST(IntersectCircles, SquaredDistanceTooGreatIsAnOverflow)
{
    plat::RecordingUi ui;
    double px = Stale, py = -Stale;
    EXPECT_THROW(IntersectCircles(ui, 1, px, py, 1, 1e200, 0, 1, 0, 0), plat::EOverflow);
    EXPECT_THROW(IntersectCircles(ui, 1, px, py, 1, 0, -1e160, 1, 0, 1e160), plat::EOverflow);
    // A line far above the circle: its discriminant is minus infinity.
    EXPECT_THROW(IntersectLineCircle(ui, 1, px, py, 5, 0, 0, -10, 1e200, 10, 1e200), plat::EOverflow);
    EXPECT_EQ(px, Stale);
    EXPECT_EQ(py, -Stale);
    EXPECT_TRUE(ui.shown.empty()) << "no math-error box: the square root is not reached";
}

} // namespace
} // namespace kestrow

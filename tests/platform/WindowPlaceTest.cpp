// The place rule of the windows: designed outer rectangles against available
// screen areas, with and without controls to keep clear.
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

// googletest looks for PrintTo in the namespace of QRect, which is not the global one when Qt is
// built with its own namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

// All rectangles share one coordinate system, that of the whole desktop, so an available area need
// not start at 0,0.
struct PlaceCase {
    const char* what;
    QRect designed;
    QSize minimum; // empty: a window of fixed size
    QRect available;
    std::vector<QRect> keepClear;
    QRect placed;
};

const QRect Screen1024(0, 0, 1024, 768);

TEST(WindowPlace, DesignedRectangleAgainstAvailableArea)
{
    // A window moves only as far as it must: at 660 with width 642 on a 1280 wide screen it goes
    // to 1280 - 642 = 638. On the second screen the right edge is 1024 + 1280 = 2304, which gives
    // 2104 for a width of 200. A window that cannot fit keeps its top-left corner on the screen
    // and runs over at the right or bottom.
    const PlaceCase cases[] = {
        {"fits: stays", {52, 343, 584, 298}, {}, Screen1024, {}, {52, 343, 584, 298}},
        {"fits exactly at the corner", {424, 168, 600, 600}, {}, Screen1024, {}, {424, 168, 600, 600}},
        {"past the right edge: moved left", {660, 40, 642, 585}, {}, {0, 0, 1280, 720}, {}, {638, 40, 642, 585}},
        {"past the bottom: moved up", {120, 420, 562, 371}, {}, Screen1024, {}, {120, 397, 562, 371}},
        {"past both: moved into the corner", {222, 277, 708, 424}, {}, {0, 0, 853, 683}, {}, {145, 259, 708, 424}},
        {"before the left and top edges", {-50, -20, 300, 200}, {}, Screen1024, {}, {0, 0, 300, 200}},
        {"task bar on the left and top", {0, 0, 300, 200}, {}, {64, 28, 960, 740}, {}, {64, 28, 300, 200}},
        {"second screen", {2200, 100, 200, 100}, {}, {1024, 0, 1280, 1024}, {}, {2104, 100, 200, 100}},
        {"fixed size, too wide and tall: at the top-left",
         {100, 100, 1100, 800},
         {},
         Screen1024,
         {},
         {0, 0, 1100, 800}},
        {"resizable, too wide: shrunk to the width",
         {50, 50, 1252, 665},
         {600, 400},
         Screen1024,
         {},
         {0, 50, 1024, 665}},
        {"resizable, too tall: shrunk to the height",
         {10, 40, 642, 900},
         {200, 200},
         {0, 0, 1280, 720},
         {},
         {10, 0, 642, 720}},
        {"resizable, smallest size still too wide: shrunk that far, at the left",
         {0, 0, 1200, 700},
         {1100, 300},
         Screen1024,
         {},
         {0, 0, 1100, 700}},
        {"resizable and fitting: not resized", {10, 10, 600, 400}, {100, 100}, Screen1024, {}, {10, 10, 600, 400}},
    };
    for (const PlaceCase& c : cases) {
        // A minimum equal to the designed size leaves nothing to shrink, which is how a fixed size
        // is expressed to PlaceOnScreen.
        const QSize minimum = c.minimum.isEmpty() ? c.designed.size() : c.minimum;
        EXPECT_EQ(plat::PlaceOnScreen({c.designed, minimum}, c.available, c.keepClear), c.placed) << c.what;
    }
}

TEST(WindowPlace, ControlsKeptClearWhereThereIsRoom)
{
    // The engine form's run controls and the display's buttons, as they lie
    // on a 1024 x 768 screen.
    const QRect runControls(333, 502, 247, 118), displayButtons(642, 687, 280, 45);
    // The first moved window reaches down to 551 and covers the controls that start at 502, so it
    // goes up to 502 - 391 = 111. In the next case 502 - 371 = 131 clears the buttons at 687 too.
    // At the strip, 50 to the left beats 200 to the right. The window of 1000 x 700 can slide by
    // only 24 and 68, so the block in the middle stays covered wherever it goes, and only the
    // screen edges count.
    const PlaceCase cases[] = {
        {"covers nothing: stays",
         {600, 100, 200, 200},
         {},
         Screen1024,
         {runControls, displayButtons},
         {600, 100, 200, 200}},
        {"covers the run controls: moved up clear of them",
         {150, 160, 474, 391},
         {},
         Screen1024,
         {runControls, displayButtons},
         {150, 111, 474, 391}},
        {"past the bottom and over both: moved up clear of both",
         {120, 420, 562, 371},
         {},
         Screen1024,
         {runControls, displayButtons},
         {120, 131, 562, 371}},
        {"the nearer side of a strip", {100, 100, 200, 200}, {}, Screen1024, {{250, 0, 50, 768}}, {50, 100, 200, 200}},
        {"no room beside them: they are not heeded",
         {0, 0, 1000, 700},
         {},
         Screen1024,
         {{400, 300, 100, 100}},
         {0, 0, 1000, 700}},
        {"no room, and past the edge: only moved in",
         {100, 100, 1000, 700},
         {},
         Screen1024,
         {{400, 300, 100, 100}},
         {24, 68, 1000, 700}},
        {"touching edges do not cover",
         {100, 100, 200, 200},
         {},
         Screen1024,
         {{300, 100, 50, 50}, {100, 300, 50, 50}},
         {100, 100, 200, 200}},
    };
    for (const PlaceCase& c : cases) {
        const QSize minimum = c.minimum.isEmpty() ? c.designed.size() : c.minimum;
        const QRect placed = plat::PlaceOnScreen({c.designed, minimum}, c.available, c.keepClear);
        EXPECT_EQ(placed, c.placed) << c.what;
        // This can be asked of every case here because each window fits its screen; the table
        // above also has a fixed window that is too large.
        EXPECT_TRUE(c.available.contains(placed)) << c.what;
    }
}

// On the offscreen platform the window system frames a window as soon as it
// is made; the rule counts that frame.
TEST(WindowPlace, AShownWindowLiesWholeOnItsScreenFrameIncluded)
{
    QWidget w(nullptr, Qt::Window);
    w.setFixedSize(300, 200);
    // Called before the first show, so that the frame is already corrected when the window
    // appears.
    plat::KeepOnScreen(w);
    const QRect available = w.screen()->availableGeometry();
    // Only about 100 x 50 of the window would lie on the screen, so both directions need
    // correcting.
    w.move(available.right() - 100, available.bottom() - 50);
    w.show();
    EXPECT_TRUE(available.contains(w.frameGeometry()));
    // The edges must meet exactly: the window is pushed in just far enough, measured by the outer
    // frame and not by the content.
    EXPECT_EQ(w.frameGeometry().right(), available.right());
    EXPECT_EQ(w.frameGeometry().bottom(), available.bottom());
    EXPECT_EQ(w.size(), QSize(300, 200));

    // Shown again from a place on the screen: it stays there.
    w.hide();
    // One call to KeepOnScreen has to serve later shows too, without pulling a window back to its
    // earlier place.
    w.move(available.topLeft() + QPoint(10, 20));
    w.show();
    // For a top-level window pos() includes the frame, so it can be compared directly with what
    // move() was given.
    EXPECT_EQ(w.pos(), available.topLeft() + QPoint(10, 20));
}

TEST(WindowPlace, AWindowWithoutAPlaceOpensCentredAndAResizableOneShrinksToTheScreen)
{
    QWidget w(nullptr, Qt::Window);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is never moved, so it has no place of its own. It is 300 too wide, while half the
    // height leaves room to check the vertical centring.
    w.resize(available.width() + 300, available.height() / 2);
    plat::KeepOnScreen(w);
    w.show();
    const QRect f = w.frameGeometry();
    EXPECT_TRUE(available.contains(f));
    // The frame fills the width, so the content had to shrink to the screen less the frame's
    // borders.
    EXPECT_EQ(f.width(), available.width());
    // An odd remainder cannot be split evenly, so the centres may differ by one pixel.
    EXPECT_LE(std::abs(f.center().y() - available.center().y()), 1);
}

} // namespace

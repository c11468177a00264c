#include "WindowPlace.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace plat {

namespace {

// Start of a span of `length` within [lo, lo + room): moved in by the least
// distance; a span longer than the room starts at its beginning.
int FitSpan(int start, int length, int lo, int room)
{
    if (length >= room)
        return lo;
    return std::clamp(start, lo, lo + room - length);
}

// A side shrunk to the room if the window allows it, never below its
// smallest size nor above its own.
int FitLength(int length, int minimum, int room)
{
    return length <= room ? length : std::max(room, std::min(minimum, length));
}

bool CoversAny(const QRect& r, const std::vector<QRect>& keepClear)
{
    return std::any_of(keepClear.begin(), keepClear.end(), [&](const QRect& k) { return r.intersects(k); });
}

} // namespace

QRect PlaceOnScreen(const WindowRect& window, const QRect& available, const std::vector<QRect>& keepClear)
{
    const QRect& a = available;
    const QSize size(FitLength(window.outer.width(), window.minimum.width(), a.width()),
                     FitLength(window.outer.height(), window.minimum.height(), a.height()));
    const QRect placed(QPoint(FitSpan(window.outer.x(), size.width(), a.x(), a.width()),
                              FitSpan(window.outer.y(), size.height(), a.y(), a.height())),
                       size);
    if (!CoversAny(placed, keepClear))
        return placed;

    // The nearest free place has each coordinate where it is now, at an edge
    // of the available area or against a side of a rectangle kept clear.
    std::vector<int> xs{placed.x(), a.x(), a.x() + a.width() - size.width()};
    std::vector<int> ys{placed.y(), a.y(), a.y() + a.height() - size.height()};
    for (const QRect& k : keepClear) {
        xs.insert(xs.end(), {k.x() - size.width(), k.x() + k.width()});
        ys.insert(ys.end(), {k.y() - size.height(), k.y() + k.height()});
    }
    std::optional<QRect> best;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (int x : xs)
        for (int y : ys) {
            const QRect r(QPoint(x, y), size);
            if (!a.contains(r) || CoversAny(r, keepClear))
                continue;
            const std::int64_t dx = x - placed.x(), dy = y - placed.y();
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = r;
            }
        }
    return best.value_or(placed);
}

QMargins FrameMargins(const QWidget& window)
{
    const QRect f = window.frameGeometry(), g = window.geometry();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // A frame that does not hold the window is one the window system is
    // still making.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return {};
    return m;
}

namespace {

constexpr const char* PlacerName = "plat::WindowPlacer";

// A title bar and borders as window managers commonly draw them, taken for a
// frame not seen yet.
constexpr QMargins UsualFrame(8, 32, 8, 8);

// The largest frame seen round the program's windows, side by side.
std::optional<QMargins>& SeenFrame()
{
    static std::optional<QMargins> seen;
    return seen;
}

void RememberFrame(const QMargins& m)
{
    std::optional<QMargins>& seen = SeenFrame();
    seen = seen ? QMargins(std::max(seen->left(), m.left()), std::max(seen->top(), m.top()),
                           std::max(seen->right(), m.right()), std::max(seen->bottom(), m.bottom()))
                : m;
}

bool HasFrame(const QWidget& w)
{
    const Qt::WindowType type = w.windowType();
    return !(w.windowFlags() & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip &&
           type != Qt::SplashScreen;
}

class WindowPlacer : public QObject {
public:
    explicit WindowPlacer(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(PlacerName);
        window.installEventFilter(this);
    }

    std::vector<QPointer<QWidget>> keepClear;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == &window_ && e->type() == QEvent::Show && !e->spontaneous()) {
            Opening();
        } else if (watched == handle_ && e->type() == QEvent::Expose && checkWhenExposed_) {
            // On the screen: framed by now, if the window manager frames it.
            checkWhenExposed_ = false;
            awaitingFrame_ = false;
            const QMargins frame = FrameMargins(window_);
            if (!frame.isNull()) {
                RememberFrame(frame);
                if (qtPlaces_)
                    Start();
                Place(frame);
            }
        }
        return false;
    }

private:
    void Opening()
    {
        if (QWindow* handle = window_.windowHandle(); handle != handle_) {
            handle_ = handle;
            if (handle_)
                handle_->installEventFilter(this);
        }
        QMargins frame = FrameMargins(window_);
        awaitingFrame_ = frame.isNull() && HasFrame(window_);
        // A dialog without a place of its own is centred by Qt over its
        // parent once this event has passed, within the screen and its frame
        // guessed; the rule is applied to that place once it is on the screen.
        qtPlaces_ = !window_.testAttribute(Qt::WA_Moved) && qobject_cast<QDialog*>(&window_) != nullptr;
        centre_ = !window_.testAttribute(Qt::WA_Moved) && !qtPlaces_;
        checkWhenExposed_ = awaitingFrame_ || qtPlaces_;
        if (qtPlaces_)
            return;
        Start();
        if (awaitingFrame_)
            frame = SeenFrame().value_or(UsualFrame);
        else
            RememberFrame(frame);
        Place(frame);
    }

    // The place and size the window is placed from.
    void Start()
    {
        startPos_ = window_.pos();
        startSize_ = window_.size();
    }

    // Places the window from where it stood when shown, with this frame.
    void Place(const QMargins& frame)
    {
        qtPlaces_ = false;
        QRect outer(startPos_, startSize_.grownBy(frame));
        QScreen* screen = centre_ ? window_.screen() : QGuiApplication::screenAt(outer.center());
        if (screen == nullptr)
            screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        const QRect available = screen->availableGeometry();
        if (centre_)
            outer.moveCenter(available.center());

        const bool fixed = window_.minimumSize() == window_.maximumSize();
        const QSize minimum =
            fixed ? outer.size() : window_.minimumSizeHint().expandedTo(window_.minimumSize()).grownBy(frame);
        std::vector<QRect> clear;
        for (const QPointer<QWidget>& c : keepClear)
            if (c && c->isVisible())
                clear.emplace_back(c->mapToGlobal(QPoint(0, 0)), c->size());

        const QRect placed = PlaceOnScreen({outer, minimum}, available, clear);
        const QSize client = placed.size().shrunkBy(frame);
        if (!fixed && client != window_.size())
            window_.resize(client);
        if (placed.topLeft() != window_.pos() || centre_)
            MoveFrameTo(placed.topLeft(), frame);
    }

    // Puts the frame's top-left corner at `p` (a window centred once keeps
    // its place from then on). A window that is made but not yet framed is
    // moved by what lies inside its frame: there the frame expected is added.
    void MoveFrameTo(const QPoint& p, const QMargins& frame)
    {
        if (awaitingFrame_ && window_.testAttribute(Qt::WA_WState_Created))
            window_.move(p + QPoint(frame.left(), frame.top()));
        else
            window_.move(p);
    }

    QWidget& window_;
    QPointer<QWindow> handle_;
    QPoint startPos_;
    QSize startSize_;
    bool centre_ = false;
    bool qtPlaces_ = false;
    bool awaitingFrame_ = false;
    bool checkWhenExposed_ = false;
};

WindowPlacer& PlacerOf(QWidget& window)
{
    if (auto* p = window.findChild<QObject*>(PlacerName, Qt::FindDirectChildrenOnly))
        return *static_cast<WindowPlacer*>(p);
    return *new WindowPlacer(window);
}

} // namespace

void KeepOnScreen(QWidget& window) { PlacerOf(window); }

void KeepClearOf(QWidget& window, std::vector<QPointer<QWidget>> controls)
{
    PlacerOf(window).keepClear = std::move(controls);
}

} // namespace plat

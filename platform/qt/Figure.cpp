/*
 * Turns a figure into a finished picture by first measuring and then painting. Arrange works out
 * every position from font metrics and the zoom, and the painting code draws at those positions
 * without deciding any itself, apart from offsets it repeats from Arrange. Size, plot rectangle
 * and painting each run Arrange afresh, so they agree only for the same figure and the same zoom.
 * Only the plot and the pens of the key grow with the zoom; text, ticks and margins keep fixed
 * pixel sizes.
 */
#include "Figure.h"

#include "ChartExport.h"
#include "Fonts.h"
#include "NumFmt.h"
#include "PlotScale.h"
#include "QtUserInterface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr int Margin = 14; // round the picture
constexpr int Tick = 5;    // length of a tick outside the plot
constexpr int Gap = 4;     // between a tick and its number, a number and a title
constexpr int Sample = 28; // length of a line of the key
constexpr int KeyGap = 18; // between two entries of the key
constexpr int TextPixels = 13;
constexpr int TitlePixels = 16;

QFont TextFont() { return FormFont(TextPixels); }
QFont TitleFont() { return FormFont(TitlePixels, true); }

QString TickLabel(const FigureAxis& a, double v)
{
    if (a.label)
        return a.label(v);
    return QString::fromStdString(FormatGeneral(v, 3, LocaleDecimalSeparator()));
}

std::vector<double> AxisTicks(const FigureAxis& a)
{
    // Ticks gets the lower bound first even for a backwards scale; Along keeps `from` and `to` in
    // their own order, so the ticks still land on the correct side.
    return Ticks(std::min(a.from, a.to), std::max(a.from, a.to), a.step);
}

// Where value v lies along an axis of `length` pixels, from its start.
double Along(const FigureAxis& a, double v, double length) { return (v - a.from) / (a.to - a.from) * length; }

// Reserves the room beside a vertical axis. It measures the same labels that VerticalAxis later
// draws, and is 0 when the axis has no ticks.
int WidestLabel(const FigureAxis& a)
{
    const QFontMetrics m(TextFont());
    int widest = 0;
    for (const double v : AxisTicks(a))
        widest = std::max(widest, m.horizontalAdvance(TickLabel(a, v)));
    return widest;
}

// The places of everything in a picture at one zoom.
struct Layout {
    int line = 0;      // height of a line of text
    int titleLine = 0; // of the title
    QRect plot;        // in output pixels
    int width = 0, height = 0;
    // The key's entries, each at its place (the top-left of its line).
    std::vector<QPoint> keyAt;
    int keyTop = 0;
};

int KeyEntryWidth(const KeyEntry& e) { return Sample + Gap + QFontMetrics(TextFont()).horizontalAdvance(e.text); }

// Works from the top down: heading, plot, then key. The offsets here must match those in
// HorizontalAxis, VerticalAxis and PaintFigure, or texts overlap or leave the picture.
Layout Arrange(const Figure& f, int zoom)
{
    Layout l;
    const QFontMetrics text(TextFont());
    l.line = text.height();
    l.titleLine = QFontMetrics(TitleFont()).height();

    int top = Margin;
    if (!f.title.isEmpty())
        top += l.titleLine;
    top += l.line * static_cast<int>(f.notes.size());
    top += 8;
    // Room above the plot for the second scale: its title, its numbers and its ticks, with a gap
    // between each.
    if (f.x2)
        top += l.line + Gap + l.line + Gap + Tick;

    const int left = Margin + l.line + 2 * Gap + WidestLabel(f.y) + Tick;
    // Without a right-hand axis, half a number's width is still needed, because the number of a
    // tick at the plot's right edge is centred on that edge.
    const int right =
        f.y2 ? Tick + Gap + WidestLabel(*f.y2) + 2 * Gap + l.line + Margin : Margin + WidestLabel(f.x) / 2;
    const QSize plot = f.plot * zoom;
    l.plot = QRect(QPoint(left, top), plot);
    l.width = left + plot.width() + right;
    // The title and notes widen the picture if they are wider than the plot.
    int widest = QFontMetrics(TitleFont()).horizontalAdvance(f.title);
    for (const QString& n : f.notes)
        widest = std::max(widest, text.horizontalAdvance(n));
    // The width must be final before the key is laid out, since the key wraps against it.
    l.width = std::max(l.width, widest + 2 * Margin);

    int y = l.plot.bottom() + 1 + Tick + Gap + l.line + Gap + l.line + 10;
    l.keyTop = y;
    int x = Margin;
    for (const KeyEntry& e : f.key) {
        const int w = KeyEntryWidth(e);
        // The test on x keeps an entry wider than the picture from leaving an empty row before it.
        // With a width of 400 the limit is 386: entries 120 wide start at 14 and 152 and 290, but
        // the last would end at 410, so it moves to a new row at 14.
        if (x > Margin && x + w > l.width - Margin) {
            x = Margin;
            y += l.line + 2;
        }
        l.keyAt.emplace_back(x, y);
        x += w + KeyGap;
    }
    // Until here y is the top of the last row, so that row's own height is added.
    if (!f.key.empty())
        y += l.line;
    l.height = y + Margin;
    return l;
}

// The plot's lines are enlarged by the painter's scale, but the key is drawn unscaled, so its pens
// are widened here to match: width 2 at zoom 3 becomes 6, and width 0 counts as 1.
QPen OutputPen(const Pen& pen, int zoom)
{
    QPen p(pen.color);
    p.setWidth(std::max(1, pen.width) * zoom);
    switch (pen.style) {
    case PenStyle::Dash:
        p.setStyle(Qt::DashLine);
        break;
    case PenStyle::Dot:
        p.setStyle(Qt::DotLine);
        break;
    case PenStyle::DashDot:
        p.setStyle(Qt::DashDotLine);
        break;
    case PenStyle::DashDotDot:
        p.setStyle(Qt::DashDotDotLine);
        break;
    case PenStyle::Clear:
        p.setStyle(Qt::NoPen);
        break;
    case PenStyle::Solid:
        break;
    }
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Measures with TextFont but does not set it, so the painter must already hold that font.
void HorizontalAxis(QPainter& p, const FigureAxis& a, const Layout& l, bool top)
{
    const QFontMetrics m(TextFont());
    p.setPen(QPen(Qt::black, 1));
    // QRect::bottom() is the last row inside the plot; adding 1 gives the edge just below it.
    const int edge = top ? l.plot.top() : l.plot.bottom() + 1;
    for (const double v : AxisTicks(a)) {
        const int x = l.plot.left() + static_cast<int>(std::lround(Along(a, v, l.plot.width())));
        p.drawLine(x, edge, x, top ? edge - Tick : edge + Tick);
        const QString s = TickLabel(a, v);
        const int w = m.horizontalAdvance(s);
        // drawText takes a baseline, so the ascent is added below the plot and the descent
        // subtracted above it.
        const int base = top ? edge - Tick - Gap - m.descent() : edge + Tick + Gap + m.ascent();
        p.drawText(x - w / 2, base, s);
    }
    const int w = m.horizontalAdvance(a.title);
    const int base = top ? edge - Tick - 2 * Gap - l.line - m.descent() : edge + Tick + 2 * Gap + l.line + m.ascent();
    p.drawText(l.plot.left() + (l.plot.width() - w) / 2, base, a.title);
}

void VerticalAxis(QPainter& p, const FigureAxis& a, const Layout& l, bool right)
{
    const QFontMetrics m(TextFont());
    p.setPen(QPen(Qt::black, 1));
    const int edge = right ? l.plot.right() + 1 : l.plot.left();
    int widest = 0;
    for (const double v : AxisTicks(a)) {
        // Pixels count downwards while values rise, so the distance is subtracted: with the bottom
        // edge at 300, a value 50 pixels along lies at y = 250.
        const int y = l.plot.bottom() + 1 - static_cast<int>(std::lround(Along(a, v, l.plot.height())));
        p.drawLine(edge, y, right ? edge + Tick : edge - Tick, y);
        const QString s = TickLabel(a, v);
        const int w = m.horizontalAdvance(s);
        widest = std::max(widest, w);
        p.drawText(right ? edge + Tick + Gap : edge - Tick - Gap - w, y + m.ascent() / 2 - 1, s);
    }
    // The title along the axis, read from the bottom up.
    p.save();
    // Needs `widest` from the loop above, so that the title clears the longest number. On the left
    // this comes out at the margin Arrange reserved.
    const int x = right ? edge + Tick + 2 * Gap + widest : edge - Tick - 2 * Gap - widest - l.line;
    // Once rotated, the text runs upwards from this origin, so it starts half its length below the
    // plot's centre, and its baseline lies one ascent right of x.
    p.translate(x + m.ascent(), l.plot.center().y() + m.horizontalAdvance(a.title) / 2);
    p.rotate(-90);
    p.drawText(0, 0, a.title);
    p.restore();
}

} // namespace

int Figure::Zoom() const
{
    if (zoom > 0)
        return zoom;
    // A plot 400 pixels wide gives 2 and one 300 wide gives 3 (2.67 rounded). Narrower plots stay
    // at 3, wider ones at 2, and an empty plot does not divide by zero.
    return std::clamp(static_cast<int>(std::lround(800.0 / std::max(1, plot.width()))), 2, 3);
}

QSize FigureSize(const Figure& figure, int zoom)
{
    const Layout l = Arrange(figure, zoom);
    return {l.width, l.height};
}

QRect FigurePlotRect(const Figure& figure, int zoom) { return Arrange(figure, zoom).plot; }

void PaintFigure(QPainter& p, const Figure& f, int zoom)
{
    const Layout l = Arrange(f, zoom);
    p.save();
    p.fillRect(QRect(0, 0, l.width, l.height), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Advances exactly as Arrange did for the title and notes, so the heading ends above the space
    // kept for the plot.
    int y = Margin;
    p.setPen(Qt::black);
    if (!f.title.isEmpty()) {
        p.setFont(TitleFont());
        p.drawText(Margin, y + QFontMetrics(TitleFont()).ascent(), f.title);
        y += l.titleLine;
    }
    p.setFont(TextFont());
    for (const QString& n : f.notes) {
        p.drawText(Margin, y + QFontMetrics(TextFont()).ascent(), n);
        y += l.line;
    }

    // The plot, enlarged, clipped to its own area.
    if (f.paint) {
        p.save();
        // The clip is set before the translation and scaling because l.plot is in picture pixels.
        // The restore below lifts it again; otherwise the ticks and numbers outside the plot would
        // be cut off.
        p.setClipRect(l.plot);
        p.translate(l.plot.topLeft());
        p.scale(zoom, zoom);
        f.paint(p);
        p.restore();
    }

    p.setFont(TextFont());
    HorizontalAxis(p, f.x, l, false);
    VerticalAxis(p, f.y, l, false);
    if (f.x2)
        HorizontalAxis(p, *f.x2, l, true);
    if (f.y2)
        VerticalAxis(p, *f.y2, l, true);

    const QFontMetrics m(TextFont());
    for (std::size_t i = 0; i < f.key.size(); ++i) {
        // Arrange adds one place per entry in the same order, so one index serves both lists.
        const QPoint at = l.keyAt[i];
        const int mid = at.y() + l.line / 2;
        p.setPen(OutputPen(f.key[i].pen, zoom));
        p.drawLine(at.x(), mid, at.x() + Sample, mid);
        p.setPen(Qt::black);
        p.drawText(at.x() + Sample + Gap, at.y() + m.ascent(), f.key[i].text);
    }
    p.restore();
}

bool SaveFigure(const Figure& figure, const QString& path, QString& problem)
{
    // One zoom is used for both the size and the painting, so that the picture fills its page
    // exactly.
    const int zoom = figure.Zoom();
    return plat::charts::SavePicture(
        FigureSize(figure, zoom), figure.title, [&](QPainter& p) { PaintFigure(p, figure, zoom); },
        path.endsWith(".svg", Qt::CaseInsensitive), path, problem);
}

// The canvas is held by reference: it must outlive the returned function, which paints what the
// canvas holds when called, not when made.
std::function<void(QPainter&)> PaintCanvas(const Canvas& canvas)
{
    return [&canvas](QPainter& p) {
        if (const Drawing* drawing = canvas.Recorded())
            drawing->Replay(p);
        else
            p.drawImage(QPoint(0, 0), canvas.Image());
    };
}

QString FileNamePart(const QString& text)
{
    QString s = text;
    for (QChar& c : s)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    // Runs after the replacement so that the new spaces are merged too: "Run: 3/4" becomes "Run 3
    // 4". A text of forbidden characters alone ends up empty.
    return s.simplified();
}

} // namespace plat

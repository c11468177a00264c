#include "Canvas.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <vector>

namespace plat {

namespace {

Qt::PenStyle QtStyle(PenStyle s)
{
    switch (s) {
    case PenStyle::Solid: return Qt::SolidLine;
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Clear: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

void Prepare(QPainter& p, const Pen& pen, const Brush* brush)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen qp(pen.color);
    qp.setWidth(pen.width);
    qp.setStyle(QtStyle(pen.style));
    // Lines end round like a wide GDI pen; shapes keep square corners.
    qp.setCapStyle(brush ? Qt::SquareCap : Qt::RoundCap);
    qp.setJoinStyle(brush ? Qt::MiterJoin : Qt::RoundJoin);
    p.setPen(qp);
    if (brush && brush->style == BrushStyle::Solid)
        p.setBrush(brush->color);
    else
        p.setBrush(Qt::NoBrush);
}

// A stroked QRect covers its size plus the pen width; the box from (x1, y1)
// to (x2, y2) excludes its right and bottom edges.
QRect Box(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1); }

} // namespace

void Canvas::LineTo(int x, int y)
{
    QPainter p(&image_);
    Prepare(p, pen, nullptr);
    p.drawLine(pos_, QPoint(x, y));
    pos_ = {x, y};
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter p(&image_);
    Prepare(p, pen, &brush);
    p.drawRect(Box(x1, y1, x2, y2));
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainter p(&image_);
    Prepare(p, pen, &brush);
    p.drawEllipse(Box(x1, y1, x2, y2));
}

void Canvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    // Screen y grows downwards; angles are measured anticlockwise on screen.
    const double a0 = std::atan2(cy - y3, x3 - cx) * 180.0 / M_PI;
    const double a1 = std::atan2(cy - y4, x4 - cx) * 180.0 / M_PI;
    double span = a1 - a0;
    if (span <= 0)
        span += 360.0;
    QPainter p(&image_);
    Prepare(p, pen, nullptr);
    p.drawArc(Box(x1, y1, x2, y2), static_cast<int>(std::lround(a0 * 16)),
              static_cast<int>(std::lround(span * 16)));
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    QPainter p(&image_);
    p.setPen(pen.color);
    const QFontMetrics fm(p.font());
    p.drawText(x, y + fm.ascent(), text);
}

void Canvas::FloodFill(int x, int y, const QColor& border)
{
    const int w = image_.width(), h = image_.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    const QRgb stop = border.rgb() & 0xFFFFFF;
    const QRgb fill = brush.color.rgb();
    auto line = [&](int yy) { return reinterpret_cast<QRgb*>(image_.scanLine(yy)); };
    auto isBorder = [&](QRgb c) { return (c & 0xFFFFFF) == stop; };
    if (isBorder(line(y)[x]))
        return;

    // Scanline fill with a visited map, so a fill colour equal to what is
    // already there cannot loop.
    std::vector<unsigned char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    auto visited = [&](int xx, int yy) -> unsigned char& { return seen[static_cast<std::size_t>(yy) * w + xx]; };
    std::vector<QPoint> stack{{x, y}};
    while (!stack.empty()) {
        const QPoint pt = stack.back();
        stack.pop_back();
        QRgb* row = line(pt.y());
        if (visited(pt.x(), pt.y()) || isBorder(row[pt.x()]))
            continue;
        int left = pt.x(), right = pt.x();
        while (left > 0 && !visited(left - 1, pt.y()) && !isBorder(row[left - 1]))
            --left;
        while (right < w - 1 && !visited(right + 1, pt.y()) && !isBorder(row[right + 1]))
            ++right;
        for (int xx = left; xx <= right; ++xx) {
            row[xx] = fill;
            visited(xx, pt.y()) = 1;
        }
        for (int ny : {pt.y() - 1, pt.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* nrow = line(ny);
            bool inRun = false;
            for (int xx = left; xx <= right; ++xx) {
                const bool open = !visited(xx, ny) && !isBorder(nrow[xx]);
                if (open && !inRun)
                    stack.push_back({xx, ny});
                inRun = open;
            }
        }
    }
}

} // namespace plat

#include "Canvas.h"

#include <QHashFunctions>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace plat {

namespace {

Qt::PenStyle QtStyle(PenStyle s)
{
    switch (s) {
    case PenStyle::Solid:
        return Qt::SolidLine;
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::Clear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

void Prepare(QPainter& p, const Pen& pen, const Brush* brush)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen qp(pen.color);
    // On a device of another resolution (a screen scaled to 150 %) a line
    // takes a whole number of the device's pixels, so that lines of one
    // width look alike wherever they lie.
    const double scale = std::sqrt(std::abs(p.deviceTransform().determinant()));
    if (scale > 0 && std::abs(scale - 1) > 1e-9)
        qp.setWidthF(std::max(1.0, std::round(pen.width * scale)) / scale);
    else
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

// Whether `m` sets every pixel it touches to its own colours, whatever lay
// there: not text (its edges are blended with what lies under them), and
// every colour it uses opaque.
bool Covers(const Mark& m)
{
    const bool pen = m.kind == Mark::Kind::Area || m.pen.style == PenStyle::Clear || m.pen.color.alpha() == 255;
    const bool brush = m.kind == Mark::Kind::Line || m.kind == Mark::Kind::Arc || m.brush.style == BrushStyle::Clear ||
                       m.brush.color.alpha() == 255;
    return m.kind != Mark::Kind::Text && pen && brush;
}

// Two marks of one shape touch the same pixels, whatever their colours (and
// the exact points a line was rounded from).
bool SameShape(const Mark& a, Mark b)
{
    b.pen.color = a.pen.color;
    b.brush.color = a.brush.color;
    b.exact = a.exact;
    b.exactFrom = a.exactFrom;
    b.exactTo = a.exactTo;
    return a == b;
}

// The hash of a mark's shape (its colours left out).
std::size_t ShapeHash(const Mark& m)
{
    const QRect a = m.area.boundingRect().toAlignedRect();
    return qHashMulti(0, static_cast<int>(m.kind), m.pen.width, static_cast<int>(m.pen.style),
                      static_cast<int>(m.brush.style), m.from.x(), m.from.y(), m.to.x(), m.to.y(), m.box.x(), m.box.y(),
                      m.box.width(), m.box.height(), m.startAngle, m.spanAngle, m.baseline.x(), m.baseline.y(), m.text,
                      a.x(), a.y(), a.width(), a.height());
}

// The pixels of `runs` (one pixel high each): the runs of a row joined into
// one region, the rows into one area.
QRegion AreaOf(std::vector<QRect> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const QRect& a, const QRect& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    QRegion area;
    for (std::size_t i = 0; i < runs.size();) {
        QRegion row;
        for (const int y = runs[i].y(); i < runs.size() && runs[i].y() == y; ++i)
            row += runs[i];
        area += row;
    }
    return area;
}

// A rectangle that holds every pixel `m` colours: its points, the half of
// its pen's width that lies outside them, and a pixel for rounding.
QRect PixelBounds(const Mark& m)
{
    const int grow = m.pen.width / 2 + 1;
    switch (m.kind) {
    case Mark::Kind::Line:
        return QRect(m.from, m.to).normalized().adjusted(-grow, -grow, grow, grow);
    case Mark::Kind::Rectangle:
    case Mark::Kind::Ellipse:
    case Mark::Kind::Arc:
        return m.box.normalized().adjusted(-grow, -grow, grow, grow);
    case Mark::Kind::Text:
        return QFontMetrics(m.font).boundingRect(m.text).translated(m.baseline).adjusted(-grow, -grow, grow, grow);
    case Mark::Kind::Area:
        return m.area.boundingRect().toAlignedRect();
    }
    return {};
}

// Whether every pixel that `m` colours on `image` lies in `area`: at once
// when its bounds do, else by drawing it alone on a clear picture of its
// bounds and looking at the pixels it colours there.
bool PaintedWithin(const Mark& m, const QRegion& area, const QRect& image)
{
    const QRect bounds = PixelBounds(m) & image;
    if (bounds.isEmpty() || (QRegion(bounds) - area).isEmpty())
        return true;
    if (!area.intersects(bounds))
        return false;
    QImage alone(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    {
        QPainter p(&alone);
        p.translate(-bounds.topLeft());
        m.Paint(p);
    }
    for (int y = 0; y < alone.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x)
            if (qAlpha(row[x]) != 0 && !area.contains(QPoint(bounds.x() + x, bounds.y() + y)))
                return false;
    }
    return true;
}

} // namespace

void Mark::Paint(QPainter& p) const
{
    switch (kind) {
    case Kind::Line:
        Prepare(p, pen, nullptr);
        p.drawLine(from, to);
        break;
    case Kind::Rectangle:
        Prepare(p, pen, &brush);
        p.drawRect(box);
        break;
    case Kind::Ellipse:
        Prepare(p, pen, &brush);
        p.drawEllipse(box);
        break;
    case Kind::Arc:
        Prepare(p, pen, nullptr);
        p.drawArc(box, startAngle, spanAngle);
        break;
    case Kind::Text:
        p.setPen(pen.color);
        p.setFont(font);
        p.drawText(baseline, text);
        break;
    case Kind::Area:
        p.fillPath(area, brush.color);
        break;
    }
}

std::vector<Mark> Drawing::Marks() const
{
    std::vector<Mark> marks;
    for (const auto& m : marks_)
        if (m)
            marks.push_back(*m);
    return marks;
}

void Drawing::Add(Mark mark)
{
    const std::size_t hash = ShapeHash(mark);
    if (Covers(mark)) {
        const auto [first, last] = byHash_.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (marks_[it->second] && SameShape(mark, *marks_[it->second])) {
                marks_[it->second].reset();
                ++replaced_;
                byHash_.erase(it);
                break;
            }
    }
    byHash_.emplace(hash, marks_.size());
    marks_.emplace_back(std::move(mark));
    if (replaced_ > 64 && replaced_ > marks_.size() / 2)
        Compact();
}

void Drawing::AddFill(const QRegion& area, const QColor& color)
{
    // Marks whose pixels on the image all lie in the area are painted over
    // whole.
    const QRect image(QPoint(0, 0), size_);
    for (auto& m : marks_)
        if (m && PaintedWithin(*m, area, image)) {
            m.reset();
            ++replaced_;
        }
    Mark fill;
    fill.kind = Mark::Kind::Area;
    fill.pen.style = PenStyle::Clear;
    fill.brush = {color, BrushStyle::Solid};
    fill.area.addRegion(area);
    fill.area = fill.area.simplified();
    Add(std::move(fill));
}

void Drawing::Compact()
{
    std::vector<std::optional<Mark>> kept;
    kept.reserve(marks_.size() - replaced_);
    byHash_.clear();
    for (auto& m : marks_)
        if (m) {
            byHash_.emplace(ShapeHash(*m), kept.size());
            kept.push_back(std::move(m));
        }
    marks_ = std::move(kept);
    replaced_ = 0;
}

void Drawing::Replay(QPainter& p) const
{
    p.save();
    const QTransform grid = p.transform();
    const QTransform centres = QTransform::fromTranslate(0.5, 0.5) * grid;
    p.fillRect(QRect(QPoint(0, 0), size_), background_);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        if (!marks_[i])
            continue;
        const Mark& m = *marks_[i];
        p.setTransform(m.kind == Mark::Kind::Text || m.kind == Mark::Kind::Area ? grid : centres);
        if (m.kind == Mark::Kind::Line && m.exact && m.pen.style != PenStyle::Clear) {
            // Lines drawn on from one another through exact points: one
            // polyline through them (they are in the pixels' continuous
            // coordinates, whose whole numbers are pixel corners).
            p.setTransform(grid);
            QPolygonF points{m.exactFrom, m.exactTo};
            for (std::size_t j = i + 1; j < marks_.size(); ++j) {
                if (!marks_[j])
                    continue;
                const Mark& next = *marks_[j];
                if (next.kind != Mark::Kind::Line || !next.exact || next.pen != m.pen ||
                    next.exactFrom != points.back())
                    break;
                points << next.exactTo;
                i = j;
            }
            Prepare(p, m.pen, nullptr);
            p.drawPolyline(points);
        } else if (m.kind == Mark::Kind::Line && m.pen.style != PenStyle::Clear) {
            // Lines drawn on from one another in one pen as one polyline (a
            // dashed curve keeps its pattern along it).
            QPolygon points{m.from, m.to};
            for (std::size_t j = i + 1; j < marks_.size(); ++j) {
                if (!marks_[j])
                    continue;
                const Mark& next = *marks_[j];
                if (next.kind != Mark::Kind::Line || next.pen != m.pen || next.from != points.back())
                    break;
                points << next.to;
                i = j;
            }
            Prepare(p, m.pen, nullptr);
            p.drawPolyline(points);
        } else {
            m.Paint(p);
        }
    }
    p.restore();
}

void Canvas::Draw(const Mark& mark)
{
    const bool wasCurrent = Current();
    {
        QPainter p(&image_);
        mark.Paint(p);
    }
    Record(mark, wasCurrent);
}

void Canvas::Record(Mark mark, bool wasCurrent)
{
    if (!wasCurrent) {
        drawing_.reset();
        return;
    }
    drawing_->Add(std::move(mark));
    drawnKey_ = image_.cacheKey();
}

void Canvas::FillAll(const QColor& color)
{
    image_.fill(color);
    drawing_.emplace(image_.size(), color);
    drawnKey_ = image_.cacheKey();
}

const Drawing* Canvas::Recorded() const { return Current() ? &*drawing_ : nullptr; }

Canvas::State Canvas::Save() const
{
    State s;
    s.image = image_.copy();
    s.pen = pen;
    s.brush = brush;
    s.pos = pos_;
    s.exactPos = exactPos_;
    s.hasExact = hasExact_;
    if (Current())
        s.drawing = drawing_;
    return s;
}

void Canvas::Restore(const State& s)
{
    // The pixels copied into the image in place: whoever holds the image
    // (the control that shows it) keeps the same object.
    if (image_.size() == s.image.size() && image_.format() == s.image.format())
        std::memcpy(image_.bits(), s.image.constBits(), static_cast<std::size_t>(s.image.sizeInBytes()));
    else
        image_ = s.image.copy();
    pen = s.pen;
    brush = s.brush;
    pos_ = s.pos;
    exactPos_ = s.exactPos;
    hasExact_ = s.hasExact;
    drawing_ = s.drawing;
    drawnKey_ = image_.cacheKey();
}

void Canvas::LineTo(int x, int y)
{
    Mark m;
    m.kind = Mark::Kind::Line;
    m.pen = pen;
    m.from = pos_;
    m.to = {x, y};
    Draw(m);
    pos_ = {x, y};
    hasExact_ = false;
}

void Canvas::LineTo(int x, int y, QPointF exact)
{
    Mark m;
    m.kind = Mark::Kind::Line;
    m.pen = pen;
    m.from = pos_;
    m.to = {x, y};
    m.exact = hasExact_;
    if (hasExact_) {
        m.exactFrom = exactPos_;
        m.exactTo = exact;
    }
    Draw(m);
    pos_ = {x, y};
    exactPos_ = exact;
    hasExact_ = true;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Mark m;
    m.kind = Mark::Kind::Rectangle;
    m.pen = pen;
    m.brush = brush;
    m.box = Box(x1, y1, x2, y2);
    Draw(m);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Mark m;
    m.kind = Mark::Kind::Ellipse;
    m.pen = pen;
    m.brush = brush;
    m.box = Box(x1, y1, x2, y2);
    Draw(m);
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
    Mark m;
    m.kind = Mark::Kind::Arc;
    m.pen = pen;
    m.box = Box(x1, y1, x2, y2);
    m.startAngle = static_cast<int>(std::lround(a0 * 16));
    m.spanAngle = static_cast<int>(std::lround(span * 16));
    Draw(m);
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    const bool wasCurrent = Current();
    Mark m;
    m.kind = Mark::Kind::Text;
    m.pen = pen;
    m.text = text;
    {
        // In the font a painter on the image starts with.
        QPainter p(&image_);
        m.font = p.font();
        m.baseline = {x, y + QFontMetrics(m.font).ascent()};
        m.Paint(p);
        // Kept as the face and pixel size it took on the image, so that a
        // device of another resolution (an SVG file) draws it as large.
        const QFontInfo used = p.fontInfo();
        m.font.setFamily(used.family());
        m.font.setPixelSize(used.pixelSize());
    }
    Record(m, wasCurrent);
}

void Canvas::FloodFill(int x, int y, const QColor& border)
{
    const int w = image_.width(), h = image_.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    const bool wasCurrent = Current();
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    const QRgb stop = border.rgb() & 0xFFFFFF;
    const QRgb fill = brush.color.rgb();
    auto line = [&](int yy) { return reinterpret_cast<QRgb*>(image_.scanLine(yy)); };
    auto isBorder = [&](QRgb c) { return (c & 0xFFFFFF) == stop; };
    if (isBorder(line(y)[x])) {
        if (wasCurrent)
            drawnKey_ = image_.cacheKey(); // looked at, not changed
        return;
    }
    std::vector<QRect> runs; // the pixels filled, for the drawing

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
        if (wasCurrent)
            runs.emplace_back(left, pt.y(), right - left + 1, 1);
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
    if (wasCurrent) {
        drawing_->AddFill(AreaOf(std::move(runs)), QColor::fromRgb(fill));
        drawnKey_ = image_.cacheKey();
    } else {
        drawing_.reset();
    }
}

} // namespace plat

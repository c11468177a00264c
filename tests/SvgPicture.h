// A vector picture (SVG) against the pixel picture it was drawn with: the
// SVG rendered at the pixels' size, and how many pixels of one picture the
// other repeats at the same place, give or take a pixel and antialiasing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cmath>

namespace svgtest {

// The SVG file rendered on white at `size`; a null image when it cannot be read.
inline QImage RenderSvg(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// How far a colour lies from white, per channel.
struct Ink {
    double r, g, b;
    explicit Ink(const QColor& c) : r(255 - c.red()), g(255 - c.green()), b(255 - c.blue()) {}
    double Amount() const { return std::sqrt(r * r + g * g + b * b); }
};

// Whether pixel `other` shows the ink of pixel `pixel`: both (nearly)
// white, or the same ink (the same colour thinned with white, as
// antialiasing thins a line's colour) with at least a third of its amount.
inline bool Shows(const QColor& other, const QColor& pixel)
{
    const Ink a(pixel), b(other);
    const double na = a.Amount(), nb = b.Amount();
    constexpr double white = 40;
    if (na < white)
        return nb < white;
    if (nb < na / 3)
        return false;
    return (a.r * b.r + a.g * b.g + a.b * b.b) / (na * nb) >= 0.95;
}

// The share of the pixels of `from` (of nearly colour `only`, when valid)
// whose ink `in` shows at the same place or one of the eight next to it.
inline double ShareRepeated(const QImage& from, const QImage& in, const QColor& only = QColor())
{
    long total = 0, repeated = 0;
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            const QColor c = from.pixelColor(x, y);
            if (only.isValid() && !Shows(c, only))
                continue;
            ++total;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    found =
                        xx >= 0 && yy >= 0 && xx < in.width() && yy < in.height() && Shows(in.pixelColor(xx, yy), c);
                }
            repeated += found;
        }
    return total == 0 ? 0.0 : static_cast<double>(repeated) / static_cast<double>(total);
}

} // namespace svgtest

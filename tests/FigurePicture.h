// A saved or printed picture (plat::Figure) against the picture a window
// shows: the plot part of it brought back to the window picture's pixels.
#pragma once

#include "Figure.h"

#include <QImage>
#include <QRect>

namespace svgtest {

// The plot part of `picture` (a figure drawn at its zoom) in the plot's own
// pixels: the middle pixel of each enlarged one.
inline QImage PlotPart(const QImage& picture, const plat::Figure& f)
{
    const int z = f.Zoom();
    const QRect r = plat::FigurePlotRect(f, z);
    QImage plot(f.plot, QImage::Format_RGB32);
    for (int y = 0; y < f.plot.height(); ++y)
        for (int x = 0; x < f.plot.width(); ++x)
            plot.setPixel(x, y, picture.pixel(r.x() + x * z + z / 2, r.y() + y * z + z / 2));
    return plot;
}

} // namespace svgtest

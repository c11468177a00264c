// The plotting scheme of the indicator card and the two plot windows: a frame
// that maps world coordinates onto the pixels of an image, its border and
// grid, and lines drawn in world coordinates on the image's canvas.
#pragma once

#include "Canvas.h"

#include <QColor>
#include <QPoint>
#include <QPointF>

namespace prenmoor::gui {

struct TPlotFrame {
    int Width = 0, Height = 0; // of the image, read each time the frame is set up
    int Grid = 0;              // non-zero: draw the grid
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    double XDivisions = 10, YDivisions = 10;
    double XSpan = 1, YSpan = 1; // world lengths the grid spacing is taken from
    double XMargin = 0, YMargin = 0;

    // A frame over the whole image with the grid on, spans equal to the
    // ranges and no margins (as every plot of this program has it).
    static TPlotFrame Make(int width, int height, double xMin, double xMax, double xDivisions, double yMin, double yMax,
                           double yDivisions);

    // Pixel column and row of a world point, truncated toward zero.
    int Column(double x) const;
    int Row(double y) const;
    QPoint Map(double x, double y) const { return {Column(x), Row(y)}; }
    // The same point before truncation (continuous pixel coordinates).
    QPointF Exact(double x, double y) const;
};

// Drawing in world coordinates on one image's canvas. The canvas keeps its
// pen between drawings, so a border takes whatever pen was left before it.
class TPlotter {
public:
    TPlotter(plat::Canvas& canvas, const TPlotFrame& frame) : c_(canvas), f_(frame) {}

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // The same for the points of a curve: the pixels as above, and the
    // exact points kept for a picture drawn again at a finer resolution.
    void CurveFrom(double x, double y);
    void CurveTo(double x, double y);
    void Line(double x1, double y1, double x2, double y2)
    {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    void Pen(const QColor& color, int width)
    {
        c_.pen.color = color;
        c_.pen.width = width;
    }

    // Top-left, top-right, bottom-right, bottom-left and back, with the pen
    // as it stands.
    void Border();
    // Vertical then horizontal grid lines with a pen of width 1 in `color`
    // (nothing when the frame's grid is off).
    void GridLines(const QColor& color);

    plat::Canvas& Canvas() { return c_; }

private:
    plat::Canvas& c_;
    const TPlotFrame& f_;
};

} // namespace prenmoor::gui

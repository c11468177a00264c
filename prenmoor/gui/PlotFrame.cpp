/*
 * Maps world coordinates to pixels and draws lines through that mapping. A TPlotFrame holds the
 * ranges and the image size; TPlotter sends points through Column and Row to the canvas, and for
 * curves adds the untruncated point from Exact. Exact must keep the same formula as Column and
 * Row, or curves redrawn finer would shift against the other lines.
 */
#include "PlotFrame.h"

namespace prenmoor::gui {

TPlotFrame TPlotFrame::Make(int width, int height, double xMin, double xMax, double xDivisions, double yMin,
                            double yMax, double yDivisions)
{
    TPlotFrame f;
    f.Width = width;
    f.Height = height;
    f.Grid = 1;
    f.XMin = xMin;
    f.XMax = xMax;
    f.YMin = yMin;
    f.YMax = yMax;
    f.XDivisions = xDivisions;
    f.YDivisions = yDivisions;
    f.XSpan = xMax - xMin;
    f.YSpan = yMax - yMin;
    return f;
}

int TPlotFrame::Column(double x) const
{
    return static_cast<int>((XMargin + (1 - 2 * XMargin) * (x - XMin) / (XMax - XMin)) * Width);
}

int TPlotFrame::Row(double y) const
{
    return static_cast<int>((1 - YMargin - (1 - XMargin - YMargin) * (y - YMin) / (YMax - YMin)) * Height);
}

QPointF TPlotFrame::Exact(double x, double y) const
{
    return {(XMargin + (1 - 2 * XMargin) * (x - XMin) / (XMax - XMin)) * Width,
            (1 - YMargin - (1 - XMargin - YMargin) * (y - YMin) / (YMax - YMin)) * Height};
}

void TPlotter::MoveTo(double x, double y) { c_.MoveTo(f_.Column(x), f_.Row(y)); }

void TPlotter::CurveFrom(double x, double y) { c_.MoveTo(f_.Column(x), f_.Row(y), f_.Exact(x, y)); }

void TPlotter::CurveTo(double x, double y) { c_.LineTo(f_.Column(x), f_.Row(y), f_.Exact(x, y)); }

void TPlotter::LineTo(double x, double y) { c_.LineTo(f_.Column(x), f_.Row(y)); }

void TPlotter::Border()
{
    MoveTo(f_.XMin, f_.YMax);
    LineTo(f_.XMax, f_.YMax);
    LineTo(f_.XMax, f_.YMin);
    LineTo(f_.XMin, f_.YMin);
    LineTo(f_.XMin, f_.YMax);
}

void TPlotter::GridLines(const QColor& color)
{
    if (f_.Grid == 0)
        return;
    Pen(color, 1);
    // Starts at 1 and stops short of the count, as the outer lines belong to Border: 10 divisions
    // give 9 lines.
    for (int r = 1; r < f_.XDivisions; ++r) {
        const double x = f_.XMin + r * f_.XSpan / f_.XDivisions;
        Line(x, f_.YMin, x, f_.YMax);
    }
    for (int r = 1; r < f_.YDivisions; ++r) {
        const double y = f_.YMin + r * f_.YSpan / f_.YDivisions;
        Line(f_.XMin, y, f_.XMax, y);
    }
}

} // namespace prenmoor::gui

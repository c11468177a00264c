/*
 * Draws the indicator card, the pressure plot and the film plot onto a canvas. The draw functions
 * build a frame from the image size, draw border and grid, then add reference lines and lay the
 * curves on with CurveFrom followed by Curve. The back end is mirrored in all three, so its curve
 * starts at the right edge. The canvas pen outlives these calls, which is why the line style is
 * reset before they return.
 */
#include "Plots.h"

#include "PlotScale.h"

#include <algorithm>

namespace prenmoor::gui {

namespace c = plat::colors;

TPlotFrame CardFrame(int width, int height) { return TPlotFrame::Make(width, height, 0, 1, 10, 0, 1.2, 12); }

TPlotFrame PressureFrame(int width, int height) { return TPlotFrame::Make(width, height, 0, 0.1, 10, 0, 1.5, 15); }

TPlotFrame FilmFrame(int width, int height, double topMm)
{
    return TPlotFrame::Make(width, height, 0, 2, 20, 0, topMm, 10);
}

double FilmAxisTop(const std::vector<TFilmPlotData>& runs)
{
    double largest = 0;
    // Record 0 is not drawn by Curve, so it does not count towards the top either.
    for (const TFilmPlotData& d : runs)
        for (std::size_t j = 1; j < 360; ++j)
            largest = std::max({largest, d.FrontFilmMm[j], d.BackFilmMm[j]});
    return plat::AxisTop(FilmDesignedTopMm, largest);
}

namespace {

TPlotFrame FrameOf(plat::Canvas& canvas, TPlotFrame (*make)(int, int))
{
    return make(canvas.Image().width(), canvas.Image().height());
}

// Admission lime, cut-off blue, exhaust red from the bottom to the top of the
// card; compression green from a little below the bottom. `at` places a mark.
template <class At>
void EventMarks(TPlotter& p, const TEventMarks& m, At at)
{
    p.Pen(c::clLime, 1);
    p.Line(at(m.Admission), 0, at(m.Admission), 1.2);
    p.Pen(c::clBlue, 1);
    p.Line(at(m.CutOff), 0, at(m.CutOff), 1.2);
    p.Pen(c::clRed, 1);
    p.Line(at(m.Exhaust), 0, at(m.Exhaust), 1.2);
    p.Pen(c::clGreen, 1);
    p.Line(at(m.Compression), -0.05, at(m.Compression), 1.2);
}

// Through (x(X[j]), Y[j]) for the records 1 ... 359.
template <class MapX>
void Curve(TPlotter& p, const TDegreeArray& xs, const TDegreeArray& ys, MapX x)
{
    // Begins with CurveTo, so the caller must first set the starting point with CurveFrom.
    for (int j = 1; j < 360; ++j)
        p.CurveTo(x(xs[static_cast<std::size_t>(j)]), ys[static_cast<std::size_t>(j)]);
}

} // namespace

void DrawCard(plat::Canvas& canvas, const TCardData& card, plat::PenStyle curves)
{
    const TPlotFrame f = FrameOf(canvas, CardFrame);
    TPlotter p(canvas, f);
    p.Border();
    p.GridLines(c::clSilver);

    p.Pen(c::clLime, 2);
    p.Line(0, 1, 1, 1);
    p.Line(0, card.AtmosRatio, 1, card.AtmosRatio);

    // Back marks are measured from the opposite cover: a back cut-off at 0.3 is drawn at 0.7.
    EventMarks(p, card.Back, [](double m) { return 1 - m; });
    EventMarks(p, card.Front, [](double m) { return m; });

    // Set after the event marks so that only the curves carry the run's style. Without the return
    // to Solid below, the next border and grid on this canvas would take it too.
    canvas.pen.style = curves;
    p.Pen(c::clBlack, 1);
    p.CurveFrom(0, 1);
    Curve(p, card.FrontX, card.FrontP, [](double x) { return x; });
    p.Pen(c::clRed, 1);
    p.CurveFrom(1, 1);
    Curve(p, card.BackX, card.BackP, [](double x) { return 1 - x; });
    canvas.pen.style = plat::PenStyle::Solid;
    p.Pen(c::clBlack, 1);
}

void DrawPressurePlot(plat::Canvas& canvas, const TValvePlotData& d, plat::PenStyle curves)
{
    const TPlotFrame f = FrameOf(canvas, PressureFrame);
    TPlotter p(canvas, f);
    p.Border();
    p.GridLines(c::clGreen);

    // The reference lines run on past the image, which clips them.
    p.Pen(c::clLime, 2);
    p.Line(0, 1, 0.3, 1);
    p.Line(0, d.AtmosRatio, 0.3, d.AtmosRatio);
    p.Line(0.1 - d.BackAdmission, 0, 0.1 - d.BackAdmission, 1.5);

    const plat::PenStyle style = canvas.pen.style;
    canvas.pen.style = curves;
    p.Pen(c::clRed, 1);
    p.CurveFrom(0.1, 1);
    Curve(p, d.BackX, d.BackP, [](double x) { return 0.1 - x; });
    // The front admission mark comes next and belongs to the reference lines, so the old style is
    // restored between the two curves.
    canvas.pen.style = style;

    p.Pen(c::clLime, 2);
    p.Line(d.FrontAdmission, 0, d.FrontAdmission, 1.5);

    canvas.pen.style = curves;
    p.Pen(c::clBlack, 1);
    p.CurveFrom(0, 1);
    Curve(p, d.FrontX, d.FrontP, [](double x) { return x; });
    canvas.pen.style = style;
}

void DrawFilmPlot(plat::Canvas& canvas, const TFilmPlotData& d, double topMm, plat::PenStyle curves)
{
    const TPlotFrame f = FilmFrame(canvas.Image().width(), canvas.Image().height(), topMm);
    TPlotter p(canvas, f);
    p.Border();
    p.GridLines(c::clGreen);

    p.Pen(c::clBlack, 2);
    // The middle, where both strokes end: front positions map to 0 up to 1, back ones to 2 down to
    // 1, so 0.25 of the back stroke lies at 1.75.
    p.Line(1, 0, 1, topMm);

    const plat::PenStyle style = canvas.pen.style;
    canvas.pen.style = curves;
    p.Pen(c::clRed, 1);
    p.CurveFrom(2, 0);
    Curve(p, d.BackX, d.BackFilmMm, [](double x) { return 2 - x; });

    p.Pen(c::clBlack, 1);
    p.CurveFrom(0, 0);
    Curve(p, d.FrontX, d.FrontFilmMm, [](double x) { return x; });
    canvas.pen.style = style;
}

void FloodFromCentre(plat::Canvas& canvas, const QColor& bound)
{
    canvas.FloodFill(canvas.Image().width() / 2, canvas.Image().height() / 2, bound);
}

void FrameCard(plat::Canvas& canvas)
{
    const int w = canvas.Image().width(), h = canvas.Image().height();
    canvas.pen.color = c::clMaroon;
    canvas.pen.width = 3;
    // w and h lie one past the last column and row. As the pen stays maroon, a DrawCard that
    // follows on this canvas draws its border with it.
    canvas.MoveTo(0, 0);
    canvas.LineTo(0, h);
    canvas.LineTo(w, h);
    canvas.LineTo(w, 0);
    canvas.LineTo(0, 0);
}

} // namespace prenmoor::gui

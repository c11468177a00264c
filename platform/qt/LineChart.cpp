/*
 * Rebuilds a chart's series and axes from scratch and gathers the bounds of the points on the way.
 * Setting the ranges is a separate step, because the bounds are known only after all curves are
 * read.
 */
#include "LineChart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>

#include <algorithm>

namespace plat::charts {

LineChartAxes ShowCurves(QChart* chart, const QString& xTitle, const QString& yTitle, const std::vector<Curve>& curves)
{
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a); // gives the axis back to us
        delete a;
    }
    LineChartAxes axes;
    axes.x = new QValueAxis;
    axes.x->setTitleText(xTitle);
    axes.y = new QValueAxis;
    axes.y->setTitleText(yTitle);
    chart->addAxis(axes.x, Qt::AlignBottom);
    chart->addAxis(axes.y, Qt::AlignLeft);
    for (const Curve& curve : curves) {
        auto* s = new QLineSeries;
        s->setName(curve.name);
        s->setPointsVisible(curve.markers);
        QPen pen = s->pen();
        if (curve.color.isValid())
            pen.setColor(curve.color);
        pen.setStyle(curve.style);
        s->setPen(pen);
        for (const auto& [x, y] : curve.points) {
            s->append(x, y);
            // The first point seeds the bounds. Starting from the zeros would stretch points at 5
            // and 8 to a range of 0 to 8.
            if (!axes.hasPoints) {
                axes.hasPoints = true;
                axes.xlo = axes.xhi = x;
                axes.ylo = axes.yhi = y;
            }
            axes.xlo = std::min(axes.xlo, x);
            axes.xhi = std::max(axes.xhi, x);
            axes.ylo = std::min(axes.ylo, y);
            axes.yhi = std::max(axes.yhi, y);
        }
        // The series must be in the chart before it can be attached to the axes, and before the
        // legend has markers for it to hide.
        chart->addSeries(s);
        s->attachAxis(axes.x);
        s->attachAxis(axes.y);
        if (!curve.inLegend)
            for (QLegendMarker* m : chart->legend()->markers(s))
                m->setVisible(false);
    }
    return axes;
}

void RoundRange(QValueAxis* axis, double lo, double hi)
{
    // A single value, or no points at all, has no width to show: 5 to 5 becomes 4 to 6.
    if (hi <= lo) {
        lo -= 1;
        hi += 1;
    }
    axis->setRange(lo, hi);
    // Works on the range already set, so it must follow setRange.
    axis->applyNiceNumbers();
    axis->setLabelFormat("%g");
}

} // namespace plat::charts

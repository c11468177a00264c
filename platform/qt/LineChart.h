// A study chart: curves of points against a value axis each way, the axes
// titled, replacing whatever the chart showed before.
#pragma once

#include <QColor>
#include <QString>
#include <QValueAxis>

#include <utility>
#include <vector>

class QChart;

namespace plat::charts {

struct Curve {
    QString name;
    std::vector<std::pair<double, double>> points; // (x, y)
    QColor color;                                  // invalid: the chart's own
    bool markers = false;                          // a dot at each point
    Qt::PenStyle style = Qt::SolidLine;
    bool inLegend = true; // a guide line (a listed value marked) has no entry
};

struct LineChartAxes {
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    bool hasPoints = false; // and then the least and greatest x and y of them
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
};

// Shows `curves` in `chart` on new axes titled `xTitle` and `yTitle`; the
// caller sets their ranges from the bounds returned (RoundRange rounds them).
LineChartAxes ShowCurves(QChart* chart, const QString& xTitle, const QString& yTitle, const std::vector<Curve>& curves);

// Sets an axis to [lo, hi] widened to round numbers, with ticks at round steps.
void RoundRange(QValueAxis* axis, double lo, double hi);

} // namespace plat::charts

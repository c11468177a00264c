/*
 * Turns the cells of a performance map into charts, for a window or for a picture file.
 * FillMapChart draws one figure's curves into a chart it is given; SaveMapPictureFile builds three
 * such charts in a scene of its own and renders the scene to the file, so that both show the same
 * curves.
 */
#include "MapCharts.h"

#include "ChartExport.h"
#include "LineChart.h"
#include "FigureText.h"
#include "NumFmt.h"

#include <QChart>
#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

namespace prenmoor::gui {

void FillMapChart(QChart* chart, const std::vector<study::MapCell>& cells, const MapChartKind& kind, bool loco)
{
    chart->setTitle(kind.title);
    const auto curves = study::MapCurves(cells, kind.figure);
    std::vector<plat::charts::Curve> shown;
    // The hue goes from 0 to 300 in even steps and stops short of 360, where red would return:
    // four curves get 0, 100, 200 and 300. A single curve divides by 1 instead of 0 and gets hue
    // 0. Every second curve is also darker, which helps to tell neighbours apart.
    for (std::size_t i = 0; i < curves.size(); ++i)
        // A colour of its own for each cut-off, round the colour wheel.
        shown.push_back({plat::FigureText(curves[i].cutoffPct, 3) + " %", curves[i].points,
                         QColor::fromHsv(static_cast<int>(300 * i / std::max<std::size_t>(1, curves.size() - 1)), 220,
                                         i % 2 ? 170 : 220),
                         true});
    const auto axes = plat::charts::ShowCurves(chart, loco ? "Speed (mph)" : "Speed (rpm)", kind.title, shown);
    if (axes.hasPoints) {
        // An axis needs some width: with xlo and xhi both 40 the range becomes 40 to 41. The
        // ranges are set first because applyNiceNumbers rounds the range the axis already has.
        axes.x->setRange(axes.xlo, axes.xhi > axes.xlo ? axes.xhi : axes.xlo + 1);
        axes.y->setRange(axes.ylo, axes.yhi > axes.ylo ? axes.yhi : axes.ylo + 1);
        axes.x->applyNiceNumbers();
        axes.y->applyNiceNumbers();
        axes.x->setLabelFormat("%g");
        axes.y->setLabelFormat("%g");
    }
}

bool SaveMapPictureFile(const std::vector<study::MapCell>& cells, bool loco, const std::string& heading,
                        const std::string& path, bool svg, std::string& problem)
{
    constexpr int ChartWidth = 600, ChartHeight = 460, HeadingHeight = 36;
    // 1800 by 496: three charts of 600 side by side below a heading strip of 36.
    const QSize size(ChartWidth * 3, HeadingHeight + ChartHeight);
    QGraphicsScene scene(QRectF(QPointF(0, 0), size));
    scene.setBackgroundBrush(Qt::white);
    auto* title = scene.addSimpleText(QString::fromStdString(heading));
    QFont font = title->font();
    font.setPointSize(12);
    title->setFont(font);
    title->setPos(12, (HeadingHeight - title->boundingRect().height()) / 2);
    for (int k = 0; k < 3; ++k) {
        auto* chart = new QChart; // the scene owns it
        chart->legend()->setAlignment(Qt::AlignRight);
        FillMapChart(chart, cells, MapChartKinds[k], loco);
        scene.addItem(chart);
        chart->setGeometry(QRectF(k * ChartWidth, HeadingHeight, ChartWidth, ChartHeight));
    }
    QString why;
    const bool written = plat::charts::SavePicture(
        size, QStringLiteral("Performance map"),
        [&](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
        },
        svg, QString::fromStdString(path), why);
    // The caller's text is changed only on failure.
    if (!written)
        problem = why.toStdString();
    return written;
}

} // namespace prenmoor::gui

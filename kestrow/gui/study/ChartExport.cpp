#include "ChartExport.h"

#include "AtomicFile.h"

#include <QChartView>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

#include <string>
#include <vector>

namespace study::gui {

bool SaveChartPicture(QChartView* view, const QString& path, QString& problem)
{
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(view->size());
        svg.setViewBox(QRect(QPoint(0, 0), view->size()));
        svg.setTitle(view->chart()->title());
        QPainter painter;
        if (!painter.begin(&svg)) {
            problem = "cannot write " + path;
            return false;
        }
        view->render(&painter);
        painter.end();
        return true;
    }
    if (!view->grab().save(path, "PNG")) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

bool SaveText(const QString& path, const std::string& text, QString& problem)
{
    std::string error;
    if (!plat::FileReplacer::Default().Replace(path.toStdString(), std::vector<std::uint8_t>(text.begin(), text.end()),
                                               error)) {
        problem = QString::fromStdString(error);
        return false;
    }
    return true;
}

} // namespace study::gui

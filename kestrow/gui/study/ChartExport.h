// Pictures of the studies' charts: PNG as the chart view shows it, SVG drawn
// as vectors through QSvgGenerator at the view's size.
#pragma once

#include <QString>

class QChartView;

namespace study::gui {

// Writes the chart to `path`, PNG or SVG by its extension; false with
// `problem` set when it cannot be written.
bool SaveChartPicture(QChartView* view, const QString& path, QString& problem);

// Writes `text` to `path` replacing it whole; false with `problem` set.
bool SaveText(const QString& path, const std::string& text, QString& problem);

} // namespace study::gui

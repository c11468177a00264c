// The charts of a performance map: IHP, indicated tractive effort and steam
// per IHP-hour against speed, one curve per cut-off, as the "Performance map"
// window shows them and `prenmoor --map --svg/--png` saves them.
#pragma once

#include "PerformanceMap.h"

#include <string>
#include <vector>

class QChart;

namespace prenmoor::gui {

struct MapChartKind {
    study::MapFigure figure;
    const char* title; // the chart's title and value axis (the window's tab is in MapWindow.ui)
};
inline constexpr MapChartKind MapChartKinds[] = {
    {study::MapFigure::Ihp, "Indicated horsepower"},
    {study::MapFigure::TractiveEffort, "Indicated tractive effort (lb)"},
    {study::MapFigure::SteamPerIhpHour, "Steam per IHP-hour (lb)"},
};

// Draws the curves of `kind` into `chart`, replacing what it held; speeds in
// mph for a locomotive, rpm for a stationary engine. Failed cells are left
// out of their curves.
void FillMapChart(QChart* chart, const std::vector<study::MapCell>& cells, const MapChartKind& kind, bool loco);

// The three charts side by side under `heading`, written to `path` as SVG
// (vectors) when `svg`, else as PNG; false with `problem` set. Needs a
// QApplication, which may be offscreen.
bool SaveMapPictureFile(const std::vector<study::MapCell>& cells, bool loco, const std::string& heading,
                        const std::string& path, bool svg, std::string& problem);

} // namespace prenmoor::gui

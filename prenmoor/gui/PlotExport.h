// Export of the run's plots (indicator card, pressure near the dead centres,
// water film): the picture with its scales, title and key (PNG enlarged, or
// SVG as vectors, by the file name's extension), and the curves as CSV, from
// "Save picture…" / "Save data…" buttons or a context menu of the picture.
#pragma once

#include "Controls.h"
#include "Figure.h"
#include "PerformanceDisplay.h"

#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace prenmoor::gui {

// The pictures saved and printed from the plots: the plot inside numbered
// axes with units (the pressure ratio also in psig when every run has one
// chest pressure), a title naming the run, and a key of the lines and the
// runs. Each run drawn since the picture was cleared is drawn in a style of
// its own (solid, dashed, dotted, ...) that the key names by engine and
// speed. With one run or none the plot is the picture as it stands.
plat::Figure CardFigure(const std::vector<TCardData>& runs, const plat::Canvas& shown);
plat::Figure PressureFigure(const std::vector<TValvePlotData>& runs, const plat::Canvas& shown);
plat::Figure FilmFigure(const std::vector<TFilmPlotData>& runs, double topMm, const plat::Canvas& shown);
// The style of the curves of the `i`-th run of a saved picture.
plat::PenStyle RunStyle(std::size_t i);
// "Pacific 20x28, 40 mph; Pacific 20x28, 70 mph": the runs of a picture.
template <class Run>
QString RunNames(const std::vector<Run>& runs)
{
    QStringList names;
    for (const Run& r : runs)
        if (!r.Run.empty())
            names << QString::fromStdString(r.Run);
    return names.join("; ");
}
// A file name for a picture of `what` of these runs: "Indicator card
// Pacific 20x28 40 mph" (characters a file name cannot hold left out).
QString SuggestedName(const QString& what, const QString& runs);

// The curves of both ends, one row per crank degree 1 ... 359: the piston
// position of each end as a fraction of the stroke from its own cover and
// the value `y` of each end, named `yName` (e.g. "p_ratio") in `yUnit`.
bool SaveCurvesCsv(const QString& path, const TDegreeArray& frontX, const TDegreeArray& frontY,
                   const TDegreeArray& backX, const TDegreeArray& backY, const char* yName, const char* yUnit,
                   QString& problem);

// The indicator card picture of `cards` (CardFigure), written as PNG or SVG
// by the name.
bool SaveCardPictureFile(const std::vector<TCardData>& cards, const std::string& path, std::string& problem);

using SaveFunction = std::function<bool(const QString& path, QString& problem)>;
// Ask for a file, save, and show a problem in a message box.
void SavePictureAs(QWidget* parent, const SaveFunction& save, const QString& suggested = {});
void SaveDataAs(QWidget* parent, const SaveFunction& save);
// The "Save picture…" and "Save data…" buttons of a plot window.
// `suggest` gives the file name the dialogs propose (without extension).
void ConnectPlotExport(QWidget* form, QPushButton* savePictureButton, QPushButton* saveDataButton,
                       SaveFunction savePicture, SaveFunction saveData, std::function<QString()> suggest = {});
void AddPlotExportMenu(plat::ImageBox* picture, std::function<bool(const QString&, QString&)> savePicture,
                       std::function<bool(const QString&, QString&)> saveData, std::function<QString()> suggest = {});

} // namespace prenmoor::gui

// Export of the run's plots (indicator card, pressure near the dead centres,
// water film): the picture as its image holds it (PNG) or as the vectors
// its canvas drew (SVG), by the file name's extension, and the curves as
// CSV, from "Save picture…" / "Save data…" buttons or a context menu of the
// picture.
#pragma once

#include "Controls.h"
#include "SessionLink.h"

#include <QPushButton>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace prenmoor::gui {

bool SavePlotPicture(const plat::ImageBox& picture, const QString& title, const QString& path, QString& problem);

// The curves of both ends, one row per crank degree 1 ... 359: the piston
// position of each end as a fraction of the stroke from its own cover and
// the value `y` of each end, named `yName` (e.g. "p_ratio") in `yUnit`.
bool SaveCurvesCsv(const QString& path, const TDegreeArray& frontX, const TDegreeArray& frontY,
                   const TDegreeArray& backX, const TDegreeArray& backY, const char* yName, const char* yUnit,
                   QString& problem);

// The indicator card picture of `cards`, drawn one over the other on a
// fresh card as the display draws them, written as PNG or SVG by the name.
bool SaveCardPictureFile(const std::vector<TCardData>& cards, const std::string& path, std::string& problem);

using SaveFunction = std::function<bool(const QString& path, QString& problem)>;
// Ask for a file, save, and show a problem in a message box.
void SavePictureAs(QWidget* parent, const SaveFunction& save);
void SaveDataAs(QWidget* parent, const SaveFunction& save);
// "Save picture…" at (pictureLeft, top) and "Save data…" at (dataLeft, top)
// on a plot window, 100 pixels wide, shown only where the build can save.
void AddPlotExportButtons(QWidget* form, int pictureLeft, int dataLeft, int top, QPushButton*& savePictureButton,
                          QPushButton*& saveDataButton, SaveFunction savePicture, SaveFunction saveData);
void AddPlotExportMenu(plat::ImageBox* picture, std::function<bool(const QString&, QString&)> savePicture,
                       std::function<bool(const QString&, QString&)> saveData);

} // namespace prenmoor::gui

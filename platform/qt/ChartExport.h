// Pictures of the studies' charts: PNG as the chart view shows it, SVG drawn
// as vectors through QSvgGenerator at the view's size. (The forms' plots are
// saved as figures with scales: Figure.h.)
#pragma once

#include <QString>

#include <functional>
#include <string>

class QByteArray;
class QChartView;
class QPainter;
class QSize;
class QWidget;

namespace plat::charts {

// Every picture is drawn in memory and then put in place whole (as files are
// replaced, AtomicFile.h): a picture that cannot be written leaves the old
// file as it was, and `problem` names the file and the system's reason
// ("cannot write map.png: No space left on device").

// Writes the chart to `path`, PNG or SVG by its extension; false with
// `problem` set when it cannot be written.
bool SaveChartPicture(QChartView* view, const QString& path, QString& problem);

// Writes a picture of `size` that `draw` paints (on white for PNG) to
// `path`, as SVG (vectors, titled `title`) when `svg`, else PNG.
bool SavePicture(const QSize& size, const QString& title, const std::function<void(QPainter&)>& draw, bool svg,
                 const QString& path, QString& problem);

// Puts the picture file `bytes` in place at `path`.
bool WritePictureFile(const QString& path, const QByteArray& bytes, QString& problem);

// Gives `picture` a context menu "Save picture…" / "Save data…" that asks
// for a file and calls `savePicture` / `saveData` with its path; a problem
// is shown in a message box.
using SaveFunction = std::function<bool(const QString& path, QString& problem)>;
// "Save picture…" (PNG or SVG) and "Save data…" (CSV): asks for a file,
// offering `suggested`, and saves to it; a problem is shown in a message box.
void SavePictureAs(QWidget* parent, const SaveFunction& save, const QString& suggested = {});
void SaveDataAs(QWidget* parent, const SaveFunction& save, const QString& suggested = {});
// `suggest` gives the name the dialogs propose, without its extension.
void AddExportMenu(QWidget* picture, std::function<bool(const QString&, QString&)> savePicture,
                   std::function<bool(const QString&, QString&)> saveData, std::function<QString()> suggest = {});

// Writes `text` to `path` replacing it whole; false with `problem` set.
bool SaveText(const QString& path, const std::string& text, QString& problem);

} // namespace plat::charts

/*
 * Saves charts, canvases and text to files. The save functions report failure by returning false
 * with a message in `problem`; the asking functions get a path from a file dialog, hand it to a
 * save function and show that message in a warning box. The context menu ties a widget to two such
 * functions, one for its picture and one for its data.
 */
#include "ChartExport.h"

#include "AtomicFile.h"
#include "Canvas.h"

#include <QAction>
#include <QChartView>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

#include <string>
#include <vector>

namespace study::gui {

// A path ending in .svg, in upper or lower case, gets vectors; with another ending the file holds
// PNG data, since that format is named outright.
bool SaveChartPicture(QChartView* view, const QString& path, QString& problem)
{
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(view->size());
        // With the view box equal to the size, one drawing unit is one pixel of the view.
        svg.setViewBox(QRect(QPoint(0, 0), view->size()));
        svg.setTitle(view->chart()->title().toHtmlEscaped()); // written into the file as it is given
        QPainter painter;
        if (!painter.begin(&svg)) {
            problem = "cannot write " + path;
            return false;
        }
        view->render(&painter);
        // Completes the SVG before success is reported.
        painter.end();
        return true;
    }
    if (!view->grab().save(path, "PNG")) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

bool SaveCanvasPicture(const plat::Canvas& canvas, const QString& title, const QString& path, QString& problem)
{
    const QImage& image = canvas.Image();
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(image.size());
        svg.setViewBox(QRect(QPoint(0, 0), image.size()));
        svg.setTitle(title.toHtmlEscaped()); // written into the file as it is given
        QPainter painter;
        if (!painter.begin(&svg)) {
            problem = "cannot write " + path;
            return false;
        }
        // A recorded drawing is replayed as vectors; without one the canvas's pixels go into the
        // SVG as an image.
        if (const plat::Drawing* drawing = canvas.Recorded())
            drawing->Replay(painter);
        else
            painter.drawImage(QPoint(0, 0), image);
        painter.end();
        return true;
    }
    if (!image.save(path, "PNG")) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

namespace {

void AskAndSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                const SaveFunction& save)
{
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    // Empty when the user cancels: nothing is saved and no box appears.
    if (path.isEmpty())
        return;
    QString problem;
    if (!save(path, problem))
        QMessageBox::warning(parent, caption, problem);
}

} // namespace

void SavePictureAs(QWidget* parent, const SaveFunction& save, const QString& suggested)
{
    // The chosen filter is not handed on: `save` sees the path alone.
    AskAndSave(parent, QString::fromUtf8("Save picture\u2026"), suggested, "PNG picture (*.png);;SVG picture (*.svg)",
               save);
}

void SaveDataAs(QWidget* parent, const SaveFunction& save, const QString& suggested)
{
    AskAndSave(parent, QString::fromUtf8("Save data\u2026"), suggested, "CSV file (*.csv)", save);
}

// The actions belong to `picture` and hold copies of both functions, so whatever those functions
// refer to must last as long as the widget.
void AddExportMenu(QWidget* picture, std::function<bool(const QString&, QString&)> savePicture,
                   std::function<bool(const QString&, QString&)> saveData)
{
    auto* pictureAction = new QAction(QString::fromUtf8("Save picture\u2026"), picture);
    QObject::connect(pictureAction, &QAction::triggered, picture,
                     [picture, savePicture] { SavePictureAs(picture, savePicture); });
    auto* dataAction = new QAction(QString::fromUtf8("Save data\u2026"), picture);
    QObject::connect(dataAction, &QAction::triggered, picture, [picture, saveData] { SaveDataAs(picture, saveData); });
    picture->addAction(pictureAction);
    picture->addAction(dataAction);
    // Makes a right click list the widget's own actions.
    picture->setContextMenuPolicy(Qt::ActionsContextMenu);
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

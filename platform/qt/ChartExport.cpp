/*
 * Turns charts and painted pictures into PNG or SVG bytes in memory and hands them to the file
 * replacer, so a drawing that fails is found before the destination is touched. The byte makers
 * report failure as an empty array, which WritePictureFile turns into a message in `problem`.
 * Above that sits the user's side: a menu action works out a suggested name, AskAndSave gets a
 * path and runs the caller's save function, and a false result puts its `problem` in a warning
 * box.
 */
#include "ChartExport.h"

#include "AtomicFile.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QChartView>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

#include <string>
#include <vector>

namespace plat::charts {

namespace {

// The drawing as SVG (vectors) or PNG, made in memory.
using Draw = std::function<bool(QPainter& painter)>;

// When the painter cannot begin or `draw` returns false, the result is empty and whatever was
// already written is dropped.
QByteArray SvgBytes(const QSize& size, const QString& title, const Draw& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title.toHtmlEscaped()); // written into the file as it is given
    QPainter painter;
    if (!painter.begin(&svg) || !draw(painter))
        return {};
    // QSvgGenerator completes its document when painting ends, so `bytes` is whole only after this
    // call.
    painter.end();
    return bytes;
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

bool WritePictureFile(const QString& path, const QByteArray& bytes, QString& problem)
{
    // Empty bytes mean that SvgBytes, PngBytes or the painter's start failed. Returning here keeps
    // an empty file from replacing a good one.
    if (bytes.isEmpty()) {
        problem = "cannot draw the picture for " + path;
        return false;
    }
    std::string error;
    if (!plat::FileReplacer::Default().Replace(path.toStdString(),
                                               std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error)) {
        problem = "cannot write " + QString::fromStdString(error);
        return false;
    }
    return true;
}

bool SaveChartPicture(QChartView* view, const QString& path, QString& problem)
{
    // Only the ending .svg, in any case, selects vectors: "map.SVG" gives SVG, while "map.png" and
    // a bare "map" both give PNG.
    if (path.endsWith(".svg", Qt::CaseInsensitive))
        return WritePictureFile(path,
                                SvgBytes(view->size(), view->chart()->title(),
                                         [view](QPainter& painter) {
                                             view->render(&painter);
                                             return true;
                                         }),
                                problem);
    return WritePictureFile(path, PngBytes(view->grab().toImage()), problem);
}

bool SavePicture(const QSize& size, const QString& title, const std::function<void(QPainter&)>& draw, bool svg,
                 const QString& path, QString& problem)
{
    if (svg)
        return WritePictureFile(path,
                                SvgBytes(size, title,
                                         [&](QPainter& painter) {
                                             draw(painter);
                                             return true;
                                         }),
                                problem);
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels, so what `draw` leaves unpainted would
    // otherwise be random.
    image.fill(Qt::white);
    QPainter painter;
    // Painting cannot begin on a null image, which is what an empty `size` gives. The empty bytes
    // then bring the same message as any failed drawing.
    if (!painter.begin(&image))
        return WritePictureFile(path, {}, problem);
    draw(painter);
    painter.end();
    return WritePictureFile(path, PngBytes(image), problem);
}

namespace {

// A cancelled dialog gives an empty path and ends quietly. `save` receives the path but not the
// chosen filter, so it can tell the format only from the name.
void AskAndSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                const SaveFunction& save)
{
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    if (path.isEmpty())
        return;
    QString problem;
    if (!save(path, problem))
        QMessageBox::warning(parent, caption, problem);
}

} // namespace

void SavePictureAs(QWidget* parent, const SaveFunction& save, const QString& suggested)
{
    AskAndSave(parent, QString::fromUtf8("Save picture\u2026"), suggested, "PNG picture (*.png);;SVG picture (*.svg)",
               save);
}

void SaveDataAs(QWidget* parent, const SaveFunction& save, const QString& suggested)
{
    AskAndSave(parent, QString::fromUtf8("Save data\u2026"), suggested, "CSV file (*.csv)", save);
}

// `savePicture` and `saveData` must both hold a function, as they are called without a check; only
// `suggest` may be empty. The actions belong to `picture` and go with it.
void AddExportMenu(QWidget* picture, std::function<bool(const QString&, QString&)> savePicture,
                   std::function<bool(const QString&, QString&)> saveData, std::function<QString()> suggest)
{
    auto* pictureAction = new QAction(QString::fromUtf8("Save picture\u2026"), picture);
    // `suggest` runs when the action is chosen, not when the menu is built, so the proposed name
    // follows the picture's state at that moment.
    QObject::connect(pictureAction, &QAction::triggered, picture, [picture, savePicture, suggest] {
        SavePictureAs(picture, savePicture, suggest ? suggest() + ".png" : QString());
    });
    auto* dataAction = new QAction(QString::fromUtf8("Save data\u2026"), picture);
    QObject::connect(dataAction, &QAction::triggered, picture, [picture, saveData, suggest] {
        SaveDataAs(picture, saveData, suggest ? suggest() + ".csv" : QString());
    });
    picture->addAction(pictureAction);
    picture->addAction(dataAction);
    picture->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Unlike WritePictureFile, this accepts empty content: an empty `text` goes to the replacer like
// any other.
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

} // namespace plat::charts

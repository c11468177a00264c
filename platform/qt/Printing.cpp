#include "Printing.h"

#include <QFileDialog>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace plat {

namespace {

// Draws `size` (in its own pixels) by `draw` as large as the page allows,
// keeping its proportions, from the page's top-left corner.
void OnPage(QPainter& painter, QSize size, const std::function<void(QPainter&)>& draw)
{
    const QRect page = painter.viewport();
    QSize fitted = size;
    fitted.scale(page.size(), Qt::KeepAspectRatio);
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(static_cast<double>(fitted.width()) / size.width(),
                  static_cast<double>(fitted.height()) / size.height());
    draw(painter);
    painter.restore();
}

} // namespace

void PaintFormOnPage(QPainter& painter, QWidget& form)
{
    // The form recorded as drawing commands and played on the printer: its
    // texts and lines are the printer's own and its pictures are drawn from
    // what their canvases recorded, at the printer's resolution. (Rendered
    // straight onto a printer, a widget goes through a bitmap.) Only what
    // the style itself keeps as bitmaps (the shading of buttons and boxes)
    // stays one.
    QPicture recorded;
    form.render(&recorded, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    OnPage(painter, form.size(), [&recorded](QPainter& p) {
        // A picture is played enlarged by the device's resolution over its
        // own; the page's scale already makes a pixel of the form its size.
        p.scale(static_cast<double>(recorded.logicalDpiX()) / p.device()->logicalDpiX(),
                static_cast<double>(recorded.logicalDpiY()) / p.device()->logicalDpiY());
        p.drawPicture(0, 0, recorded);
    });
}

bool PrintForm(QWidget& form, QPrinter& printer, const std::vector<Figure>& figures)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PaintFormOnPage(painter, form);
    for (const Figure& figure : figures) {
        if (!printer.newPage())
            return false;
        const int zoom = figure.Zoom();
        OnPage(painter, FigureSize(figure, zoom), [&figure, zoom](QPainter& p) { PaintFigure(p, figure, zoom); });
    }
    return painter.end();
}

bool PrintFormOnDefaultPrinter(QWidget& form, const std::vector<Figure>& figures)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    return PrintForm(form, printer, figures);
}

QString ChoosePdfFileWithDialog(QWidget& form)
{
    return QFileDialog::getSaveFileName(&form, QStringLiteral("Save the form as PDF"),
                                        form.windowTitle().simplified() + QStringLiteral(".pdf"),
                                        QStringLiteral("PDF files (*.pdf)"));
}

bool SaveFormAsPdf(QWidget& form, const QString& fileName, const std::vector<Figure>& figures)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    return PrintForm(form, printer, figures);
}

bool PrintFormOrOfferPdf(QWidget& form, IUserInterface& ui, const PdfFileChooser& choosePdf,
                         const std::vector<Figure>& figures)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        if (PrintForm(form, printer, figures))
            return true;
        ui.MessageBox("The form could not be printed on " + info.printerName().toStdString() + ".", "Message");
        return false;
    }
    if (ui.MessageBox("No printer is installed, so the form cannot be printed.\nSave it as a PDF file instead?",
                      "Message", Buttons::OkCancel) != Answer::Ok)
        return false;
    const QString fileName = choosePdf(form);
    if (fileName.isEmpty())
        return false;
    if (SaveFormAsPdf(form, fileName, figures))
        return true;
    ui.MessageBox("The form could not be saved as " + fileName.toStdString() + ".", "Message");
    return false;
}

} // namespace plat

#include "Printing.h"

#include <QFileDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace plat {

bool PrintForm(QWidget& form, QPrinter& printer)
{
    const QPixmap image = form.grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    return painter.end();
}

bool PrintFormOnDefaultPrinter(QWidget& form)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    return PrintForm(form, printer);
}

QString ChoosePdfFileWithDialog(QWidget& form)
{
    return QFileDialog::getSaveFileName(&form, QStringLiteral("Save the form as PDF"),
                                        form.windowTitle().simplified() + QStringLiteral(".pdf"),
                                        QStringLiteral("PDF files (*.pdf)"));
}

bool SaveFormAsPdf(QWidget& form, const QString& fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    return PrintForm(form, printer);
}

bool PrintFormOrOfferPdf(QWidget& form, IUserInterface& ui, const PdfFileChooser& choosePdf)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        if (PrintForm(form, printer))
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
    if (SaveFormAsPdf(form, fileName))
        return true;
    ui.MessageBox("The form could not be saved as " + fileName.toStdString() + ".", "Message");
    return false;
}

} // namespace plat

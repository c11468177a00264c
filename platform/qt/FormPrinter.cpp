/*
 * Sends a form to the default printer or, when there is none, offers to write it as a PDF. A
 * printer that fails leads to a message, not to the PDF offer.
 */
#include "FormPrinter.h"

#include "Printing.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace plat {

namespace {

std::string AskPdfPathWithDialog(QWidget& form)
{
    const QString name = QFileDialog::getSaveFileName(&form, QStringLiteral("Save the form as PDF"),
                                                      form.windowTitle().simplified() + QStringLiteral(".pdf"),
                                                      QStringLiteral("PDF files (*.pdf)"));
    return name.toStdString();
}

} // namespace

// An empty function selects the save dialog, so askPdfPath_ can be called without a check.
TFormPrinter::TFormPrinter(IUserInterface& ui, std::function<std::string(QWidget&)> askPdfPath)
    : ui_(ui), askPdfPath_(askPdfPath ? std::move(askPdfPath) : AskPdfPathWithDialog)
{
}

bool PrintFormToPdf(QWidget& form, const std::string& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(QString::fromStdString(path));
    // PrintForm ends its painter before it returns true, so the size is read after the output is
    // finished. A missing file has size 0 and counts as a failure.
    return PrintForm(form, printer) && QFileInfo(QString::fromStdString(path)).size() > 0;
}

void TFormPrinter::Print(QWidget& form)
{
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        if (!PrintFormOnDefaultPrinter(form))
            ui_.MessageBox("The form could not be printed: the printer did not accept the page.", "Message");
        return;
    }
    if (ui_.MessageBox("No printer is installed. Save the form as a PDF file instead?", "Message",
                       Buttons::OkCancel) != Answer::Ok)
        return;
    const std::string path = askPdfPath_(form);
    // An empty path means the user gave no name, so nothing is written or reported.
    if (path.empty())
        return;
    if (PrintFormToPdf(form, path))
        ui_.MessageBox("The form was saved as " + path, "Message");
    else
        ui_.MessageBox("The PDF file " + path + " could not be written.", "Message");
}

} // namespace plat

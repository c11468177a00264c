// Printing the image of a form, scaled to fit the page and keeping its
// proportions.
#pragma once

#include "UserInterface.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace plat {

// Renders the form's image onto the printer's page. Returns false when the
// printer could not start a page.
bool PrintForm(QWidget& form, QPrinter& printer);

// Prints on the default printer. Returns false when there is none or it
// failed.
bool PrintFormOnDefaultPrinter(QWidget& form);

// Asks for the file name of a PDF; an empty name means the user cancelled.
using PdfFileChooser = std::function<QString(QWidget& form)>;

// A file dialog for the PDF name.
QString ChoosePdfFileWithDialog(QWidget& form);

// What "PRINT FORM" does: prints the form's image on the default printer.
// Where no printer is installed the user is told so and offered to save the
// image as a PDF instead; a print or a save that fails is reported. Nothing
// is reported as printed that was not. Returns true when a page was printed
// or saved.
bool PrintFormOrOfferPdf(QWidget& form, IUserInterface& ui, const PdfFileChooser& choosePdf);

// Saves the form's image as a one-page PDF.
bool SaveFormAsPdf(QWidget& form, const QString& fileName);

} // namespace plat

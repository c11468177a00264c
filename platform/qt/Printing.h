// Printing a form, scaled to fit the page and keeping its proportions: the
// form drawn on the printer at the printer's resolution (its texts, lines
// and pictures as vectors in a PDF), then, each on a page of its own, the
// pictures of its plots with their scales and keys (Figure.h).
#pragma once

#include "Figure.h"
#include "UserInterface.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace plat {

// Draws the form as large as the painter's viewport allows, from its
// top-left corner, keeping its proportions, at the device's resolution.
void PaintFormOnPage(QPainter& painter, QWidget& form);

// Draws the form onto the printer's first page and `figures` onto the pages
// after it. Returns false when the printer could not start a page.
bool PrintForm(QWidget& form, QPrinter& printer, const std::vector<Figure>& figures = {});

// Prints on the default printer. Returns false when there is none or it
// failed.
bool PrintFormOnDefaultPrinter(QWidget& form, const std::vector<Figure>& figures = {});

// Asks for the file name of a PDF; an empty name means the user cancelled.
using PdfFileChooser = std::function<QString(QWidget& form)>;

// A file dialog for the PDF name.
QString ChoosePdfFileWithDialog(QWidget& form);

// What "PRINT FORM" does: prints the form's image on the default printer.
// Where no printer is installed the user is told so and offered to save the
// image as a PDF instead; a print or a save that fails is reported. Nothing
// is reported as printed that was not. Returns true when a page was printed
// or saved.
bool PrintFormOrOfferPdf(QWidget& form, IUserInterface& ui, const PdfFileChooser& choosePdf,
                         const std::vector<Figure>& figures = {});

// Saves the form (and the figures, a page each) as a PDF.
bool SaveFormAsPdf(QWidget& form, const QString& fileName, const std::vector<Figure>& figures = {});

} // namespace plat

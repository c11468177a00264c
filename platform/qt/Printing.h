// Printing the image of a form, scaled to fit the page and keeping its
// proportions.
#pragma once

class QPrinter;
class QWidget;

namespace plat {

// Renders the form's image onto the printer's page. Returns false when the
// printer could not start a page.
bool PrintForm(QWidget& form, QPrinter& printer);

// Prints on the default printer. Returns false when there is none or it
// failed.
bool PrintFormOnDefaultPrinter(QWidget& form);

} // namespace plat

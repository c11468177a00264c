// Printing a form as a user asks for it: on the default printer, scaled to
// the page; with no printer installed the user is told so and offered a PDF
// file instead. A print or PDF that did not happen is never reported as done.
#pragma once

#include "UserInterface.h"

#include <functional>
#include <string>

class QWidget;

namespace plat {

class IFormPrinter {
public:
    virtual ~IFormPrinter() = default;
    virtual void Print(QWidget& form) = 0;
};

class TFormPrinter : public IFormPrinter {
public:
    // askPdfPath: the file name for the PDF (empty: the user gave none); by
    // default a save-file dialog.
    explicit TFormPrinter(IUserInterface& ui, std::function<std::string(QWidget&)> askPdfPath = {});

    void Print(QWidget& form) override;

private:
    IUserInterface& ui_;
    std::function<std::string(QWidget&)> askPdfPath_;
};

// The form's image in a PDF file, scaled to an A4 page. False when the file
// could not be written.
bool PrintFormToPdf(QWidget& form, const std::string& path);

} // namespace plat

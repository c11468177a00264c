// Printing a form when the user asks for it, through the platform: on the
// default printer scaled to the page, or, with no printer installed, as a
// PDF file if the user wants one. The forms are given the printer, so tests
// can see what was printed.
#pragma once

#include "Printing.h"
#include "UserInterface.h"

#include <vector>

class QWidget;

namespace prenmoor::gui {

class IFormPrinter {
public:
    virtual ~IFormPrinter() = default;
    virtual void Print(QWidget& form) = 0;
    // The form, then the pictures of its plots a page each.
    virtual void PrintWith(QWidget& form, const std::vector<plat::Figure>& /*figures*/) { Print(form); }
};

class TFormPrinter : public IFormPrinter {
public:
    // choosePdf: the PDF's file name (empty: none); by default a dialog.
    explicit TFormPrinter(plat::IUserInterface& ui, plat::PdfFileChooser choosePdf = plat::ChoosePdfFileWithDialog)
        : ui_(ui), choosePdf_(std::move(choosePdf))
    {
    }

    void Print(QWidget& form) override { plat::PrintFormOrOfferPdf(form, ui_, choosePdf_); }
    void PrintWith(QWidget& form, const std::vector<plat::Figure>& figures) override
    {
        plat::PrintFormOrOfferPdf(form, ui_, choosePdf_, figures);
    }

private:
    plat::IUserInterface& ui_;
    plat::PdfFileChooser choosePdf_;
};

} // namespace prenmoor::gui

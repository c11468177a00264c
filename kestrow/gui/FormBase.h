// What the Kestrow windows share: the user-interface seam, the form faces and
// the activation rule (a form's activation handler runs when the user moves
// to it from another of the program's forms, not when a message box of the
// same form closes).
#pragma once

#include "Canvas.h"
#include "Controls.h"
#include "Printing.h"
#include "UserInterface.h"
#include "WindowPlace.h"

#include <QEvent>
#include <QFrame>
#include <QWidget>

#include <functional>

namespace kestrow::gui {

// The program's forms as one group: the one that was active last.
class FormGroup {
public:
    // Called by a form when it becomes the active window; true when the
    // activation comes from another form of the group (its handler runs).
    bool Activated(QWidget* form)
    {
        const bool fromOther = last_ != form;
        last_ = form;
        return fromOther;
    }
    void Forget(QWidget* form)
    {
        if (last_ == form)
            last_ = nullptr;
    }

private:
    QWidget* last_ = nullptr;
};

// What every form is given: the boxes, the group, the PDF file chooser of
// "PRINT FORM" when there is no printer.
struct FormContext {
    plat::IUserInterface& ui;
    FormGroup& group;
    plat::PdfFileChooser choosePdf = plat::ChoosePdfFileWithDialog;
};

// A pixel coordinate from a scaled world value, cut toward zero; a value
// beyond any picture (or not a number, from a table a failed "Go" left
// behind) is kept far outside it instead of overflowing the integer.
inline int PixelOf(double v)
{
    constexpr double far = 1e6;
    if (!(v > -far))
        return -static_cast<int>(far);
    if (!(v < far))
        return static_cast<int>(far);
    return static_cast<int>(v);
}

// A form's face: button-face colour (or another), the forms' font.
inline void SetFace(QWidget* form, const QColor& colour, int fontPixels)
{
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, colour);
    form->setPalette(pal);
    form->setAutoFillBackground(true);
    form->setFont(plat::FormFont(fontPixels));
}

// What a form designed in Qt Designer cannot say in its .ui file, done once
// its controls are made:
// - fonts: a .ui gives a font's face and weight but not its height in
//   pixels, so the form and each control with a font of its own carry the
//   height as the property "pixelSize"; they get the embedded face of that
//   family at that height;
// - the frames round groups of controls (the plain QFrames, "Bv..."), which
//   lie under the controls, take no clicks: a click there goes to the form;
// - the controls with a style sheet follow the fonts set here.
inline void FinishDesignedForm(QWidget* form)
{
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    for (QWidget* w : widgets) {
        if (w->metaObject() == &QFrame::staticMetaObject && w->objectName().startsWith("Bv"))
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QVariant pixels = w->property("pixelSize");
        if (!pixels.isValid())
            continue;
        const bool bold = w->font().bold();
        w->setFont(w->font().family() == plat::SerifFamily ? plat::SerifFont(pixels.toInt(), bold)
                                                           : plat::FormFont(pixels.toInt(), bold));
    }
    // A control with a style sheet took its parent's font when the sheet was
    // applied, before the fonts above, and a font set on a parent does not
    // reach it: it takes its parent's font again.
    for (QWidget* w : widgets)
        if (w != form && w->testAttribute(Qt::WA_StyleSheet) && !w->property("pixelSize").isValid())
            w->setFont(w->parentWidget()->font());
}

// An edit box's background: the scroll-bar colour of the forms.
inline void SetEditFace(QWidget* edit)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, plat::colors::clScrollBar);
    edit->setPalette(pal);
}

} // namespace kestrow::gui

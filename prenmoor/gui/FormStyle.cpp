/*
 * Gives a form its font, the look its Designer properties ask for and its screen position.
 */
#include "FormStyle.h"

#include "Controls.h"
#include "WindowPlace.h"

#include <QLineEdit>
#include <QPalette>

namespace prenmoor::gui {

QFont FormFont(bool bold, int pixels) { return plat::FormFont(pixels, bold); }

namespace {

void ApplyDesignedLook(QWidget& form)
{
    // The search goes through nested children too, so boxes inside panels are also styled.
    // Controls without fontPixels keep the font they have.
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (const QVariant pixels = w->property("fontPixels"); pixels.isValid())
            w->setFont(FormFont(w->property("fontBold").toBool(), pixels.toInt()));
        if (auto* box = qobject_cast<QLineEdit*>(w); box != nullptr && !box->hasFrame()) {
            QPalette p = box->palette();
            p.setColor(QPalette::Base, form.palette().color(QPalette::Window));
            box->setPalette(p);
        }
    }
}

} // namespace

void PlaceForm(QWidget& form, int left, int top)
{
    form.setFont(FormFont());
    ApplyDesignedLook(form);
    form.move(left, top);
    // Comes after the move, since it is the requested position that may need correcting.
    plat::KeepOnScreen(form);
}

} // namespace prenmoor::gui

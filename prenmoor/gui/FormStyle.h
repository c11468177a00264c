// Look shared by the Prenmoor windows: the font, the screen places of the
// forms, and what a form's Designer file cannot say itself.
#pragma once

#include <QFont>
#include <QWidget>

namespace prenmoor::gui {

// The forms' font: the platform's form face, 11 pixels high unless said.
QFont FormFont(bool bold = false, int pixels = 11);

// A form made from its Designer file (caption, fixed client size and
// controls set there), in the forms' font at its screen place, kept whole on
// the screen (plat::KeepOnScreen). Then the look the file names but cannot
// set:
// - a control with the property `fontPixels` (and `fontBold`) is in
//   FormFont(fontBold, fontPixels): the forms' face is sized in pixels;
// - a box without a frame shows the form's colour behind its text.
void PlaceForm(QWidget& form, int left, int top);

} // namespace prenmoor::gui

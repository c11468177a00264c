// Look shared by the Prenmoor windows: the font, fixed client sizes and
// screen places, labels and boxes placed at absolute positions.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace prenmoor::gui {

// The forms' font: the platform's form face, 11 pixels high unless said.
QFont FormFont(bool bold = false, int pixels = 11);

// A form of fixed client size at its screen place, kept whole on the screen
// (plat::KeepOnScreen).
void SetUpForm(QWidget& form, const QString& caption, int left, int top, int width, int height);

QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int width = -1, int height = 14);
QLineEdit* AddEdit(QWidget* parent, const char* name, int left, int top, int width, int height = 18);
QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                       int height = 22);

} // namespace prenmoor::gui

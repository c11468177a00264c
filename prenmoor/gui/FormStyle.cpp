#include "FormStyle.h"

#include "Controls.h"
#include "WindowPlace.h"

#include <QPalette>

namespace prenmoor::gui {

QFont FormFont(bool bold, int pixels) { return plat::FormFont(pixels, bold); }

void SetUpForm(QWidget& form, const QString& caption, int left, int top, int width, int height)
{
    form.setWindowTitle(caption);
    form.setFont(FormFont());
    form.setFixedSize(width, height);
    form.move(left, top);
    plat::KeepOnScreen(form);
}

QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    if (width < 0)
        width = l->fontMetrics().horizontalAdvance(text) + 2;
    l->setGeometry(left, top, width, height);
    return l;
}

QLineEdit* AddEdit(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(left, top, width, height);
    e->setTextMargins(0, 0, 0, 0);
    return e;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                       int height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, width, height);
    b->setAutoDefault(false);
    return b;
}


} // namespace prenmoor::gui

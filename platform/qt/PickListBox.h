// A combo box that raises Opening just before its list drops down, so that a
// form can fill the list afresh from a file that other programs change (the
// engine lists of both main forms).
#pragma once

#include <QComboBox>

namespace plat {

class PickListBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        emit Opening();
        QComboBox::showPopup();
    }

signals:
    void Opening();
};

} // namespace plat

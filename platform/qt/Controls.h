// Controls with the event rules the forms rely on, and absolute placement.
//
// - Edit box: QLineEdit's textChanged is its change event; it is raised when
//   code sets a different text, as when the user types.
// - Radio group: selecting an item from code raises the group's click event,
//   as a click of the user does.
// - Check box: QCheckBox's toggled is its click event; it is raised when code
//   changes the state.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace plat {

// Places a control at its absolute position and size on its form.
inline void Place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const { return index_; }
    // Selects an item (-1: none) and raises Click, also when nothing changed.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Arrange();

    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
    int index_ = -1;
};

} // namespace plat

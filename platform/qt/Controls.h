// Controls with the event rules the forms rely on, and absolute placement.
//
// - Edit box: QLineEdit's textChanged is its change event; it is raised when
//   code sets a different text, as when the user types.
// - Radio group: selecting an item from code raises the group's click event
//   when the selection moves to an item, as a click of the user does;
//   setting it to no choice raises nothing.
// - Check box: QCheckBox's toggled is its click event; it is raised when code
//   changes the state.
#pragma once

#include "Canvas.h"
#include "Fonts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace plat {

// Places a control at its absolute position and size on its form.
inline void Place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

class RadioGroup : public QGroupBox {
    Q_OBJECT
    // The items, top to bottom (a form designed in Qt Designer sets them).
    Q_PROPERTY(QStringList items READ items WRITE setItems)
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const;
    // New items in place of the old ones, none selected.
    void setItems(const QStringList& items);

    int ItemIndex() const { return index_; }
    // Selects an item (-1: none). Raises Click when the selection moves to
    // an item; no choice, or the item already selected, raises nothing.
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

// A label at its designed place, sized to its text.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QFont& font,
                  const QColor& color = colors::clBlack);

// Boxes and lists that show an engine's name show its start, not the end
// where a box leaves its cursor, with the whole name in the tooltip:
// - an edit box: whenever its text is set from code (or the box is left),
//   the cursor goes to the start; typing in it goes on at the cursor;
// - a list with an edit part or without: the name shown is in its tooltip
//   (before `hint`, the list's own hint, if any), and each item added by
//   AddNameItem carries its name as its tooltip.
void ShowNameStart(QLineEdit* box);
void ShowNameStart(QComboBox* list, const QString& hint = {});
void AddNameItem(QComboBox* list, int at, const QString& name);

// Shows `text` in a label that has `width` pixels for it: in `font` when it
// fits, else narrowed (down to `minStretch` percent of the font's width) and,
// when that is not enough, cut at the end with an ellipsis. A text that is
// not shown whole is in the label's tooltip.
void FitLabel(QLabel* label, const QString& text, const QFont& font, int width, int minStretch = 65);

// A lowered frame around a group of controls.
QFrame* MakeBevel(QWidget* parent, int left, int top, int width, int height);

// Sets the colour of a widget's text (an edit box's, a label's).
void SetTextColor(QWidget* w, const QColor& color);
QColor TextColor(const QWidget* w);

// Moves the focus from the control that has it to the next control of
// `order` that is enabled, visible and takes the focus, going on from the
// last to the first. A radio group takes the focus on its selected button
// (the first when none is selected); a combo box with an edit part counts as
// focused while its edit part is.
void FocusNextInOrder(const std::vector<QWidget*>& order);

// The control of `order` that holds the focus now (nullptr: none).
QWidget* FocusedInOrder(const std::vector<QWidget*>& order);

// A picture control: a bitmap of the control's size shown by the control,
// with a Canvas to draw on it. Drawing goes to the bitmap whether or not the
// window is shown; Changed() repaints the control. The canvas keeps what it
// draws from the background on (Canvas::Recorded) for vector pictures.
class ImageBox : public QWidget {
    Q_OBJECT
    // A picture placed by a form designed in Qt Designer takes the control's
    // size when its background is set (after its geometry), and a new one,
    // blank, whenever the control's size changes.
    Q_PROPERTY(QColor background READ background WRITE setBackground)
public:
    ImageBox(int width, int height, const QColor& background, QWidget* parent = nullptr);
    explicit ImageBox(QWidget* parent = nullptr);

    QColor background() const { return background_; }
    void setBackground(const QColor& colour);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    Canvas& GetCanvas() { return canvas_; }
    const Canvas& GetCanvas() const { return canvas_; }
    void Changed() { update(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Blank(QSize size);

    QImage image_;
    Canvas canvas_;
    QColor background_;
};

} // namespace plat

/*
 * Builds the small controls of the forms and the rules for how they show text, take focus and
 * paint. RadioGroup keeps its selected index in step with a button group whose ids are the item
 * indices. The label and name helpers make long text readable by squeezing, eliding, tooltips and
 * cursor placement. The focus functions walk an order given by the caller and treat a radio group
 * as one stop. ImageBox owns an image that its canvas draws on, and paints either that bitmap or a
 * replay of the canvas's record.
 */
#include "Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>

namespace plat {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent) : RadioGroup(parent)
{
    setTitle(caption);
    setItems(items);
}

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent)
{
    group_.setExclusive(true);
    // idClicked comes from the user's clicks and not from setChecked, so SetItemIndex has to emit
    // Click itself and the signal is not sent twice. Clicking the item already selected emits
    // Click again.
    connect(&group_, &QButtonGroup::idClicked, this, [this](int id) {
        index_ = id;
        emit Click();
    });
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (const auto* b : buttons_)
        texts.push_back(b->text());
    return texts;
}

void RadioGroup::setItems(const QStringList& items)
{
    // A deleted button leaves the button group and its parent by itself. The selection is reset to
    // -1 without a Click.
    for (auto* b : buttons_)
        delete b;
    buttons_.clear();
    index_ = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setStyleSheet("QRadioButton { spacing: 3px; } QRadioButton::indicator { width: 10px; height: 10px; }");
        group_.addButton(b, i);
        buttons_.push_back(b);
    }
    Arrange();
}

void RadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared. Clearing emits no Click.
        group_.setExclusive(false);
        for (auto* b : buttons_)
            b->setChecked(false);
        group_.setExclusive(true);
        index_ = -1;
        return;
    }
    if (index == index_)
        return;
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    // Set before the signal, so that a handler of Click already finds the new index.
    index_ = index;
    emit Click();
}

void RadioGroup::resizeEvent(QResizeEvent* e)
{
    QGroupBox::resizeEvent(e);
    Arrange();
}

void RadioGroup::Arrange()
{
    if (buttons_.empty())
        return;
    // Compact, as the forms are designed: the caption's line, then the items
    // evenly below it, each as wide as the group allows.
    const int top = fontMetrics().height() + 1, left = 4;
    // With a font height of 14 the top is 15; a group 77 high with 3 items gives (77 - 15 - 2) / 3
    // = 20, so items start at 15, 35 and 55. Below 13 pixels a step shrinks no further, and in a
    // low group the last items run past the bottom.
    const int step = std::max(13, (height() - top - 2) / static_cast<int>(buttons_.size()));
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(left, top + static_cast<int>(i) * step, std::max(20, width() - left - 2), step);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    SetTextColor(label, color);
    label->move(left, top);
    // The size follows from the font, so this must come after setFont.
    label->adjustSize();
    return label;
}

// While the box has the focus the cursor is left to the user; it returns to the start when editing
// finishes.
void ShowNameStart(QLineEdit* box)
{
    const auto show = [box] {
        box->setToolTip(box->text());
        if (!box->hasFocus())
            box->setCursorPosition(0);
    };
    QObject::connect(box, &QLineEdit::textChanged, box, show);
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] { box->setCursorPosition(0); });
    // Setting the same text again from code leaves it as it is but moves the
    // cursor to its end: the start is shown again.
    QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box](int, int now) {
        // Moving the cursor to 0 raises this signal once more, and the test for 0 ends the
        // recursion there.
        if (now != 0 && !box->hasFocus())
            box->setCursorPosition(0);
    });
    show();
}

// The tooltip is the name, the hint, or both on two lines. Make the list editable before calling
// this: the editingFinished connection is made only if a line edit exists now.
void ShowNameStart(QComboBox* list, const QString& hint)
{
    const auto tip = [list, hint] {
        const QString name = list->currentText();
        list->setToolTip(name.isEmpty() ? hint : hint.isEmpty() ? name : name + "\n" + hint);
    };
    const auto start = [list] {
        if (list->lineEdit() != nullptr)
            list->lineEdit()->setCursorPosition(0);
    };
    QObject::connect(list, &QComboBox::currentTextChanged, list, [list, tip, start] {
        tip();
        if (list->lineEdit() != nullptr && !list->lineEdit()->hasFocus())
            start();
    });
    // A name picked from the list is shown from its start.
    QObject::connect(list, &QComboBox::activated, list, start);
    if (list->lineEdit() != nullptr)
        QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, list, start);
    tip();
}

// `at` must lie between 0 and the item count: insertItem clamps an index outside that range, and
// the tooltip would then miss the new item.
void AddNameItem(QComboBox* list, int at, const QString& name)
{
    list->insertItem(at, name);
    list->setItemData(at, name, Qt::ToolTipRole);
}

void FitLabel(QLabel* label, const QString& text, const QFont& font, int width, int minStretch)
{
    QFont f = font;
    QString shown = text;
    const int wide = QFontMetrics(f).horizontalAdvance(text);
    if (wide > width) {
        // The first guess is proportional: text 200 wide in a width of 150 starts at 75 %. Glyph
        // widths do not scale exactly, so the loop narrows it by single steps down to
        // `minStretch`, and only what is still too wide gets elided.
        f.setStretch(std::max(minStretch, width * 100 / wide));
        while (f.stretch() > minStretch && QFontMetrics(f).horizontalAdvance(text) > width)
            f.setStretch(f.stretch() - 1);
        shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, width);
    }
    label->setFont(f);
    label->setText(shown);
    label->setToolTip(wide > width ? text : QString());
}

QFrame* MakeBevel(QWidget* parent, int left, int top, int width, int height)
{
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(left, top, width, height);
    // Placed behind its siblings and deaf to the mouse, so the frame neither covers nor blocks the
    // controls inside it.
    bevel->lower();
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

void SetTextColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    // Both roles are set because labels draw with WindowText and edit boxes with Text. TextColor
    // reads back only Text.
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

QColor TextColor(const QWidget* w) { return w->palette().color(QPalette::Text); }

namespace {

// The widget that stands for a control of `order` when it has the focus.
bool HoldsFocus(QWidget* control, QWidget* focus)
{
    // A radio group's focus sits on one of its buttons, hence the test for descendants.
    return focus && (focus == control || control->isAncestorOf(focus));
}

bool TakesFocus(QWidget* w)
{
    if (!w->isEnabled() || !w->isVisible())
        return false;
    // A group is judged by its buttons, not by its own focus policy; without an enabled one it is
    // passed over.
    if (auto* group = qobject_cast<RadioGroup*>(w)) {
        for (int i = 0; i < group->Count(); ++i)
            if (group->Button(i)->isEnabled())
                return true;
        return false;
    }
    return w->focusPolicy() & Qt::TabFocus;
}

void GiveFocus(QWidget* w)
{
    if (auto* group = qobject_cast<RadioGroup*>(w)) {
        // With nothing selected the first button gets the focus. TakesFocus has passed before this
        // call, so the group has at least one.
        const int i = group->ItemIndex() >= 0 ? group->ItemIndex() : 0;
        group->Button(i)->setFocus(Qt::TabFocusReason);
        return;
    }
    w->setFocus(Qt::TabFocusReason);
}

} // namespace

QWidget* FocusedInOrder(const std::vector<QWidget*>& order)
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w : order)
        if (HoldsFocus(w, focus))
            return w;
    return nullptr;
}

void FocusNextInOrder(const std::vector<QWidget*>& order)
{
    if (order.empty())
        return;
    QWidget* current = FocusedInOrder(order);
    std::size_t start = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == current)
            start = i + 1;
    // Goes round once from the control after the current one: with three controls and the last
    // focused, start is 3 and 3 % 3 leads to the first. If no other control can take the focus, it
    // stays where it is.
    for (std::size_t k = 0; k < order.size(); ++k) {
        QWidget* w = order[(start + k) % order.size()];
        if (w != current && TakesFocus(w)) {
            GiveFocus(w);
            return;
        }
    }
}

ImageBox::ImageBox(int width, int height, const QColor& background, QWidget* parent) : ImageBox(parent)
{
    background_ = background;
    // The image gets its size before the widget does, so the resize event, which may come only
    // when the widget is first shown, finds them equal and keeps what was drawn meanwhile.
    Blank({width, height});
    resize(width, height);
}

// The canvas holds a reference to `image_`, so a new image is assigned into that member. Qt is
// told not to erase behind the widget, since paintEvent covers all of it.
ImageBox::ImageBox(QWidget* parent) : QWidget(parent), canvas_(image_), background_(colors::clWhite)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageBox::setBackground(const QColor& colour)
{
    background_ = colour;
    Blank(size());
}

// Discards the picture. FillAll must follow the new image: it gives the undefined pixels a colour
// and starts a record that matches this image.
void ImageBox::Blank(QSize size)
{
    image_ = QImage(size, QImage::Format_RGB32);
    canvas_.FillAll(background_);
}

void ImageBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (image_.size() != size())
        Blank(size());
}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // On a screen of 100 % the bitmap as it is, pixel for pixel. Where a
    // pixel of the picture takes more or less than one of the device (a
    // screen scaled to 150 %, a printer, a PDF) the picture is drawn again
    // from what its canvas recorded, at the device's own resolution, so its
    // lines stay sharp; a picture changed other than through its canvas is
    // shown as its bitmap.
    const Drawing* drawing = canvas_.Recorded();
    const QTransform t = p.deviceTransform();
    const QPaintEngine::Type engine = p.paintEngine() ? p.paintEngine()->type() : QPaintEngine::Raster;
    // These engines store drawing commands, so they get the marks even at a scale of 1, where a
    // screen would get the bitmap.
    const bool vectors = engine == QPaintEngine::Picture || engine == QPaintEngine::Pdf || engine == QPaintEngine::SVG;
    const bool oneToOne = qFuzzyCompare(t.m11(), 1.0) && qFuzzyCompare(t.m22(), 1.0) && !vectors;
    if (drawing == nullptr || oneToOne || image_.size().isEmpty()) {
        p.drawImage(rect(), image_);
        return;
    }
    // Marks may reach beyond the image, where the bitmap cut them off. The clip is in widget
    // coordinates and so is set before scaling.
    p.setClipRect(rect());
    if (size() != image_.size())
        p.scale(static_cast<double>(width()) / image_.width(), static_cast<double>(height()) / image_.height());
    drawing->Replay(p);
}

} // namespace plat

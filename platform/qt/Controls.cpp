#include "Controls.h"

namespace plat {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent) : QGroupBox(caption, parent)
{
    group_.setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_.addButton(b, i);
        buttons_.push_back(b);
    }
    connect(&group_, &QButtonGroup::idClicked, this, [this](int id) {
        index_ = id;
        emit Click();
    });
    Arrange();
}

void RadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) {
        group_.setExclusive(false);
        for (auto* b : buttons_)
            b->setChecked(false);
        group_.setExclusive(true);
        index_ = -1;
    } else {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        index_ = index;
    }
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
    const int top = 16, left = 8;
    const int step = std::max(16, (height() - top - 4) / static_cast<int>(buttons_.size()));
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(left, top + static_cast<int>(i) * step, std::max(20, width() - 2 * left), 17);
}

} // namespace plat

/*
 * Shows an image that starts out white and outlives repaints: each paint event copies it whole
 * onto the widget.
 */
#include "ImageBox.h"

#include <QPainter>

namespace prenmoor::gui {

TImageBox::TImageBox(int width, int height, QWidget* parent)
    : QWidget(parent), image_(width, height, QImage::Format_RGB32), canvas_(image_)
{
    image_.fill(plat::colors::clWhite);
    setFixedSize(width, height);
}

void TImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

} // namespace prenmoor::gui

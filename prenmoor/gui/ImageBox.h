// A picture on a form: an image that keeps everything drawn on it until it
// is cleared, the canvas that draws on it (whose pen carries over from one
// drawing to the next) and a widget that shows it.
#pragma once

#include "Canvas.h"

#include <QImage>
#include <QWidget>

namespace prenmoor::gui {

class TImageBox : public QWidget {
public:
    TImageBox(int width, int height, QWidget* parent = nullptr);

    plat::Canvas& Canvas() { return canvas_; }
    const QImage& Image() const { return image_; }
    // After drawing: shows the image as it now is.
    void Changed() { update(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
    plat::Canvas canvas_;
};

} // namespace prenmoor::gui

// A drawing surface on a QImage with the operations the forms use: a pen
// (colour, width, style) and a brush (colour, style), move-to/line-to,
// rectangle, ellipse, arc, text, and a flood fill bounded by a colour.
// Drawing is not antialiased, so a line's pixels carry exactly the pen
// colour and a bounded fill stops at them.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

namespace plat {

// The named colours of the forms.
namespace colors {
inline const QColor clBlack{0, 0, 0};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clOlive{128, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clPurple{128, 0, 128};
inline const QColor clTeal{0, 128, 128};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};
inline const QColor clRed{255, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clFuchsia{255, 0, 255};
inline const QColor clAqua{0, 255, 255};
inline const QColor clWhite{255, 255, 255};
inline const QColor clBtnFace{240, 240, 240};
inline const QColor cl3DLight{227, 227, 227};
inline const QColor clBtnHighlight{255, 255, 255};
inline const QColor clScrollBar{200, 200, 200};
} // namespace colors

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class BrushStyle { Solid, Clear };

struct Pen {
    QColor color = colors::clBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

struct Brush {
    QColor color = colors::clWhite;
    BrushStyle style = BrushStyle::Solid;
};

class Canvas {
public:
    explicit Canvas(QImage& image) : image_(image) {}

    Pen pen;
    Brush brush;

    QImage& Image() { return image_; }
    QPoint PenPos() const { return pos_; }

    void MoveTo(int x, int y) { pos_ = {x, y}; }
    // A line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    // Outline with the pen and fill with the brush of the box from (x1, y1)
    // to (x2, y2), right and bottom edges excluded.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    // The arc of the ellipse bounded by (x1, y1)-(x2, y2), anticlockwise from
    // the ray through (x3, y3) to the ray through (x4, y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void TextOut(int x, int y, const QString& text);
    // Fills with the brush colour every pixel 4-connected to (x, y) that is
    // not of `border` colour. Nothing happens when (x, y) is outside the
    // image or itself of the border colour.
    void FloodFill(int x, int y, const QColor& border);
    void FillAll(const QColor& color) { image_.fill(color); }

private:
    QImage& image_;
    QPoint pos_{0, 0};
};

} // namespace plat

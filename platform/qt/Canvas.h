// A drawing surface on a QImage with the operations the forms use: a pen
// (colour, width, style) and a brush (colour, style), move-to/line-to,
// rectangle, ellipse, arc, text, and a flood fill bounded by a colour.
// Drawing is not antialiased, so a line's pixels carry exactly the pen
// colour and a bounded fill stops at them.
//
// A canvas also keeps what it has drawn since the image was last filled whole
// (FillAll) as a list of vector marks, so that the picture can be written as
// an SVG file drawn with the same coordinates as the pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;
class QRegion;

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
    bool operator==(const Pen&) const = default;
};

struct Brush {
    QColor color = colors::clWhite;
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const Brush&) const = default;
};

// One operation of a canvas, with the pen and brush it was drawn with.
struct Mark {
    enum class Kind { Line, Rectangle, Ellipse, Arc, Text, Area };
    Kind kind = Kind::Line;
    Pen pen;
    Brush brush;
    QPoint from, to; // Line: from the pen position to the new one
    // Line: the points before they were rounded to pixels, when the drawing
    // gave them (world points mapped without truncation): a picture drawn
    // again at a finer resolution follows them, the pixels `from` and `to`.
    bool exact = false;
    QPointF exactFrom, exactTo;
    QRect box;                         // Rectangle, Ellipse, Arc: as QPainter takes it
    int startAngle = 0, spanAngle = 0; // Arc: in 1/16 degree, anticlockwise
    QPoint baseline;                   // Text: start of its baseline
    QString text;
    QFont font;
    QPainterPath area; // Area: pixels filled with the brush colour

    bool operator==(const Mark&) const = default;
    // Paints this mark with the painter's settings replaced by its own.
    void Paint(QPainter& p) const;
};

// The marks a canvas has drawn on an image of `Size()` since it was filled
// with `Background()`, in drawing order.
class Drawing {
public:
    Drawing(QSize size, const QColor& background) : size_(size), background_(background) {}

    QSize Size() const { return size_; }
    const QColor& Background() const { return background_; }
    // The marks in drawing order.
    std::vector<Mark> Marks() const;

    // Adds a mark drawn over the others. A mark of the same shape as an
    // earlier one (the same pixels), drawn in opaque colours, replaces it:
    // the earlier no longer shows anywhere. That keeps the list as long as
    // the distinct shapes of a picture that is redrawn over and over (an
    // animation's marker, drawn and wiped, and its curve), and the vectors
    // free of what the pixels no longer hold.
    void Add(Mark mark);
    // Adds the fill of the pixels of `area` in `color`, which also drops
    // the marks whose pixels all lie in it (a picture cleared and drawn
    // anew keeps no hidden marks).
    void AddFill(const QRegion& area, const QColor& color);

    // Draws the picture on `p` (e.g. over an SVG generator) at the
    // coordinates of the pixels: the background, then the marks in order.
    // A stroke through whole coordinates is centred on the pixels that the
    // raster drawing colours (their centres lie half a pixel right and
    // down); filled pixel areas lie on the pixel grid.
    void Replay(QPainter& p) const;

private:
    QSize size_;
    QColor background_;
    std::vector<std::optional<Mark>> marks_;                   // empty: no longer shows (replaced or filled over)
    std::size_t replaced_ = 0;                                 // the empty ones
    std::unordered_multimap<std::size_t, std::size_t> byHash_; // hash of a mark's shape -> index in marks_

    void Compact();
};

class Canvas {
public:
    explicit Canvas(QImage& image) : image_(image) {}

    Pen pen;
    Brush brush;

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    QPoint PenPos() const { return pos_; }

    void MoveTo(int x, int y)
    {
        pos_ = {x, y};
        hasExact_ = false;
    }
    // A line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    // The same, with the point before it was rounded to the pixel (x, y):
    // the pixels drawn are the same; a picture drawn again at a finer
    // resolution (Drawing::Replay) follows the exact points of lines drawn
    // on from a MoveTo or LineTo that gave one.
    void MoveTo(int x, int y, QPointF exact)
    {
        pos_ = {x, y};
        exactPos_ = exact;
        hasExact_ = true;
    }
    void LineTo(int x, int y, QPointF exact);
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
    // Fills the whole image and starts a new drawing on it.
    void FillAll(const QColor& color);

    // What this canvas has drawn since its last FillAll, or nullptr when
    // there is none or the image has since been changed other than through
    // this canvas (drawn on, filled or replaced directly).
    const Drawing* Recorded() const;

    // The whole state of the canvas and its image: the pixels, the pen, the
    // brush, the pen position and the record of marks. Restoring it puts
    // the picture back exactly as it was saved, so that drawing on after a
    // restore gives the same pixels and marks as drawing on then would have.
    struct State {
        QImage image;
        Pen pen;
        Brush brush;
        QPoint pos;
        QPointF exactPos;
        bool hasExact = false;
        std::optional<Drawing> drawing; // empty when the record was not current
    };
    State Save() const;
    void Restore(const State& state);

private:
    QImage& image_;
    QPoint pos_{0, 0};
    QPointF exactPos_;
    bool hasExact_ = false;
    std::optional<Drawing> drawing_;
    qint64 drawnKey_ = 0; // the image's cache key after the last recorded change

    // Paints `mark` on the image and records it.
    void Draw(const Mark& mark);
    // Records a mark whose pixels have just been drawn; `wasCurrent` tells
    // whether the drawing held the image before they were.
    void Record(Mark mark, bool wasCurrent);
    bool Current() const { return drawing_ && image_.cacheKey() == drawnKey_; }
};

} // namespace plat

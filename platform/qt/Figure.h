// A picture made to be saved or printed: a plot, drawn in the pixels of the
// picture a window shows, inside numbered axes with their titles and units,
// a title above it and a key of its lines below. Written as PNG at a
// resolution fit for a page (the plot enlarged a whole number of times) or
// as SVG (vectors), by the file name's extension.
#pragma once

#include "Canvas.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace plat {

// A numbered scale along one edge of the plot: `from` at the left (bottom)
// edge, `to` at the right (top) edge, numbered ticks every `step` between
// them (a scale may run backwards: from > to).
struct FigureAxis {
    double from = 0, to = 1;
    double step = 0.1;
    QString title; // with its unit: "Valve travel (in)"
    // The number written at a tick (by default the value with 3 significant
    // digits in the locale's decimal separator).
    std::function<QString(double)> label;
};

// A line of the key: a short stretch of line in `pen`, then `text`.
struct KeyEntry {
    QString text;
    Pen pen;
};

struct Figure {
    QString title;                        // bold, above the plot
    QStringList notes;                    // lines under the title
    QSize plot;                           // the plot's size in its own pixels
    std::function<void(QPainter&)> paint; // paints the plot in those pixels
    FigureAxis x, y;                      // bottom and left
    std::optional<FigureAxis> x2, y2;     // top and right, when the plot has a second scale
    std::vector<KeyEntry> key;
    // How many output pixels a pixel of the plot takes in a PNG (0: as many
    // as make the plot about 800 pixels wide, at least 2).
    int zoom = 0;

    int Zoom() const;
};

// The size of the whole picture at `zoom`.
QSize FigureSize(const Figure& figure, int zoom);
// Where the plot lies in the picture at `zoom`.
QRect FigurePlotRect(const Figure& figure, int zoom);
// Paints the picture at `zoom` on `p`, from (0, 0), on white.
void PaintFigure(QPainter& p, const Figure& figure, int zoom);
// Writes the picture to `path`: SVG (vectors) when the name ends in ".svg",
// else PNG at the figure's zoom; false with `problem` set.
bool SaveFigure(const Figure& figure, const QString& path, QString& problem);

// The plot of a canvas as it stands: what it has drawn (vectors) or, when it
// holds no record of that, its image.
std::function<void(QPainter&)> PaintCanvas(const Canvas& canvas);

// Texts that go into file names: the characters a file name may not hold
// ("/\:*?"<>|" and controls) become spaces, runs of spaces one, and the
// ends are trimmed.
QString FileNamePart(const QString& text);

} // namespace plat

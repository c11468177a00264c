// The three drawings of a performance run: the indicator card of both ends
// (display form), the pressure near the dead centres and the water-film
// thickness (their windows). Each sets up its frame from the image's size
// and draws over what the image holds; nothing is erased first.
#pragma once

#include "Canvas.h"
#include "PlotFrame.h"
#include "PerformanceDisplay.h"

#include <vector>

namespace prenmoor::gui {

// The sizes of the pictures: the display's indicator card, the pressure near
// the dead centres and the water film.
inline constexpr int CardPictureWidth = 221, CardPictureHeight = 163;
inline constexpr int PressurePictureWidth = 400, PressurePictureHeight = 300;
inline constexpr int FilmPictureWidth = 500, FilmPictureHeight = 250;

TPlotFrame CardFrame(int width, int height);     // 0..1 of stroke, 0..1.2 pressure ratio
TPlotFrame PressureFrame(int width, int height); // 0..0.1 of stroke, 0..1.5 pressure ratio
// The film's axis as designed ends at 0.1 mm; a film thicker than that is
// drawn on an axis that ends at `topMm` (FilmAxisTop).
inline constexpr double FilmDesignedTopMm = 0.1;
TPlotFrame FilmFrame(int width, int height, double topMm = FilmDesignedTopMm); // 0..2 strokes, 0..top mm
// The end of the film axis for the films of `runs`: 0.1 mm while they fit,
// else a round number of millimetres above the thickest.
double FilmAxisTop(const std::vector<TFilmPlotData>& runs);

// The curves are drawn in `curves` (the windows draw them solid; a picture
// saved with several runs on it tells the runs apart by it).
void DrawCard(plat::Canvas& canvas, const TCardData& card, plat::PenStyle curves = plat::PenStyle::Solid);
void DrawPressurePlot(plat::Canvas& canvas, const TValvePlotData& data, plat::PenStyle curves = plat::PenStyle::Solid);
void DrawFilmPlot(plat::Canvas& canvas, const TFilmPlotData& data, double topMm = FilmDesignedTopMm,
                  plat::PenStyle curves = plat::PenStyle::Solid);

// Floods the image from its centre with the canvas brush colour, stopping at
// pixels of the colour `bound`.
void FloodFromCentre(plat::Canvas& canvas, const QColor& bound);
// The card's frame: maroon, 3 pixels wide, from the top-left corner down,
// across, up and back; the canvas keeps that pen.
void FrameCard(plat::Canvas& canvas);

} // namespace prenmoor::gui

// The pictures of the windows that a run draws at run time, as their
// Designer files place them: each a white bitmap of the size its drawing is
// made for (Plots.h).
#pragma once

#include "Controls.h"
#include "Plots.h"

namespace prenmoor::gui {

template <int Width, int Height>
class TPicture : public plat::ImageBox {
public:
    explicit TPicture(QWidget* parent = nullptr) : ImageBox(Width, Height, plat::colors::clWhite, parent) {}
};

// The indicator card of the performance display.
using TCardPicture = TPicture<CardPictureWidth, CardPictureHeight>;
// The pressure near the dead centres.
using TPressurePicture = TPicture<PressurePictureWidth, PressurePictureHeight>;
// The water film along the stroke.
using TFilmPicture = TPicture<FilmPictureWidth, FilmPictureHeight>;

} // namespace prenmoor::gui

// A figure as the study windows show it: plat::ShortFigure as a QString.
#pragma once

#include "NumFmt.h"

#include <QString>

namespace plat {

inline QString FigureText(double v, int digits = 4) { return QString::fromStdString(ShortFigure(v, digits)); }

} // namespace plat

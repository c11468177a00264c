// The saturated-steam table that Prenmoor reads from BINPSTM.BIN, built from
// IAPWS-IF97 (the file layout is SteamTableFile.h).
#pragma once

#include "SteamTableFile.h"

#include <array>
#include <string>
#include <vector>

namespace steamgen {

// Rows, Cols, the column names, Row, Table and Encode of the file.
using namespace steamfile;

// Row k holds the saturation state at k degrees C (T = k + 273.15 K).
// Rows 0..373 are IF97 saturation states (regions 1 and 2 up to 350 C,
// region 3 above). Row 374 lies above the critical temperature (373.946 C),
// where there is no saturation: its pressure continues the saturation-
// pressure equation 0.054 K past the critical point, and its other columns
// hold the critical state, where liquid and vapour coincide, so that the
// interpolation between rows 373 and 374 runs toward the critical point.
Table BuildTable();

// An empty text when the table is usable by the program (every value finite,
// the pressure column strictly increasing through row 374, hf below hg below
// the critical point); otherwise what is wrong.
std::string CheckTable(const Table& table);

} // namespace steamgen

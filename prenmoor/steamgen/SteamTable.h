// The saturated-steam table that Prenmoor reads from BINPSTM.BIN: 375 rows at
// 0, 1, ..., 374 degrees C, 7 columns each, written as little-endian doubles
// without header or trailer (56 bytes a row, 21000 bytes in all).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace steamgen {

inline constexpr int Rows = 375;
inline constexpr int Cols = 7;
inline constexpr int FileBytes = Rows * Cols * 8;

// Column numbers.
enum Column {
    VolLiquid = 0,  // specific volume of saturated liquid, m3/kg
    VolVapour = 1,  // specific volume of saturated vapour, m3/kg
    EnthLiquid = 2, // hf, kJ/kg
    EnthVapour = 3, // hg, kJ/kg
    EntrLiquid = 4, // sf, kJ/(kg K)
    EntrVapour = 5, // sg, kJ/(kg K)
    Pressure = 6,   // saturation pressure, MPa absolute
};

using Row = std::array<double, Cols>;
using Table = std::array<Row, Rows>;

// Row k holds the saturation state at k degrees C (T = k + 273.15 K).
// Rows 0..373 are IF97 saturation states (regions 1 and 2 up to 350 C,
// region 3 above). Row 374 lies above the critical temperature (373.946 C),
// where there is no saturation: its pressure continues the saturation-
// pressure equation 0.054 K past the critical point, and its other columns
// hold the critical state, where liquid and vapour coincide, so that the
// interpolation between rows 373 and 374 runs toward the critical point.
Table BuildTable();

// The table as the file holds it, byte for byte.
std::vector<unsigned char> Encode(const Table& table);

// An empty text when the table is usable by the program (every value finite,
// the pressure column strictly increasing through row 374, hf below hg below
// the critical point); otherwise what is wrong.
std::string CheckTable(const Table& table);

} // namespace steamgen

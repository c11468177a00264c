// BINPSTM.BIN, the saturated-steam table file, and this unit its only reader
// and writer: 375 rows at 0, 1, ..., 374 degrees C (the row number is the
// saturation temperature), 7 columns each, little-endian doubles without
// header or trailer: 56 bytes a row, 21000 bytes in all. Bytes past the
// table are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace steamfile {

inline constexpr const char* FileName = "BINPSTM.BIN";
inline constexpr int Rows = 375;
inline constexpr int Cols = 7;
inline constexpr std::size_t FileBytes = Rows * Cols * 8; // 21000

// Column numbers.
enum Column {
    VolLiquid = 0,  // specific volume of saturated liquid, m3/kg (not used by the calculator)
    VolVapour = 1,  // specific volume of saturated vapour, m3/kg (not used)
    EnthLiquid = 2, // hf, kJ/kg
    EnthVapour = 3, // hg, kJ/kg
    EntrLiquid = 4, // sf, kJ/(kg K) (not used)
    EntrVapour = 5, // sg, kJ/(kg K) (not used)
    Pressure = 6,   // saturation pressure, MPa absolute: the search key, strictly increasing
};

using Row = std::array<double, Cols>;
using Table = std::array<Row, Rows>;

// The file's bytes for a table.
std::vector<std::uint8_t> Encode(const Table& table);

// Decodes the whole values of `size` bytes (at most a table's) into `table`
// row by row; the values after them keep what they held.
void Decode(const std::uint8_t* bytes, std::size_t size, Table& table);

enum class Status { Ok, CannotOpen, Short, CannotClose };

// Reads the table file at `path` into `table` (as Decode does with what the
// file gives). Short: fewer than 21000 bytes; the table then holds what was
// there. CannotOpen: the file cannot be opened or read (a folder of that
// name included); `error`, when given, receives the system's error number.
// `closeFile` closes the file (tests replace it to make it fail).
Status Read(const std::string& path, Table& table, int (*closeFile)(std::FILE*) = nullptr, int* error = nullptr);

// Where a run in `folder` takes the table from: the folder's own
// BINPSTM.BIN when it has one, otherwise the one shipped beside the running
// program (an installed Prenmoor keeps it there), otherwise the folder's
// (whose absence the loader then reports).
std::string PathFor(const std::string& folder);

// Writes the whole table to `path`; false when it cannot be written.
bool Write(const std::string& path, const Table& table);

} // namespace steamfile

// Number texts of the sweep, made quickly and exactly as the slower general
// routines make them: printf's "%10.3f" of results.txt (the exact value
// rounded half to even, as the C library does) and the forms' general
// number format with 4 significant digits (plat::FormatGeneral).
#pragma once

#include <string>

namespace kestrow {

// Appends v as printf("%10.3f", v) writes it.
void AppendFixed3Width10(std::string& out, double v);

// plat::FormatGeneral(v, 4, decimalSeparator), faults included.
std::string FormatGeneral4(double v, char decimalSeparator);

} // namespace kestrow

// The general number format of the forms and the conversion of text back to
// numbers. The decimal separator is a parameter: the windows pass the user's
// locale setting, the files always use a full stop.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Writes v with p significant digits (p from 1 to 17). The exact value of the
// double is rounded, a halfway digit away from zero; trailing zeros and a
// bare separator are dropped; zero (also negative zero) is "0". A rounded
// magnitude in [0.0001, 10^p) is written in fixed notation, anything else as
// d.dddE[-]x. Not-a-number or an infinity cannot be shown: EInvalidOp or
// EOverflow.
std::string FormatGeneral(double v, int p, char decimalSeparator = '.');

// A figure as the command lines and the study windows print it: `digits`
// significant digits (FormatGeneral with a full stop).
inline std::string ShortFigure(double v, int digits = 4) { return FormatGeneral(v, digits); }

// Writes v with `decimals` digits after a full stop, as printf's %.*f does
// (reports and result tables, never a form's box).
std::string FormatFixed(double v, int decimals);

// Text to number: optional blanks around, optional sign, digits with at most
// one separator, optional exponent (E or e, optional sign, digits). Anything
// else, the empty text included, raises EConvertError with
// "'<text>' is not a valid floating point value". So does a value beyond the
// range of a double, except the largest double rounded to the digits the
// text has (1.798E308, 2E308), which reads as the largest double: every text
// FormatGeneral writes reads back.
double StrToFloat(const std::string& text, char decimalSeparator = '.');

// Text to a 32-bit integer: optional blanks around, optional sign, decimal
// digits. No separator, no exponent. Anything else, or a value outside the
// 32-bit range, raises EConvertError with "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);

// A number asked for by name (a command-line option such as "--angle", a
// run's speed): `text` read as the forms read a number (full stop as decimal
// separator), finite. A text that is not such a number ("nan", "inf",
// "1e999", "thirty") gives false and the message naming `subject`:
// "--angle: 'nan' is not a valid floating point value".
bool FiniteNumber(const std::string& subject, const std::string& text, double& value, std::string& problem);

// The message for a number outside its range, e.g.
// "--angle 1000 is outside -90 .. 90 (the lifting-arm angle in degrees)".
std::string OutOfRange(const std::string& subject, const std::string& given, const std::string& range,
                       const std::string& what);

} // namespace plat

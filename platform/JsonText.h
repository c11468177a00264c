// JSON strings and numbers as both programs write them. Engine names are
// single-byte text: bytes above 126 are taken as Latin-1 and, like control
// characters, written as \u00XX, so the output is plain ASCII.
#pragma once

#include <string>

namespace plat {

// A JSON string, quotes included.
std::string JsonString(const std::string& s);

// A JSON number that reads back to the same double (%.17g).
std::string JsonNumber(double v);

// Text for a terminal: what JsonString writes between its quotes, so that
// control characters and bytes above 126 never reach the terminal raw.
std::string PrintableText(const std::string& s);

} // namespace plat

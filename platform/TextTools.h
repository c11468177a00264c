// Small text helpers shared by the headless tools and the cores: file names
// in a working folder and JSON values.
#pragma once

#include <string>

namespace plat {

// `name` in `folder` (the current folder when `folder` is empty).
std::string JoinPath(const std::string& folder, const char* name);

// A JSON string. Engine names are single-byte text; bytes above 127 are
// taken as Latin-1 and written as \u00XX, so the output is valid UTF-8.
std::string JsonString(const std::string& s);

// A JSON number that reads back to the same double.
std::string JsonNumber(double v);

} // namespace plat

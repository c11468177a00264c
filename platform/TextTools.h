// Small text helpers shared by the headless tools and the cores: file names
// in a working folder. (JSON strings and numbers are in platform/cli.)
#pragma once

#include "JsonText.h"

#include <string>

namespace plat {

// `name` in `folder` (the current folder when `folder` is empty).
std::string JoinPath(const std::string& folder, const char* name);

} // namespace plat

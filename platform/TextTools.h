// Small text helpers shared by the headless tools and the cores: file names
// in a working folder, the texts of message boxes on one line. (JSON strings and numbers are in platform/cli.)
#pragma once

#include "JsonText.h"

#include <string>
#include <vector>

namespace plat {

// `name` in `folder` (the current folder when `folder` is empty).
std::string JoinPath(const std::string& folder, const char* name);

// Why `path` cannot be read as a file, in the system's words ("No such file
// or directory", "Is a directory", "Permission denied"); empty when it can.
std::string FileReadProblem(const std::string& path);

// `texts` on one line, separated by spaces (e.g. what a run's boxes said).
std::string JoinTexts(const std::vector<std::string>& texts);

} // namespace plat

// How the messages of both programs name the boxes of their forms: a label
// as a sentence shows it, and a list of them.
#pragma once

#include <string>
#include <vector>

namespace plat {

// A form's label as a sentence shows it: without leading blanks, runs of
// blanks as one ("Backset  angle (deg)" -> "Backset angle (deg)").
std::string LabelInText(const char* label);

// "A", "A and B", "A, B and C".
std::string ListInText(const std::vector<std::string>& items);

} // namespace plat

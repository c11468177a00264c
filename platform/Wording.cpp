/*
 * Builds sentence-ready text from form labels and item lists, one pass each.
 */
#include "Wording.h"

namespace plat {

std::string LabelInText(const char* label)
{
    std::string s;
    // A single trailing blank stays: "Width  " gives "Width ".
    for (const char* p = label; *p != '\0'; ++p)
        if (!(*p == ' ' && (s.empty() || s.back() == ' ')))
            s += *p;
    return s;
}

std::string ListInText(const std::vector<std::string>& items)
{
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            s += i + 1 == items.size() ? " and " : ", ";
        s += items[i];
    }
    return s;
}

} // namespace plat

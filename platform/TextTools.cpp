#include "TextTools.h"

namespace plat {

std::string JoinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string JoinTexts(const std::vector<std::string>& texts)
{
    std::string s;
    for (const auto& t : texts)
        s.append(s.empty() ? "" : " ").append(t);
    return s;
}

} // namespace plat

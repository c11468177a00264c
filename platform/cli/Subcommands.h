// The subcommands of a program in one table: the options that ask for each
// and the function that reads the rest of the command line and runs it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace plat::cli {

template <class Call>
struct Subcommand {
    // The options that ask for it; one written "--cutoff=" takes a value and
    // is also recognised with the value attached ("--cutoff=25").
    std::vector<std::string_view> options;
    int (*run)(const Call& call);
};

// True when one of the arguments after the program's name is `option`, as
// a Subcommand names it.
inline bool Mentions(int argc, char** argv, std::string_view option)
{
    const bool takesValue = !option.empty() && option.back() == '=';
    const std::string_view name = takesValue ? option.substr(0, option.size() - 1) : option;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == name || (takesValue && a.substr(0, option.size()) == option))
            return true;
    }
    return false;
}

// The subcommand the command line asks for: the first in `table` with one of
// its options among the arguments; when none has, the last one (the
// program's own runs, whose usage is the program's and which report an
// option they do not know).
template <class Call, std::size_t N>
const Subcommand<Call>& Pick(const Subcommand<Call> (&table)[N], int argc, char** argv)
{
    for (const Subcommand<Call>& s : table)
        for (std::string_view option : s.options)
            if (Mentions(argc, argv, option))
                return s;
    return table[N - 1];
}

} // namespace plat::cli

#pragma once
// Kestrow's command line run in the test's own process.
#include "KestrowCli.h"

#include <sstream>
#include <string>
#include <vector>

namespace kestrow::test {

struct KestrowRun {
    int status;
    std::string out, err;
};

// `kestrow ARGS...`: its exit status and what it printed.
inline KestrowRun Kestrow(std::vector<std::string> args)
{
    args.insert(args.begin(), "kestrow");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const int status = RunKestrowBatch(static_cast<int>(args.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

} // namespace kestrow::test

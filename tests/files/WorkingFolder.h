// A scratch copy of the sample working folder, the two programs' command
// lines run on it in this process or in a child process, and a folder that
// cannot be written.
#pragma once

#include "../ScratchFolder.h"

#include "KestrowCli.h"
#include "PrenmoorBatch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace files::test {

// A scratch copy of the sample working folder.
class WorkingFolder : public ScratchFolder {
public:
    WorkingFolder() : ScratchFolder(SAMPLES_DIR, {"wal_data.dat", "eng_cyl.dat", "BINPSTM.BIN"}) {}
};

struct Outcome {
    int status = -1;
    std::string out, err;
};

// "kestrow ARGS" or "prenmoor ARGS" through the programs' command-line entry
// points; `replacer` writes Prenmoor's result files.
inline Outcome Command(const std::string& program, std::vector<std::string> args,
                       plat::FileReplacer& replacer = plat::FileReplacer::Default())
{
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    Outcome o;
    const int argc = static_cast<int>(args.size());
    o.status = program == "kestrow" ? kestrow::RunKestrowBatch(argc, argv.data(), out, err)
                                    : prenmoor::RunPrenmoorBatch(argc, argv.data(), out, err, {}, {}, replacer);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// The same in a child process, started now; WaitFor gives its exit status.
// A child that cannot be started ends the test (a process id of -1 must
// never reach kill()).
inline pid_t Start(const std::string& program, const std::vector<std::string>& args)
{
    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    if (child == 0)
        ::_exit(Command(program, args).status);
    return child;
}

// Stops a child started here.
inline void Kill(pid_t child, int sig)
{
    if (child > 0)
        ::kill(child, sig);
}

inline int WaitFor(pid_t child)
{
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes a folder that cannot be written, whoever runs the test: to a user,
// its permission bits say so; for root, to whom they are no bar, it is
// mounted read-only over itself (where the test may mount). Reason() is what
// the system then says; empty when the folder could not be made read-only.
class ReadOnly {
public:
    explicit ReadOnly(const std::string& folder) : folder_(folder)
    {
        if (::geteuid() != 0) {
            if (::chmod(folder_.c_str(), 0555) == 0)
                reason_ = "Permission denied";
            return;
        }
        if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        mounted_ = true;
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
            reason_ = "Read-only file system";
    }
    ~ReadOnly()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        else if (!reason_.empty())
            ::chmod(folder_.c_str(), 0755);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    const std::string& Reason() const { return reason_; }

private:
    std::string folder_;
    std::string reason_;
    bool mounted_ = false;
};

} // namespace files::test

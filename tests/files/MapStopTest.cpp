// The performance map run as the built program, its standard error no
// terminal: it says how long it will take, shows progress every few seconds,
// and SIGTERM or SIGINT stops it with the finished cells written and the
// others marked not run.
#include "WorkingFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <string>
#include <vector>

namespace files::test {
namespace {

// The program started with `args`, its output going to `outFile` and its
// standard error into a pipe read line by line.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::string& outFile)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            std::abort();
        pid_ = ::fork();
        if (pid_ < 0)
            std::abort(); // never a process id of -1 for kill()
        if (pid_ == 0) {
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(pipeFds[1], 2);
            ::close(pipeFds[0]);
            std::vector<char*> argv{const_cast<char*>(PRENMOOR_EXE)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(PRENMOOR_EXE, argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        err_ = pipeFds[0];
    }
    ~Program()
    {
        if (pid_ > 0) {
            Kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(err_);
    }

    // The next line of standard error; false at its end or after `wait`.
    bool NextLine(std::string& line, std::chrono::seconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                all_ += line + '\n';
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{err_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::read(err_, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void Signal(int sig) const { Kill(pid_, sig); }
    // The exit status, as a shell gives it.
    int Wait()
    {
        const int status = WaitFor(pid_);
        pid_ = -1;
        std::string line;
        while (NextLine(line, std::chrono::seconds(5))) {
        }
        return status;
    }
    const std::string& ErrorText() const { return all_; }

private:
    pid_t pid_ = -1;
    int err_ = -1;
    std::string buffer_, all_;
};

TEST(MapStop, SignalsStopTheMapAndTheFinishedCellsAreWritten)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        WorkingFolder f;
        // 181 cut-offs by 141 speeds on one thread: minutes, however fast the
        // machine.
        const int total = 181 * 141;
        Program map({"--map", "--engine", "Pacific 20x28", "--gear", "Pacific 20x28", "--cutoffs", "15:60:0.25",
                     "--speeds", "10:80:0.5", "--cover", "150", "--threads", "1", "--json", "--csv", f.File("map.csv"),
                     "--dir", f.Str()},
                    f.File("map.json"));
        // How long it will take, before it runs.
        std::string line;
        ASSERT_TRUE(map.NextLine(line, std::chrono::seconds(120))) << map.ErrorText();
        EXPECT_TRUE(std::regex_match(line, std::regex("performance map: " + std::to_string(total) +
                                                      " runs on 1 thread, about [0-9]+ (s|min|h [0-9]+ min)")))
            << line;
        // Then a progress line every few seconds.
        ASSERT_TRUE(map.NextLine(line, std::chrono::seconds(120))) << map.ErrorText();
        std::smatch m;
        ASSERT_TRUE(
            std::regex_search(line, m, std::regex("^performance map: ([0-9]+) of " + std::to_string(total) + " runs")))
            << line;
        EXPECT_GE(std::stoi(m[1]), 1);
        map.Signal(sig);
        EXPECT_EQ(map.Wait(), 128 + sig) << map.ErrorText();
        EXPECT_NE(
            map.ErrorText().find(std::string("the map was stopped by ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT")),
            std::string::npos)
            << map.ErrorText();

        const nlohmann::json cells = nlohmann::json::parse(f.Read("map.json"));
        ASSERT_EQ(cells.size(), std::size_t(total));
        std::size_t finished = 0, notRun = 0;
        for (const auto& c : cells) {
            if (c["ok"] == true)
                ++finished;
            else if (c["error"].get<std::string>().rfind("not run", 0) == 0)
                ++notRun;
        }
        EXPECT_GE(finished, std::size_t(std::stoi(m[1])));
        EXPECT_GT(notRun, 0u);
        EXPECT_EQ(finished + notRun, cells.size());
        EXPECT_EQ(cells[0]["ok"], true) << "the cells run in order on one thread";
        // The CSV holds the same cells.
        const std::string csv = f.Read("map.csv");
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + total);
    }
}

} // namespace
} // namespace files::test

// The lock that keeps programs from changing the same files at once.
#include "FileLock.h"
#include "../ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using plat::FileLock;
using Mode = plat::FileLock::Mode;

namespace {

// Gives each test its own lock path in a scratch folder and a short wait, so that an expected
// refusal costs 50 ms.
class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = (dir / "files").string();
        FileLock::SetWaitMilliseconds(50);
    }
    // The wait is set on the class, not on one lock, so it would otherwise carry over into tests
    // that run later in this process.
    void TearDown() override { FileLock::SetWaitMilliseconds(5000); }

    // Drops the problem text; tests that check the wording call Acquire themselves.
    bool Take(FileLock& lock, Mode mode)
    {
        std::string problem;
        return lock.Acquire(path, mode, problem);
    }

    ScratchFolder scratch;
    // Initialised from scratch, so it must stay declared after it: members are initialised in
    // order of declaration.
    fs::path dir = scratch.Path();
    std::string path;
};

TEST_F(FileLockTest, WhoKeepsWhomOut)
{
    const struct {
        Mode held, wanted;
        bool taken;
    } cases[] = {
        {Mode::Exclusive, Mode::Exclusive, false},
        {Mode::Exclusive, Mode::Shared, false},
        {Mode::Shared, Mode::Exclusive, false},
        {Mode::Shared, Mode::Shared, true},
    };
    for (const auto& c : cases) {
        // The held mode goes in the tens and the wanted mode in the units, so a failure names its
        // row.
        SCOPED_TRACE(int(c.held) * 10 + int(c.wanted));
        FileLock first, second;
        ASSERT_TRUE(Take(first, Mode::Exclusive)); // makes the lock file
        first.Release();
        ASSERT_TRUE(Take(first, c.held));
        EXPECT_EQ(Take(second, c.wanted), c.taken);
        EXPECT_EQ(second.WasBusy(), !c.taken);
        first.Release();
        // After a refusal this retries on the same object. In the Shared/Shared row second still
        // holds its lock, so there Acquire must also succeed on an object that already has one.
        EXPECT_TRUE(Take(second, c.wanted)) << "let go, it can be taken";
        // A success must clear the busy mark left by the refusal before it.
        EXPECT_FALSE(second.WasBusy());
    }
}

TEST_F(FileLockTest, ABusyLockIsNamedAndTheWaitIsBounded)
{
    FileLock held, wanted;
    ASSERT_TRUE(Take(held, Mode::Exclusive));
    FileLock::SetWaitMilliseconds(300);
    std::string problem;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(wanted.Acquire(path, Mode::Exclusive, problem));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_TRUE(wanted.WasBusy());
    EXPECT_FALSE(wanted.Held());
    EXPECT_EQ(problem, "it is in use by another program (its lock file " + path +
                           ".lock was not free within 300 ms); try again when that program is done with it");
}

TEST_F(FileLockTest, AWaiterGetsTheLockWhenItIsLetGo)
{
    FileLock held, wanted;
    ASSERT_TRUE(Take(held, Mode::Exclusive));
    // Far longer than the 100 ms the holder keeps the lock, so the waiter should see the release,
    // not the end of its wait.
    FileLock::SetWaitMilliseconds(10000);
    std::thread letGo([&] {
        std::this_thread::sleep_for(100ms);
        held.Release();
    });
    // EXPECT, not ASSERT: a failure must still reach join(), since destroying a joinable thread
    // ends the program.
    EXPECT_TRUE(Take(wanted, Mode::Exclusive));
    letGo.join();
}

// The kernel lets the lock of a killed program go.
TEST_F(FileLockTest, ALockOfAKilledProcessNeverBlocks)
{
    // Tells the parent when the child has tried for the lock: read() blocks until the child writes
    // "x" for taken or "-" for refused.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GT(child, -1);
    if (child == 0) {
        FileLock lock;
        std::string problem;
        (void)!::write(ready[1], lock.Acquire(path, Mode::Exclusive, problem) ? "x" : "-", 1);
        // The child must not leave this block: it would run the lock's destructor and go on
        // through the tests as a second process. Only its death can end the lock.
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'x');
    FileLock mine;
    // Shows that the child really holds the lock, without which the success after the kill would
    // prove nothing.
    EXPECT_FALSE(Take(mine, Mode::Exclusive));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid() has returned by now, so the child is gone and its descriptors are closed.
    EXPECT_TRUE(Take(mine, Mode::Exclusive));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(FileLockTest, ALockFileThatCannotBeMadeSaysWhyAndIsNotBusy)
{
    fs::create_directory(path + ".lock"); // a folder where the lock file goes
    FileLock lock;
    std::string problem;
    EXPECT_FALSE(lock.Acquire(path, Mode::Exclusive, problem));
    EXPECT_FALSE(lock.WasBusy());
    EXPECT_EQ(problem, "cannot make its lock file " + path + ".lock: Is a directory");
    // Here the parent folder is missing. The same lock and string are used again, so the new
    // reason must replace the old one.
    EXPECT_FALSE(lock.Acquire((dir / "no" / "x").string(), Mode::Exclusive, problem));
    EXPECT_FALSE(lock.WasBusy());
    EXPECT_EQ(problem, "cannot make its lock file " + (dir / "no" / "x").string() + ".lock: No such file or directory");
}

} // namespace

namespace {

// A special file or a link where the lock file belongs: every program is
// told so at once; none waits in open() on a FIFO, none makes a file at a
// link's target.
TEST_F(FileLockTest, ASpecialFileOrALinkAsTheLockFileIsRefusedAtOnce)
{
    const std::string lockFile = FileLock::LockFileName(path);
    // Never created, so the link made to it dangles; an open that followed the link and created
    // files would make it appear.
    const std::string target = (dir / "elsewhere").string();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0666), 0); }, "not a regular file"},
        {"a folder", [&] { fs::create_directory(lockFile); }, "not a regular file|Is a directory"},
        {"a link", [&] { fs::create_symlink(target, lockFile); }, "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(lockFile);
        c.make();
        for (const Mode mode : {Mode::Shared, Mode::Exclusive}) {
            FileLock lock;
            std::string problem;
            EXPECT_FALSE(lock.Acquire(path, mode, problem));
            EXPECT_NE(problem.find(lockFile), std::string::npos) << problem;
            // A '|' separates two accepted wordings: "not a regular file|Is a directory" splits at
            // 18 into both texts. Without one, bar is npos and substr(0, npos) gives the whole
            // reason.
            const std::string reasons = c.reason;
            const auto bar = reasons.find('|');
            EXPECT_TRUE(problem.find(reasons.substr(0, bar)) != std::string::npos ||
                        (bar != std::string::npos && problem.find(reasons.substr(bar + 1)) != std::string::npos))
                << problem;
        }
        EXPECT_FALSE(fs::exists(target));
    }
}

} // namespace

// The lock that keeps two programs from writing the same files at once.
#include "FileLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using plat::FileLock;
using plat::LockKind;

namespace {

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "filelock_XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        path = (dir / "files.lock").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    FileLock::Result Take(FileLock& lock, LockKind kind, std::chrono::milliseconds wait = 50ms)
    {
        std::string error;
        return lock.Acquire(path, kind, wait, error);
    }

    fs::path dir;
    std::string path;
};

TEST_F(FileLockTest, WhoKeepsWhomOut)
{
    const struct {
        LockKind held, wanted;
        FileLock::Result result;
    } cases[] = {
        {LockKind::Exclusive, LockKind::Exclusive, FileLock::Result::Busy},
        {LockKind::Exclusive, LockKind::Shared, FileLock::Result::Busy},
        {LockKind::Shared, LockKind::Exclusive, FileLock::Result::Busy},
        {LockKind::Shared, LockKind::Shared, FileLock::Result::Locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.held) * 10 + int(c.wanted));
        FileLock first, second;
        ASSERT_EQ(Take(first, c.held), FileLock::Result::Locked);
        EXPECT_EQ(Take(second, c.wanted), c.result);
        first.Release();
        EXPECT_EQ(Take(second, c.wanted), FileLock::Result::Locked) << "let go, it can be taken";
    }
}

TEST_F(FileLockTest, ABusyLockIsNamedAndTheWaitIsBounded)
{
    FileLock held, wanted;
    ASSERT_EQ(Take(held, LockKind::Exclusive), FileLock::Result::Locked);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(wanted.Acquire(path, LockKind::Exclusive, 300ms, error), FileLock::Result::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_FALSE(wanted.Held());
    EXPECT_EQ(error, path + " is held by another program (waited 0.3 s)");
}

TEST_F(FileLockTest, AWaiterGetsTheLockWhenItIsLetGo)
{
    FileLock held, wanted;
    ASSERT_EQ(Take(held, LockKind::Exclusive), FileLock::Result::Locked);
    std::thread letGo([&] {
        std::this_thread::sleep_for(100ms);
        held.Release();
    });
    EXPECT_EQ(Take(wanted, LockKind::Exclusive, 10s), FileLock::Result::Locked);
    letGo.join();
}

// The kernel lets the lock of a killed program go.
TEST_F(FileLockTest, ALockOfAKilledProcessNeverBlocks)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        FileLock lock;
        std::string error;
        if (lock.Acquire(path, LockKind::Exclusive, 1s, error) == FileLock::Result::Locked)
            (void)!::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    FileLock mine;
    EXPECT_EQ(Take(mine, LockKind::Exclusive), FileLock::Result::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(Take(mine, LockKind::Exclusive), FileLock::Result::Locked);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(FileLockTest, ALockFileThatCannotBeMadeSaysWhy)
{
    fs::create_directory(path); // a folder where the lock file goes
    FileLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(path, LockKind::Exclusive, 50ms, error), FileLock::Result::Failed);
    EXPECT_EQ(lock.Errno(), EISDIR);
    EXPECT_EQ(error, path + ": Is a directory");
    EXPECT_EQ(lock.Acquire((dir / "no" / "x.lock").string(), LockKind::Exclusive, 50ms, error),
              FileLock::Result::Failed);
    EXPECT_EQ(lock.Errno(), ENOENT);
}

} // namespace

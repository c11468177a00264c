#include "AtomicFile.h"
#include "FileLock.h"
#include "../ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { path = (dir / "data.dat").string(); }
    void WriteRaw(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string ReadRaw() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::size_t EntriesInDir() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    ScratchFolder scratch; // its write permission is given back before it goes
    fs::path dir = scratch.Path();
    std::string path;
};

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Fails the way a full disk does, after part of the data went out.
class FullDisk : public plat::FileReplacer {
protected:
    bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) override
    {
        std::vector<std::uint8_t> half(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
        FileReplacer::WriteAll(fd, half);
        errno = ENOSPC;
        return false;
    }
};

class FailingSync : public plat::FileReplacer {
protected:
    bool Sync(int) override
    {
        errno = EIO;
        return false;
    }
};

// The way taken where the file system has no unnamed files.
class NamedOnly : public plat::FileReplacer {
protected:
    int OpenUnnamed(const std::string&) override
    {
        errno = EOPNOTSUPP;
        return -1;
    }
};

// Both ways of making the new file: unnamed (this file system has them) and named.
std::vector<plat::FileReplacer*> BothWays()
{
    static NamedOnly named;
    return {&plat::FileReplacer::Default(), &named};
}

TEST_F(AtomicFileTest, ReplacesAndCreates)
{
    for (plat::FileReplacer* r : BothWays()) {
        fs::remove(path);
        std::string error;
        ASSERT_TRUE(r->Replace(path, Bytes("first"), error)) << error;
        EXPECT_EQ(ReadRaw(), "first");
        ASSERT_TRUE(r->Replace(path, Bytes("second, longer"), error)) << error;
        EXPECT_EQ(ReadRaw(), "second, longer");
        ASSERT_TRUE(r->Replace(path, {}, error)) << error;
        EXPECT_EQ(fs::file_size(path), 0u);
        EXPECT_EQ(EntriesInDir(), 1u); // no temporary file left behind
    }
}

// A file that is a symbolic link (one record file shared by two folders) is
// written through: its target is replaced in the target's folder, the link
// stays a link, and a link that leads nowhere yet makes its target.
TEST_F(AtomicFileTest, ALinkIsWrittenThroughAndStaysALink)
{
    const fs::path shared = scratch.Path() / "shared";
    fs::create_directories(shared);
    for (plat::FileReplacer* r : BothWays()) {
        for (const bool targetExists : {true, false}) {
            SCOPED_TRACE(targetExists ? "to a file" : "to no file yet");
            fs::remove(path);
            fs::remove(shared / "target");
            if (targetExists)
                std::ofstream(shared / "target") << "old";
            fs::create_symlink(fs::path("shared") / "target", path); // relative, as users make them
            std::string error;
            ASSERT_TRUE(r->ReplaceTogether({{path, Bytes("new")}}, error)) << error;
            EXPECT_TRUE(fs::is_symlink(path));
            std::ifstream in(shared / "target");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
            // The lock of the link is its target's.
            plat::FileLock viaLink, direct;
            ASSERT_TRUE(viaLink.Acquire(path, plat::FileLock::Mode::Exclusive, error)) << error;
            plat::FileLock::SetWaitMilliseconds(20);
            EXPECT_FALSE(direct.Acquire((shared / "target").string(), plat::FileLock::Mode::Exclusive, error));
            plat::FileLock::SetWaitMilliseconds(5000);
        }
    }
}

// An unnamed file that cannot be given a name (as where /proc is missing):
// the contents are written again the named way.
TEST_F(AtomicFileTest, UnnamedFileThatCannotBeNamedFallsBackToANamedOne)
{
    struct CannotLink : plat::FileReplacer {
        int opened = 0;

    protected:
        int OpenUnnamed(const std::string& folder) override
        {
            ++opened;
            std::string name = folder + "/gone.XXXXXX";
            const int fd = ::mkstemp(name.data());
            ::unlink(name.c_str()); // a deleted file is no unnamed file: linking it fails
            return fd;
        }
    } r;
    WriteRaw("old");
    std::string error;
    ASSERT_TRUE(r.Replace(path, Bytes("new"), error)) << error;
    EXPECT_EQ(r.opened, 1);
    EXPECT_EQ(ReadRaw(), "new");
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicFileTest, RelativePathInTheWorkingFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    for (plat::FileReplacer* r : BothWays()) {
        std::string error;
        EXPECT_TRUE(r->Replace("data.dat", Bytes("here"), error)) << error;
        EXPECT_EQ(ReadRaw(), "here");
        EXPECT_EQ(EntriesInDir(), 1u);
    }
    fs::current_path(before);
}

TEST_F(AtomicFileTest, FailedWriteOrFlushLeavesTheOldFileIntact)
{
    WriteRaw("old contents");
    FullDisk full;
    FailingSync sync;
    struct NamedFullDisk : FullDisk {
        int OpenUnnamed(const std::string&) override { return -1; }
    } namedFull;
    for (plat::FileReplacer* r : {static_cast<plat::FileReplacer*>(&full), static_cast<plat::FileReplacer*>(&sync),
                                  static_cast<plat::FileReplacer*>(&namedFull)}) {
        std::string error;
        EXPECT_FALSE(r->Replace(path, Bytes("new contents that never arrive"), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadRaw(), "old contents");
        EXPECT_EQ(EntriesInDir(), 1u);
    }
}

TEST_F(AtomicFileTest, ReadOnlyFileIsNeverReplaced)
{
    WriteRaw("keep me");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    std::string error;
    EXPECT_FALSE(plat::FileReplacer::Default().Replace(path, Bytes("x"), error));
    EXPECT_NE(error.find("read-only"), std::string::npos);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadRaw(), "keep me");
}

TEST_F(AtomicFileTest, NewFileKeepsTheOldPermissions)
{
    for (const fs::perms p : {fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
                              fs::perms::owner_write, fs::perms::owner_all | fs::perms::group_write}) {
        for (plat::FileReplacer* r : BothWays()) {
            WriteRaw("a");
            fs::permissions(path, p);
            std::string error;
            ASSERT_TRUE(r->Replace(path, Bytes("b"), error)) << error;
            EXPECT_EQ(fs::status(path).permissions(), p);
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
            EXPECT_EQ(ReadRaw(), "b");
        }
    }
    // A new file is readable by all and writable by its owner.
    fs::remove(path);
    std::string error;
    ASSERT_TRUE(plat::FileReplacer::Default().Replace(path, Bytes("c"), error)) << error;
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicFileTest, MissingFolderFails)
{
    std::string error;
    EXPECT_FALSE(plat::FileReplacer::Default().Replace((dir / "no" / "such.dat").string(), Bytes("x"), error));
    EXPECT_FALSE(error.empty());
}

// Files replaced as a group: all new files are complete before any is put
// in place, so a failure at any of them leaves every old file as it was.
TEST_F(AtomicFileTest, AGroupIsReplacedWholeOrNotAtAll)
{
    const std::string other = (dir / "other.bin").string();
    // Fails at the given write (1: the first file's), as a full disk does.
    struct FullAt : plat::FileReplacer {
        int at = 0, writes = 0;
        bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) override
        {
            if (++writes == at) {
                errno = ENOSPC;
                return false;
            }
            return FileReplacer::WriteAll(fd, bytes);
        }
    };
    for (int failAt : {1, 2, 0}) {
        SCOPED_TRACE(failAt);
        WriteRaw("old data");
        std::ofstream(other, std::ios::binary | std::ios::trunc) << "old other";
        FullAt r;
        r.at = failAt;
        std::string error;
        std::size_t failed = 99;
        const bool ok = r.ReplaceTogether({{path, Bytes("new data")}, {other, Bytes("new other")}}, error, &failed);
        std::ifstream in(other, std::ios::binary);
        const std::string otherNow{std::istreambuf_iterator<char>(in), {}};
        if (failAt == 0) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(ReadRaw(), "new data");
            EXPECT_EQ(otherNow, "new other");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(failed, static_cast<std::size_t>(failAt - 1));
            EXPECT_EQ(error, (failAt == 1 ? path : other) + ": No space left on device");
            EXPECT_EQ(ReadRaw(), "old data");
            EXPECT_EQ(otherNow, "old other");
        }
        EXPECT_EQ(EntriesInDir(), 2u); // no temporary file left behind
    }
}

TEST_F(AtomicFileTest, AFolderInPlaceOfTheFileIsNamedWithTheReason)
{
    fs::create_directory(path);
    std::string error;
    EXPECT_FALSE(plat::FileReplacer::Default().Replace(path, Bytes("x"), error));
    EXPECT_EQ(error, path + ": Is a directory");
    EXPECT_FALSE(plat::FileReplacer::CanReplace(path, error));
    EXPECT_EQ(error, path + ": Is a directory");
    EXPECT_TRUE(plat::FileReplacer::CanReplace((dir / "new.dat").string(), error));
    EXPECT_FALSE(plat::FileReplacer::CanReplace((dir / "no" / "new.dat").string(), error));
    EXPECT_EQ(error, (dir / "no" / "new.dat").string() + ": No such file or directory");
}

TEST(TemporaryNameTest, OnlyThisFilesOwnPatternIsRecognised)
{
    struct Case {
        const char* entry;
        bool temporary;
        long pid;
    };
    const Case cases[] = {
        {"data.dat.new-1234-aZ09xY", true, 1234},
        {"data.dat.new-1-AAAAAA", true, 1},
        {"data.dat.new-1234-aZ09x", false, 0},   // five letters
        {"data.dat.new-1234-aZ09xYz", false, 0}, // seven
        {"data.dat.new-1234-aZ0.xY", false, 0},  // not a letter or digit
        {"data.dat.new--aZ09xY", false, 0},      // no process id
        {"data.dat.new-12a4-aZ09xY", false, 0},
        {"data.dat.new-12345678901-aZ09xY", false, 0}, // eleven digits
        {"data.dat.new-1234", false, 0},
        {"data.dat", false, 0},
        {"data.dat.bak", false, 0},
        {"data.dat.aZ09xY", false, 0},           // another program's pattern
        {"other.dat.new-1234-aZ09xY", false, 0}, // another file's
        {"xdata.dat.new-1234-aZ09xY", false, 0},
    };
    for (const Case& c : cases) {
        long pid = 0;
        EXPECT_EQ(plat::FileReplacer::IsTemporaryName("data.dat", c.entry, pid), c.temporary) << c.entry;
        if (c.temporary) {
            EXPECT_EQ(pid, c.pid) << c.entry;
        }
    }
}

// A process id that ran and has ended.
long EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::set<std::string> Entries(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST_F(AtomicFileTest, LeftoversOfEndedProcessesOnlyAreRemoved)
{
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(::getpid());
    const std::set<std::string> kept = {
        "data.dat",
        "data.dat.new-" + running + "-abcDEF",  // a replacement still under way
        "eng_cyl.dat.new-" + ended + "-abcDEF", // another file's
        "data.dat.new-" + ended + "-abc",       // not the pattern
        "data.dat.backup",
        "data.dat.new-" + ended + "-dirABC", // a folder, not a file
    };
    const std::set<std::string> gone = {"data.dat.new-" + ended + "-abcDEF", "data.dat.new-" + ended + "-Zz0099"};
    for (const auto& n : kept)
        if (n.find("dir") == std::string::npos)
            std::ofstream(dir / n) << "x";
    fs::create_directory(dir / ("data.dat.new-" + ended + "-dirABC"));
    for (const auto& n : gone)
        std::ofstream(dir / n) << "whole copy of the engines";

    EXPECT_EQ(plat::FileReplacer::RemoveLeftovers(path), 2);
    EXPECT_EQ(Entries(dir), kept);

    // A replacement clears them too.
    for (const auto& n : gone)
        std::ofstream(dir / n) << "x";
    std::string error;
    ASSERT_TRUE(plat::FileReplacer::Default().Replace(path, Bytes("new"), error)) << error;
    EXPECT_EQ(Entries(dir), kept);
}

// Writes half of the data, tells the parent through a pipe and waits there
// to be killed.
template <class Base>
class StopsHalfway : public Base {
public:
    int signalFd = -1;

protected:
    bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) override
    {
        std::vector<std::uint8_t> half(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
        plat::FileReplacer::WriteAll(fd, half);
        const char c = 'w';
        (void)!::write(signalFd, &c, 1);
        for (;;)
            ::pause();
    }
};

// Kills a child process in the middle of writing the new contents; returns the
// folder's entries seen while the child waited.
template <class Replacer>
std::set<std::string> KillWhileWriting(const fs::path& dir, const std::string& path)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        Replacer r;
        r.signalFd = fds[1];
        std::string error;
        r.Replace(path, std::vector<std::uint8_t>(100000, 'n'), error);
        ::_exit(3);
    }
    char c = 0;
    EXPECT_EQ(::read(fds[0], &c, 1), 1);
    const auto during = Entries(dir);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    ::close(fds[0]);
    ::close(fds[1]);
    return during;
}

TEST_F(AtomicFileTest, KillDuringAReplacementLeavesTheOldFileAndNoOtherFile)
{
    WriteRaw("old contents");
    const auto during = KillWhileWriting<StopsHalfway<plat::FileReplacer>>(dir, path);
    EXPECT_EQ(during, (std::set<std::string>{"data.dat"})); // the new file has no name yet
    EXPECT_EQ(ReadRaw(), "old contents");
    EXPECT_EQ(Entries(dir), (std::set<std::string>{"data.dat"}));
}

TEST_F(AtomicFileTest, NamedLeftoverOfAKilledReplacementIsRemovedNextTime)
{
    WriteRaw("old contents");
    const auto during = KillWhileWriting<StopsHalfway<NamedOnly>>(dir, path);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(ReadRaw(), "old contents");
    EXPECT_EQ(Entries(dir), during); // the named file stays until the next replacement
    long pid = 0;
    for (const auto& n : during) {
        if (n != "data.dat") {
            EXPECT_TRUE(plat::FileReplacer::IsTemporaryName("data.dat", n, pid)) << n;
        }
    }

    NamedOnly named;
    std::string error;
    ASSERT_TRUE(named.Replace(path, Bytes("new contents"), error)) << error;
    EXPECT_EQ(ReadRaw(), "new contents");
    EXPECT_EQ(Entries(dir), (std::set<std::string>{"data.dat"}));
}

} // namespace

namespace {

// A replacer whose process dies right after the first file of a group is
// renamed over its old one: the moment between the renames.
struct DiesBetweenRenames : plat::FileReplacer {
    void Renamed(std::size_t index) override
    {
        if (index == 0)
            ::_exit(7);
    }
};

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A process killed between the renames of a group leaves its note; the next
// replacement of the group, or a reader finishing it first, makes the group
// the new one whole, and nothing else is left in the folder.
TEST_F(AtomicFileTest, AGroupCutBetweenItsRenamesIsCompletedByTheNextToTouchIt)
{
    const std::string first = (dir / "results.txt").string(), second = (dir / "valve.bin").string();
    for (const bool byReader : {true, false}) {
        SCOPED_TRACE(byReader ? "a reader finishes it" : "the next replacement finishes it");
        std::ofstream(first) << "old results";
        std::ofstream(second) << "old valve";
        const pid_t child = ::fork();
        if (child == 0) {
            DiesBetweenRenames r;
            std::string error;
            r.ReplaceTogether({{first, Bytes("new results")}, {second, Bytes("new valve")}}, error);
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
        // On the disk for now: the new results beside the old valve table, and the note.
        EXPECT_EQ(ReadFile(first), "new results");
        EXPECT_EQ(ReadFile(second), "old valve");
        EXPECT_TRUE(fs::exists(plat::FileReplacer::GroupNoteName(first)));
        if (byReader) {
            EXPECT_TRUE(plat::FileReplacer::FinishInterrupted(first));
            EXPECT_EQ(ReadFile(first), "new results");
            EXPECT_EQ(ReadFile(second), "new valve");
        } else {
            std::string error;
            ASSERT_TRUE(plat::FileReplacer::Default().ReplaceTogether(
                {{first, Bytes("newer results")}, {second, Bytes("newer valve")}}, error))
                << error;
            EXPECT_EQ(ReadFile(first), "newer results");
            EXPECT_EQ(ReadFile(second), "newer valve");
        }
        EXPECT_EQ(Entries(dir), (std::set<std::string>{"results.txt", "valve.bin"}));
        EXPECT_FALSE(plat::FileReplacer::FinishInterrupted(first)); // nothing left to finish
    }
}

} // namespace

#include "AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("atomic_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "data.dat").string();
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    void WriteRaw(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string ReadRaw() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::size_t EntriesInDir() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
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

TEST_F(AtomicFileTest, ReplacesAndCreates)
{
    std::string error;
    ASSERT_TRUE(plat::FileReplacer::Default().Replace(path, Bytes("first"), error)) << error;
    EXPECT_EQ(ReadRaw(), "first");
    ASSERT_TRUE(plat::FileReplacer::Default().Replace(path, Bytes("second, longer"), error)) << error;
    EXPECT_EQ(ReadRaw(), "second, longer");
    ASSERT_TRUE(plat::FileReplacer::Default().Replace(path, {}, error)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(EntriesInDir(), 1u); // no temporary file left behind
}

TEST_F(AtomicFileTest, FailedWriteOrFlushLeavesTheOldFileIntact)
{
    WriteRaw("old contents");
    FullDisk full;
    FailingSync sync;
    for (plat::FileReplacer* r : {static_cast<plat::FileReplacer*>(&full), static_cast<plat::FileReplacer*>(&sync)}) {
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
    WriteRaw("a");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    std::string error;
    ASSERT_TRUE(plat::FileReplacer::Default().Replace(path, Bytes("b"), error)) << error;
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(AtomicFileTest, MissingFolderFails)
{
    std::string error;
    EXPECT_FALSE(plat::FileReplacer::Default().Replace((dir / "no" / "such.dat").string(), Bytes("x"), error));
    EXPECT_FALSE(error.empty());
}

} // namespace

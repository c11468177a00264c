// The record file shared by several programs at once: two stores (two
// desktop programs, or a program and the command line) on one file, other
// processes saving at the same moment, a lock held by another program.
#include "FileLock.h"
#include "../ScratchFolder.h"
#include "RecordingUi.h"
#include "Shed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using shed::KestrowEngine;
using shed::PrenmoorEngine;
using shed::TShed;

namespace {

using PickList = shed::NameList;

template <class Rec>
Rec Named(const std::string& name, double first = 1)
{
    Rec e{};
    shed::SetNameText(e.Name, name);
    if constexpr (std::is_same_v<Rec, KestrowEngine>)
        e.Conrod = first;
    else
        e.Lap = first;
    return e;
}

// A process that holds the lock of a record file until it is killed.
class LockHolder {
public:
    LockHolder(const std::string& path, int how)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(plat::FileLock::LockFileName(path).c_str(), O_RDWR | O_CREAT, 0666);
            const char ok = fd >= 0 && ::flock(fd, how) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = 'n';
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        locked_ = ok == 'y';
    }
    ~LockHolder() { Kill(); }
    bool Locked() const { return locked_; }
    void Kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

class SharedStoreTest : public ::testing::Test {
protected:
    void SetUp() override { path = (dir / "wal_data.dat").string(); }
    void TearDown() override { plat::FileLock::SetWaitMilliseconds(5000); }

    template <class Rec>
    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> names;
        std::ifstream in(path, std::ios::binary);
        std::uint8_t b[Rec::RecordSize];
        while (in.read(reinterpret_cast<char*>(b), sizeof b)) {
            Rec e;
            e.Decode(b);
            names.push_back(shed::NameText(e.Name));
        }
        return names;
    }
    std::string FileBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    ScratchFolder scratch;
    fs::path dir = scratch.Path();
    std::string path;
};

using Names = std::vector<std::string>;

// "p<process> engine <i>"
std::string Numbered(int process, int i)
{
    std::string name = "p";
    name += std::to_string(process);
    name += " engine ";
    name += std::to_string(i);
    return name;
}

// Two programs open on one folder, as two desktop programs are: each loaded
// the list before the other saved. A save used to write the list as it was
// loaded, so the second save wiped the engine of the first, and a delete
// brought back an engine the other program had deleted.
TEST_F(SharedStoreTest, TwoStoresOnOneFileKeepEachOthersChanges)
{
    {
        PickList names;
        plat::RecordingUi ui;
        TShed<KestrowEngine> seed(path, ui, names);
        seed.SaveEngine(Named<KestrowEngine>("Old"));
    }
    plat::RecordingUi uiA, uiB;
    PickList listA, listB;
    TShed<KestrowEngine> a(path, uiA, listA), b(path, uiB, listB);
    a.LoadEngines();
    b.LoadEngines();

    ASSERT_TRUE(a.SaveEngine(Named<KestrowEngine>("Saved by A")));
    listA.names.clear();
    a.LoadEngines();
    ASSERT_TRUE(b.SaveEngine(Named<KestrowEngine>("Saved by B")));
    listB.names.clear();
    b.LoadEngines();
    std::sort(listB.names.begin(), listB.names.end());
    EXPECT_EQ(listB.names, (Names{"Old", "Saved by A", "Saved by B"}));

    ASSERT_TRUE(a.DeleteEngine(Named<KestrowEngine>("Old"))); // B's list still holds it
    ASSERT_TRUE(b.SaveEngine(Named<KestrowEngine>("Saved by B", 2)));
    Names inFile = FileNames<KestrowEngine>();
    std::sort(inFile.begin(), inFile.end());
    EXPECT_EQ(inFile, (Names{"Saved by A", "Saved by B"}));

    // Refreshing shows what the other one did.
    listA.names.clear();
    a.ReloadEngines();
    std::sort(listA.names.begin(), listA.names.end());
    EXPECT_EQ(listA.names, inFile);
    KestrowEngine found{};
    ASSERT_TRUE(a.FindEngine("Saved by B", found));
    EXPECT_EQ(found.Conrod, 2);
}

// Processes saving at the same moment, each a store of its own, of both
// record types: every engine of every process is in the file at the end.
TEST_F(SharedStoreTest, ProcessesSavingAtOnceLoseNoEngine)
{
    constexpr int Processes = 2;
    constexpr int Saves = 50;
    const auto run = [&](auto tag) {
        using Rec = decltype(tag);
        fs::remove(path);
        std::vector<pid_t> children;
        for (int p = 0; p < Processes; ++p) {
            const pid_t child = ::fork();
            if (child == 0) {
                int failed = 0;
                for (int i = 0; i < Saves; ++i) {
                    plat::RecordingUi ui;
                    PickList names;
                    TShed<Rec> store(path, ui, names);
                    store.LoadEngines();
                    if (!store.SaveEngine(Named<Rec>(Numbered(p, i), i)))
                        ++failed;
                }
                ::_exit(failed == 0 ? 0 : 1);
            }
            children.push_back(child);
        }
        for (pid_t c : children) {
            int status = 0;
            ::waitpid(c, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        std::set<std::string> expected;
        for (int p = 0; p < Processes; ++p)
            for (int i = 0; i < Saves; ++i)
                expected.insert(Numbered(p, i));
        const Names inFile = FileNames<Rec>();
        EXPECT_EQ(inFile.size(), expected.size());
        EXPECT_EQ(std::set<std::string>(inFile.begin(), inFile.end()), expected);
        EXPECT_EQ(fs::file_size(path), expected.size() * Rec::RecordSize);
    };
    run(KestrowEngine{});
    run(PrenmoorEngine{});
}

// Another program keeps the file locked for longer than the wait: a save, a
// delete and a load each give up with a message naming the file, and the
// file is left as it was. Once that program is gone (killed: the kernel lets
// its lock go) the store works again.
TEST_F(SharedStoreTest, LockHeldTooLongIsReportedAndADeadHolderNeverBlocks)
{
    {
        PickList names;
        plat::RecordingUi ui;
        TShed<KestrowEngine> seed(path, ui, names);
        seed.SaveEngine(Named<KestrowEngine>("Kept"));
    }
    const std::string before = FileBytes();
    plat::FileLock::SetWaitMilliseconds(200);
    plat::RecordingUi ui;
    PickList names;
    TShed<KestrowEngine> store(path, ui, names);
    {
        LockHolder writer(path, LOCK_EX);
        ASSERT_TRUE(writer.Locked());
        EXPECT_FALSE(store.SaveEngine(Named<KestrowEngine>("New")));
        EXPECT_FALSE(store.DeleteEngine(Named<KestrowEngine>("Kept")));
        EXPECT_EQ(store.LoadEngines(), 0);
        EXPECT_TRUE(store.LoadFailed());
        EXPECT_EQ(FileBytes(), before);
        ASSERT_EQ(ui.shown.size(), 4u); // "Saving ", then one message each
        EXPECT_EQ(ui.shown[0].caption, "Saving ");
        for (std::size_t i = 1; i < ui.shown.size(); ++i) {
            EXPECT_EQ(ui.shown[i].caption, "Message");
            EXPECT_NE(ui.shown[i].text.find(path), std::string::npos) << ui.shown[i].text;
            EXPECT_NE(ui.shown[i].text.find("in use by another program"), std::string::npos) << ui.shown[i].text;
            EXPECT_NE(ui.shown[i].text.find("200 ms"), std::string::npos) << ui.shown[i].text;
        }
        EXPECT_NE(ui.shown[1].text.find("not stored"), std::string::npos);
        EXPECT_NE(ui.shown[3].text.find("Cannot read"), std::string::npos);
        EXPECT_TRUE(store.ReadProblem().empty()); // a lock passes; the file stays usable
    }
    {
        // A reader's shared lock keeps writers out as well.
        LockHolder reader(path, LOCK_SH);
        ASSERT_TRUE(reader.Locked());
        ui.shown.clear();
        EXPECT_FALSE(store.SaveEngine(Named<KestrowEngine>("New")));
        EXPECT_EQ(FileBytes(), before);
        names.names.clear();
        EXPECT_EQ(store.LoadEngines(), 1); // readers share
    }
    plat::FileLock::SetWaitMilliseconds(5000);
    LockHolder killed(path, LOCK_EX);
    ASSERT_TRUE(killed.Locked());
    killed.Kill();
    ui.shown.clear();
    EXPECT_TRUE(store.SaveEngine(Named<KestrowEngine>("New")));
    EXPECT_EQ(ui.Texts(), (Names{"New", "Records stored"}));
    EXPECT_EQ(FileNames<KestrowEngine>(), (Names{"New", "Kept"}));
}

// No message is ever shown while the store holds the lock (a box left open
// would keep every other program out): each box finds the lock free.
TEST_F(SharedStoreTest, NoBoxIsShownWhileTheLockIsHeld)
{
    struct LockProbingUi : plat::RecordingUi {
        std::string lockFile;
        int heldDuringBoxes = 0;
        plat::Answer MessageBox(const std::string& t, const std::string& c, plat::Buttons b,
                                const std::string& d) override
        {
            const int fd = ::open(lockFile.c_str(), O_RDONLY);
            if (fd >= 0) {
                if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
                    ++heldDuringBoxes;
                ::close(fd);
            }
            return RecordingUi::MessageBox(t, c, b, d);
        }
    } ui;
    ui.lockFile = plat::FileLock::LockFileName(path);
    std::ofstream(path, std::ios::binary) << std::string(100, 'x'); // an incomplete record only
    PickList names;
    TShed<KestrowEngine> store(path, ui, names);
    store.LoadEngines();
    store.SaveEngine(Named<KestrowEngine>("A"));
    KestrowEngine none{};
    store.FindEngine("none", none);
    store.DeleteEngine(Named<KestrowEngine>("A"));
    fs::permissions(path, fs::perms::owner_read);
    store.SaveEngine(Named<KestrowEngine>("B")); // refused: read-only
    EXPECT_GE(ui.shown.size(), 5u);
    EXPECT_EQ(ui.heldDuringBoxes, 0);
    EXPECT_TRUE(fs::exists(ui.lockFile)); // the lock file stays, for the next program
}

} // namespace

/*
 * Checks a store that keeps engine records of fixed size in a file: the tests write known records,
 * run the store on them, then read the file back without its help. The fixture lends the store a
 * scratch path, a user interface that records message boxes, and a pick list that loading fills
 * with names. Loading turns the file order round in memory and saving or deleting writes the file
 * in list order, so the expected orders flip with every load and rewrite. A save leaves the
 * store's list empty, which is why a load comes before the next operation. The other tests cover
 * files that cannot be read, created or replaced, where the stored bytes must survive.
 */
#include "RecordingUi.h"
#include "../ScratchFolder.h"
#include "Shed.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using shed::KestrowEngine;
using shed::PrenmoorEngine;
using shed::TShed;

namespace {

using PickList = shed::NameList;

// Only the name and the connecting rod are set; tests tell records of the same name apart by the
// rod. The default of 100 also turns up as an expected value for engines built without one.
KestrowEngine Engine(const std::string& name, double conrod = 100)
{
    KestrowEngine e;
    shed::SetNameText(e.Name, name);
    e.Conrod = conrod;
    return e;
}

class ShedTest : public ::testing::Test {
protected:
    // Sets the path without creating the file, so a test that needs records must call WriteFile
    // before it builds a store.
    void SetUp() override { path = (dir / "wal_data.dat").string(); }

    // Writes the records in the order given, with no reversal, and replaces what was there. A
    // nonzero extraBytes adds a tail of 'x' that can stand for a record cut short.
    void WriteFile(const std::vector<KestrowEngine>& engines, std::size_t extraBytes = 0)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const auto& e : engines) {
            std::uint8_t b[KestrowEngine::RecordSize];
            e.Encode(b);
            out.write(reinterpret_cast<const char*>(b), sizeof b);
        }
        out << std::string(extraBytes, 'x');
    }

    // Names and connecting rods of the records in file order.
    std::vector<std::pair<std::string, double>> FileRecords() const
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::pair<std::string, double>> recs;
        std::uint8_t b[KestrowEngine::RecordSize];
        // A read of fewer than RecordSize bytes fails, so an incomplete tail is left out of the
        // result. A missing or empty file gives no records, so tests that care about the
        // difference check the file size as well.
        while (in.read(reinterpret_cast<char*>(b), sizeof b)) {
            KestrowEngine e;
            e.Decode(b);
            recs.emplace_back(shed::NameText(e.Name), e.Conrod);
        }
        return recs;
    }
    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> n;
        for (const auto& r : FileRecords())
            n.push_back(r.first);
        return n;
    }

    // The calling order of the main forms: clear the pick list, operate, reload.
    void Reload(TShed<KestrowEngine>& store)
    {
        // Loading adds names as it reads, so names from before the operation have to go first.
        picks.names.clear();
        store.LoadEngines();
    }

    // Must stay ahead of dir, which is initialised from it: members are built in the order they
    // are declared.
    ScratchFolder scratch; // its write permission is given back before it goes
    fs::path dir = scratch.Path();
    std::string path;
    plat::RecordingUi ui;
    PickList picks;
};

using Names = std::vector<std::string>;

TEST_F(ShedTest, MissingFileIsCreatedEmptyWithoutAQuestion)
{
    TShed<KestrowEngine> store(path, ui, picks);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(store.LoadEngines(), 0);
    EXPECT_TRUE(picks.names.empty());
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ShedTest, UnopenableFileAsksOpenNewFile)
{
    // The parent folder does not exist, so the store can neither open this file nor create it,
    // unlike the merely missing file in the test above.
    const std::string nowhere = (dir / "missing" / "wal_data.dat").string();
    ui.answers = {plat::Answer::Cancel};
    TShed<KestrowEngine> store(nowhere, ui, picks);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0], (plat::ShownBox{plat::ShownBox::Kind::Message, "Open new file?", "Failed to find data file",
                                           plat::Buttons::OkCancel, plat::Answer::Cancel}));
    EXPECT_EQ(store.LoadEngines(), 0);
    EXPECT_TRUE(picks.names.empty());
}

// A record file that is there but cannot be read is named with the reason and
// never written: no "Open new file?", no save, no delete.
TEST_F(ShedTest, ExistingFileThatCannotBeReadIsLeftAlone)
{
    struct Case {
        const char* what;
        std::string file;
        std::string reason;
    };
    // A folder takes the record file's place, so reading it fails with EISDIR. In the second case
    // a plain file stands where the path needs a folder, which gives ENOTDIR.
    fs::create_directory(dir / "wal_data.dat");
    std::ofstream(dir / "plain") << "not a folder";
    const Case cases[] = {
        {"a folder of that name", (dir / "wal_data.dat").string(), std::strerror(EISDIR)},
        {"a file in the way of the folder", (dir / "plain" / "wal_data.dat").string(), std::strerror(ENOTDIR)},
    };
    for (const Case& c : cases) {
        // A new recorder for each case lets the count of boxes start from zero.
        plat::RecordingUi seen;
        picks.names.clear();
        TShed<KestrowEngine> store(c.file, seen, picks);
        ASSERT_EQ(seen.shown.size(), 1u) << c.what;
        EXPECT_EQ(seen.shown[0].caption, "Message") << c.what;
        EXPECT_EQ(seen.shown[0].buttons, plat::Buttons::Ok) << c.what;
        EXPECT_NE(seen.shown[0].text.find(c.file), std::string::npos) << seen.shown[0].text;
        EXPECT_NE(seen.shown[0].text.find(c.reason), std::string::npos) << seen.shown[0].text;
        EXPECT_EQ(store.ReadProblem(), c.reason) << c.what;
        EXPECT_EQ(store.LoadEngines(), 0) << c.what;
        EXPECT_EQ(seen.shown.size(), 1u) << c.what; // said once
        // These must fail although the name is not in the store, because the refusal depends on
        // the file and not on the record.
        EXPECT_FALSE(store.SaveEngine(Engine("New")));
        EXPECT_FALSE(store.DeleteEngine(Engine("New")));
        EXPECT_NE(seen.shown.back().text.find("not stored"), std::string::npos) << c.what;
        for (const auto& b : seen.shown)
            EXPECT_NE(b.text, "Open new file?") << c.what;
    }
    EXPECT_TRUE(fs::is_directory(dir / "wal_data.dat"));
    EXPECT_TRUE(fs::is_empty(dir / "wal_data.dat"));
    // The 12 bytes are the text "not a folder" written above, so the file in the way was not
    // touched either.
    EXPECT_EQ(fs::file_size(dir / "plain"), 12u);
}

// A file its user may write but not read (mode 0200): the store used to ask
// "Open new file?" and, on OK, truncate it. Run as an ordinary user (the
// tests may run as root, who can read anything), who owns the file and may
// write in its folder, so nothing but the store keeps the engines safe.
TEST_F(ShedTest, FileThatMayBeWrittenButNotReadKeepsItsEngines)
{
    // The contents are read into before while the file is still readable; the mode set below would
    // stop an ordinary user from doing so.
    WriteFile({Engine("A", 1), Engine("B", 2)});
    std::ifstream in0(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in0)), {});
    in0.close();
    constexpr uid_t Nobody = 65534;
    const bool root = ::getuid() == 0;
    // The child gives up root below, so it needs to own the file for the owner's write bit to
    // apply to it, and it needs write access to the folder.
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0);
        fs::permissions(dir, fs::perms::all);
    }
    fs::permissions(path, fs::perms::owner_write);

    // A failed expectation in the child would not reach the parent's test result, so the child
    // sends its message boxes through a pipe and the parent compares them.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    // The child leaves through _exit on both paths, so it does not run the fixture's destructors
    // on the folder the parent still uses, nor go on with the remaining tests.
    if (child == 0) {
        // The group has to change first: once the user is no longer root, the process may not
        // change its group. Exit status 2 makes the parent's status check fail if either step
        // does.
        if (root && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(2);
        plat::RecordingUi seen;
        PickList names;
        {
            TShed<KestrowEngine> store(path, seen, names);
            store.LoadEngines();
            store.SaveEngine(Engine("C", 3));
            store.DeleteEngine(Engine("A"));
        }
        std::string report;
        for (const auto& b : seen.shown)
            report += b.caption + "|" + b.text + "\n";
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    // The read returns 0 only when no write end is open, so the parent closes its own copy first
    // or it would wait forever. Reading before waitpid also keeps a child with a long report from
    // blocking on a full pipe.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string reason = std::strerror(EACCES);
    // Four boxes are expected: one about the unreadable file when the store opens, none from the
    // load, "Saving " and a refusal from the save, and a refusal alone from the delete.
    EXPECT_EQ(report, "Message|Cannot read " + path + ": " + reason +
                          ". The file is left as it is; no engine can be saved to it.\n"
                          "Saving |C\n"
                          "Message|Engines not stored, " +
                          path + " is unchanged: " + reason +
                          "\n"
                          "Message|Engines not stored, " +
                          path + " is unchanged: " + reason + "\n");
    // Read permission is added just so the test can compare the bytes. The mode check below
    // therefore expects owner read plus the owner write set earlier, which shows that the store
    // changed no permissions.
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    std::ifstream in1(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in1)), {}), before);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // One entry in the folder means that no temporary file was left beside the record file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST_F(ShedTest, OpeningTheStoreRemovesLeftoversOfAKilledSave)
{
    WriteFile({Engine("A")});
    // Forking a child that exits at once, and waiting for it, yields the id of a process that has
    // ended. The leftover's name carries that id, as a save cut off by a kill would leave it.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const fs::path leftover = dir / ("wal_data.dat.new-" + std::to_string(ended) + "-k1LLed");
    // This name starts with another record file's name, so a store opened on wal_data.dat must
    // leave it in place.
    const fs::path others = dir / "eng_cyl.dat.new-1-k1LLed";
    std::ofstream(leftover) << "half a record";
    std::ofstream(others) << "another file's";
    TShed<KestrowEngine> store(path, ui, picks);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(others));
    EXPECT_EQ(store.LoadEngines(), 1);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ShedTest, LoadReversesFileOrderAndWritersKeepListOrder)
{
    // The file order B, A, C loads as the list C, A, B. Saving D puts it at the front and writes
    // D, C, A, B. The next load gives B, A, C, D, and deleting A writes B, C, D.
    WriteFile({Engine("B"), Engine("A"), Engine("C")});
    TShed<KestrowEngine> store(path, ui, picks);
    EXPECT_EQ(store.LoadEngines(), 3);
    EXPECT_EQ(picks.names, (Names{"B", "A", "C"})); // added as read; the pick list sorts itself

    picks.names.clear();
    EXPECT_TRUE(store.SaveEngine(Engine("D")));
    EXPECT_EQ(FileNames(), (Names{"D", "C", "A", "B"}));
    // The list is empty after the save, so the load below is needed before the delete has anything
    // to work on.
    EXPECT_EQ(store.Count(), 0u);
    store.LoadEngines();

    KestrowEngine current = Engine("A");
    picks.names.clear();
    EXPECT_TRUE(store.DeleteEngine(current));
    EXPECT_EQ(FileNames(), (Names{"B", "C", "D"}));
    Reload(store);
    EXPECT_EQ(picks.names, (Names{"B", "C", "D"}));
}

TEST_F(ShedTest, SaveReplacesAnEngineOfTheSameName)
{
    // Loaded as Prairie, Mogul, Atlantic. The old Mogul is taken out and the new one goes in
    // front, hence 99, 3, 1 in the file.
    WriteFile({Engine("Atlantic", 1), Engine("Mogul", 2), Engine("Prairie", 3)});
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();
    picks.names.clear();
    store.SaveEngine(Engine("Mogul", 99));
    EXPECT_EQ(FileRecords(),
              (std::vector<std::pair<std::string, double>>{{"Mogul", 99}, {"Prairie", 3}, {"Atlantic", 1}}));
}

TEST_F(ShedTest, DuplicateNamesFindFirstInFileDeleteLastInFile)
{
    // Loaded as X 3, Y 2, X 1. Finding takes the last match in the list, X 1, while deleting takes
    // the first, X 3, so the two calls pick different records of the same name.
    WriteFile({Engine("X", 1), Engine("Y", 2), Engine("X", 3)});
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();

    KestrowEngine found;
    ASSERT_TRUE(store.FindEngine("X", found));
    EXPECT_EQ(found.Conrod, 1); // nearest the start of the file

    picks.names.clear();
    // This engine has the default rod of 100, which neither stored X has, so the match is by name
    // alone.
    store.DeleteEngine(Engine("X"));
    EXPECT_EQ(FileRecords(), (std::vector<std::pair<std::string, double>>{{"Y", 2}, {"X", 1}}));
    Reload(store);
    EXPECT_EQ(std::count(picks.names.begin(), picks.names.end(), "X"), 1);
}

TEST_F(ShedTest, SaveOfADuplicateRemovesTheOneNearestTheEnd)
{
    WriteFile({Engine("X", 1), Engine("Y", 2), Engine("X", 3)});
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();
    // Removes X 3, the first match in the list, and puts X 4 in front, giving X 4, Y 2, X 1. After
    // the next load X 4 is last in the list, where the find picks it.
    store.SaveEngine(Engine("X", 4));
    EXPECT_EQ(FileRecords(), (std::vector<std::pair<std::string, double>>{{"X", 4}, {"Y", 2}, {"X", 1}}));
    Reload(store);
    KestrowEngine found;
    store.FindEngine("X", found);
    EXPECT_EQ(found.Conrod, 4); // the saved record is the one found next time
}

TEST_F(ShedTest, FindIsExactAboutCaseAndBlanks)
{
    WriteFile({Engine("Pacific"), Engine("Mogul ")});
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();
    // The marked values show that a failed find leaves the caller's engine as it was.
    KestrowEngine current = Engine("unchanged", 42);
    EXPECT_FALSE(store.FindEngine("pacific", current));
    EXPECT_FALSE(store.FindEngine("Mogul", current));
    EXPECT_EQ(shed::NameText(current.Name), "unchanged");
    EXPECT_EQ(current.Conrod, 42);
    EXPECT_EQ(ui.Texts(), (Names{"Engine not found", "Engine not found"}));
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_TRUE(store.FindEngine("Mogul ", current));
}

// The "Saving " box comes before anything is written, "Records stored"
// after the file is complete.
TEST_F(ShedTest, SaveMessagesAndTheirMoments)
{
    struct FileWatchingUi : plat::RecordingUi {
        std::string path;
        std::vector<std::uintmax_t> sizes;
        plat::Answer MessageBox(const std::string& t, const std::string& c, plat::Buttons b,
                                const std::string& d) override
        {
            // Takes the size before the box is recorded, so each entry shows the file at the
            // moment of the message. The expected 216 and 432 are one and two records: the first
            // box sees the old file, the second the finished one.
            sizes.push_back(fs::file_size(path));
            return RecordingUi::MessageBox(t, c, b, d);
        }
    } watching;
    watching.path = path;
    WriteFile({Engine("A")});
    TShed<KestrowEngine> store(path, watching, picks);
    store.LoadEngines();
    store.SaveEngine(Engine("Big Boy"));
    ASSERT_EQ(watching.shown.size(), 2u);
    EXPECT_EQ(watching.shown[0].text, "Big Boy");
    EXPECT_EQ(watching.shown[0].caption, "Saving ");
    EXPECT_EQ(watching.shown[1].text, "Records stored");
    EXPECT_EQ(watching.shown[1].caption, "Message");
    EXPECT_EQ(watching.sizes, (std::vector<std::uintmax_t>{216, 432}));
}

TEST_F(ShedTest, DeletingTheOnlyEngineLeavesAnEmptyFileAndShowsNothing)
{
    WriteFile({Engine("Solo")});
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();
    EXPECT_TRUE(store.DeleteEngine(Engine("Solo")));
    // The file must still exist with no bytes in it; file_size would throw if the delete had
    // removed it.
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ShedTest, DeletingAnUnknownNameRewritesTheSameRecords)
{
    WriteFile({Engine("A"), Engine("B")});
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();
    store.DeleteEngine(Engine("Z"));
    // Nothing matches Z, yet the file is written again in list order, so A, B comes back as B, A.
    EXPECT_EQ(FileNames(), (Names{"B", "A"}));
}

TEST_F(ShedTest, IncompleteLastRecordIsIgnoredAndDroppedOnSave)
{
    // The 100 extra bytes are less than one record of 216. The file goes from 748 bytes, of which
    // three records load, to 864 bytes for four whole records with the tail gone.
    WriteFile({Engine("A"), Engine("B"), Engine("C")}, 100);
    EXPECT_EQ(fs::file_size(path), 3u * 216 + 100);
    TShed<KestrowEngine> store(path, ui, picks);
    EXPECT_EQ(store.LoadEngines(), 3);
    store.SaveEngine(Engine("D"));
    EXPECT_EQ(fs::file_size(path), 4u * 216);
}

// A FIFO named as the record file: the store says it cannot be read and
// never waits on it.
TEST_F(ShedTest, AFifoAsTheRecordFileIsNamedAndNeverWaitedOn)
{
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();
    EXPECT_TRUE(store.LoadFailed() || !store.ReadProblem().empty());
    EXPECT_NE(store.ReadProblem().find("not a regular file"), std::string::npos) << store.ReadProblem();
    std::string problem;
    // The callback accepts the change by returning true, so the false result has to come from the
    // state of the file.
    EXPECT_FALSE(store.Update([](std::list<KestrowEngine>&) { return true; }, problem));
}

// Whole records pass through the store byte for byte, including the bytes
// after a name's NUL and the reserved bytes of a Prenmoor record.
TEST_F(ShedTest, PrenmoorRecordsKeepEveryByte)
{
    const std::string cylPath = (dir / "eng_cyl.dat").string();
    std::vector<std::uint8_t> raw(PrenmoorEngine::RecordSize);
    // Neighbouring bytes differ (11, 48, 85 and so on), so a byte that is dropped, zeroed or moved
    // shows up in the comparison.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // The count of 9 takes in the NUL inside the text and leaves out the one at its end. Copying
    // the name as a C string would lose "tail".
    std::memcpy(raw.data(), "Tank\0tail", 9);
    {
        std::ofstream out(cylPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(raw.data()), static_cast<long>(raw.size()));
    }
    TShed<PrenmoorEngine> store(cylPath, ui, picks);
    // With a single record the reversal on loading has no effect, so the saved file can be
    // compared with raw directly.
    ASSERT_EQ(store.LoadEngines(), 1);
    EXPECT_EQ(picks.names, (Names{"Tank"}));
    PrenmoorEngine current;
    ASSERT_TRUE(store.FindEngine("Tank", current));
    store.SaveEngine(current);
    std::ifstream in(cylPath, std::ios::binary);
    std::vector<std::uint8_t> back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, raw);
}

// Names of 30 to 32 bytes without a NUL (written by other programs) are listed
// as the form has them, their first 29 bytes, and found by that name; saving
// the picked engine replaces the record, and the stored bytes stay as they
// were until then.
TEST_F(ShedTest, NamesWithoutANulAreKnownByTheirFirst29Bytes)
{
    const std::string head = "Twenty-nine characters long x";
    ASSERT_EQ(head.size(), 29u);
    std::vector<KestrowEngine> stored;
    for (const std::string tail : {"1", "12", "123"}) {
        // The rod equals the length of the tail, so a value of 3 identifies the record whose 29 +
        // 3 bytes fill all 32 of the name and leave no room for a NUL.
        KestrowEngine e = Engine("", static_cast<double>(tail.size()));
        e.Name.fill(0);
        std::memcpy(e.Name.data(), (head + tail).data(), head.size() + tail.size());
        stored.push_back(e);
    }
    WriteFile({stored[2], Engine("Other")});
    std::ifstream in0(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in0)), {});
    TShed<KestrowEngine> store(path, ui, picks);
    store.LoadEngines();
    EXPECT_EQ(picks.names, (Names{head, "Other"}));
    KestrowEngine found;
    ASSERT_TRUE(store.FindEngine(head, found));
    EXPECT_EQ(found.Conrod, 3);
    EXPECT_EQ(std::string(found.Name.data(), 32), head + "123"); // the bytes as stored
    std::ifstream in1(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in1)), {}), before);

    // The name is now cut to 29 bytes, but the stored record is known by the same 29, so the save
    // replaces it instead of adding a second one.
    shed::SetNameText(found.Name, head); // as the form reads its name box
    found.Conrod = 4;
    store.SaveEngine(found);
    EXPECT_EQ(FileRecords(), (std::vector<std::pair<std::string, double>>{{head, 4}, {"Other", 100}}));
}

// Stands in for a disk that fills up partway: 100 bytes reach the file and then the write fails.
// The data passed in must hold at least 100 bytes, which holds for the rewrites here, the smallest
// being one record of 216.
class FullDisk : public plat::FileReplacer {
protected:
    bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) override
    {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + 100);
        FileReplacer::WriteAll(fd, part);
        // Set after the real write, which could change errno itself, so that the caller sees
        // ENOSPC as the reason.
        errno = ENOSPC;
        return false;
    }
};

TEST_F(ShedTest, FailedWriteKeepsEveryEngineAndSaysSo)
{
    WriteFile({Engine("A", 1), Engine("B", 2)});
    const auto before = FileRecords();
    // Declared before the store that uses it, so it is destroyed after it.
    FullDisk full;
    TShed<KestrowEngine> store(path, ui, picks, full);
    store.LoadEngines();
    EXPECT_FALSE(store.SaveEngine(Engine("C", 3)));
    EXPECT_EQ(FileRecords(), before);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].caption, "Saving ");
    EXPECT_EQ(ui.shown[1].caption, "Message");
    EXPECT_NE(ui.shown[1].text.find("not stored"), std::string::npos);
    EXPECT_NE(ui.shown[1].text, "Records stored");

    // Loading again shows that C did not stay behind in memory after the failed save, and gives
    // the delete a full list.
    Reload(store);
    EXPECT_EQ(picks.names, (Names{"A", "B"}));
    ui.shown.clear();
    EXPECT_FALSE(store.DeleteEngine(Engine("A")));
    EXPECT_EQ(FileRecords(), before);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("not stored"), std::string::npos);
}

TEST_F(ShedTest, ReadOnlyFileIsListedButNeverOverwritten)
{
    WriteFile({Engine("A"), Engine("B")});
    // Mode 0444 lets the records be listed, but the save must respect the missing write bit and
    // also leave the mode as it was.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TShed<KestrowEngine> store(path, ui, picks);
    EXPECT_EQ(store.LoadEngines(), 2);
    EXPECT_FALSE(store.SaveEngine(Engine("C")));
    EXPECT_EQ(FileNames(), (Names{"A", "B"}));
    EXPECT_EQ(ui.shown.back().caption, "Message");
    EXPECT_NE(ui.shown.back().text.find("not stored"), std::string::npos);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

} // namespace

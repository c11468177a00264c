// What the two programs do with the files of a working folder when things go
// wrong: messages that name the file and the system's reason, command lines
// with numbers that are not finite, a full disk, a failed run, and two runs
// in one folder at once.
#include "WorkingFolder.h"

#include "../DiskFillsUp.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace files::test {
namespace {

const char* const Pacific = "Pacific 20x28";

std::vector<std::string> KestrowGo(const WorkingFolder& f, const std::string& angle)
{
    return {"--batch", "--engine", Pacific, "--angle", angle, "--dir", f.Str()};
}

std::vector<std::string> PrenmoorRun(const WorkingFolder& f, const std::string& speeds)
{
    return {"--batch", "--engine", Pacific, "--speed", speeds, "--cover", "150", "--dir", f.Str()};
}

// "{dir}" replaced by the folder.
std::string InFolder(std::string text, const WorkingFolder& f)
{
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, f.Str());
    return text;
}

// Each file that a command reads or writes, with a folder in its place or
// missing, and the working folder read-only: the message keeps its text and
// adds the file and the system's reason.
TEST(FileMessages, NameTheFileAndTheSystemsReason)
{
    const struct {
        const char* what;
        std::function<void(const WorkingFolder&)> spoil;
        const char* program;
        std::vector<std::string> args; // "{dir}" is the folder
        const char* says;
    } cases[] = {
        {"results.txt a folder",
         [](auto& f) { f.MakeFolder("results.txt"); },
         "kestrow",
         {"--batch", "--engine", Pacific, "--angle", "20", "--dir", "{dir}"},
         "[Message] Can't open Results file: {dir}/results.txt: Is a directory"},
        {"valve.bin a folder (Kestrow)",
         [](auto& f) { f.MakeFolder("valve.bin"); },
         "kestrow",
         {"--batch", "--engine", Pacific, "--angle", "20", "--dir", "{dir}"},
         "[Message] Cannot open Valve data file: {dir}/valve.bin: Is a directory"},
        {"wal_data.dat a folder",
         [](auto& f) { f.MakeFolder("wal_data.dat"); },
         "kestrow",
         {"--list", "--dir", "{dir}"},
         "kestrow: cannot read the engine file {dir}/wal_data.dat: Is a directory"},
        {"wal_data.dat missing",
         [](auto& f) { std::filesystem::remove(f.File("wal_data.dat")); },
         "kestrow",
         {"--list", "--dir", "{dir}"},
         "kestrow: cannot read the engine file {dir}/wal_data.dat: No such file or directory"},
        {"wal_data.dat a folder (schedule)",
         [](auto& f) { f.MakeFolder("wal_data.dat"); },
         "kestrow",
         {"--schedule", "--engine", Pacific, "--dir", "{dir}"},
         "cannot read the engine file {dir}/wal_data.dat: Is a directory"},
        {"eng_cyl.dat a folder",
         [](auto& f) { f.MakeFolder("eng_cyl.dat"); },
         "prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--dir", "{dir}"},
         "prenmoor: cannot read the engine file {dir}/eng_cyl.dat: Is a directory"},
        {"eng_cyl.dat a folder (export)",
         [](auto& f) { f.MakeFolder("eng_cyl.dat"); },
         "prenmoor",
         {"--export", "{dir}/engines.json", "--dir", "{dir}"},
         "prenmoor: cannot read the engine file {dir}/eng_cyl.dat: Is a directory"},
        {"eng_cyl.dat a folder (map)",
         [](auto& f) { f.MakeFolder("eng_cyl.dat"); },
         "prenmoor",
         {"--map", "--engine", Pacific, "--gear", Pacific, "--cutoffs", "30", "--speeds", "40", "--cover", "150",
          "--dir", "{dir}"},
         "prenmoor: cannot read the engine file {dir}/eng_cyl.dat: Is a directory"},
        {"valve.bin a folder (Prenmoor)",
         [](auto& f) { f.MakeFolder("valve.bin"); },
         "prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--dir", "{dir}"},
         "[Warning !] Can't open valve data file: {dir}/valve.bin: Is a directory"},
        {"valve.bin missing",
         [](auto& f) { std::filesystem::remove(f.File("valve.bin")); },
         "prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--dir", "{dir}"},
         "[Warning !] Can't open valve data file: {dir}/valve.bin: No such file or directory"},
        {"BINPSTM.BIN a folder",
         [](auto& f) { f.MakeFolder("BINPSTM.BIN"); },
         "prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--dir", "{dir}"},
         "[Message] Failed to open steam file, 'binpstm.bin': {dir}/BINPSTM.BIN: Is a directory"},
        {"Results.txt a folder",
         [](auto& f) { f.MakeFolder("Results.txt"); },
         "prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--dir", "{dir}"},
         "prenmoor: cannot write Results.txt and detail.txt in the working folder ({dir}/Results.txt: Is a "
         "directory); neither was touched"},
        {"detail.txt a folder",
         [](auto& f) { f.MakeFolder("detail.txt"); },
         "prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--dir", "{dir}"},
         "({dir}/detail.txt: Is a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingFolder f;
        ASSERT_EQ(Command("kestrow", KestrowGo(f, "8")).status, 0); // valve.bin for Prenmoor
        c.spoil(f);
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(InFolder(a, f));
        const Outcome r = Command(c.program, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(InFolder(c.says, f)), std::string::npos) << r.err;
    }

    // A folder that cannot be written.
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* says; // the reason follows
    } readOnly[] = {
        {"kestrow",
         {"--batch", "--engine", Pacific, "--angle", "20", "--dir", "{dir}"},
         "[Message] Can't open Results file: {dir}/results.txt: "},
        {"prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--dir", "{dir}"},
         "prenmoor: cannot write Results.txt and detail.txt in the working folder ({dir}/Results.txt: "},
    };
    for (const auto& c : readOnly) {
        SCOPED_TRACE(std::string(c.program) + " in a read-only folder");
        WorkingFolder f;
        ASSERT_EQ(Command("kestrow", KestrowGo(f, "8")).status, 0);
        const std::string results = f.Read("results.txt");
        ReadOnly sealed(f.Str());
        if (sealed.Reason().empty()) {
            ADD_FAILURE() << "the folder cannot be made read-only here";
            continue;
        }
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(InFolder(a, f));
        const Outcome r = Command(c.program, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(InFolder(c.says, f) + sealed.Reason()), std::string::npos) << r.err;
        EXPECT_EQ(f.Read("results.txt"), results);
    }

    // A record file in a read-only folder: a change cannot make the lock
    // file, and says why in the system's words (not that some file is
    // missing).
    for (const char* program : {"kestrow", "prenmoor"}) {
        SCOPED_TRACE(std::string(program) + ": import into a read-only folder");
        WorkingFolder f;
        const std::string json = f.File("engines.json");
        ASSERT_EQ(Command(program, {"--export", json, "--dir", f.Str()}).status, 0);
        const std::string record = std::string(program) == "kestrow" ? "wal_data.dat" : "eng_cyl.dat";
        std::filesystem::remove(f.File(record + ".lock"));
        const std::string before = f.Read(record);
        ReadOnly sealed(f.Str());
        if (sealed.Reason().empty()) {
            ADD_FAILURE() << "the folder cannot be made read-only here";
            continue;
        }
        const Outcome r = Command(program, {"--import", json, "--replace", "--dir", f.Str()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(f.File(record) + ".lock: " + sealed.Reason()), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("No such file"), std::string::npos) << r.err;
        EXPECT_EQ(f.Read(record), before);
    }
}

// A number that is not finite is a wrong command line (status 2) on every
// number option, and nothing is written.
TEST(CommandLineNumbers, NonFiniteNumbersAreWrongCommandLines)
{
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"kestrow",
         {"--batch", "--engine", Pacific, "--angle", "nan"},
         "--angle: 'nan' is not a valid floating point value"},
        {"kestrow", {"--batch", "--engine", Pacific, "--angle", "-inf"}, "--angle: '-inf'"},
        {"kestrow", {"--batch", "--engine", Pacific, "--angle", "1e999"}, "--angle: '1e999'"},
        {"kestrow", {"--schedule", "--engine", Pacific, "--from", "nan", "--to", "3"}, "--from: 'nan'"},
        {"kestrow", {"--schedule", "--engine", Pacific, "--step", "inf"}, "--step: 'inf'"},
        {"kestrow", {"--cutoff", "infinity", "--engine", Pacific, "--write"}, "--cutoff: 'infinity'"},
        {"prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "inf", "--cover", "150"},
         "--speed: 'inf' is not a valid floating point value"},
        {"prenmoor", {"--batch", "--engine", Pacific, "--speed", "40,NaN", "--cover", "150"}, "--speed: 'NaN'"},
        {"prenmoor", {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "nan"}, "--cover: 'nan'"},
        {"prenmoor",
         {"--batch", "--engine", Pacific, "--speed", "40", "--cover", "150", "--cb", "-inf"},
         "--cb: '-inf'"},
        {"prenmoor",
         {"--map", "--engine", Pacific, "--gear", Pacific, "--cutoffs", "nan", "--speeds", "40", "--cover", "150"},
         "'nan' is not a valid floating point value"},
        {"prenmoor",
         {"--map", "--engine", Pacific, "--gear", Pacific, "--cutoffs", "30", "--speeds", "inf", "--cover", "150"},
         "'inf' is not a valid floating point value"},
        {"prenmoor",
         {"--map", "--engine", Pacific, "--gear", Pacific, "--cutoffs", "30", "--speeds", "40", "--cover", "inf"},
         "--cover: 'inf'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 1]);
        WorkingFolder f;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--dir", f.Str()});
        const Outcome r = Command(c.program, args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(f.File("results.txt")));
        EXPECT_FALSE(std::filesystem::exists(f.File("Results.txt")));
    }
}

using ::test::DiskFillsUp;

// prenmoor --batch on a disk that fills up: status 1, a message naming the
// file and the reason, and the results of the run before, whole. (The
// full_disk test does the same on a real small disk where it can mount one.)
TEST(FullDisk, ABatchThatDoesNotFitFailsAndKeepsTheOldFiles)
{
    WorkingFolder f;
    ASSERT_EQ(Command("kestrow", KestrowGo(f, "8")).status, 0);
    ASSERT_EQ(Command("prenmoor", PrenmoorRun(f, "40")).status, 0);
    const std::string results = f.Read("Results.txt"), detail = f.Read("detail.txt");
    DiskFillsUp disk(60000); // the new Results.txt and half of detail.txt
    const Outcome r = Command("prenmoor", PrenmoorRun(f, "20,40,60,80"), disk);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("prenmoor: cannot write Results.txt and detail.txt: " + f.File("detail.txt") +
                         ": No space left on device; the files are as they were before this run"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(f.Read("Results.txt"), results);
    EXPECT_EQ(f.Read("detail.txt"), detail);
}

// A batch whose runs fail after its checks, or that is killed, leaves the
// old result files as they were.
TEST(FailedBatch, LeavesTheOldResultFiles)
{
    WorkingFolder f;
    ASSERT_EQ(Command("kestrow", KestrowGo(f, "8")).status, 0);
    f.Write("Results.txt", "earlier results\r\n");
    f.Write("detail.txt", "earlier detail\r\n");
    // The first run finishes, the second fails (or is refused).
    const Outcome r = Command("prenmoor", PrenmoorRun(f, "40,1e-9"));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(f.Read("Results.txt"), "earlier results\r\n");
    EXPECT_EQ(f.Read("detail.txt"), "earlier detail\r\n");
    // A kill in the middle of the runs (of some seconds).
    std::string speeds = "10";
    for (int speed = 11; speed < 100; ++speed) {
        speeds += ',';
        speeds += std::to_string(speed);
    }
    const pid_t child = Start("prenmoor", PrenmoorRun(f, speeds));
    ::usleep(300000);
    Kill(child, SIGKILL);
    EXPECT_EQ(WaitFor(child), 128 + SIGKILL);
    EXPECT_EQ(f.Read("Results.txt"), "earlier results\r\n");
    EXPECT_EQ(f.Read("detail.txt"), "earlier detail\r\n");
}

// Two runs of one program in one folder at the same time: the files are
// always those of one run or the other, never a mixture.
TEST(TwoRunsInOneFolder, NeverInterleave)
{
    WorkingFolder f;
    ASSERT_EQ(Command("kestrow", KestrowGo(f, "8")).status, 0);
    const struct {
        const char* program;
        std::vector<std::string> a, b;
        const char* files[2];
        int rounds;
    } cases[] = {
        {"kestrow", KestrowGo(f, "8"), KestrowGo(f, "-20"), {"results.txt", "valve.bin"}, 40},
        {"prenmoor", PrenmoorRun(f, "40"), PrenmoorRun(f, "60,20"), {"Results.txt", "detail.txt"}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // What each run leaves on its own.
        std::pair<std::string, std::string> alone[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(Command(c.program, i == 0 ? c.a : c.b).status, 0);
            alone[i] = {f.Read(c.files[0]), f.Read(c.files[1])};
        }
        ASSERT_NE(alone[0], alone[1]);
        for (int round = 0; round < c.rounds; ++round) {
            const pid_t first = Start(c.program, c.a);
            const pid_t second = Start(c.program, c.b);
            ASSERT_EQ(WaitFor(first), 0);
            ASSERT_EQ(WaitFor(second), 0);
            const std::pair<std::string, std::string> now{f.Read(c.files[0]), f.Read(c.files[1])};
            EXPECT_TRUE(now == alone[0] || now == alone[1]) << "round " << round;
        }
    }
}

} // namespace
} // namespace files::test

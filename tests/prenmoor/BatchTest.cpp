// The headless run: prenmoor --batch ... in a working folder.
#include "EngineBoxes.h"
#include "AtomicFile.h"
#include "FileLock.h"
#include "EngineFields.h"
#include "HarmonicValve.h"
#include "NumFmt.h"
#include "PCalcUnit.h"
#include "PrenmoorBatch.h"
#include "RecordingUi.h"
#include "PrenmoorSamples.h"
#include "RunSession.h"
#include "RunFiles.h"
#include "ValveTravelFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <sys/wait.h>
#include <signal.h>
#include <set>
#include <sys/stat.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace prenmoor {
namespace {

// Calls the batch entry point in-process inside a scratch folder and checks its status, its two
// streams and the files it leaves. SetUp fills the folder with a steam table, a valve table and
// the sample engines and makes it the current directory; TearDown goes back. Run does not empty
// out and err, so a test with several runs clears them itself or searches the text of all of them.
// RangeTest builds on this fixture with one altered engine and compares the command line's message
// with that of a form session on the same folder. The last test checks computed figures without
// any file.
class BatchTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Taken when the fixture is constructed, before SetUp changes the directory, so it names the
    // folder the test program was started in.
    std::filesystem::path home = std::filesystem::current_path();
    std::ostringstream out, err;

    void SetUp() override
    {
        test::CopySteamTable(folder);
        test::WriteValve(folder, HarmonicValveTravel(1.6, 0.25, 0, 0.30, 4.5));
        std::vector<std::uint8_t> bytes;
        // The buffer grows by one record and the engine is encoded into its tail. The address is
        // worked out after the resize, which may have moved the data.
        for (const auto& e : SampleEngines()) {
            bytes.resize(bytes.size() + shed::PrenmoorEngine::RecordSize);
            e.Encode(bytes.data() + bytes.size() - shed::PrenmoorEngine::RecordSize);
        }
        std::FILE* f = std::fopen(folder.File("eng_cyl.dat").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // From here on relative names mean the scratch folder, which lets the tests run without
        // --dir.
        std::filesystem::current_path(folder.Path());
    }
    // Leaves the scratch folder before the folder member is destroyed; the current directory
    // belongs to the whole process and would carry over into later tests.
    void TearDown() override { std::filesystem::current_path(home); }

    // Adds the program name and returns the status: 0 for a finished run, 1 for a failed one, 2
    // for a refused command line, 3 for figures given with a warning about the valve travel.
    int Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "prenmoor");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        return RunPrenmoorBatch(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    // Counts line ends, so a last line without one is not counted: "a\nb" gives 1.
    static int Lines(const std::string& s)
    {
        int n = 0;
        for (char c : s)
            n += c == '\n';
        return n;
    }
};

TEST_F(BatchTest, HelpExplainsTheRun)
{
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("--batch --engine NAME --speed"), std::string::npos);
}

TEST_F(BatchTest, UnusableCommandLinesAreRefused)
{
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55"}), 2);        // no cover temperature
    EXPECT_EQ(Run({"--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 2); // no --batch
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150", "--fast"}), 2);
    // err holds the text of all three refused runs by now; the message looked for is that of the
    // last.
    EXPECT_NE(err.str().find("unknown argument '--fast'"), std::string::npos);
}

// Names as the form has them: the figures name the engine with what cannot
// be printed escaped, as kestrow --list does; an --engine or --gear longer
// than the 29 characters of a name is refused, not cut to match another.
TEST_F(BatchTest, NamesAsTheFormHasThem)
{
    std::vector<std::uint8_t> bytes(shed::PrenmoorEngine::RecordSize);
    shed::PrenmoorEngine e = SampleEngines().at(0);
    shed::SetNameText(e.Name, "Esc\x1b[31mRed");
    e.Encode(bytes.data());
    // Appended after the records of SetUp, so the sample engines stay in the file and the new one
    // is found by name among them.
    std::FILE* f = std::fopen("eng_cyl.dat", "ab");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(Run({"--batch", "--engine", "Esc\x1b[31mRed", "--speed", "55", "--cover", "150"}), 0) << err.str();
    EXPECT_NE(out.str().find("ENGINE:\tEsc\\u001b[31mRed\n"), std::string::npos) << out.str();
    // The raw escape byte must be gone, not merely accompanied by its escaped form; a terminal
    // would act on it.
    EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
    // The result files' heading: one line, the escape written as the
    // command line writes it.
    for (const char* file : {"Results.txt", "detail.txt"}) {
        const std::string text = folder.Read(file);
        EXPECT_NE(text.find("Engine: Esc\\u001b[31mRed\r\n"), std::string::npos) << file;
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << file;
    }

    // 39 characters, of which the first 13 are the name of a stored engine: cut short enough, it
    // could match a real record.
    const std::string forty = "Pacific 20x28 and a name of forty chars";
    // The limit is tried on --engine in both modes and on --gear, with the other name valid in the
    // last two command lines, so that the long one alone is to blame.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--batch", "--engine", forty, "--speed", "55", "--cover", "150"},
          std::vector<std::string>{"--map", "--engine", forty, "--gear", "Pacific 20x28", "--cutoffs", "30", "--speeds",
                                   "50", "--cover", "150"},
          std::vector<std::string>{"--map", "--engine", "Pacific 20x28", "--gear", forty, "--cutoffs", "30", "--speeds",
                                   "50", "--cover", "150"}}) {
        out.str("");
        err.str("");
        EXPECT_EQ(Run(args), 2) << args[0] << "\n" << err.str();
        EXPECT_NE(err.str().find("characters long; an engine name has at most 29"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(BatchTest, PrintsTheDisplayFiguresWithTheirLabels)
{
    ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 0) << err.str();
    const std::string text = out.str();
    // Each label is looked up on its own with its tabs and spacing, so this holds the wording of
    // the lines but not their order.
    for (const char* label :
         {"ENGINE:\tPacific 20x28\n", "Speed\t55\tmph\n", "Cut-off %  Front\t30\t Back\t", "Cover temp\t150\n",
          "Steam Consumption  (lb/hr)\t", "Indicated Horsepower  \t", "Indicated Efficiency   (%)\t",
          "Blastpipe  Pressure (psig)\t", "Average MEP              (psi)  \t", "Indicated Tractive Effort (lb)\t",
          "MEP/Steam chest pressure\tFront\t", "Relative steam consumption\tFront\t", "FLOW CHARACTERISTICS :\t"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_TRUE(err.str().empty()) << err.str();
}

// A valve.bin whose note says Kestrow's sweep was not reliable: every run
// warns on standard error, the files are written, and the status is 3. A
// note of another valve.bin says nothing.
TEST_F(BatchTest, AValveBinFromASweepThatWasNotReliableEndsWithStatus3)
{
    shed::ValveTable table{};
    std::size_t got = 0;
    // The note is made from the table as read back from disk, because it is tied to the content of
    // valve.bin: the end of this test shows the same note ignored beside another table.
    ASSERT_EQ(shed::ReadValveFile(folder.File("valve.bin"), table, got), shed::ValveFileStatus::Ok);
    const std::string note = shed::ValveNoteText(
        {"4-6-0 19x28 suspension link", 70, {"The gear cannot be assembled at step 12 (crank angle 24 deg.): ..."}},
        table);
    // The temporary stream closes at the end of the statement, so the note is complete on disk
    // before the run looks for it.
    std::ofstream(folder.File("valve.bin.note"), std::ios::binary) << note;
    const std::string valve = test::ReadFile(folder.File("valve.bin"));

    // Status 3 still means that figures were printed and files written; it is not a failure like
    // 1.
    ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "40,55", "--cover", "150", "--json"}), 3)
        << err.str();
    const std::string warning =
        "[Warning !] valve.bin comes from a Kestrow sweep that was not reliable (engine "
        "\"4-6-0 19x28 suspension link\", lifting-arm angle 70 deg): The gear cannot be "
        "assembled at step 12 (crank angle 24 deg.): ... The figures of this run rest on that "
        "valve travel.";
    const std::string e = err.str();
    const std::size_t first = e.find(warning);
    ASSERT_NE(first, std::string::npos) << e;
    // Searching from one past the first hit finds a second copy: two speeds, two warnings.
    EXPECT_NE(e.find(warning, first + 1), std::string::npos) << "each run warns";
    const std::string json = out.str();
    const std::size_t warnings = json.find("\"warnings\"");
    ASSERT_NE(warnings, std::string::npos) << json;
    // The search starts at the "warnings" key, so the text has to come after it and not just
    // anywhere in the output.
    EXPECT_NE(json.find("valve.bin comes from a Kestrow sweep", warnings), std::string::npos) << json;
    EXPECT_EQ(Lines(test::ReadFile(folder.File("Results.txt"))), 5) << "the heading lines and both rows";
    EXPECT_EQ(test::ReadFile(folder.File("valve.bin")), valve) << "read, never changed";
    EXPECT_EQ(test::ReadFile(folder.File("valve.bin.note")), note);

    // valve.bin written anew without the note (another Kestrow, a copy):
    // the note is of another file.
    test::WriteValve(folder, HarmonicValveTravel(1.6, 0.25, 0, 0.31, 4.5));
    err.str("");
    // The note is still on disk, but the table was made with 0.31 in place of 0.30, so the run
    // neither warns nor returns 3.
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "40", "--cover", "150"}), 0) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(BatchTest, FiguresAreThoseOfTheRecordAsTheFormsBoxesShowIt)
{
    ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "40,55", "--cover", "150", "--json"}), 0)
        << err.str();
    const std::string json = out.str();
    // One line of JSON for each speed.
    ASSERT_EQ(Lines(json), 2);

    // The same two runs on the calculator, with the record taken through the
    // boxes as the form does.
    plat::RecordingUi ui;
    shed::PrenmoorEngine rec = SampleEngines()[0];
    TEngineFields fields;
    // The record goes out to the text boxes and is read back, so the calculator gets the numbers
    // as the boxes round them. The batch has to do the same for its figures to match to the last
    // digit.
    ShowEngineFields(rec, fields);
    fields.Ed_Tcover = "150";
    TFormValues form;
    ASSERT_EQ(ReadEngineFields(fields, rec, form), 0);
    // The compression index gains 0.0001 on its way through the box: 1.3 is stored, 1.3001 is
    // used. The comparison is exact, so the sum is written out as it is computed.
    ASSERT_EQ(rec.M, 1.3 + 0.0001);
    TPCalcUnit calc(ui);
    std::size_t at = 0;
    for (double speed : {40.0, 55.0}) {
        const TPerformance& p = calc.RunPerformance(TRunRequest{rec, speed, form.Tcover, form.Cb});
        char ihp[64], effy[64];
        // 17 significant digits identify a double exactly, so a match means the same value and not
        // just a close one. The comma keeps a longer number from passing.
        std::snprintf(ihp, sizeof ihp, "\"ihp\":%.17g,", p.Ihp);
        std::snprintf(effy, sizeof effy, "\"efficiency_pct\":%.17g,", p.Efficiency);
        // Cuts out the line of this speed; at is moved past its line end below, so the lines are
        // taken in the order of the speeds.
        const std::size_t line = json.find('\n', at);
        const std::string one = json.substr(at, line - at);
        EXPECT_NE(one.find(ihp), std::string::npos) << one;
        EXPECT_NE(one.find(effy), std::string::npos) << one;
        // The key occurs a second time with the text of the display, and the quote after the colon
        // keeps this search from matching the plain number.
        EXPECT_NE(one.find("\"ihp\":\"" + plat::FormatGeneral(p.Ihp, 3) + "\""), std::string::npos);
        EXPECT_NE(one.find("\"iterations\":" + std::to_string(p.Iterations)), std::string::npos);
        at = line + 1;
    }
    // One heading per file, then every run's rows.
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 3 + 2);
    // Each run adds 360 rows under a single pair of heading lines, so two runs give 720.
    EXPECT_EQ(Lines(folder.Read("detail.txt")), 2 + 720);
}

// A fault prints the error box's line and then its cause: here a valve.bin
// whose valve never moves, so no steam is ever admitted.
TEST_F(BatchTest, AFaultPrintsItsCauseAsOneMoreLine)
{
    WriteValveFile(folder.File("valve.bin"), TValveTable{});
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "40", "--cover", "150"}), 1);
    const std::string e = err.str();
    const std::string head =
        "prenmoor: error: Invalid floating point operation\n"
        "prenmoor: cause: Run of Pacific 20x28 at 40 mph, cover temperature 150 deg C: ";
    // Start and end are compared separately, which leaves the wording between them, the details of
    // the fault, open.
    EXPECT_EQ(e.substr(0, head.size()), head) << e;
    const std::string tail =
        ": the valve travel in valve.bin does not fit this engine's laps: press Reset "
        "valvegear.\n";
    // Stops the test here if the text is too short; the unsigned subtraction below would otherwise
    // wrap round to a huge position and substr would throw.
    ASSERT_GE(e.size(), tail.size());
    EXPECT_EQ(e.substr(e.size() - tail.size()), tail) << e;
    EXPECT_EQ(Lines(e), 2);
}

TEST_F(BatchTest, StationaryEngineRunsInRpm)
{
    ASSERT_EQ(Run({"--batch", "--engine", "Mill engine 18x36", "--speed", "90", "--cover", "150", "--json"}), 0)
        << err.str();
    EXPECT_NE(out.str().find("\"speed_unit\":\"rpm\""), std::string::npos);
    // A stationary engine has no tractive effort to show; the key stays in the output with an
    // empty text, so a reader of the JSON finds the same keys.
    EXPECT_NE(out.str().find("\"tractive_effort_lb\":\"\""), std::string::npos);
}

TEST_F(BatchTest, FailuresGoToStandardErrorWithAFailingStatus)
{
    EXPECT_EQ(Run({"--batch", "--engine", "Nonesuch", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_NE(err.str().find("Engine not found"), std::string::npos);

    err.str("");
    std::filesystem::remove(folder.File("valve.bin"));
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_NE(err.str().find("Can't open valve data file"), std::string::npos);

    // valve.bin is already gone at this point, so this part checks the status and the folder but
    // not which of the two missing files is named.
    err.str("");
    std::filesystem::remove(folder.File("eng_cyl.dat"));
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("eng_cyl.dat"))); // not created by the run
}

// A batch runs every speed on the one valve.bin it read, under the lock
// Kestrow holds while it puts a new pair in place: a Kestrow rewriting
// valve.bin in the same folder meanwhile never gives one Results.txt rows of
// two gears.
TEST_F(BatchTest, EverySpeedOfABatchRunsOnTheValveTravelItReadOnce)
{
    // The two tables differ in the fourth number alone, which is enough to give them different
    // cut-offs in the first column of Results.txt.
    const TValveTable gears[] = {HarmonicValveTravel(1.6, 0.25, 0, 0.30, 4.5),
                                 HarmonicValveTravel(1.6, 0.25, 0, 0.60, 4.5)};
    // The child rewrites valve.bin in an endless loop and never gets past its block; the parent
    // ends it with a signal and then collects it with waitpid.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Kestrow's way: the pair lock taken exclusively, valve.bin replaced.
        for (int i = 0;; ++i) {
            plat::FileLock lock;
            std::string why;
            // The file is replaced only while the lock is held; a round that fails to get it
            // changes nothing and tries again after the pause.
            if (lock.Acquire(folder.File(shed::GearResultsLockName), plat::FileLock::Mode::Exclusive, why)) {
                const auto bytes = shed::EncodeValveTable(gears[i % 2]);
                plat::FileReplacer::Default().Replace(folder.File(shed::ValveFileName),
                                                      std::vector<std::uint8_t>(bytes.begin(), bytes.end()), why);
                lock.Release();
            }
            ::usleep(500);
        }
    }
    int mixed = 0;
    for (int run = 0; run < 25; ++run) {
        out.str("");
        err.str("");
        ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "40,50,60", "--cover", "150"}), 0)
            << err.str();
        std::istringstream rows(folder.Read("Results.txt"));
        std::string line;
        std::set<std::string> cutoffs;
        // The first three lines are headings. From each row the text before the first tab, the
        // cut-off, goes into a set: three speeds on one table leave one entry, a change of table
        // between them would leave two.
        for (int n = 0; std::getline(rows, line); ++n)
            if (n >= 3)
                cutoffs.insert(line.substr(0, line.find('\t')));
        EXPECT_EQ(cutoffs.size(), 1u) << folder.Read("Results.txt");
        mixed += cutoffs.size() != 1;
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(mixed, 0);
}

// A FIFO where a file of the run belongs is refused at once, naming it; no
// run waits on it for good, and nothing is written.
TEST_F(BatchTest, AFifoInPlaceOfAFileIsRefusedAtOnce)
{
    for (const char* name : {"valve.bin", "BINPSTM.BIN", "eng_cyl.dat"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        const std::string keep = path + ".kept";
        // The real file is moved aside and put back at the end of the pass, so each name is tried
        // with the other two files intact.
        std::filesystem::rename(path, keep);
        // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody
        // does here, so a run that simply opened it would hang the test instead of failing it.
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
        err.str("");
        EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 1);
        EXPECT_NE(err.str().find(name), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(folder.File("Results.txt")));
        std::filesystem::remove(path);
        std::filesystem::rename(keep, path);
    }
}

// Numbers with no physical meaning are refused before anything is read or
// written, naming the option and the range it takes.
TEST_F(BatchTest, NumbersOutsideTheirRangeAreRefused)
{
    // The messages quote a number as it was typed (1e5, not 100000), and of a list just the part
    // that is wrong: "40,-1" is refused for -1. The comma at the end of "40," opens a second,
    // empty value, which is refused as well.
    const struct {
        const char* option;
        const char* value;
        const char* says;
    } cases[] = {
        {"--speed", "0", "--speed 0 is outside the speeds above 0 (mph for a locomotive, rpm for a stationary engine)"},
        {"--speed", "-40", "--speed -40 is outside the speeds above 0"},
        {"--speed", "40,-1", "--speed -1 is outside the speeds above 0"},
        {"--speed", "40,abc", "--speed: 'abc' is not a valid floating point value"},
        {"--speed", "40,", "--speed: '' is not a valid floating point value"},
        {"--cover", "-300",
         "--cover -300 is outside -273.15 .. 374, -273.15 excluded (the cover temperature in deg C)"},
        {"--cover", "-273.15", "--cover -273.15 is outside -273.15 .. 374, -273.15 excluded"},
        {"--cover", "1e5", "--cover 1e5 is outside -273.15 .. 374, -273.15 excluded"},
        {"--cover", "371",
         "--cover 371 is above the steam temperature of engine \"Pacific 20x28\" (Suptemp = 370 "
         "degC), whose steam heats the covers"},
        // Below the floor at which the model's figures are physical.
        {"--speed", "0.5",
         "--speed 0.5 is outside the speeds from 2 mph up (a locomotive's speed in mph; below it "
         "the model's wall condensation outweighs the steam admitted)"},
        {"--speed", "40,1.99", "--speed 1.99 is outside the speeds from 2 mph up"},
        {"--cover", "hot", "--cover: 'hot' is not a valid floating point value"},
        {"--cb", "0", "--cb 0 is outside 0 .. 1, 0 excluded (the blast discharge coefficient)"},
        {"--cb", "100", "--cb 100 is outside 0 .. 1, 0 excluded"},
        {"--cb", "-0.5", "--cb -0.5 is outside 0 .. 1, 0 excluded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        std::vector<std::string> args{"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"};
        // --cb is not in the basic command line and is appended. The other options are there
        // already, and the element after the option's name is replaced.
        if (std::string(c.option) == "--cb")
            args.insert(args.end(), {"--cb", c.value});
        else
            *(std::find(args.begin(), args.end(), c.option) + 1) = c.value;
        err.str("");
        out.str("");
        EXPECT_EQ(Run(args), 2);
        // rfind with position 0 can match at the very start only, so this asks whether the report
        // begins with the text. Several cases give just the beginning of a longer message.
        EXPECT_EQ(err.str().rfind(std::string("prenmoor: ") + c.says, 0), 0u) << err.str();
        EXPECT_TRUE(out.str().empty());
        // Holds because no case in this loop completes a run; the runs that do create the file
        // come after it.
        EXPECT_FALSE(std::filesystem::exists(folder.File("Results.txt")));
    }
    // The edges that are in range run.
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "-273.1", "--cb", "1"}), 0)
        << err.str();
    // Both values lie exactly on their limits: 2 mph is the floor, with 1.99 refused above, and
    // 370 is the steam temperature of this engine, with 371 refused.
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "2", "--cover", "370"}), 0) << err.str();
    // A stationary engine's floor is in rpm.
    err.str("");
    EXPECT_EQ(Run({"--batch", "--engine", "Mill engine 18x36", "--speed", "14", "--cover", "150"}), 2);
    EXPECT_EQ(err.str().rfind("prenmoor: --speed 14 is outside the speeds from 15 rpm up", 0), 0u) << err.str();
    // The floor itself is accepted, one rpm above the speed just refused.
    EXPECT_EQ(Run({"--batch", "--engine", "Mill engine 18x36", "--speed", "15", "--cover", "150"}), 0) << err.str();
}

// Whatever stops a run before it starts leaves the earlier results as they
// were: options, the record file, the engine, valve.bin, the steam table and
// the result files themselves are all checked first.
TEST_F(BatchTest, NothingIsTouchedUntilEverythingIsChecked)
{
    // Whole copies of both input files, from which the cases cut their shortened versions and
    // restore the originals.
    const std::string valve = folder.Read("valve.bin");
    const std::string steam = folder.Read("BINPSTM.BIN");
    const auto write = [this](const char* name, const std::string& bytes) {
        std::ofstream(folder.File(name), std::ios::binary | std::ios::trunc) << bytes;
    };
    const struct {
        const char* what;
        // spoil brings the folder into the failing state, and mend undoes it so that the next case
        // fails for its own reason alone.
        std::function<void()> spoil, mend;
        // Left empty, the basic command line is used as it stands; otherwise the second element
        // takes the place of the speed.
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {"speed text", [] {}, [] {}, {"--speed", "abc"}, 2, "'abc' is not a valid floating point value"},
        {"no valve.bin",
         [&] { std::filesystem::remove(folder.File("valve.bin")); },
         [&] { write("valve.bin", valve); },
         {},
         1,
         "Can't open valve data file"},
        {"short valve.bin",
         [&] { write("valve.bin", valve.substr(0, 800)); },
         [&] { write("valve.bin", valve); },
         {},
         1,
         "incomplete (800 of 1560 bytes)"},
        {"no steam table",
         [&] { std::filesystem::remove(folder.File("BINPSTM.BIN")); },
         [&] { write("BINPSTM.BIN", steam); },
         {},
         1,
         "Failed to open steam file"},
        {"short steam table",
         [&] { write("BINPSTM.BIN", steam.substr(0, 20000)); },
         [&] { write("BINPSTM.BIN", steam); },
         {},
         1,
         "is incomplete"},
        {"detail.txt not writable",
         [&] {
             // A directory of that name can be neither opened for writing nor replaced by renaming
             // a file over it, whatever rights the user has, which makes the case independent of
             // permissions.
             std::filesystem::remove(folder.File("detail.txt"));
             std::filesystem::create_directory(folder.File("detail.txt"));
         },
         [&] { std::filesystem::remove(folder.File("detail.txt")); },
         {},
         1,
         "cannot write Results.txt and detail.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew before spoil runs, since the last case removes detail.txt
        // and needs that change to be the later one.
        write("Results.txt", "earlier results\r\n");
        write("detail.txt", "earlier detail\r\n");
        c.spoil();
        std::vector<std::string> args{"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"};
        // Index 4 is the value after --speed: --batch, --engine, the name and --speed take 0 to 3.
        if (!c.args.empty())
            args[4] = c.args[1];
        err.str("");
        EXPECT_EQ(Run(args), c.status);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(folder.Read("Results.txt"), "earlier results\r\n");
        // In the last case detail.txt is a directory and has no text to compare; the check of
        // Results.txt above still applies to it.
        if (std::filesystem::is_regular_file(folder.File("detail.txt"))) {
            EXPECT_EQ(folder.Read("detail.txt"), "earlier detail\r\n");
        }
        c.mend();
    }
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 0) << err.str();
    // Three heading lines and one row: the line of the earlier results has been replaced, not
    // added to.
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 4);
}

TEST_F(BatchTest, DirNamesTheWorkingFolder)
{
    // Undoes the change of directory made by SetUp, so that the files can be found through --dir
    // alone.
    std::filesystem::current_path(home);
    ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150", "--dir", folder.Str()}),
              0)
        << err.str();
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 4);
    EXPECT_EQ(Lines(folder.Read("detail.txt")), 2 + 360);
}

} // namespace
} // namespace prenmoor

namespace prenmoor {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The sample engine `index` (0 the locomotive, 1 the mill engine) with one
// field set by its record name.
shed::PrenmoorEngine SampleWith(int index, const char* field, double value)
{
    shed::PrenmoorEngine e = SampleEngines()[static_cast<std::size_t>(index)];
    // The first field with this name is set and the copy returned at once; the sample itself stays
    // as it was.
    for (const auto& f : shed::PrenmoorFields())
        if (std::string(f.name) == field) {
            f.set(e, value);
            return e;
        }
    // A misspelt field name is recorded as a failure, and the unaltered sample is returned. FAIL()
    // cannot be used here, as it returns without a value.
    ADD_FAILURE() << "no field " << field;
    return e;
}

// Adds a record file with a single engine and result files with known text, so that a refused run
// can be shown to have left them alone. The steam table, valve.bin and the current directory come
// from SetUp of the base class.
class RangeTest : public BatchTest {
protected:
    // eng_cyl.dat holding `engine` alone, and the result files of an earlier run.
    void Store(const shed::PrenmoorEngine& engine)
    {
        std::vector<std::uint8_t> bytes(shed::PrenmoorEngine::RecordSize);
        engine.Encode(bytes.data());
        // Truncates the file of SetUp, so the sample engines are gone and a search by name can
        // find this record alone.
        std::ofstream(folder.File("eng_cyl.dat"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder.File("Results.txt"), std::ios::binary | std::ios::trunc) << "earlier results\r\n";
        std::ofstream(folder.File("detail.txt"), std::ios::binary | std::ios::trunc) << "earlier detail\r\n";
    }
    // True only while both files hold exactly what Store wrote; a run that replaced either of
    // them, even with headings alone, makes it false.
    bool Untouched() const
    {
        return folder.Read("Results.txt") == "earlier results\r\n" && folder.Read("detail.txt") == "earlier detail\r\n";
    }
    // Runs the engine under the name in its record, so Store has to have written the same engine
    // before. It empties both streams first, and a test may therefore compare them whole. 40 mph
    // and 60 rpm are above the floors of 2 mph and 15 rpm, which leaves the record as the one
    // thing to refuse.
    int RunEngine(const shed::PrenmoorEngine& engine)
    {
        // Any value but 0 counts as a locomotive, so the record with Loco = 5 gets a speed in mph
        // and fails on the field itself.
        const bool loco = engine.Loco != 0;
        out.str("");
        err.str("");
        return Run(
            {"--batch", "--engine", shed::NameText(engine.Name), "--speed", loco ? "40" : "60", "--cover", "150"});
    }
};

TEST_F(RangeTest, AFieldOutsideItsRangeIsNamedAndNothingIsWritten)
{
    const std::string loco = "Engine \"Pacific 20x28\": ";
    const std::string mill = "Engine \"Mill engine 18x36\": ";
    // The range shared by the dimensions given in inches; 0 itself is outside it, as the cases
    // with Lap, Stroke, Db = 0 show.
    const std::string length = "0 .. 1000 in, 0 excluded";
    // The command line names the record's field; the form's box the label
    // beside the field's box.
    const struct {
        int engine;
        const char* field;
        double value;
        std::string message;
        std::string form;
    } cases[] = {
        {0, "Loco", 5, loco + "Loco = 5 is outside its range 0 or 1",
         loco + "Loco (1) or stationary (0) = 5 is outside its range 0 or 1"},
        {0, "Lap", 0, loco + "Lap = 0 is outside its range " + length,
         loco + "Steam lap (in) = 0 is outside its range " + length},
        {0, "Pw", -1.75, loco + "Pw = -1.75 is outside its range " + length,
         loco + "Port width (in) = -1.75 is outside its range " + length},
        {0, "Cd", 1.5, loco + "Cd = 1.5 is outside its range 0 .. 1, 0 excluded",
         loco + "Discharge coefficient = 1.5 is outside its range 0 .. 1, 0 excluded"},
        {0, "Xicv", 0, loco + "Xicv = 0 is outside its range 0 .. 1, 0 excluded",
         loco + "Clearance.vol. / swept vol = 0 is outside its range 0 .. 1, 0 excluded"},
        {0, "N", 1, loco + "N = 1 is outside its range 1 .. 3, 1 excluded",
         loco + "Expansion index = 1 is outside its range 1 .. 3, 1 excluded"},
        {0, "M", 0.9, loco + "M = 0.9 is outside its range 1 .. 3.0001, 1 excluded",
         loco + "Compression index = 0.9 is outside its range 1 .. 3.0001, 1 excluded"},
        {0, "CS", 0.5, loco + "CS = 0.5 is outside its range 0.5 .. 100, 0.5 excluded",
         loco + "Con.rod / stroke = 0.5 is outside its range 0.5 .. 100, 0.5 excluded"},
        {0, "Po", 0, loco + "Po = 0 is outside its range 0 .. 3000 psig, 0 excluded",
         loco + "Steam chest pressure (psig) = 0 is outside its range 0 .. 3000 psig, 0 excluded"},
        {0, "Suptemp", 400, loco + "Suptemp = 400 is outside its range 0 .. 374 degC",
         loco + "Steam temperature (deg.C) = 400 is outside its range 0 .. 374 degC"},
        {0, "Dp", -20, loco + "Dp = -20 is outside its range " + length,
         loco + "Piston dia. (in) = -20 is outside its range " + length},
        {0, "Dp", 1e308, loco + "Dp = 1E308 is outside its range " + length,
         loco + "Piston dia. (in) = 1E308 is outside its range " + length},
        {0, "Stroke", 0, loco + "Stroke = 0 is outside its range " + length,
         loco + "Stroke (in) = 0 is outside its range " + length},
        {0, "Nc", -1, loco + "Nc = -1 is outside its range 1 .. 100",
         loco + "No. of cylinders = -1 is outside its range 1 .. 100"},
        {0, "Nc", 0, loco + "Nc = 0 is outside its range 1 .. 100",
         loco + "No. of cylinders = 0 is outside its range 1 .. 100"},
        {0, "Db", 0, loco + "Db = 0 is outside its range " + length,
         loco + "Blast orifice dia. (in) = 0 is outside its range " + length},
        {0, "Wdia", -80, loco + "Wdia = -80 is outside its range " + length,
         loco + "Wheel dia. (in) = -80 is outside its range " + length},
        {1, "Pex", -20, mill + "Pex = -20 is outside its range -14.7 .. 3000 psig, -14.7 excluded",
         mill + "Exhaust pressure (psig) = -20 is outside its range -14.7 .. 3000 psig, -14.7 excluded"},
        {1, "Pex", 150, mill + "Pex = 150 psig must be below the chest pressure, Po = 150 psig",
         mill + "Exhaust pressure (psig) = 150 psig must be below the chest pressure, Steam chest pressure (psig) = "
                "150 psig"},
        {0, "Perim", NaN, loco + "Perim = NaN is not a finite number (its range is " + length + ")",
         loco + "Effective. perim. of ports (in) = NaN is not a finite number (its range is " + length + ")"},
        // Fields an engine of the other kind takes no part of: any finite
        // value passes, a non-number is still named.
        {0, "Pex", NaN, loco + "Pex = NaN is not a finite number (its range is -14.7 .. 3000 psig, -14.7 excluded)",
         loco + "Exhaust pressure (psig) = NaN is not a finite number (its range is -14.7 .. 3000 psig, -14.7 "
                "excluded)"},
        {1, "Wdia", std::numeric_limits<double>::infinity(),
         mill + "Wdia = +Inf is not a finite number (its range is " + length + ")",
         mill + "Wheel dia. (in) = +Inf is not a finite number (its range is " + length + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        const shed::PrenmoorEngine engine = SampleWith(c.engine, c.field, c.value);
        // Puts the earlier result texts back for each case, since the form session at the end of
        // the previous one has written its headings into Results.txt.
        Store(engine);
        EXPECT_EQ(RunEngine(engine), 1);
        EXPECT_EQ(err.str(), "prenmoor: " + c.message + "\n");
        EXPECT_TRUE(out.str().empty());
        // Has to stand before the session below, whose Pick already replaces the text of
        // Results.txt.
        EXPECT_TRUE(Untouched());

        // "Get  Performance" on the form: the same message in a box; nothing
        // is shown or appended.
        plat::RecordingUi ui;
        TRecordingDisplay display;
        TPerformanceSession session(ui, folder.Str());
        session.SetDisplay(&display);
        TEngineFields fields;
        // Picking succeeds even for a damaged record: the range of the values is checked when the
        // run is asked for.
        ASSERT_TRUE(plat::RunHandler(ui, [&] { session.Pick(engine, fields); }));
        TRunRequest request;
        // The altered record goes in directly and not through the text boxes, so the value arrives
        // unrounded and a NaN is not lost as an empty box.
        request.Engine = engine;
        request.Speed = engine.Loco != 0 ? 40 : 60;
        request.Tcover = 150;
        request.Cb = 0.9;
        // Counted after the pick, because a record with a non-number already brings up a box
        // there. The run must add exactly one more.
        const std::size_t before = ui.Texts().size();
        // RunHandler gives false when the handler ended in an error, and the message is then in
        // the last box.
        EXPECT_FALSE(plat::RunHandler(ui, [&] { session.Runs().Run(request); }));
        ASSERT_EQ(ui.Texts().size(), before + 1);
        EXPECT_EQ(ui.Texts().back(), c.form);
        EXPECT_EQ(display.Text("R_Ihp"), "");
        EXPECT_EQ(Lines(folder.Read("Results.txt")), 3) << "the headings of the pick alone";
    }
    // The unused fields of the other kind with any finite value run.
    shed::PrenmoorEngine ok = SampleWith(0, "Pex", -500);
    Store(ok);
    EXPECT_EQ(RunEngine(ok), 0) << err.str();
    // The mirror case: the blast orifice plays no part in a stationary engine, so -1 passes here,
    // although a locomotive is refused for Db = 0 above.
    ok = SampleWith(1, "Db", -1);
    Store(ok);
    EXPECT_EQ(RunEngine(ok), 0) << err.str();
}

// What an import or a record file takes at the edges of the compression
// index, a run (which reads it back through the form's box, adding 0.0001)
// takes too: a stored 3 shows as "3" and runs as 3.0001.
TEST_F(RangeTest, TheCompressionIndexEdgesAreTheSameForTheRecordAndTheRun)
{
    const struct {
        double stored;
        bool runs;
    } cases[] = {{3, true}, {3.0001, true}, {1.0001, true}, {3.0002, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const shed::PrenmoorEngine engine = SampleWith(0, "M", c.stored);
        // The range check of the record and the run must agree on each value; if they differed, a
        // file could be accepted on import and then refuse to run.
        EXPECT_EQ(shed::RangeProblem(engine).empty(), c.runs) << "the record's own range check";
        Store(engine);
        EXPECT_EQ(RunEngine(engine), c.runs ? 0 : 1) << err.str();
        if (!c.runs) {
            // Names the field, so that a refusal for some other reason does not pass for this one.
            EXPECT_NE(err.str().find("M = "), std::string::npos) << err.str();
        }
    }
}

TEST_F(RangeTest, ANonNumberInTheRecordFileIsNamedWhenPicked)
{
    const shed::PrenmoorEngine damaged = SampleWith(0, "Suptemp", NaN);
    plat::RecordingUi ui;
    TPerformanceSession session(ui, folder.Str());
    TEngineFields fields;
    // The pick as a whole succeeds and the form is filled; the damaged value costs a message, not
    // the record.
    EXPECT_TRUE(plat::RunHandler(ui, [&] { session.Pick(damaged, fields); }));
    // The whole list is compared, so there must be this one message and no other. It uses the
    // label of the form, not the field name Suptemp.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Engine \"Pacific 20x28\": Steam temperature (deg.C) = NaN is not "
                                                   "a finite number (its range is 0 .. 374 degC)"});
    // The box of the non-number is left empty; the others show the record.
    EXPECT_EQ(fields.Ed_suptemp, "");
    EXPECT_EQ(fields.Ed_Dp, "20");
}

TEST_F(RangeTest, AValveTableNoGearMakesIsNamedAndNothingIsWritten)
{
    const shed::ValveTable good = HarmonicValveTravel(1.6, 0.25, 0, 0.30, 4.5);
    const std::string hint = ". Press \"Go\" in Kestrow to write it again.";
    const struct {
        // The travel slots go in steps of 2 degrees, so slot 10 belongs to 20 deg and slot 50 to
        // 100 deg. Slots 184 and 189 hold percentages of the stroke and have a range of their own,
        // 0 to 100.
        int slot;
        // The travel may reach half the stroke either way: with 28 in that is 14, so -14.5 is just
        // outside.
        double value;
        std::string message;
    } cases[] = {
        {10, 1e308,
         "slot 10 (the valve travel at 20 deg) = 1E308 is outside its range -14 .. 14 in (half the "
         "stroke, 28 in)"},
        {50, -14.5,
         "slot 50 (the valve travel at 100 deg) = -14.5 is outside its range -14 .. 14 in (half the "
         "stroke, 28 in)"},
        {0, NaN,
         "slot 0 (the valve travel at 0 deg) = NaN is not a finite number (its range is -14 .. 14 in "
         "(half the stroke, 28 in))"},
        {181, std::numeric_limits<double>::infinity(),
         "slot 181 (the travel after 360 deg) = +Inf is not a finite number (its range is -14 .. 14 in (half "
         "the stroke, 28 in))"},
        {184, 150, "slot 184 (cut-off, front end) = 150 is outside its range 0 .. 100 % of stroke"},
        {189, -1, "slot 189 (release, back end) = -1 is outside its range 0 .. 100 % of stroke"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // A fresh copy for each case, so exactly one slot is wrong and the message can name no
        // other.
        shed::ValveTable t = good;
        t[static_cast<std::size_t>(c.slot)] = c.value;
        test::WriteValve(folder, t);
        Store(SampleEngines()[0]);
        EXPECT_EQ(RunEngine(SampleEngines()[0]), 1);
        // Though worded as a warning, this ends the run with status 1. Status 3 is for a table
        // that can be used but whose note speaks against it.
        EXPECT_EQ(err.str(), "prenmoor: [Warning !] valve.bin: " + c.message + hint + "\n");
        EXPECT_TRUE(Untouched());
    }
    // The slots no reader uses may hold anything.
    shed::ValveTable t = good;
    // Either value would be refused in a slot that is read, as the cases above show for NaN and
    // 1E308.
    t[190] = NaN;
    t[194] = 1e308;
    test::WriteValve(folder, t);
    Store(SampleEngines()[0]);
    EXPECT_EQ(RunEngine(SampleEngines()[0]), 0) << err.str();
}

TEST(Figures, FiguresNoEngineGivesFailTheRun)
{
    // The check is called directly, so the speed floor of the command line does not apply and 0.5
    // mph can be used. Engine name and speed turn up in the message.
    TRunRequest request;
    request.Engine = SampleEngines()[0];
    request.Speed = 0.5;
    TPerformance p;
    p.SteamConsumption = 1000;
    p.Ihp = 50;
    p.Efficiency = 8;
    p.Mep = 100;
    p.TractiveEffort = 1000;
    // An empty text means no problem. Starting from figures that pass makes sure that each case
    // below fails through the one figure it changes.
    EXPECT_EQ(FiguresProblem(request, p), "");
    const struct {
        // A pointer to member, so that a row can say which figure to replace in the copy.
        double TPerformance::*figure;
        double value;
        // Figures are shown with three significant digits: 100.5 reads 101 and -1270 reads
        // -1.27E3. The comparison with 0 and 100 is made on the value itself, and 100.5 is over
        // 100 before any rounding.
        const char* says;
    } cases[] = {
        {&TPerformance::Ihp, -237, "the indicated horsepower (-237) is negative"},
        {&TPerformance::Efficiency, -72.4, "the indicated efficiency (-72.4 %) is negative"},
        {&TPerformance::Efficiency, 100.5, "the indicated efficiency (101 %) is over 100 %"},
        {&TPerformance::Mep, -1270, "the mean effective pressure (-1.27E3 psi) is negative"},
        {&TPerformance::SteamConsumption, NaN, "the steam consumption (NaN) is not a finite number"},
        {&TPerformance::TractiveEffort, -1.21e6, "the tractive effort (-1.21E6 lb) is negative"},
    };
    for (const auto& c : cases) {
        TPerformance bad = p;
        bad.*c.figure = c.value;
        EXPECT_EQ(FiguresProblem(request, bad), std::string("The run of \"Pacific 20x28\" at 0.5 mph failed: ") +
                                                    c.says + ", which no engine gives; nothing was shown or written.");
    }
}

} // namespace
} // namespace prenmoor

// The formats of Results.txt and detail.txt.
#include "ResultFiles.h"
#include "RunFiles.h"

#include "../DiskFillsUp.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <string>

namespace prenmoor {
namespace {

TEST(ResultFilesTest, FixedFormatMatchesPrintfInTheCLocale)
{
    struct Case {
        double v;
        int width, precision;
    };
    const Case cases[] = {
        {0, 5, 0},          {-0.3, 5, 0},    {2.5, 5, 0},   {3.5, 4, 0},   {0.125, 4, 2},
        {3.456, 4, 2},      {-1.25, 4, 1},   {1e-7, 10, 6}, {5e-7, 10, 6}, {123456.789, 4, 1},
        {0.9533101, 10, 6}, {25693.6, 5, 0}, {1e21, 5, 0},  {-0.0, 4, 1},  {99.95, 4, 1},
    };
    for (const Case c : cases) {
        char expected[512];
        std::snprintf(expected, sizeof expected, "%*.*f", c.width, c.precision, c.v);
        EXPECT_EQ(FormatFixed(c.v, c.width, c.precision), expected) << c.v;
    }
}

TEST(ResultFilesTest, FullStopWhateverTheLocale)
{
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr)
        german = std::setlocale(LC_NUMERIC, "de_DE");
    if (german == nullptr)
        GTEST_SKIP() << "no German locale on this machine";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string row = FormatFixed(1.5, 4, 1);
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(std::string(probe), "1,5"); // the locale really writes commas
    EXPECT_EQ(row, " 1.5");
}

TEST(ResultFilesTest, ResultRowHasTheFormatsOfItsColumns)
{
    TPerformance r;
    r.Marks[FrontEnd].CutOff = 0.3;
    r.Marks[BackEnd].CutOff = 0.4; // the back end's is not in the row
    r.Speed = 55;
    r.SteamConsumption = 25694.4;
    r.ModifiedSteamConsumption = 0;
    r.Ihp = 1716.2;
    r.BlastPsig = 3.456;
    r.TractiveEffort = 11703.3;
    r.Mep = 83.64;
    r.Efficiency = 12.55;
    r.Tcover = 150;
    EXPECT_EQ(ResultRowText(r), "30.0\t55.0\t25694\t    0\t1716\t3.46\t11703\t83.6\t12.6\t 150\r\n");
}

TEST(ResultFilesTest, DetailRowIsCommaSeparatedWithSixDecimals)
{
    EXPECT_EQ(DetailRowText(0, 0, 0, 0, 0, 0.95331, 150),
              "0,  0.000000,  0.000000,  0.000000,  0.000000,  0.953310,150.000000\r\n");
    EXPECT_EQ(DetailRowText(359, 2.5e-5, -12.3456789, 0.0001, 1.5e-3, 1.2, -5),
              "359,  0.000025,-12.345679,  0.000100,  0.001500,  1.200000, -5.000000\r\n");
}

TEST(ResultFilesTest, PickingAnEngineStartsBothFilesWithTheirHeadingLines)
{
    ScratchFolder folder;
    TResultFiles files;
    ASSERT_TRUE(files.Start(folder.Str(), "First"));
    ASSERT_TRUE(files.AppendRun("row\r\n", "row\r\n"));
    ASSERT_TRUE(files.Start(folder.Str(), "Mill engine 18x36"));
    files.Close();
    EXPECT_EQ(folder.Read("Results.txt"),
              "Engine: Mill engine 18x36\r\n"
              "Cut-off\tSpeed\tSt.cons\tSt,cMod\tIHP\tBackP\tITE\tMEP\tEffy\tCover\r\n"
              "  %\t mph\t lb/hr\t lb/hr \t \t psi\t  lb\t psi\t%\tdeg C\r\n");
    EXPECT_EQ(folder.Read("detail.txt"),
              "Engine: Mill engine 18x36\r\n"
              "Angle Thick     DelT            Xi                Cond          v//vo          Tcov.\r\n");
}

TEST(ResultFilesTest, UnwritableFolderOpensNeitherFile)
{
    for (const auto how : {TResultFiles::Writing::Appended, TResultFiles::Writing::Whole}) {
        TResultFiles files;
        EXPECT_FALSE(files.Start("/nonexistent-folder/for-sure", "X", how));
        EXPECT_FALSE(files.IsOpen());
        EXPECT_NE(files.Problem().find("/nonexistent-folder/for-sure"), std::string::npos) << files.Problem();
        EXPECT_NE(files.Problem().find("No such file or directory"), std::string::npos) << files.Problem();
    }
}

// A FIFO named as a result file is refused at once, naming it: the form
// never waits in open() for a reader that does not come.
TEST(ResultFilesTest, AFifoNamedAsAResultFileIsRefusedAtOnce)
{
    for (const char* name : {"Results.txt", "detail.txt"}) {
        ScratchFolder folder;
        ASSERT_EQ(::mkfifo(folder.File(name).c_str(), 0666), 0);
        TResultFiles files;
        EXPECT_FALSE(files.Start(folder.Str(), "X", TResultFiles::Writing::Appended));
        EXPECT_FALSE(files.IsOpen());
        EXPECT_NE(files.Problem().find(name), std::string::npos) << files.Problem();
        EXPECT_NE(files.Problem().find("not a regular file"), std::string::npos) << files.Problem();
    }
}

using ::test::DiskFillsUp;

const std::string Detail360 = [] {
    std::string rows;
    for (int j = 0; j < 360; ++j)
        rows += DetailRowText(j, 0, 0, 0, 0, 1, 150);
    return rows;
}();

// The form appends each run as it ends; a run that does not fit is taken
// out again whole, so the files end with the run before and no part row.
TEST(ResultFilesTest, AnAppendedRunThatDoesNotFitLeavesNoPartRow)
{
    ScratchFolder folder;
    const std::string headings = ResultsHeadingLine("P") + ResultsColumnLine() + ResultsUnitLine();
    const std::string detailHeadings = ResultsHeadingLine("P") + DetailColumnLine();
    const std::string row = "30.0\t40.0\r\n";
    // Room for the headings, one whole run and half of the second's detail.
    DiskFillsUp disk(headings.size() + detailHeadings.size() + row.size() + Detail360.size() + row.size() +
                     Detail360.size() / 2);
    TResultFiles files(disk);
    ASSERT_TRUE(files.Start(folder.Str(), "P"));
    ASSERT_TRUE(files.AppendRun(row, Detail360));
    EXPECT_FALSE(files.AppendRun(row, Detail360));
    EXPECT_EQ(files.Problem(), folder.File("detail.txt") + ": No space left on device");
    EXPECT_TRUE(files.IsOpen()) << "the form goes on appending";
    EXPECT_EQ(folder.Read("Results.txt"), headings + row);
    EXPECT_EQ(folder.Read("detail.txt"), detailHeadings + Detail360);
    EXPECT_TRUE(files.Close());
}

// The command line keeps the rows and puts both files in place at the end:
// until then, and when that fails, the old files are whole.
TEST(ResultFilesTest, FilesWrittenWholeReplaceTheOldOnesOnlyWhenComplete)
{
    const std::string old = "earlier rows\r\n";
    for (const std::size_t room : {std::size_t(100000000), std::size_t(1000), std::size_t(0)}) {
        SCOPED_TRACE(room);
        ScratchFolder folder;
        std::ofstream(folder.File("Results.txt"), std::ios::binary) << old;
        std::ofstream(folder.File("detail.txt"), std::ios::binary) << old;
        DiskFillsUp disk(room);
        TResultFiles files(disk);
        ASSERT_TRUE(files.Start(folder.Str(), "P", TResultFiles::Writing::Whole));
        ASSERT_TRUE(files.AppendRun("row\r\n", Detail360));
        EXPECT_EQ(folder.Read("Results.txt"), old);
        EXPECT_EQ(folder.Read("detail.txt"), old);
        const bool finished = files.Finish();
        EXPECT_EQ(finished, room > Detail360.size() + 1000);
        if (finished) {
            EXPECT_EQ(folder.Read("Results.txt"),
                      ResultsHeadingLine("P") + ResultsColumnLine() + ResultsUnitLine() + "row\r\n");
            EXPECT_EQ(folder.Read("detail.txt"), ResultsHeadingLine("P") + DetailColumnLine() + Detail360);
        } else {
            EXPECT_NE(files.Problem().find(": No space left on device"), std::string::npos) << files.Problem();
            EXPECT_EQ(folder.Read("Results.txt"), old);
            EXPECT_EQ(folder.Read("detail.txt"), old);
        }
        EXPECT_FALSE(files.IsOpen());
    }
    // Closed before it is finished (a run failed): nothing changes.
    ScratchFolder folder;
    std::ofstream(folder.File("Results.txt"), std::ios::binary) << old;
    {
        TResultFiles files;
        ASSERT_TRUE(files.Start(folder.Str(), "P", TResultFiles::Writing::Whole));
        files.AppendRun("row\r\n", Detail360);
    }
    EXPECT_EQ(folder.Read("Results.txt"), old);
    EXPECT_FALSE(std::filesystem::exists(folder.File("detail.txt")));
}

// Files holding rows of runs are kept as Results.prev.txt and
// detail.prev.txt before they are started afresh: by the form at once, by
// the command line together with its new files (so that a failure keeps
// all four as they were); files with their headings alone are not kept.
TEST(ResultFilesTest, RowsOfTheRunsBeforeAreKeptAsPrevFiles)
{
    const std::string headings = ResultsHeadingLine("Old") + ResultsColumnLine() + ResultsUnitLine();
    const std::string detailHeadings = ResultsHeadingLine("Old") + DetailColumnLine();
    const std::string oldResults = headings + "30.0\t40.0\r\n", oldDetail = detailHeadings + Detail360;
    for (const auto how : {TResultFiles::Writing::Appended, TResultFiles::Writing::Whole}) {
        for (const bool rows : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(how)) + (rows ? " rows" : " headings"));
            ScratchFolder folder;
            std::ofstream(folder.File("Results.txt"), std::ios::binary) << (rows ? oldResults : headings);
            std::ofstream(folder.File("detail.txt"), std::ios::binary) << (rows ? oldDetail : detailHeadings);
            TResultFiles files;
            ASSERT_TRUE(files.Start(folder.Str(), "New", how)) << files.Problem();
            ASSERT_TRUE(files.Finish()) << files.Problem();
            EXPECT_EQ(folder.Read("Results.txt").rfind("Engine: New\r\n", 0), 0u);
            EXPECT_EQ(std::filesystem::exists(folder.File("Results.prev.txt")), rows);
            EXPECT_EQ(std::filesystem::exists(folder.File("detail.prev.txt")), rows);
            if (rows) {
                EXPECT_EQ(folder.Read("Results.prev.txt"), oldResults);
                EXPECT_EQ(folder.Read("detail.prev.txt"), oldDetail);
            }
        }
    }
    // No room for the kept pair: nothing is emptied, nothing kept.
    for (const auto how : {TResultFiles::Writing::Appended, TResultFiles::Writing::Whole}) {
        ScratchFolder folder;
        std::ofstream(folder.File("Results.txt"), std::ios::binary) << oldResults;
        std::ofstream(folder.File("detail.txt"), std::ios::binary) << oldDetail;
        DiskFillsUp disk(oldResults.size() + 100);
        TResultFiles files(disk);
        const bool done = files.Start(folder.Str(), "New", how) && files.Finish();
        EXPECT_FALSE(done);
        EXPECT_NE(files.Problem().find("No space left on device"), std::string::npos) << files.Problem();
        EXPECT_EQ(folder.Read("Results.txt"), oldResults);
        EXPECT_EQ(folder.Read("detail.txt"), oldDetail);
        EXPECT_FALSE(std::filesystem::exists(folder.File("Results.prev.txt")));
    }
}

// Result files that are links (a folder sharing its results with another):
// the rows go to the links' targets, whether appended run by run on the form
// or put in place whole by a batch; the links stay links.
TEST(ResultFilesTest, ResultFilesThatAreLinksAreWrittenThrough)
{
    for (const auto how : {TResultFiles::Writing::Appended, TResultFiles::Writing::Whole}) {
        SCOPED_TRACE(static_cast<int>(how));
        ScratchFolder folder;
        std::filesystem::create_directory(folder.File("shared"));
        for (const char* name : {"Results.txt", "detail.txt"})
            std::filesystem::create_symlink(std::filesystem::path("shared") / name, folder.File(name));
        TResultFiles files;
        ASSERT_TRUE(files.Start(folder.Str(), "Linked", how)) << files.Problem();
        ASSERT_TRUE(files.AppendRun("30.0\t40.0\r\n", Detail360)) << files.Problem();
        ASSERT_TRUE(files.Finish()) << files.Problem();
        for (const char* name : {"Results.txt", "detail.txt"}) {
            EXPECT_TRUE(std::filesystem::is_symlink(folder.File(name))) << name;
            EXPECT_EQ(folder.Read(std::string("shared/") + name).rfind("Engine: Linked\r\n", 0), 0u) << name;
        }
        EXPECT_NE(folder.Read("shared/Results.txt").find("30.0\t40.0\r\n"), std::string::npos);
    }
}

// While the form has the files open, another program that wants them waits,
// then says they are busy and leaves them alone.
TEST(ResultFilesTest, FilesOpenOnTheFormAreBusyForOthers)
{
    ScratchFolder folder;
    TResultFiles form;
    ASSERT_TRUE(form.Start(folder.Str(), "P"));
    ASSERT_TRUE(form.AppendRun("row\r\n", Detail360));
    struct ShortWait {
        ShortWait() { plat::FileLock::SetWaitMilliseconds(200); }
        ~ShortWait() { plat::FileLock::SetWaitMilliseconds(5000); }
    } shortWait;
    TResultFiles other;
    ASSERT_TRUE(other.Start(folder.Str(), "Q", TResultFiles::Writing::Whole));
    EXPECT_FALSE(other.Finish());
    EXPECT_EQ(other.Problem(), "it is in use by another program (its lock file " +
                                   folder.File("prenmoor-results.lock") +
                                   " was not free within 200 ms); try again when that program is done with it");
    EXPECT_EQ(folder.Read("Results.txt"),
              ResultsHeadingLine("P") + ResultsColumnLine() + ResultsUnitLine() + "row\r\n");
    ASSERT_TRUE(form.Close());
    ASSERT_TRUE(other.Start(folder.Str(), "Q", TResultFiles::Writing::Whole));
    EXPECT_TRUE(other.Finish()) << other.Problem();
    EXPECT_EQ(folder.Read("Results.txt"), ResultsHeadingLine("Q") + ResultsColumnLine() + ResultsUnitLine());
}

// Neither file is emptied unless both can be written. A folder in place of
// one of them cannot be opened for writing, whoever runs the test.
TEST(ResultFilesTest, AFileThatCannotBeWrittenLeavesTheOtherAsItWas)
{
    const struct {
        const char* blocked; // made a folder
        const char* other;   // holds earlier results, or is absent
        bool otherExists;
    } cases[] = {
        {"detail.txt", "Results.txt", true},
        {"Results.txt", "detail.txt", true},
        {"Results.txt", "detail.txt", false},
        {"detail.txt", "Results.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.blocked) + (c.otherExists ? " / kept" : " / absent"));
        ScratchFolder folder;
        std::filesystem::create_directory(folder.File(c.blocked));
        if (c.otherExists)
            std::ofstream(folder.File(c.other), std::ios::binary) << "earlier rows\r\n";
        TResultFiles files;
        EXPECT_FALSE(files.Start(folder.Str(), "Pacific 20x28"));
        EXPECT_FALSE(files.IsOpen());
        if (c.otherExists)
            EXPECT_EQ(folder.Read(c.other), "earlier rows\r\n");
        else
            EXPECT_FALSE(std::filesystem::exists(folder.File(c.other)));
    }
}

} // namespace
} // namespace prenmoor

// The formats of Results.txt and detail.txt.
#include "ResultFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
        {0, 5, 0},       {-0.3, 5, 0},      {2.5, 5, 0},       {3.5, 4, 0},     {0.125, 4, 2},
        {3.456, 4, 2},   {-1.25, 4, 1},     {1e-7, 10, 6},     {5e-7, 10, 6},   {123456.789, 4, 1},
        {0.9533101, 10, 6}, {25693.6, 5, 0}, {1e21, 5, 0},      {-0.0, 4, 1},    {99.95, 4, 1},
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
    TResultRow r;
    r.CutOff = 30.0;
    r.Speed = 55;
    r.SteamCons = 25694.4;
    r.SteamConsMod = 0;
    r.Ihp = 1716.2;
    r.BackPsig = 3.456;
    r.TractiveEffort = 11703.3;
    r.Mep = 83.64;
    r.Efficiency = 12.55;
    r.Cover = 150;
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
    test::TempFolder folder;
    TResultFiles files;
    ASSERT_TRUE(files.Start(folder.Str(), "First"));
    files.AppendResult("row\r\n");
    files.AppendDetail("row\r\n");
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
    TResultFiles files;
    EXPECT_FALSE(files.Start("/nonexistent-folder/for-sure", "X"));
    EXPECT_FALSE(files.IsOpen());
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
        test::TempFolder folder;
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

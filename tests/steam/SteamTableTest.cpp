// The generated steam table: the shipped files are exactly what the generator
// writes, and the table has the order and values the program relies on.
#include "If97.h"
#include "SteamTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SteamTable, ShippedFilesAreTheGeneratorsOutput)
{
    const std::vector<unsigned char> generated = steamgen::Encode(steamgen::BuildTable());
    ASSERT_EQ(generated.size(), 21000u);
    for (const char* path : {STEAM_SHIPPED_TABLE, STEAM_SAMPLE_TABLE, STEAM_BUILT_TABLE}) {
        SCOPED_TRACE(path);
        const std::vector<unsigned char> shipped = ReadFile(path);
        ASSERT_EQ(shipped.size(), generated.size());
        EXPECT_TRUE(shipped == generated) << "regenerate with steamgen";
    }
}

TEST(SteamTable, FileIsLittleEndianRowMajor)
{
    steamgen::Table t{};
    t[0][0] = 1.0;  // 3F F0 00 00 00 00 00 00
    t[1][6] = -2.5; // C0 04 00 00 00 00 00 00
    const std::vector<unsigned char> b = steamgen::Encode(t);
    ASSERT_EQ(b.size(), 21000u);
    EXPECT_EQ(b[6], 0xF0);
    EXPECT_EQ(b[7], 0x3F);
    const std::size_t at = (1 * 7 + 6) * 8;
    EXPECT_EQ(b[at + 6], 0x04);
    EXPECT_EQ(b[at + 7], 0xC0);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(b[at + i], 0) << i;
}

TEST(SteamTable, PressureRisesThroughTheLastRow)
{
    const steamgen::Table t = steamgen::BuildTable();
    EXPECT_EQ(steamgen::CheckTable(t), "");
    for (int k = 1; k < steamgen::Rows; ++k)
        EXPECT_GT(t[k][steamgen::Pressure], t[k - 1][steamgen::Pressure]) << "row " << k;
    // Row 373 lies below the critical point, row 374 above it.
    EXPECT_LT(t[373][steamgen::Pressure], if97::pc);
    EXPECT_GT(t[374][steamgen::Pressure], if97::pc);
}

TEST(SteamTable, RowsHoldTheSaturationStateAtTheirTemperature)
{
    const steamgen::Table t = steamgen::BuildTable();
    // 100 degrees C.
    EXPECT_NEAR(t[100][steamgen::Pressure], 0.101418, 5e-7);
    EXPECT_NEAR(t[100][steamgen::EnthLiquid], 419.10, 0.005);
    EXPECT_NEAR(t[100][steamgen::EnthVapour], 2675.57, 0.005);
    // Row 0 is 0 degrees C, the lower end of IF97.
    EXPECT_NEAR(t[0][steamgen::Pressure], 0.000611213, 1e-9);
    // Either side of the change from regions 1 and 2 to region 3 at 350 C
    // the enthalpies run on smoothly: the second difference stays small.
    for (int k = 349; k <= 352; ++k)
        for (int c : {steamgen::EnthLiquid, steamgen::EnthVapour}) {
            const double d2 = t[k + 1][c] - 2 * t[k][c] + t[k - 1][c];
            EXPECT_LT(std::fabs(d2), 0.5) << "row " << k << " column " << c;
        }
    // Row 374: the critical state, liquid and vapour alike.
    const if97::State crit = if97::Region3(if97::rhoc, if97::Tc);
    EXPECT_EQ(t[374][steamgen::EnthLiquid], crit.h);
    EXPECT_EQ(t[374][steamgen::EnthVapour], crit.h);
    EXPECT_NEAR(crit.h, 2087.5, 0.1);
}

TEST(SteamTable, CheckFindsATableTheProgramCannotUse)
{
    steamgen::Table t = steamgen::BuildTable();
    t[374][steamgen::Pressure] = t[373][steamgen::Pressure];
    EXPECT_NE(steamgen::CheckTable(t), "");
    t = steamgen::BuildTable();
    t[200][steamgen::EnthLiquid] = t[200][steamgen::EnthVapour];
    EXPECT_NE(steamgen::CheckTable(t), "");
}

} // namespace

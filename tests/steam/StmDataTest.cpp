// TStmData: loading BINPSTM.BIN and looking up the saturation state by
// pressure, with the message boxes the user sees.
#include "StmData.h"
#include "../ScratchFolder.h"
#include "SteamTableFile.h"

#include "Errors.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plat::RecordingUi;
using plat::ShownBox;
using prenmoor::SteamState;
using prenmoor::TStmData;

constexpr int P = TStmData::ColPsat;

// A file that cannot be opened gives an empty vector, not an error, so BytesPastTheTableAreIgnored
// asserts the size before it uses the bytes.
std::vector<char> ShippedBytes()
{
    std::ifstream f(STEAM_SHIPPED_TABLE, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Writes `bytes` as the file `name` of `folder`; its path.
std::string WriteFile(const ScratchFolder& folder, const std::string& name, const std::vector<char>& bytes)
{
    // The stream is local, so it is flushed and closed before the caller gets the path. Opening it
    // empties an existing file of that name, which lets one test write short.bin again for each
    // size.
    std::ofstream f(folder.Path() / name, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return folder.File(name);
}

// These boxes are compared whole with what the recorder holds, so kind, text and caption must all
// match.
ShownBox OutOfRangeBox() { return {ShownBox::Kind::Message, "Out of range of Steam Tables", "Try Again?"}; }
ShownBox NegativeBox() { return {ShownBox::Kind::Message, "Pressure cannot be negative", "Message"}; }
// The box for a table file that cannot be opened: its text, then the file and
// the system's reason.
ShownBox OpenFailedBox(const std::string& fileAndReason)
{
    return {ShownBox::Kind::Message, "Failed to open steam file, 'binpstm.bin': " + fileAndReason, "Message"};
}

// ------------------------------------------------------------------ lookups

class SteamLookup : public testing::Test {
protected:
    // Declared before the table because members are built in the order they are declared, and the
    // table needs the recorder when it is built. Each test gets a new fixture, so the list of
    // boxes starts without those of other tests.
    RecordingUi ui;
    TStmData table{ui, STEAM_SHIPPED_TABLE};

    // Test pressures are made from the loaded rows themselves, so they match the table to the last
    // bit, which a rounded literal might not.
    double Pres(int k) const { return table.Row(k)[P]; }

    // Works out the expected state by linear interpolation between two rows: row 150.5 gives k =
    // 150 and f = 0.5, the midpoint of rows 150 and 151. It reads row k + 1, so `row` must be at
    // least 0 and below 374.
    void ExpectRow(const SteamState& s, double row)
    {
        const int k = static_cast<int>(row);
        const double f = row - k;
        for (int c = 0; c < TStmData::Cols; ++c) {
            const double a = table.Row(k)[c], b = table.Row(k + 1)[c];
            // The margin is relative to the entry, with a tiny fixed part so that an entry of zero
            // would still leave room for rounding.
            EXPECT_NEAR(s.v[c], a + f * (b - a), 1e-12 * std::fabs(a) + 1e-15) << "column " << c;
        }
        EXPECT_NEAR(s.v[TStmData::ColRow], row, 1e-9);
    }
    // A refused lookup must leave zeros, so that a caller never goes on with the state of an
    // earlier lookup.
    void ExpectRefused(const SteamState& s)
    {
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(s.v[c], 0.0) << "value " << c;
    }
};

TEST_F(SteamLookup, PressureOfARowGivesExactlyThatRow)
{
    SteamState s;
    // The second argument says how the third is read: 1 for a pressure, 0 for a row number. The
    // result is 0 for a state found and 1 for a refusal.
    ASSERT_EQ(table.Lookup(s, 1, Pres(100)), 0);
    EXPECT_EQ(s.v[TStmData::ColRow], 100.0);
    for (int c = 0; c < TStmData::Cols; ++c)
        EXPECT_EQ(s.v[c], table.Row(100)[c]) << "column " << c;
    // That row is 100 degrees C: boiling water.
    EXPECT_NEAR(s.v[TStmData::ColPsat], 0.101418, 5e-7);
    EXPECT_NEAR(s.v[TStmData::ColHf], 419.10, 0.005);
    EXPECT_NEAR(s.v[TStmData::ColHg], 2675.57, 0.005);
    EXPECT_TRUE(ui.shown.empty());
}

// Pressures inside the table, and the row numbers they must give.
TEST_F(SteamLookup, PressuresBetweenRowsAreInterpolated)
{
    // The row number runs linearly with pressure between neighbouring rows: a quarter of the step
    // from Pres(20) to Pres(21) must give 20.25. The pressure of row 0 itself is accepted.
    const struct {
        const char* what;
        double pressure;
        double row;
    } cases[] = {
        {"halfway between rows 150 and 151", 0.5 * (Pres(150) + Pres(151)), 150.5},
        {"a quarter of the way from 20 to 21", Pres(20) + 0.25 * (Pres(21) - Pres(20)), 20.25},
        {"between the last two rows", Pres(373) + 0.6 * (Pres(374) - Pres(373)), 373.6},
        {"the pressure of row 0", Pres(0), 0.0},
        {"just above row 0", Pres(0) + 0.5 * (Pres(1) - Pres(0)), 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SteamState s;
        ASSERT_EQ(table.Lookup(s, 1, c.pressure), 0);
        ExpectRow(s, c.row);
    }
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(SteamLookup, PressuresOutsideTheTableAreRefused)
{
    // The upper limit is exclusive, so the pressure of row 374 itself is refused. std::nextafter
    // gives the largest double below Pres(0), which pins the lower limit to the last bit, with no
    // tolerance.
    const struct {
        const char* what;
        double pressure;
    } cases[] = {
        {"the pressure of row 374", Pres(374)},
        {"above the pressure of row 374", 1.01 * Pres(374)},
        {"far above the table", 1e6},
        {"below the pressure of row 0", 0.5 * Pres(0)},
        {"just below the pressure of row 0", std::nextafter(Pres(0), 0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by all the cases, so it is emptied before each one; the check
        // below expects exactly one box.
        ui.shown.clear();
        SteamState s;
        for (double& x : s.v)
            x = 99.0; // a refused lookup clears whatever was there
        EXPECT_EQ(table.Lookup(s, 1, c.pressure), 1);
        ExpectRefused(s);
        EXPECT_EQ(ui.shown, std::vector<ShownBox>{OutOfRangeBox()});
    }
}

TEST_F(SteamLookup, ZeroAndNegativePressuresStandForTheLowestPressure)
{
    SteamState lowest;
    ASSERT_EQ(table.Lookup(lowest, 1, 0.0007), 0);
    EXPECT_GT(lowest.v[TStmData::ColRow], 1.0);
    EXPECT_LT(lowest.v[TStmData::ColRow], 3.0);

    SteamState zero;
    ASSERT_EQ(table.Lookup(zero, 1, 0.0), 0);
    EXPECT_TRUE(ui.shown.empty()) << "zero is taken silently";
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(zero.v[c], lowest.v[c]);

    // A negative pressure shows a box but still succeeds with the same state as zero, unlike a
    // small positive pressure below row 0, which is refused.
    SteamState negative;
    ASSERT_EQ(table.Lookup(negative, 1, -1.0), 0);
    EXPECT_EQ(ui.shown, std::vector<ShownBox>{NegativeBox()});
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(negative.v[c], lowest.v[c]);
}

TEST_F(SteamLookup, RowNumbersAreLookedUpDirectly)
{
    SteamState s;
    // 373.25 has an exact binary form, so the row number can be compared without a tolerance.
    ASSERT_EQ(table.Lookup(s, 0, 373.25), 0);
    ExpectRow(s, 373.25);
    EXPECT_EQ(s.v[TStmData::ColRow], 373.25);
    ASSERT_EQ(table.Lookup(s, 0, 0.0), 0);
    EXPECT_EQ(s.v[TStmData::ColPsat], Pres(0));
    // The largest double below 374 is still accepted while 374.0 is refused below: the valid range
    // is 0 <= row < 374.
    ASSERT_EQ(table.Lookup(s, 0, std::nextafter(374.0, 0.0)), 0);
    EXPECT_TRUE(ui.shown.empty());

    // Cutting -0.5 to an integer would give row 0, so the range has to be tested on the number as
    // given. On this first pass `s` still holds the last good state, which must be cleared.
    for (double row : {-0.5, 374.0, 400.0}) {
        SCOPED_TRACE(row);
        ui.shown.clear();
        EXPECT_EQ(table.Lookup(s, 0, row), 1);
        ExpectRefused(s);
        EXPECT_EQ(ui.shown, std::vector<ShownBox>{OutOfRangeBox()});
    }
}

TEST_F(SteamLookup, NotANumberIsAnInvalidOperation)
{
    // Every ordered comparison with NaN is false, so a plain range test can let it slip through.
    // Both kinds of lookup must throw instead, and show no box.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SteamState s;
    EXPECT_THROW(table.Lookup(s, 1, nan), plat::EInvalidOp);
    EXPECT_THROW(table.Lookup(s, 0, nan), plat::EInvalidOp);
    EXPECT_TRUE(ui.shown.empty());
}

// ------------------------------------------------------------------ loading

TEST(SteamLoad, ReadsLittleEndianDoublesWhateverTheHost)
{
    // 375 rows of 7 doubles of 8 bytes make 21000. All but three entries stay zero, so loading
    // must not depend on the pressures rising.
    std::vector<char> bytes(21000, 0);
    // The values are spelled out byte by byte, lowest byte first, so the test does not lean on the
    // host's own byte order.
    const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};                  // 1.0
    const unsigned char pi[8] = {0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40}; // 3.141592653589793
    const unsigned char neg[8] = {0, 0, 0, 0, 0, 0, 0x04, 0xC0};                  // -2.5
    std::copy(one, one + 8, bytes.begin());
    std::copy(pi, pi + 8, bytes.begin() + 8);
    // Row 374, column 6 is the last entry: (374 * 7 + 6) * 8 = 20992, the start of the final eight
    // bytes.
    std::copy(neg, neg + 8, bytes.begin() + (374 * 7 + 6) * 8);
    ScratchFolder dir;
    RecordingUi ui;
    TStmData t(ui, WriteFile(dir, "order.bin", bytes));
    EXPECT_EQ(t.Row(0)[0], 1.0);
    EXPECT_EQ(t.Row(0)[1], 3.141592653589793);
    EXPECT_EQ(t.Row(374)[6], -2.5);
    EXPECT_EQ(t.Row(0)[2], 0.0);
}

TEST(SteamLoad, BytesPastTheTableAreIgnored)
{
    ScratchFolder dir;
    std::vector<char> bytes = ShippedBytes();
    ASSERT_EQ(bytes.size(), 21000u);
    RecordingUi ui;
    TStmData plain(ui, WriteFile(dir, "plain.bin", bytes));
    // 100 extra bytes are one row of 56 and part of another, so the surplus is not a whole number
    // of rows.
    bytes.insert(bytes.end(), 100, '\x7f');
    TStmData longer(ui, WriteFile(dir, "longer.bin", bytes));
    for (int k = 0; k < TStmData::Rows; ++k)
        for (int c = 0; c < TStmData::Cols; ++c)
            ASSERT_EQ(longer.Row(k)[c], plain.Row(k)[c]) << k << "," << c;
    EXPECT_TRUE(ui.shown.empty());
}

// A file shorter than the whole table would leave rows of zeros that break
// the pressure search: it is refused when it is loaded, with a message that
// names it, and the run is abandoned.
TEST(SteamLoad, ShortFileIsRefusedNamingTheFile)
{
    ScratchFolder dir;
    const std::vector<char> all = ShippedBytes();
    // An empty file, exactly one row, 100 rows and 20 bytes (which ends in the middle of a value),
    // and a file one byte short.
    for (std::size_t size : {std::size_t{0}, std::size_t{56}, std::size_t{100 * 56 + 20}, all.size() - 1}) {
        SCOPED_TRACE(size);
        const std::string path = WriteFile(dir, "short.bin", std::vector<char>(all.begin(), all.begin() + size));
        RecordingUi ui;
        const bool completed = plat::RunHandler(ui, [&] { TStmData t(ui, path); });
        EXPECT_FALSE(completed);
        // Exactly one box: the loader and the handler must not both report the same failure.
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, "Message");
        EXPECT_NE(ui.shown[0].text.find("'" + path + "'"), std::string::npos) << ui.shown[0].text;
        EXPECT_NE(ui.shown[0].text.find("incomplete"), std::string::npos) << ui.shown[0].text;
    }
}

TEST(SteamLoad, DefaultFileIsBinpstmInTheWorkingFolder)
{
    ScratchFolder dir;
    const fs::path before = fs::current_path();
    WriteFile(dir, "BINPSTM.BIN", ShippedBytes());
    fs::current_path(dir.Path());
    RecordingUi ui;
    // Set as the last step inside the handler, so it stays false if loading throws and the handler
    // swallows the exception.
    bool loaded = false;
    double p100 = 0;
    plat::RunHandler(ui, [&] {
        TStmData t(ui);
        p100 = t.Row(100)[P];
        loaded = true;
    });
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before other tests run.
    fs::current_path(before);
    EXPECT_TRUE(loaded);
    EXPECT_NEAR(p100, 0.101418, 5e-7);
    EXPECT_TRUE(ui.shown.empty());
}

// A missing table abandons the run after its message box; the handler
// boundary shows nothing more and the program carries on.
TEST(SteamLoad, MissingFileShowsItsBoxAndAbandonsTheRun)
{
    ScratchFolder dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    RecordingUi ui;
    bool afterwards = false;
    const bool completed = plat::RunHandler(ui, [&] {
        TStmData t(ui);
        afterwards = true;
    });
    fs::current_path(before);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(afterwards);
    EXPECT_EQ(ui.shown, std::vector<ShownBox>{OpenFailedBox("BINPSTM.BIN: No such file or directory")});

    ui.shown.clear();
    const std::string nowhere = (dir.Path() / "nowhere" / "BINPSTM.BIN").string();
    // Called without the handler, so the exception itself is seen: EAbort, the kind that the
    // handler ends without a second box.
    EXPECT_THROW(TStmData(ui, nowhere), plat::EAbort);
    EXPECT_EQ(ui.shown, std::vector<ShownBox>{OpenFailedBox(nowhere + ": No such file or directory")});

    // A folder of that name opens but cannot be read.
    ui.shown.clear();
    // Here the failure comes from reading, not from opening, yet the user must get the same box
    // with the system's reason for it.
    fs::create_directory(dir.Path() / "BINPSTM.BIN");
    const std::string folder = (dir.Path() / "BINPSTM.BIN").string();
    EXPECT_THROW(TStmData(ui, folder), plat::EAbort);
    EXPECT_EQ(ui.shown, std::vector<ShownBox>{OpenFailedBox(folder + ": Is a directory")});
}

// Really closes the file, so no handle leaks, then reports failure with EOF as std::fclose would.
int FailingClose(std::FILE* f)
{
    std::fclose(f);
    return EOF;
}

TEST(SteamLoad, FailedCloseShowsABoxAndAbandonsTheRun)
{
    RecordingUi ui;
    // The shipped table itself loads without a box, so the only box can come from the close. Even
    // with the data read, a failed close ends the run.
    const bool completed = plat::RunHandler(ui, [&] { TStmData t(ui, STEAM_SHIPPED_TABLE, &FailingClose); });
    EXPECT_FALSE(completed);
    const std::vector<ShownBox> want{{ShownBox::Kind::Message, "Failed to close BINARY file", "Message"}};
    EXPECT_EQ(ui.shown, want);
}

} // namespace

// A run takes the working folder's table when there is one; otherwise the
// one beside the program (none beside this test), otherwise the folder's
// name, so that the loader's message names the file looked for.
TEST(SteamTablePath, WorkingFolderFirst)
{
    const ScratchFolder scratch;
    const std::filesystem::path dir = scratch.Path();
    const std::string inFolder = (dir / "BINPSTM.BIN").string();
    // The folder is still empty, so this is the last fallback. The same path is expected again
    // below, once the file exists.
    EXPECT_EQ(steamfile::PathFor(dir.string()), inFolder);
    // The temporary stream closes at the end of this statement, so the file is there for the next
    // call. One byte is no valid table: the path is chosen without judging the contents.
    std::ofstream(inFolder, std::ios::binary) << "x";
    EXPECT_EQ(steamfile::PathFor(dir.string()), inFolder);
}

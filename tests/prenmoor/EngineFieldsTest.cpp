// The engine boxes: what a pick shows and what ReadEngineFields takes back.
#include "EngineBoxes.h"
#include "PrenmoorSamples.h"

#include <gtest/gtest.h>

namespace prenmoor {
namespace {

TEST(EngineFieldsTest, PickShowsThreeSignificantDigits)
{
    shed::PrenmoorEngine e = SampleEngines()[0];
    // The values are picked to show the rounding: 1.066 goes up to 1.07, 22.46 keeps one decimal
    // as 22.5, and 1234 has more than three digits before the point, so it turns to exponent form,
    // 1.23E3.
    e.Lap = 1.066;
    e.Perim = 22.46;
    e.Suptemp = 1234;
    TEngineFields f;
    ShowEngineFields(e, f);
    EXPECT_EQ(f.EdName, "Pacific 20x28");
    EXPECT_EQ(f.EdLoco, "1");
    EXPECT_EQ(f.Ed_Lap, "1.07");
    EXPECT_EQ(f.Ed_perim, "22.5");
    EXPECT_EQ(f.Ed_suptemp, "1.23E3");
    EXPECT_EQ(f.Ed_m, "1.3"); // 1.3001 as stored
    EXPECT_EQ(f.Ed_Nc, "2");
    EXPECT_EQ(f.Ed_pex, "0");
    EXPECT_EQ(f.Ed_Db, "5.5");
}

TEST(EngineFieldsTest, StationaryEngineShowsNoWheelOrBlastOrifice)
{
    shed::PrenmoorEngine e = SampleEngines()[1];
    e.Db = 3;
    e.Wdia = 60;
    e.Pex = 4.5;
    TEngineFields f;
    ShowEngineFields(e, f);
    // Only the boxes fall to 0: the record still holds 3 and 60, which the second show below
    // brings out.
    EXPECT_EQ(f.Ed_Db, "0");
    EXPECT_EQ(f.Ed_wdia, "0");
    EXPECT_EQ(f.Ed_pex, "4.5");
    e.Loco = 2; // neither: every box shows its value
    ShowEngineFields(e, f);
    EXPECT_EQ(f.Ed_Db, "3");
    EXPECT_EQ(f.Ed_wdia, "60");
}

TEST(EngineFieldsTest, ReadingBackTakesTheShownValuesAndAddsToTheCompressionIndex)
{
    shed::PrenmoorEngine e = SampleEngines()[0];
    e.Lap = 1.066;
    e.Pex = 7; // kept: a locomotive's exhaust pressure is not read
    TEngineFields f;
    ShowEngineFields(e, f);
    // These two go to TFormValues and not to the engine record, so the test fills them in itself.
    f.Ed_Tcover = "150";
    f.Ed_Cb = "0.85";
    TFormValues v;
    shed::PrenmoorEngine back = e;
    ASSERT_EQ(ReadEngineFields(f, back, v), 0);
    EXPECT_EQ(back.Lap, 1.07);
    // Written as a sum because the comparison is exact: the box holds 1.3 and reading adds 0.0001,
    // which restores the stored 1.3001.
    EXPECT_EQ(back.M, 1.3 + 0.0001);
    EXPECT_EQ(back.Pex, 7);
    EXPECT_EQ(back.Db, 5.5);
    EXPECT_EQ(v.Tcover, 150);
    EXPECT_EQ(v.Cb, 0.85);
    // Read again: the compression index gains 0.0001 from the box, not twice.
    ASSERT_EQ(ReadEngineFields(f, back, v), 0);
    EXPECT_EQ(back.M, 1.3 + 0.0001);
}

TEST(EngineFieldsTest, StationaryEngineKeepsItsOrificeWheelAndBlastCoefficient)
{
    shed::PrenmoorEngine e = SampleEngines()[1];
    e.Db = 3;
    e.Wdia = 60;
    TEngineFields f;
    ShowEngineFields(e, f);
    f.Ed_pex = "2.5";
    f.Ed_Tcover = "120";
    // Text that is no number would raise a conversion error if it were parsed, so the return of 0
    // below proves this box is skipped for a stationary engine.
    f.Ed_Cb = "not read";
    TFormValues v{0, 0.9};
    ASSERT_EQ(ReadEngineFields(f, e, v), 0);
    EXPECT_EQ(e.Pex, 2.5);
    // The boxes for these two show 0, so reading them would have wiped out the stored 3 and 60.
    EXPECT_EQ(e.Db, 3);
    EXPECT_EQ(e.Wdia, 60);
    EXPECT_EQ(v.Cb, 0.9);
}

TEST(EngineFieldsTest, EmptyNameReadsNothingAndABadBoxStopsThere)
{
    shed::PrenmoorEngine e = SampleEngines()[0];
    TEngineFields f;
    ShowEngineFields(e, f);
    f.EdName.clear();
    f.Ed_Lap = std::string(1, '9');
    TFormValues v;
    EXPECT_EQ(ReadEngineFields(f, e, v), 1);
    EXPECT_EQ(e.Lap, 1.6);

    f.EdName = "Pacific 20x28";
    f.Ed_Cd = "0,8";
    try {
        // Values taken before the error are not rolled back, so a caller that wants all or nothing
        // has to read into a copy.
        ReadEngineFields(f, e, v);
        FAIL() << "no conversion error";
    } catch (const EFieldConvertError& err) {
        EXPECT_STREQ(err.what(), "Discharge coefficient: '0,8' is not a valid floating point value");
        EXPECT_EQ(err.Control(), "Ed_Cd");
    }
    EXPECT_EQ(e.Lap, 9);     // before the bad box: taken
    EXPECT_EQ(e.Xicv, 0.09); // after it: untouched
}

} // namespace
} // namespace prenmoor

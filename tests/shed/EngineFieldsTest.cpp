/*
 * Checks the tables that describe the fields of both engine records, and the range rules built on
 * them. One template walks a table beside the encoded bytes of its record, which ties the order of
 * the table to the file layout. The other tests start from sample engines, spoil one value at a
 * time and compare the full message, so wording, field order and number format are all part of
 * what is fixed here. Several of them pick fields by index, so they depend on the table order that
 * the first test proves.
 */
#include "EngineFields.h"
#include "KestrowSampleEngines.h"
#include "PrenmoorSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// The tables name every field of the records once, in record order: each
// field's setter reaches the field of its name at its offset in the file.
template <class Engine, class Fields>
void ExpectRecordOrder(Fields fields, std::size_t firstOffset)
{
    std::size_t offset = firstOffset;
    for (const auto& field : fields) {
        Engine e{};
        // A fresh zeroed record for each field means that a setter reaching the wrong member
        // leaves 0 at the expected offset.
        field.set(e, 7);
        std::uint8_t bytes[Engine::RecordSize]{};
        e.Encode(bytes);
        // The offset grows by the size of each field, 4 or 8. The bytes are copied out because a
        // double need not lie on a multiple of 8.
        if (field.integer) {
            std::int32_t v = 0;
            std::memcpy(&v, bytes + offset, 4);
            EXPECT_EQ(v, 7) << field.name;
            offset += 4;
        } else {
            double v = 0;
            std::memcpy(&v, bytes + offset, 8);
            EXPECT_EQ(v, 7.0) << field.name;
            offset += 8;
        }
        EXPECT_EQ(field.get(e), 7.0) << field.name;
    }
    // Prenmoor's table leaves out the 24 reserved bytes at the end, so its walk stops at 200 - 24
    // = 176.
    EXPECT_EQ(offset, Engine::RecordSize - (std::is_same_v<Engine, shed::PrenmoorEngine> ? 24 : 0));
}

TEST(EngineFields, TablesFollowTheRecordLayouts)
{
    ExpectRecordOrder<shed::KestrowEngine>(shed::KestrowFields(), 32);
    ExpectRecordOrder<shed::PrenmoorEngine>(shed::PrenmoorFields(), 32);
}

TEST(EngineFields, EverySampleEngineFits)
{
    for (const auto& sample : kestrow::SampleEngines())
        EXPECT_EQ(shed::RangeProblem(sample.record), "");
    for (const auto& sample : prenmoor::SampleEngines())
        EXPECT_EQ(shed::RangeProblem(sample), "");
}

TEST(EngineFields, RangeTexts)
{
    const auto k = shed::KestrowFields();
    const auto p = shed::PrenmoorFields();
    EXPECT_EQ(k[0].range.Text("in"), "0 .. 1000 in, 0 excluded");
    // Twenty doubles from byte 32 end at 192, where ValveType lies, so it has index 20.
    EXPECT_EQ(k[20].range.Text(), "-1 or 1");
    EXPECT_EQ(p[0].range.Text(), "0 or 1");
    EXPECT_EQ(p[6].range.Text(), "0 .. 1, 0 excluded");
    EXPECT_EQ(p[15].range.Text(), "1 .. 100");
}

TEST(EngineFields, ProblemsNameTheEngineTheFieldItsValueAndRange)
{
    auto k = kestrow::SampleEngines()[0].record;
    k.Conrod = -126;
    EXPECT_EQ(shed::RangeProblem(k),
              "Engine \"Pacific 20x28\": Conrod = -126 is outside its range 0 .. 1000 in, 0 excluded");
    k.Conrod = 126;
    k.ValveType = 7;
    EXPECT_EQ(shed::RangeProblem(k), "Engine \"Pacific 20x28\": ValveType = 7 is outside its range -1 or 1");
    k.ValveType = 1;
    // A slot-and-die gear takes no part of its suspension fields: any finite
    // value passes, but not a NaN, which no form could show.
    k.Susp = -5;
    EXPECT_EQ(shed::RangeProblem(k), "");
    k.Susploc = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(shed::RangeProblem(k),
              "Engine \"Pacific 20x28\": Susploc = NaN is not a finite number (its range "
              "is 0 .. 1000 in, 0 excluded)");
    // The other rod type brings the suspension fields into play. Susp still holds the -5 that
    // passed above, and Susploc is made valid so that Susp alone is at fault.
    k.RadiusRodType = -1;
    k.Susploc = 60;
    EXPECT_EQ(shed::RangeProblem(k),
              "Engine \"Pacific 20x28\": Susp = -5 is outside its range 0 .. 1000 in, 0 excluded");

    auto p = prenmoor::SampleEngines()[1]; // stationary
    // A stationary engine may leave these two at 0, while its Pex is still checked.
    p.Wdia = 0;
    p.Db = 0;
    EXPECT_EQ(shed::RangeProblem(p), "");
    p.Pex = -15;
    EXPECT_EQ(shed::RangeProblem(p),
              "Engine \"Mill engine 18x36\": Pex = -15 is outside its range -14.7 .. 3000 psig, -14.7 excluded");
    p.Pex = 0;
    p.Suptemp = std::numeric_limits<double>::infinity();
    EXPECT_EQ(shed::RangeProblem(p),
              "Engine \"Mill engine 18x36\": Suptemp = +Inf is not a finite number (its "
              "range is 0 .. 374 degC)");
}

TEST(EngineFields, IntegerFieldsStoreWholeNumbersOnly)
{
    const auto& nc = shed::PrenmoorFields()[15];
    ASSERT_STREQ(nc.name, "Nc");
    EXPECT_TRUE(shed::IsStorable(nc, 2.0));
    EXPECT_FALSE(shed::IsStorable(nc, 2.5));
    // 3e9 is whole but above 2147483647, the largest 32-bit integer.
    EXPECT_FALSE(shed::IsStorable(nc, 3e9));
    EXPECT_FALSE(shed::IsStorable(nc, std::nan("")));
    EXPECT_TRUE(shed::IsStorable(shed::PrenmoorFields()[1], 2.5));
}

} // namespace

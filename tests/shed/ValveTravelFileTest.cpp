/*
 * Checks how a table of valve values is turned into bytes and read back from a file. A sample
 * table is encoded and written whole, cut short or not at all, and the reader's status, byte count
 * and slots are compared with what was written.
 */
#include "ValveTravelFile.h"
#include "../ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

shed::ValveTable SampleTable()
{
    shed::ValveTable t{};
    // The values rise from slot to slot, so one read from the wrong place would not match.
    for (int i = 0; i <= shed::valve_slot::TravelAt360; ++i)
        t[i] = 0.01 * i - 0.9;
    for (int e = 0; e < shed::valve_slot::EventCount; ++e)
        t[shed::valve_slot::FirstEvent + e] = 10.5 * (e + 1);
    t[shed::valve_slot::Mark] = shed::valve_slot::MarkValue;
    return t;
}

TEST(ValveTravelFileTest, BytesAreLittleEndianDoublesFromTheFirstSlot)
{
    shed::ValveTable t{};
    t[0] = 1.0;                      // 3FF0000000000000
    t[shed::valve_slot::Mark] = 2.0; // 4000000000000000
    const auto bytes = shed::EncodeValveTable(t);
    ASSERT_EQ(bytes.size(), 1560u);
    EXPECT_EQ(bytes[7], 0x3F);
    EXPECT_EQ(bytes[6], 0xF0);
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(bytes[b], 0);
    // Slot 190 starts at byte 1520, and its highest byte comes last, at 1527.
    EXPECT_EQ(bytes[190 * 8 + 7], 0x40);
}

TEST(ValveTravelFileTest, FileRoundTripAndShortFile)
{
    const ScratchFolder dir;
    const std::string path = dir.File("valve.bin");
    const auto table = SampleTable();
    const auto bytes = shed::EncodeValveTable(table);
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    shed::ValveTable read{};
    std::size_t got = 0;
    EXPECT_EQ(shed::ReadValveFile(path, read, got), shed::ValveFileStatus::Ok);
    EXPECT_EQ(got, 1560u);
    EXPECT_EQ(read, table);

    // A cut file gives the values it holds whole; the rest keep theirs.
    {
        // 803 bytes are 100 whole doubles and 3 bytes of the next, so slot 99 is read and slot 100
        // keeps its -1.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 803);
    }
    shed::ValveTable partial{};
    partial.fill(-1.0);
    EXPECT_EQ(shed::ReadValveFile(path, partial, got), shed::ValveFileStatus::Short);
    EXPECT_EQ(got, 803u);
    EXPECT_EQ(partial[99], table[99]);
    EXPECT_EQ(partial[100], -1.0);

    std::filesystem::remove(path);
    EXPECT_EQ(shed::ReadValveFile(path, partial, got), shed::ValveFileStatus::CannotOpen);
}

} // namespace

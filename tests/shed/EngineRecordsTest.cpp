#include "EngineRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using shed::KestrowEngine;
using shed::PrenmoorEngine;

template <class Rec>
std::vector<std::uint8_t> Encoded(const Rec& r)
{
    std::vector<std::uint8_t> b(Rec::RecordSize);
    r.Encode(b.data());
    return b;
}

std::vector<std::uint8_t> LE64(double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    std::vector<std::uint8_t> b(8);
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(u >> (8 * i));
    return b;
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n)
{
    return {b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n)};
}

// Any 216 or 200 bytes read from a file are written back unchanged: every
// field, the reserved bytes and whatever follows a name's NUL.
TEST(EngineRecords, ArbitraryBytesRoundTripExactly)
{
    std::mt19937 gen(7);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<std::uint8_t> k(KestrowEngine::RecordSize), p(PrenmoorEngine::RecordSize);
        for (auto& b : k)
            b = static_cast<std::uint8_t>(gen());
        for (auto& b : p)
            b = static_cast<std::uint8_t>(gen());
        KestrowEngine ke;
        ke.Decode(k.data());
        PrenmoorEngine pe;
        pe.Decode(p.data());
        EXPECT_EQ(Encoded(ke), k);
        EXPECT_EQ(Encoded(pe), p);
    }
}

TEST(EngineRecords, KestrowFieldOffsets)
{
    KestrowEngine r;
    shed::SetNameText(r.Name, "Pacific 20x28");
    r.Conrod = 126;
    r.Mcrank = 28;
    r.Port = 1.75;
    r.ValveType = -1;
    r.RadiusRodType = 1;
    r.Susp = 9.5;
    r.Susploc = -3.25;
    const auto b = Encoded(r);
    ASSERT_EQ(b.size(), 216u);
    EXPECT_EQ(std::memcmp(b.data(), "Pacific 20x28\0", 14), 0);
    EXPECT_EQ(Slice(b, 32, 8), LE64(126));
    EXPECT_EQ(Slice(b, 40, 8), LE64(28));
    EXPECT_EQ(Slice(b, 184, 8), LE64(1.75));
    EXPECT_EQ(Slice(b, 192, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Slice(b, 196, 4), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 200, 8), LE64(9.5));
    EXPECT_EQ(Slice(b, 208, 8), LE64(-3.25));
}

TEST(EngineRecords, PrenmoorFieldOffsetsAndReservedBytes)
{
    PrenmoorEngine r;
    r.Loco = 1;
    r.Lap = 1.6;
    r.M = 1.3001;
    r.Nc = 2;
    r.Db = 5.5;
    r.Wdia = 80;
    r.Pex = 3;
    for (std::size_t i = 0; i < r.Reserved.size(); ++i)
        r.Reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
    const auto b = Encoded(r);
    ASSERT_EQ(b.size(), 200u);
    EXPECT_EQ(Slice(b, 32, 4), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 36, 8), LE64(1.6)); // doubles start 4 past a multiple of 8
    EXPECT_EQ(Slice(b, 100, 8), LE64(1.3001));
    EXPECT_EQ(Slice(b, 148, 4), (std::vector<std::uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(Slice(b, 152, 8), LE64(5.5));
    EXPECT_EQ(Slice(b, 160, 8), LE64(80));
    EXPECT_EQ(Slice(b, 168, 8), LE64(3));
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(b[176 + i], 0xA0 + i);
}

TEST(EngineRecords, NameRules)
{
    shed::EngineName n;
    n.fill('#');
    shed::SetNameText(n, "A name that is much longer than twenty-nine");
    EXPECT_EQ(n[29], '\0');
    EXPECT_EQ(n[30], '#'); // bytes after the NUL are left as they were
    EXPECT_EQ(n[31], '#');
    EXPECT_EQ(shed::NameText(n), std::string("A name that is much longer than twenty-nine").substr(0, 29));

    shed::SetNameText(n, "X");
    EXPECT_EQ(shed::NameText(n), "X");
    EXPECT_EQ(n[2], 'n'); // old bytes after the new NUL stay

    shed::EngineName a{}, b{}, c{};
    shed::SetNameText(a, "Mogul");
    shed::SetNameText(b, "Mogul ");
    shed::SetNameText(c, "mogul");
    EXPECT_FALSE(shed::SameName(a, b));
    EXPECT_FALSE(shed::SameName(a, c));
    b.fill('z');
    shed::SetNameText(b, "Mogul");
    EXPECT_TRUE(shed::SameName(a, b)); // only the bytes up to the NUL count

    // A name written elsewhere without a NUL in its first 29 bytes is known
    // by those 29, as a form reading 29 characters takes it; names alike in
    // them are one engine.
    shed::EngineName full;
    full.fill('Q');
    EXPECT_EQ(shed::NameText(full), std::string(29, 'Q'));
    shed::EngineName thirty{};
    thirty.fill('Q');
    thirty[30] = '\0';
    thirty[29] = 'R';
    EXPECT_TRUE(shed::SameName(full, thirty));
    EXPECT_EQ(full[31], 'Q'); // reading never changes the bytes
}

} // namespace

// The lists' order: letter case aside, Latin-1 letters too; names alike but
// for letter case are equal (a list keeps them in the order they came).
TEST(EngineRecords, NameOrderLetterCaseAside)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Mogul", "pacific", -1},
        {"mogul", "Pacific", -1},
        {"Pacific", "PACIFIC", 0},
        {"Pacific", "Pacific 2", -1},
        {"4-6-0", "Atlantic", -1},
        {"\xc9t\xe9", "\xe9T\xc9", 0},
        {"Zebra", "\xe9t\xe9", -1},
        {"\xb5", "\xff", 1}, // the micro sign folds to the Greek mu
        {"", "A", -1},
    };
    for (const auto& c : cases) {
        const int order = shed::NameOrder(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " / " << c.b;
        const int back = shed::NameOrder(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
    }
}

// The quick number texts agree with the C library's printf and with the
// forms' general number format, ties and signs included.
#include "FastFormat.h"
#include "Errors.h"
#include "NumFmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace kestrow {
namespace {

// The seed is fixed, so a value that fails comes back on the next run. Each round adds an evenly
// spread value, a tie candidate and a scaled one.
std::vector<double> Values()
{
    // 1.0625 and 12.125 are exact in binary, so they are true ties: at three decimals printf gives
    // 1.062 (half to even), while four general digits turn 12.125 into 12.13.
    std::vector<double> v = {0.0,     -0.0,    0.0005,  -0.0005, 0.0015,   0.0025,   1.0625,   -1.0625,
                             12.125,  12.375,  1234.5,  9999.5,  99.995,   0.00049,  -0.00049, 999999.9995,
                             1e-5,    1.23e-5, 0.0001,  0.00012345, 9.9995, 99995, 123456789, 1e29,
                             2.5e-7,  -3.5,    0.5,     4e12,    -4.1e12,  1e300,    5e-324,   0.06251};
    std::mt19937_64 rng(20240);
    std::uniform_real_distribution<double> uniform(-400, 400);
    for (int i = 0; i < 100000; ++i) {
        v.push_back(uniform(rng));
        // Short binary fractions: exact ties of the last digit kept.
        v.push_back(static_cast<double>(static_cast<long long>(rng() % 4000000) - 2000000) / 2048.0);
        // The shift leaves 53 bits, which a double holds exactly; scaling by 2^0 down to 2^-89
        // then covers very large and very small magnitudes.
        v.push_back(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 90)));
    }
    return v;
}

TEST(FastFormat, Fixed3AgreesWithPrintf)
{
    for (double x : Values()) {
        // 1e300 prints 301 digits before the point, so the buffer must be far wider than the field
        // of 10.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%10.3f", x);
        std::string got;
        AppendFixed3Width10(got, x);
        ASSERT_EQ(got, expected) << std::hexfloat << x;
    }
}

TEST(FastFormat, GeneralAgreesWithTheFormsFormat)
{
    for (double x : Values()) {
        ASSERT_EQ(FormatGeneral4(x, '.'), plat::FormatGeneral(x, 4, '.')) << std::hexfloat << x;
        ASSERT_EQ(FormatGeneral4(x, ','), plat::FormatGeneral(x, 4, ',')) << std::hexfloat << x;
    }
    EXPECT_EQ(FormatGeneral4(12.125, '.'), "12.13") << "a halfway digit rounds away from zero";
    // Half to even would give -1234 here; the tie moves away from zero for negative values too.
    EXPECT_EQ(FormatGeneral4(-1234.5, '.'), "-1235");
    EXPECT_THROW(FormatGeneral4(std::nan(""), '.'), plat::EInvalidOp);
    EXPECT_THROW(FormatGeneral4(INFINITY, '.'), plat::EOverflow);
}

} // namespace
} // namespace kestrow

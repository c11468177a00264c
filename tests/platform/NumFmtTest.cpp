/*
 * Checks that numbers survive the way to text and back: FormatGeneral against a table of exact
 * texts, StrToFloat and StrToInt against texts they must accept or refuse, and round trips that
 * join both directions. Where digits are lost in rounding, a round trip compares the first text
 * with the text written again; doubles are compared directly at 17 digits, which are enough to
 * identify any double. Refusals are checked by exception type and, for the two readers, by the
 * whole message.
 */
#include "Errors.h"
#include "NumFmt.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include <cmath>
#include <string>

using plat::FormatGeneral;
using plat::StrToFloat;
using plat::StrToInt;

namespace {

// The digits are significant digits, not decimals: 12.3456 at 4 gives 12.35.
struct FormatCase {
    double value;
    int digits;
    const char* text;
};

// googletest finds this through the namespace of FormatCase; without it a failing row is printed
// as raw bytes. The stream shows six digits by default, so 0.00009999999 appears as 0.0001: tell
// such rows apart by the index in the test name.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value << " at p=" << c.digits << " -> " << c.text; }

class FormatGeneralTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralTest, WritesValue)
{
    const auto& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << "value " << c.value << " p " << c.digits;
}

// The notation depends on the rounded value. At 4 digits 9999.5 becomes 10000, no longer below
// 10^4, so it is written 1E4, while 9999.4 stays 9999. At the low end 0.00009999999 rounds up to
// 0.0001 and stays fixed, but 0.00009999 keeps its four nines and needs the exponent. Rounding
// halves to even would fail here: 2.5 to one digit would give 2.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralTest,
    ::testing::Values(
        // Rounding works on the exact value of the double; an exact half goes
        // away from zero.
        FormatCase{1.125, 3, "1.13"}, FormatCase{-1.125, 3, "-1.13"},
        FormatCase{1.065, 3, "1.06"}, // the double lies just below 1.065
        FormatCase{2.675, 3, "2.67"}, // likewise
        FormatCase{0.5, 1, "0.5"}, FormatCase{2.5, 1, "3"}, FormatCase{-2.5, 1, "-3"}, FormatCase{12.3456, 4, "12.35"},
        FormatCase{225.0, 3, "225"},
        // Trailing zeros and a bare separator are dropped.
        FormatCase{1.5, 4, "1.5"}, FormatCase{100.0, 3, "100"}, FormatCase{2.0, 4, "2"}, FormatCase{1.999999, 4, "2"},
        // Zero, negative zero.
        FormatCase{0.0, 4, "0"}, FormatCase{-0.0, 4, "0"}, FormatCase{-0.0, 3, "0"},
        // Fixed notation down to 0.0001, judged after rounding.
        FormatCase{0.05, 4, "0.05"}, FormatCase{0.0001, 4, "0.0001"}, FormatCase{-0.0001, 3, "-0.0001"},
        FormatCase{0.00012346, 4, "0.0001235"}, FormatCase{0.00009999, 4, "9.999E-5"},
        FormatCase{0.00009999999, 4, "0.0001"}, FormatCase{0.0000123, 3, "1.23E-5"},
        // Fixed notation below 10^p, judged after rounding.
        FormatCase{9999.4, 4, "9999"}, FormatCase{9999.7, 4, "1E4"}, FormatCase{9999.5, 4, "1E4"},
        FormatCase{999.4, 3, "999"}, FormatCase{999.5, 3, "1E3"}, FormatCase{1000.0, 3, "1E3"},
        FormatCase{1234.0, 3, "1.23E3"}, FormatCase{-1234.0, 3, "-1.23E3"}, FormatCase{123456.0, 4, "1.235E5"},
        FormatCase{1.0e-300, 3, "1E-300"}, FormatCase{1.5e300, 3, "1.5E300"}, FormatCase{-2.5e-7, 4, "-2.5E-7"},
        FormatCase{0.1, 3, "0.1"}, FormatCase{0.30000000000000004, 4, "0.3"}));

TEST(FormatGeneral, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(FormatGeneral(1.5, 3, ','), "1,5");
    EXPECT_EQ(FormatGeneral(0.0125, 4, ','), "0,0125");
    // The separator also goes into the mantissa of exponent notation; the next case has no
    // fraction, so no separator appears.
    EXPECT_EQ(FormatGeneral(-12345.0, 3, ','), "-1,23E4");
    EXPECT_EQ(FormatGeneral(12.0, 3, ','), "12");
}

// Both infinities count as overflow, whatever their sign; only not-a-number is an invalid
// operation.
TEST(FormatGeneral, RefusesValuesThatAreNotFinite)
{
    EXPECT_THROW(FormatGeneral(std::nan(""), 4), plat::EInvalidOp);
    EXPECT_THROW(FormatGeneral(HUGE_VAL, 4), plat::EOverflow);
    EXPECT_THROW(FormatGeneral(-HUGE_VAL, 4), plat::EOverflow);
}

TEST(FormatGeneral, ReadsBackToTheRoundedValue)
{
    for (double v : {0.0001, 14.0, 6.5, 1.3001, 0.25, 126.0, 11.75, 5.285, -32.5, 1234.5678}) {
        const std::string t = FormatGeneral(v, 4);
        // The texts are compared because the value itself may change: 1234.5678 is written as 1235
        // and reads back as 1235.
        EXPECT_EQ(FormatGeneral(StrToFloat(t), 4), t);
    }
}

// The largest double, written to any number of digits, reads back, also where
// the rounding lies a little above it (1.798E308).
TEST(FormatGeneral, TheLargestDoubleReadsBackToItself)
{
    constexpr double Max = std::numeric_limits<double>::max();
    EXPECT_EQ(FormatGeneral(Max, 4), "1.798E308");
    // One digit rounds 1.797...E308 up to 2E308, the farthest above the largest double that this
    // rounding goes.
    EXPECT_EQ(FormatGeneral(-Max, 1), "-2E308");
    EXPECT_EQ(StrToFloat("1.798E308"), Max);
    EXPECT_EQ(StrToFloat(FormatGeneral(Max, 17)), Max);
    // Rounding goes either way along this loop: 5 digits give 1.7977E308, above the largest
    // double, and 6 give 1.79769E308, below it. The reader therefore has to take some texts that
    // lie out of range as the largest double, with either sign and either separator.
    for (int p = 1; p <= 17; ++p) {
        for (const double v : {Max, -Max}) {
            const std::string t = FormatGeneral(v, p);
            EXPECT_EQ(FormatGeneral(StrToFloat(t), p), t);
            const std::string comma = FormatGeneral(v, p, ',');
            EXPECT_EQ(FormatGeneral(StrToFloat(comma, ','), p, ','), comma);
        }
    }
}

// Every finite double written with 17 digits reads back exactly; with fewer
// digits it reads back to a value written the same way (where the double
// holds that many digits: subnormal ones hold fewer).
TEST(FormatGeneral, EveryTextItWritesReadsBack)
{
    // The values sit at edges: the smallest subnormal, the smallest normal double and the largest
    // subnormal just under it, values close to the upper limit, and values where rounding carries
    // into a new digit. For instance 9.99949999e-5 stays 9.999E-5 to four digits but becomes
    // 0.0001 to three.
    const double values[] = {std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             2.2250738585072009e-308,
                             1.0 / 3,
                             0.1,
                             9.9995,
                             99999.5,
                             1e15,
                             123456789012345678.0,
                             8.98846567431158e307,
                             1.7976931348623155e308,
                             std::nextafter(1e308, HUGE_VAL),
                             -4.9406564584124654e-324,
                             5e-5,
                             9.99949999e-5};
    for (const double x : values) {
        const std::string exact = FormatGeneral(x, 17);
        EXPECT_EQ(StrToFloat(exact), x) << exact;
        // Any decimal of up to 15 digits survives a trip through a normal double; 16 digits do not
        // always, so the loop ends here.
        for (int p = 1; p <= 15; ++p) {
            const std::string t = FormatGeneral(x, p);
            EXPECT_EQ(FormatGeneral(StrToFloat(t), p), t) << x << " to " << p;
        }
    }
}

// The refusal table shares this type and leaves the value at 0, which is not read there.
struct FloatCase {
    const char* text;
    char sep;
    double value;
};

TEST(StrToFloat, AcceptsSignSeparatorAndExponent)
{
    // Blanks around the number are skipped, and digits may be missing on one side of the
    // separator. Above the largest double the place of the last written digit decides: 18E307 is
    // accepted because the limit, 17.98E307, rounds to 18 at that place. The long integer is only
    // 0.4 above the limit, far less than the spacing of doubles there.
    const FloatCase cases[] = {
        {"12", '.', 12.0},
        {"-2.5", '.', -2.5},
        {"+0.75", '.', 0.75},
        {" 14 ", '.', 14.0},
        {"1.", '.', 1.0},
        {".5", '.', 0.5},
        {"1E4", '.', 1.0e4},
        {"1.23E-5", '.', 1.23e-5},
        {"-2.5e+3", '.', -2500.0},
        {"1,5", ',', 1.5},
        {"-0,0125", ',', -0.0125},
        {"1,23E3", ',', 1230.0},
        {"0", '.', 0.0},
        // Roundings of the largest double to the digits written read as it.
        {"1.798E308", '.', DBL_MAX},
        {"-1.798e308", '.', -DBL_MAX},
        {"1.7977E308", '.', DBL_MAX},
        {"2E308", '.', DBL_MAX},
        {"18E307", '.', DBL_MAX},
        {"0.00018E312", '.', DBL_MAX},
        {"179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
         "171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075"
         "868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026"
         "184124858368.4",
         '.', DBL_MAX},
        {"1,798E308", ',', DBL_MAX},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloat(c.text, c.sep), c.value) << c.text;
}

TEST(StrToFloat, RefusesTextThatIsNotANumber)
{
    // Written zeros count as digits: 1.800E308 is refused because the largest double is 1.798E308
    // to four digits, although 1.8E308 is its proper rounding to two. The other separator is not
    // accepted as a substitute, and a huge exponent must be refused, not wrapped around.
    const FloatCase cases[] = {
        {"", '.', 0},
        {" ", '.', 0},
        {"abc", '.', 0},
        {"1.2.3", '.', 0},
        {"1e", '.', 0},
        {"1e+", '.', 0},
        {"--1", '.', 0},
        {"1,5", '.', 0},
        {"1.5", ',', 0},
        {"E5", '.', 0},
        {".", '.', 0},
        {"12a", '.', 0},
        {"1e999", '.', 0},
        // Beyond the largest double by more than the text's last digit rounds.
        {"1.7978E308", '.', 0},
        {"1.800E308", '.', 0},
        {"1.799E308", '.', 0},
        {"3E308", '.', 0},
        {"-3E308", '.', 0},
        {"1E309", '.', 0},
        {"0.2E310", '.', 0},
        {"1.7976931348623159E308", '.', 0},
        {"1e99999999999999999999", '.', 0},
    };
    for (const auto& c : cases) {
        try {
            StrToFloat(c.text, c.sep);
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const plat::EConvertError& e) {
            // The message quotes the text as given, blanks included, so a single space appears
            // between the quotes.
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

TEST(StrToInt, ReadsSignedDecimalIntegers)
{
    EXPECT_EQ(StrToInt("2"), 2);
    EXPECT_EQ(StrToInt("-1"), -1);
    EXPECT_EQ(StrToInt("+7"), 7);
    EXPECT_EQ(StrToInt(" 0 "), 0);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal would have a
    // wider type before the minus is applied.
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
}

TEST(StrToInt, RefusesFractionsExponentsAndOverflow)
{
    // The two long numbers lie one beyond each end of the int range. A fraction or exponent is
    // refused even when the value is whole, as in 1.0 and 1e3.
    for (const char* t : {"", "1.0", "1e3", "1E3", "abc", "+", "-", "2147483648", "-2147483649", "1 2", "0x10"}) {
        try {
            StrToInt(t);
            ADD_FAILURE() << "accepted '" << t << "'";
        } catch (const plat::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(t) + "' is not a valid integer value");
        }
    }
}

} // namespace

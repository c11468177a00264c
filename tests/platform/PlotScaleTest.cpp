// Round ends and steps of plot axes.
#include "PlotScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Zero, negative, not-a-number and infinite data keep the designed end as well. Otherwise the end
// is the next of 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8 or 10 times a power of ten: 0.26 gives 0.3 and 12
// gives 15.
TEST(PlotScale, AnAxisKeepsItsDesignedEndWhileTheDataFitAndGrowsToARoundNumberOtherwise)
{
    struct Case {
        double designed, largest, top;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case k : {Case{0.1, 0.05, 0.1},   Case{0.1, 0.1, 0.1},
                         Case{0.1, 0.0, 0.1},    Case{0.1, -3, 0.1},
                         Case{0.1, 0.22, 0.25},  Case{0.1, 0.21, 0.25},
                         Case{0.1, 0.2, 0.2},    Case{0.1, 0.1000001, 0.15},
                         Case{0.1, 0.117, 0.15}, Case{0.1, 0.26, 0.3},
                         Case{0.1, 0.33, 0.4},   Case{0.1, 0.43, 0.5},
                         Case{0.1, 0.51, 0.6},   Case{0.1, 0.7, 0.8},
                         Case{0.1, 0.81, 1.0},   Case{0.1, 3.7, 4.0},
                         Case{0.1, 12, 15},      Case{1.2, 1.3, 1.5},
                         Case{0.1, nan, 0.1},    Case{0.1, std::numeric_limits<double>::infinity(), 0.1}})
        EXPECT_DOUBLE_EQ(plat::AxisTop(k.designed, k.largest), k.top) << k.designed << " " << k.largest;
}

TEST(PlotScale, TicksFallOnRoundStepsAcrossTheRange)
{
    // RoundUp has coarser stages than AxisTop: 0.3 goes to 0.5 here, though AxisTop ends an axis
    // at 0.3. Zero stays zero.
    for (const auto& [v, up] :
         {std::pair{0.22, 0.25}, std::pair{0.3, 0.5}, std::pair{0.02, 0.02}, std::pair{7.0, 10.0}, std::pair{0.0, 0.0}})
        EXPECT_DOUBLE_EQ(plat::RoundUp(v), up) << v;
    // The step comes from the range divided by the number of steps, here 1.2 / 6.
    EXPECT_DOUBLE_EQ(plat::TickStep(1.2, 6), 0.2);
    EXPECT_DOUBLE_EQ(plat::TickStep(0.1, 5), 0.02);
    EXPECT_DOUBLE_EQ(plat::TickStep(0.25, 5), 0.05);
    EXPECT_DOUBLE_EQ(plat::TickStep(14, 7), 2);
    EXPECT_DOUBLE_EQ(plat::TickStep(10, 4), 2.5);
    const std::vector<double> t = plat::Ticks(0, 1.2, 0.2);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_DOUBLE_EQ(t.front(), 0);
    // Six steps of 0.2 may miss 1.2 by a rounding error, yet the end must still get its tick.
    EXPECT_NEAR(t.back(), 1.2, 1e-12);
    const std::vector<double> s = plat::Ticks(-1.3, 1.3, 0.5); // a symmetric range off the steps
    ASSERT_EQ(s.size(), 5u);
    EXPECT_DOUBLE_EQ(s.front(), -1);
    // The sign is tested apart because the comparison below takes negative zero as equal to zero.
    EXPECT_EQ(std::signbit(s[2]), false) << "zero without a sign";
    EXPECT_DOUBLE_EQ(s[2], 0);
    EXPECT_TRUE(plat::Ticks(1, 0, 0.1).empty());
}

} // namespace

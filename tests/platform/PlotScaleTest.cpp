// Round ends and steps of plot axes.
#include "PlotScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PlotScale, AnAxisKeepsItsDesignedEndWhileTheDataFitAndGrowsToARoundNumberOtherwise)
{
    struct Case {
        double designed, largest, top;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case k : {Case{0.1, 0.05, 0.1}, Case{0.1, 0.1, 0.1}, Case{0.1, 0.0, 0.1}, Case{0.1, -3, 0.1},
                         Case{0.1, 0.22, 0.25}, Case{0.1, 0.21, 0.25}, Case{0.1, 0.2, 0.2},
                         Case{0.1, 0.1000001, 0.2}, Case{0.1, 0.26, 0.5}, Case{0.1, 0.51, 1.0},
                         Case{0.1, 3.7, 5.0}, Case{0.1, 12, 20}, Case{1.2, 1.3, 2.0}, Case{0.1, nan, 0.1},
                         Case{0.1, std::numeric_limits<double>::infinity(), 0.1}})
        EXPECT_DOUBLE_EQ(plat::AxisTop(k.designed, k.largest), k.top) << k.designed << " " << k.largest;
}

TEST(PlotScale, TicksFallOnRoundStepsAcrossTheRange)
{
    EXPECT_DOUBLE_EQ(plat::TickStep(1.2, 6), 0.2);
    EXPECT_DOUBLE_EQ(plat::TickStep(0.1, 5), 0.02);
    EXPECT_DOUBLE_EQ(plat::TickStep(0.25, 5), 0.05);
    EXPECT_DOUBLE_EQ(plat::TickStep(14, 7), 2);
    EXPECT_DOUBLE_EQ(plat::TickStep(10, 4), 2.5);
    const std::vector<double> t = plat::Ticks(0, 1.2, 0.2);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_DOUBLE_EQ(t.front(), 0);
    EXPECT_NEAR(t.back(), 1.2, 1e-12);
    const std::vector<double> s = plat::Ticks(-1.3, 1.3, 0.5); // a symmetric range off the steps
    ASSERT_EQ(s.size(), 5u);
    EXPECT_DOUBLE_EQ(s.front(), -1);
    EXPECT_EQ(std::signbit(s[2]), false) << "zero without a sign";
    EXPECT_DOUBLE_EQ(s[2], 0);
    EXPECT_TRUE(plat::Ticks(1, 0, 0.1).empty());
}

} // namespace

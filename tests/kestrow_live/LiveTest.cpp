// The live reverser's range, key steps and quiet trials, and the live
// dimensions' model, frames and fine scan, on the sample gears.
#include "LiveDimensions.h"
#include "LiveReverser.h"

#include "DimensionFields.h"
#include "GearDesign.h"
#include "GearStudy.h"
#include "KestrowSampleEngines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kestrow::live {
namespace {

namespace kd = kestrow::design;
namespace ks = kestrow::study;

// The engine as "GET    RESULTS" hands it to the results form.
shed::KestrowEngine Handed(const shed::KestrowEngine& stored)
{
    shed::KestrowEngine e = stored;
    ThroughDimensionBoxes(stored, e);
    return e;
}

std::vector<SampleEngine> Samples() { return SampleEngines(); }

TEST(LiveReverser, KeysStepByHalfAndFiveDegreesUpToAQuarterTurn)
{
    struct Case {
        int from;
        ReverserKey key;
        int to;
    } cases[] = {
        {0, ReverserKey::Up, 5},         {0, ReverserKey::Down, -5},
        {0, ReverserKey::PageUp, 50},    {0, ReverserKey::PageDown, -50},
        {123, ReverserKey::Up, 128},     {-123, ReverserKey::PageUp, -73},
        {897, ReverserKey::Up, 900},     {880, ReverserKey::PageUp, 900},
        {-898, ReverserKey::Down, -900}, {-880, ReverserKey::PageDown, -900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedTenths(c.from, c.key), c.to) << c.from << " key " << static_cast<int>(c.key);
    EXPECT_EQ(TenthsOf(12.3), 123);
    EXPECT_EQ(TenthsOf(-0.05000001), -1);
    EXPECT_DOUBLE_EQ(DegreesOf(-123), -12.3);
}

// The range reaches to the last tenth at which the gear assembles and
// settles: the next tenth out fails (unless the quarter turn is reached),
// and it holds the range the sample engines are known to assemble over.
TEST(LiveReverser, RangeEndsAtTheLastTenthThatAssembles)
{
    for (const SampleEngine& s : Samples()) {
        SCOPED_TRACE(shed::NameText(s.record.Name));
        ReverserProbe probe;
        ASSERT_TRUE(probe.Load(Handed(s.record)));
        const ReverserRange r = probe.FindRange();
        ASSERT_TRUE(r.assembles) << r.problem;
        EXPECT_LE(r.low, TenthsOf(s.minAngle));
        EXPECT_GE(r.high, TenthsOf(s.maxAngle));
        for (const int end : {r.low, r.high}) {
            EXPECT_TRUE(probe.Try(DegreesOf(end)).usable) << end;
            const int beyond = end + (end > 0 ? 1 : -1);
            if (std::abs(end) < RangeLimitDeg * TenthsPerDegree) {
                const ReverserTrial t = probe.Try(DegreesOf(beyond));
                EXPECT_FALSE(t.usable) << beyond;
                EXPECT_FALSE(t.status.empty());
            }
        }
        EXPECT_EQ(r.Clamp(r.high + 30), r.high);
        EXPECT_EQ(r.Clamp(r.low - 30), r.low);
    }
}

// A trial agrees with the study's sweep of the same angle, and says why in
// words when the gear fails.
TEST(LiveReverser, TrialsAgreeWithTheStudysSweeps)
{
    const SampleEngine s = Samples().at(0);
    ReverserProbe probe;
    ASSERT_TRUE(probe.Load(Handed(s.record)));
    const ks::GearSweeper sweeper(s.record);
    for (const double a : {-40.0, -12.5, 0.0, 8.0, 30.0, s.maxAngle + 3, 60.0}) {
        const ks::GearPosition p = sweeper.Sweep(a);
        const ReverserTrial t = probe.Try(a);
        EXPECT_EQ(t.usable, p.Usable()) << a;
        if (!t.usable) {
            EXPECT_TRUE(t.status.find("cannot be assembled at crank angle") != std::string::npos ||
                        t.status.find("does not settle") != std::string::npos ||
                        t.status.find("cannot be solved") != std::string::npos)
                << t.status;
        }
    }
    EXPECT_EQ(NotCurrentStatus("31.4", "the radius rod does not meet the link slot", "30.9"),
              "Not current: at 31.4 deg the radius rod does not meet the link slot. The picture and figures are "
              "still those of 30.9 deg.");
}

TEST(LiveDimensions, EachDesignableDimensionOfTheGearWithinFifteenPercent)
{
    for (const SampleEngine& s : Samples()) {
        SCOPED_TRACE(shed::NameText(s.record.Name));
        const LiveDimensions m(s.record);
        std::vector<shed::KestrowField> expected;
        for (const shed::KestrowField f : kd::DesignableFields())
            if (kd::FieldApplies(s.record, f))
                expected.push_back(f);
        ASSERT_EQ(m.Dimensions().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const LiveDimension& d = m.Dimensions()[i];
            EXPECT_EQ(d.id, expected[i]);
            EXPECT_EQ(d.field, kd::FieldName(d.id));
            EXPECT_EQ(d.label, kd::FieldLabel(d.id));
            EXPECT_EQ(d.value, kd::FieldValue(s.record, d.id));
            const double half = std::fabs(d.stored) * 0.15;
            EXPECT_NEAR(d.lower, d.stored - half, 1e-12);
            EXPECT_NEAR(d.upper, d.stored + half, 1e-12);
        }
    }
}

TEST(LiveDimensions, ValuesStayInTheirBoundsAndResetRestoresThem)
{
    const SampleEngine s = Samples().at(0);
    LiveDimensions m(s.record);
    const std::size_t rod = 0;
    const LiveDimension d = m.Dimensions()[rod];
    EXPECT_EQ(m.PositionOf(rod), SliderPositions / 2);
    EXPECT_LE(m.SetValue(rod, d.upper * 2), d.upper);
    EXPECT_GE(m.SetValue(rod, -1e9), d.lower);
    EXPECT_NEAR(m.SetValue(rod, m.ValueAt(rod, SliderPositions)), d.upper, 0.01);
    EXPECT_EQ(kd::FieldValue(m.Engine(), d.id), m.Dimensions()[rod].value);
    EXPECT_TRUE(m.Moved());
    m.Reset();
    EXPECT_FALSE(m.Moved());
    EXPECT_EQ(kd::FieldValue(m.Engine(), d.id), d.stored);
    EXPECT_EQ(std::memcmp(&m.Engine(), &m.Stored(), sizeof(shed::KestrowEngine)), 0);
}

// A frame is what the study's sweeps give for the gear as set: the oval's
// sweep at the angle and the cut-offs every 2 deg over the working range;
// side by side as in order.
TEST(LiveDimensions, FrameFollowsTheDimensionsAsSet)
{
    const SampleEngine s = Samples().at(0);
    LiveDimensions m(s.record);
    ASSERT_TRUE(m.RangeNote().empty()) << m.RangeNote();
    ASSERT_LT(m.RangeLow(), 0);
    ASSERT_GT(m.RangeHigh(), 0);
    const std::vector<double>& angles = m.ChartAngles();
    EXPECT_DOUBLE_EQ(angles.front(), m.RangeLow());
    EXPECT_DOUBLE_EQ(angles.back(), m.RangeHigh());
    for (std::size_t i = 1; i + 1 < angles.size(); ++i)
        EXPECT_NEAR(angles[i] - angles[i - 1], ChartStepDeg, 1e-9);

    for (const double radrod : {0.0, 0.9, 1.1}) {
        if (radrod != 0)
            m.SetValue(8, m.Stored().Radrod * radrod); // any dimension; the radius rod here
        const DimensionFrame f = m.Frame(8, plat::SideBySide(2));
        const DimensionFrame g = m.Frame(8);
        const ks::GearSweeper sweeper(m.Engine());
        const ks::GearPosition at8 = sweeper.Sweep(8);
        ASSERT_EQ(f.usable, at8.Usable()) << f.status;
        if (f.usable) {
            for (int j = 0; j < EventCount; ++j)
                EXPECT_EQ(f.figures.revolution.events.percent[j], at8.Events().percent[j]);
        }
        ASSERT_EQ(f.cutoffs.size(), angles.size());
        for (std::size_t i = 0; i < angles.size(); ++i) {
            const ks::GearPosition p = sweeper.Sweep(angles[i]);
            double front = 0;
            EXPECT_EQ(f.cutoffs[i].usable, p.Usable());
            EXPECT_EQ(f.cutoffs[i].hasFront, p.Usable() && ks::CutoffOf(p, ks::CutoffEnd::Front, front));
            if (f.cutoffs[i].hasFront) {
                EXPECT_EQ(f.cutoffs[i].front, front);
            }
            EXPECT_EQ(f.cutoffs[i].front, g.cutoffs[i].front);
            EXPECT_EQ(f.cutoffs[i].back, g.cutoffs[i].back);
        }
    }
}

// The fine scan is the design aid's, for the gear as set.
TEST(LiveDimensions, FineScanIsTheDesignAidsFigure)
{
    const SampleEngine s = Samples().at(0);
    LiveDimensions m(s.record);
    const FineScanFigure before = m.FineScan(plat::SideBySide(2));
    ASSERT_TRUE(before.ok) << before.text;
    const ks::GearSweeper original(s.record);
    const auto ranges = kd::FindWorkingRanges(original, m.Cutoffs(), kd::DesignGears::Both, {});
    EXPECT_EQ(before.worst, kd::JudgeFully(original, ranges, m.Cutoffs()).fineWorst);
    EXPECT_NE(before.text.find("Fine scan"), std::string::npos);
    m.SetValue(2, m.Dimensions()[2].upper); // the link trunnion moved
    const FineScanFigure after = m.FineScan();
    if (after.ok) {
        EXPECT_NE(after.worst, before.worst);
    } else {
        EXPECT_NE(after.text.find("none"), std::string::npos);
    }
}

} // namespace
} // namespace kestrow::live

// The sample engines of samples/wal_data.dat: the file is the one the
// samples tool writes, and each gear assembles over its useful range with
// sensible events in full gear.
#include "RecordingUi.h"
#include "TestSupport.h"
#include "ValveGear.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace kestrow {
namespace {

TEST(Samples, FileHoldsTheSampleEngines)
{
    EXPECT_EQ(test::ReadBytes(std::string(KESTROW_SAMPLES_DIR) + "/wal_data.dat"), SampleEngineFile())
        << "rebuild it with kestrow_make_samples samples/wal_data.dat";
    EXPECT_EQ(SampleEngines().size(), 3u);
}

TEST(Samples, AssembleOverTheirRangeWithSensibleFullGear)
{
    ScratchFolder dir;
    for (const auto& s : SampleEngines()) {
        SCOPED_TRACE(shed::NameText(s.record.Name));
        plat::RecordingUi ui;
        auto g = std::make_unique<TValveGear>(ui);
        g->SetFiles(dir.Path(), plat::FileReplacer::Default());
        g->LoadEngine(s.record);
        for (double a = s.minAngle; a <= s.maxAngle; a += 1) {
            g->RunSweep(a);
            ASSERT_TRUE(ui.shown.empty()) << "at " << a << " deg: " << ui.shown.front().text;
        }
        g->RunSweep(s.fullGearAngle);
        for (int j = 0; j < EventCount; ++j)
            EXPECT_TRUE(g->Events().found[j]) << j;
        EXPECT_GT(g->Events().percent[CutOffFront], 72);
        EXPECT_LT(g->Events().percent[CutOffFront], 80);
        EXPECT_GT(g->Events().percent[CutOffBack], 72);
        EXPECT_LT(g->Events().percent[CutOffBack], 80);
        for (double lead : {g->Results().revolution.leadFront, g->Results().revolution.leadBack}) {
            EXPECT_GT(lead, 0.1);
            EXPECT_LT(lead, 0.35);
        }
        EXPECT_GT(g->Results().revolution.portOpeningFront, 0.75 * s.record.Port);
        EXPECT_GT(g->Results().revolution.portOpeningBack, 0.75 * s.record.Port);
    }
}

TEST(Samples, PacificAsGiven)
{
    // Assembles from about -32 to +43 degrees; at +30 the cut-offs are near
    // 78 % (front) and 75 % (back) and the lead about 0.25 in.
    ScratchFolder dir;
    plat::RecordingUi ui;
    auto g = std::make_unique<TValveGear>(ui);
    g->SetFiles(dir.Path(), plat::FileReplacer::Default());
    g->LoadEngine(SampleEngines().at(0).record);
    g->RunSweep(30);
    EXPECT_NEAR(g->Events().percent[CutOffFront], 78, 0.5);
    EXPECT_NEAR(g->Events().percent[CutOffBack], 75, 0.5);
    EXPECT_NEAR(g->Results().revolution.leadFront, 0.25, 0.005);
    EXPECT_NEAR(g->Results().revolution.leadBack, 0.25, 0.005);
    EXPECT_EQ(SampleEngines().at(0).minAngle, -32);
    EXPECT_EQ(SampleEngines().at(0).maxAngle, 43);
}

} // namespace
} // namespace kestrow

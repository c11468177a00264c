// Kestrow sweeps the sample valve gear at a lifting-arm angle of 8 degrees
// and writes valve.bin in a folder of its own; Prenmoor runs the sample
// locomotive on that file. Prenmoor's figures are pinned (they agree with
// the independent implementation in tests/prenmoor/reference), and so is the
// file Prenmoor's own tests use as their fixture.
#include "KestrowSampleEngines.h"
#include "PrenmoorSamples.h"
#include "RecordingUi.h"
#include "ResultsSession.h"
#include "RunSession.h"
#include "RunFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The one place this test drives Kestrow: "GET    RESULTS" with the sample
// engine `name`, the angle typed, "Go".
void KestrowGo(const std::string& folder, const std::string& name, const std::string& angle, plat::IUserInterface& ui)
{
    for (const kestrow::SampleEngine& e : kestrow::SampleEngines()) {
        if (shed::NameText(e.record.Name) != name)
            continue;
        kestrow::ResultsSession results(ui);
        results.SetWorkDir(folder);
        results.ShowEngine(e.record);
        results.AngleChanged(angle);
        results.Go();
        return;
    }
    FAIL() << "no sample engine " << name;
}

TEST(ValveFileAcrossPrograms, PrenmoorRunsOnWhatKestrowWrote)
{
    ScratchFolder folder;
    prenmoor::test::CopySteamTable(folder);
    plat::RecordingUi ui;
    KestrowGo(folder.Str(), "Pacific 20x28", "8", ui);
    ASSERT_TRUE(ui.shown.empty()) << ui.Texts().front();
    EXPECT_EQ(folder.Read("valve.bin"), prenmoor::test::ReadFile(PRENMOOR_SAMPLE_VALVE));

    prenmoor::TPerformanceSession session(ui, folder.Str());
    prenmoor::TEngineFields fields;
    ASSERT_TRUE(session.Pick(prenmoor::SampleEngines()[0], fields));
    fields.Ed_Tcover = "150";
    const struct {
        const char* speed;
        double ihp, steam, efficiency, blastPsig;
        int iterations;
    } runs[] = {
        {"40", 1454.9666513109792, 21842.44576532824, 12.538360841244536, 5.9730427672169535, 5},
        // A run whose trial steps meet a fault during exhaust.
        {"18", 793.21549871387606, 12680.382872293994, 11.774644820308424, 1.9964390218521102, 5},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.speed);
        fields.EdSpeed = r.speed;
        const auto out = session.GetPerformance(fields);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->Figures.Ihp, r.ihp);
        EXPECT_EQ(out->Figures.SteamConsumption, r.steam);
        EXPECT_EQ(out->Figures.Efficiency, r.efficiency);
        EXPECT_EQ(out->Figures.BlastPsig, r.blastPsig);
        EXPECT_EQ(out->Figures.Iterations, r.iterations);
        EXPECT_EQ(out->Text("EdCutoff"), "29.6");
    }
    EXPECT_TRUE(ui.shown.empty());
}

} // namespace

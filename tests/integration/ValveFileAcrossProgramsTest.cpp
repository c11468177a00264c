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
#include "ValveTravelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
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

// A sweep that Kestrow calls not reliable leaves valve.bin.note beside
// results.txt and valve.bin; Prenmoor warns of it at every run on that
// valve.bin, and the next sweep that is reliable removes it. A note beside
// another valve.bin than its own says nothing.
TEST(ValveFileAcrossPrograms, AValveBinFromASweepThatIsNotReliableIsNeverUsedSilently)
{
    ScratchFolder folder;
    prenmoor::test::CopySteamTable(folder);
    plat::RecordingUi ui;
    KestrowGo(folder.Str(), "4-6-0 19x28 suspension link", "-35", ui);
    ASSERT_EQ(ui.shown.size(), 1u);
    const std::string warning = ui.shown[0].text;
    ASSERT_EQ(warning.rfind("The gear cannot be assembled at step", 0), 0u) << warning;
    const std::string note = folder.Read("valve.bin.note");
    EXPECT_EQ(
        note,
        "Kestrow: the sweep that wrote valve.bin was not reliable\r\n"
        "valve.bin checksum: " +
            [&] {
                shed::ValveTable t{};
                std::size_t got = 0;
                shed::ReadValveFile(folder.File("valve.bin"), t, got);
                return shed::ValveFileChecksum(t);
            }() +
            "\r\nengine: 4-6-0 19x28 suspension link\r\nlifting-arm angle: -35 deg\r\nwarning: " + warning + "\r\n");
    // The pair as a sweep writes it: the note changes neither.
    EXPECT_EQ(folder.Read("valve.bin").size(), 1560u);
    EXPECT_EQ(folder.Read("results.txt").rfind("4-6-0 19x28 suspension link: Lifting arm at -35.0 deg\r\n", 0), 0u);

    // Prenmoor warns, and runs all the same.
    ui.shown.clear();
    prenmoor::TPerformanceSession session(ui, folder.Str());
    prenmoor::TEngineFields fields;
    ASSERT_TRUE(session.Pick(prenmoor::SampleEngines()[0], fields));
    fields.Ed_Tcover = "150";
    fields.EdSpeed = "20";
    std::optional<prenmoor::TRunOutcome> out;
    plat::RunHandler(ui, [&] { out = session.GetPerformance(fields); });
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].caption, "Warning !");
    EXPECT_EQ(ui.shown[0].text.rfind("valve.bin comes from a Kestrow sweep that was not reliable (engine \"4-6-0 "
                                     "19x28 suspension link\", lifting-arm angle -35 deg): " +
                                         warning,
                                     0),
              0u)
        << ui.shown[0].text;
    if (out) {
        EXPECT_EQ(out->Figures.UnreliableValve, ui.shown[0].text);
    }

    // A sweep that is reliable removes the note; the runs on it say nothing.
    ui.shown.clear();
    KestrowGo(folder.Str(), "Pacific 20x28", "8", ui);
    EXPECT_FALSE(std::filesystem::exists(folder.File("valve.bin.note")));
    fields.EdSpeed = "40";
    out = session.GetPerformance(fields);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->Figures.UnreliableValve, "");
    EXPECT_TRUE(ui.shown.empty()) << ui.Texts().front();

    // The old note put back beside this valve.bin is of another file.
    std::ofstream(folder.File("valve.bin.note"), std::ios::binary) << note;
    out = session.GetPerformance(fields);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(ui.shown.empty()) << ui.Texts().front();
}

} // namespace

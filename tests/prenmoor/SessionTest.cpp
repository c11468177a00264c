// The session layer the engine-definition form and the headless run share:
// a pick, "Get  Performance" and the result value of a run.
#include "HarmonicValve.h"
#include "NumFmt.h"
#include "PrenmoorSamples.h"
#include "RecordingUi.h"
#include "RunSession.h"
#include "RunFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace prenmoor {
namespace {

// Exercises the path a user's request takes: Pick loads an engine into the boxes and starts the
// two result files, then GetPerformance reads the boxes, runs the engine and returns the outcome,
// while the display and the files receive the same data. Pick has to come first, since it supplies
// the record and the headings to which later runs append. The tests also cover requests that stop
// before a run, rows that cannot be written, and a bare run session with neither display nor
// files. Session members are built from the folder and the message recorder, so those are declared
// ahead of it.
class SessionTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    plat::RecordingUi ui;
    TRecordingDisplay display;
    TPerformanceSession session{ui, folder.Str()};
    TEngineFields fields;

    void SetUp() override
    {
        test::CopySteamTable(folder);
        std::filesystem::copy_file(PRENMOOR_SAMPLE_VALVE, folder.File("valve.bin"));
        session.SetDisplay(&display);
    }
    // Counts line feeds, so a row ending in a carriage return and line feed counts once.
    // Results.txt starts with three heading lines and detail.txt with two.
    static int Lines(const std::string& s)
    {
        int n = 0;
        for (char c : s)
            n += c == '\n';
        return n;
    }
};

TEST_F(SessionTest, PickShowsTheEngineAndStartsBothResultFiles)
{
    ASSERT_TRUE(session.Pick(SampleEngines()[0], fields));
    EXPECT_EQ(fields.EdName, "Pacific 20x28");
    EXPECT_EQ(fields.Ed_m, "1.3");
    EXPECT_EQ(folder.Read("Results.txt"),
              ResultsHeadingLine("Pacific 20x28") + ResultsColumnLine() + ResultsUnitLine());
    EXPECT_EQ(folder.Read("detail.txt"), ResultsHeadingLine("Pacific 20x28") + DetailColumnLine());
}

TEST_F(SessionTest, SpeedOrCoverMissingShowsTheNoteAndRunsNothing)
{
    ASSERT_TRUE(session.Pick(SampleEngines()[0], fields));
    const struct {
        const char* speed;
        const char* cover;
    } cases[] = {{"40", ""}, {"", "150"}, {"", ""}};
    // Messages and texts are cleared on each pass, so a speed found on the display was put there
    // by this request and is not left from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + "/" + c.cover);
        ui.shown.clear();
        display.texts.clear();
        fields.EdSpeed = c.speed;
        fields.Ed_Tcover = c.cover;
        EXPECT_FALSE(session.GetPerformance(fields).has_value());
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, "Set Speed and Cover Temperature");
        EXPECT_EQ(ui.shown[0].caption, "Note !");
        // A speed typed alone is on the display all the same.
        EXPECT_EQ(display.Text("EdSpeed"), c.speed);
        EXPECT_EQ(display.Text("R_Ihp"), "");
    }
    // Still the three heading lines: none of the refused requests added a row.
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 3);
}

TEST_F(SessionTest, GetPerformanceGivesTheFiguresTheDisplayShowsAndAppendsTheRows)
{
    ASSERT_TRUE(session.Pick(SampleEngines()[0], fields));
    fields.EdSpeed = "40";
    fields.Ed_Tcover = "150";
    const auto run = session.GetPerformance(fields);
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(ui.shown.empty());

    // The figures of the sample run as the independent implementation gives them.
    const TPerformance& f = run->Figures;
    // Exact values, where the matching test on the calculator allows a small relative difference.
    // They hold only for 40 mph, a cover at 150 and the index raised by 0.0001 on its way through
    // the boxes.
    EXPECT_EQ(f.Ihp, 1454.9666513109792);
    EXPECT_EQ(f.SteamConsumption, 21842.44576532824);
    EXPECT_EQ(f.Iterations, 5);
    EXPECT_TRUE(f.Loco);
    // The boxes went into the record: the compression index gains 0.0001.
    EXPECT_EQ(session.Engine().M, 1.3 + 0.0001);
    EXPECT_EQ(session.FormValues().Tcover, 150);
    EXPECT_EQ(session.FormValues().Cb, 0.9);

    const auto g = [](double v) { return plat::FormatGeneral(v, 3); };
    const struct {
        const char* control;
        std::string text;
    } shown[] = {
        {"EdSpeed", "40"},
        {"Ed_Tcover", "150"},
        {"LbEngName", "Pacific 20x28"},
        {"LblSpeed", "mph"},
        {"EdCutoff", g(f.CutOffFront())},
        {"LbBackCo", g(f.CutOffBack())},
        {"R_Stcons", g(f.SteamConsumption)},
        {"R_Ihp", g(f.Ihp)},
        {"R_Effy", g(f.Efficiency)},
        {"R_Bpress", g(f.BlastPsig)},
        {"R_Mep", g(f.Mep)},
        {"R_Teff", g(f.TractiveEffort)},
        {"R_MepF", g(f.Work[FrontEnd])},
        {"R_MepB", g(f.Work[BackEnd])},
        {"R_StmF", g(f.Steam[FrontEnd])},
        {"R_StmB", g(f.Steam[BackEnd])},
    };
    for (const auto& s : shown) {
        EXPECT_EQ(display.Text(s.control), s.text) << s.control;
        // The speed and cover boxes are compared on the display alone. The other controls must
        // carry the same text in the returned outcome, so a caller without a form can read them
        // there.
        if (std::string(s.control) != "EdSpeed" && std::string(s.control) != "Ed_Tcover") {
            EXPECT_EQ(run->Text(s.control), s.text) << s.control;
        }
    }
    EXPECT_EQ(run->Text("EdCutoff"), "29.6");

    // The card and the plots: every degree 1 ... 359 of both ends.
    EXPECT_EQ(display.cardsDrawn, 1);
    for (int j : {1, 180, 359}) {
        EXPECT_EQ(run->Card.FrontX[j], display.card.FrontX[j]);
        EXPECT_EQ(run->Valve.BackP[j], display.valve.BackP[j]);
        EXPECT_EQ(run->Film.FrontFilmMm[j], display.film.FrontFilmMm[j]);
    }
    // X is the piston's position as a fraction of the stroke, starting from 0 at degree 0, so half
    // a revolution later it should be almost at 1.
    EXPECT_GT(run->Card.FrontX[180], 0.99);
    EXPECT_EQ(run->Valve.FrontAdmission, run->Card.Front.Admission);

    EXPECT_EQ(Lines(folder.Read("Results.txt")), 4);
    // Two heading lines and one row for each of the degrees 0 to 359.
    EXPECT_EQ(Lines(folder.Read("detail.txt")), 2 + 360);
}

// The form goes on appending after each run, but says so when a run's rows
// do not fit: its figures are shown, the files end with the run before.
TEST_F(SessionTest, ARunWhoseRowsCannotBeWrittenSaysSo)
{
    // Room for the headings and one run.
    struct DiskFillsUp : plat::FileReplacer {
        // A detail row is about 71 bytes, so 360 of them take roughly 25500. The first run fits,
        // and fewer than 15000 bytes remain, too few for the second.
        std::size_t room = 40000;
        bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) override
        {
            if (bytes.size() > room) {
                // The caller builds its message from errno, which is where "No space left on
                // device" comes from. Returning false without setting it would give a wrong or
                // empty reason.
                errno = ENOSPC;
                return false;
            }
            // Subtracted only after the size check, because room is unsigned and would wrap round
            // to a huge value if it went below zero.
            room -= bytes.size();
            return FileReplacer::WriteAll(fd, bytes);
        }
    } disk;
    // Installed before Pick so that the headings are written through it too.
    session.Runs().SetFileReplacer(disk);
    ASSERT_TRUE(session.Pick(SampleEngines()[0], fields));
    fields.Ed_Tcover = "150";
    for (const char* speed : {"40", "55"}) {
        fields.EdSpeed = speed;
        // Both requests must return a value: failing to store the rows does not undo a run that
        // was calculated.
        ASSERT_TRUE(session.GetPerformance(fields).has_value());
    }
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "The rows of this run could not be written: " + folder.File("detail.txt") +
                  ": No space left on device. Results.txt and detail.txt end with the run before it.");
    EXPECT_EQ(ui.shown[0].caption, "Warning !");
    EXPECT_EQ(display.Text("EdSpeed"), "55");
    EXPECT_NE(display.Text("R_Ihp"), "");
    // The second summary row is short and would have fitted in the space left, yet it is absent.
    // The two files stay in step, both ending with the first run.
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 3 + 1);
    EXPECT_EQ(Lines(folder.Read("detail.txt")), 2 + 360);
}

TEST_F(SessionTest, EmptyNameBoxRunsTheCurrentRecordWithTheValuesLastRead)
{
    ASSERT_TRUE(session.Pick(SampleEngines()[0], fields));
    fields.EdSpeed = "40";
    fields.Ed_Tcover = "150";
    const auto first = session.GetPerformance(fields);
    ASSERT_TRUE(first.has_value());
    // The engine was deleted: its boxes are empty, a new temperature is typed.
    TEngineFields empty;
    empty.EdSpeed = "40";
    empty.Ed_Tcover = "20";
    const auto second = session.GetPerformance(empty);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(display.Text("Ed_Tcover"), "20");
    EXPECT_EQ(session.FormValues().Tcover, 150);
    EXPECT_EQ(second->Figures.Ihp, first->Figures.Ihp);
}

TEST_F(SessionTest, ABoxThatIsNotANumberAbandonsTheRequest)
{
    ASSERT_TRUE(session.Pick(SampleEngines()[0], fields));
    fields.EdSpeed = "40";
    fields.Ed_Tcover = "150";
    fields.Ed_n = "x";
    // The conversion error leaves GetPerformance as an exception, and RunHandler turns it into a
    // recorded message and a false result. It happens before the run, so no row is added.
    EXPECT_FALSE(plat::RunHandler(ui, [&] { (void)session.GetPerformance(fields); }));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Expansion index: 'x' is not a valid floating point value");
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 3);
}

TEST_F(SessionTest, ARunNeedsNoDisplayAndNoResultFiles)
{
    // A second session, built directly and given neither a display nor result files. The request
    // is filled by hand, so the 0.0001 that the form's boxes would add to the index has to be
    // added here to reach the same IHP.
    TRunSession runs(ui, folder.Str());
    TRunRequest r;
    r.Engine = SampleEngines()[0];
    r.Engine.M = 1.3 + 0.0001;
    r.Speed = 40;
    r.Tcover = 150;
    r.Cb = 0.9;
    const TRunOutcome out = runs.Run(r);
    EXPECT_EQ(out.Figures.Ihp, 1454.9666513109792);
    EXPECT_EQ(out.Text("EdSonic"), "Sub-sonic Blast");
    EXPECT_FALSE(std::filesystem::exists(folder.File("Results.txt")));
}

} // namespace
} // namespace prenmoor

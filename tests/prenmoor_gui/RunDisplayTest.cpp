// "Get  Performance" and the performance display: the run from the form
// against the headless run, the card it draws, Clear, the plot windows.
#include "GuiFixture.h"
#include "PlotFrame.h"
#include "Plots.h"
#include "PrenmoorBatch.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <sstream>

namespace prenmoor::gui::test {
namespace {

using plat::Answer;
using plat::ShownBox;
namespace c = plat::colors;

// The travel of valve.bin times this faults a run of the sample Pacific.
constexpr double FailingTravelScale = 0.1;

// The headless run of the same engine in a folder of its own: its JSON line.
nlohmann::json HeadlessRun(std::vector<std::string> args, WorkFolder& into)
{
    // The batch run names no folder in its arguments, so it reads and writes its files in the
    // current one. The folder is switched for the call, and the one that was current before is put
    // back as soon as the call returns.
    const fs::path back = fs::current_path();
    fs::current_path(into.Path());
    args.insert(args.begin(), {"prenmoor", "--batch", "--json"});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop.
    // Adding to it later could move the strings and leave argv pointing at freed memory.
    for (auto& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    const int status = RunPrenmoorBatch(static_cast<int>(argv.size()), argv.data(), out, err);
    fs::current_path(back);
    // An EXPECT, because gtest's ASSERT can't be used in a function that returns a value. If the
    // run failed and left out empty, the parse below throws, which gtest also counts as a failure
    // of the test.
    EXPECT_EQ(status, 0) << err.str();
    return nlohmann::json::parse(out.str());
}

// Gives each test a work folder with the sample files and a started program. gtest builds a new
// fixture for every TEST_F, so message boxes, display texts and result files don't carry over from
// one test to the next.
class PrenmoorRunDisplay : public ::testing::Test {
protected:
    // Declared before p, so it is built before the program and destroyed after it.
    WorkFolder folder;
    Program p;
    void SetUp() override
    {
        // The samples have to lie in the folder before Start, since the form reads the list of
        // stored engines while it is being created.
        folder.CopySamples();
        p.Start();
    }
    TMainForm& f() { return *p.main; }
    TDisplayForm& d() { return *p.display; }
    // Fills in what a run needs and clicks, as a user would. The other inputs, such as Ed_Cb and
    // CbOutside, keep what the test set before the call. Nothing is returned: a caller learns of a
    // refused or failed run from p.ui.shown.
    void Perform(const std::string& engine, const std::string& speed, const std::string& cover)
    {
        // The pick comes before the click because BtnPerform is disabled while no engine is
        // picked, and click() on a disabled button does nothing.
        p.Pick(engine);
        p.Type(Named<QLineEdit>(f(), "EdSpeed"), speed);
        p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), cover);
        Named<QPushButton>(f(), "BtnPerform")->click();
    }
    // The mask drops the alpha byte, so an opaque red of 0xFFFF0000 is returned as 0xFF0000.
    // Colours compared with the result have to be masked in the same way.
    static QRgb Pixel(const plat::ImageBox* box, int x, int y) { return box->Image().pixel(x, y) & 0xFFFFFF; }
};

TEST_F(PrenmoorRunDisplay, ARunShowsTheHeadlessRunsTextsAndWritesTheSameFiles)
{
    struct Case {
        const char* engine;
        const char* speed;
        const char* cover;
        const char* cb;
        bool outside;
    };
    // The same program makes the three runs one after the other. The middle case changes speed,
    // cover temperature, discharge coefficient and the outside-admission box together, so an input
    // that one of the two programs ignored would show as a difference.
    for (const Case c :
         {Case{"Pacific 20x28", "40", "150", "0.9", false}, Case{"Pacific 20x28", "55", "120", "0.85", true},
          Case{"Mill engine 18x36", "90", "110", "0.9", false}}) {
        SCOPED_TRACE(std::string(c.engine) + " at " + c.speed);
        p.Type(Named<QLineEdit>(f(), "Ed_Cb"), c.cb);
        // Set on each pass and not just when true, because the third case has to take back the
        // tick that the second one left.
        Named<QCheckBox>(f(), "CbOutside")->setChecked(c.outside);
        Perform(c.engine, c.speed, c.cover);
        // gtest builds the streamed text only when the assertion fails, which is when shown has a
        // first entry to read.
        ASSERT_TRUE(p.ui.shown.empty()) << p.ui.shown[0].text;

        // A fresh folder for each case, so the headless files come from exactly one run.
        WorkFolder other;
        other.CopySamples();
        std::vector<std::string> args{"--engine", c.engine, "--speed", c.speed, "--cover", c.cover, "--cb", c.cb};
        if (c.outside)
            args.push_back("--outside-admission");
        const nlohmann::json headless = HeadlessRun(args, other);
        // The display's texts under the keys of their figures.
        int compared = 0;
        for (const TDisplayFigure& figure : DisplayFigures) {
            // Checked with an ASSERT before the lookup below: headless is const, and operator[] on
            // a const json object has no defined result for a key that is absent.
            ASSERT_TRUE(headless["shown"].contains(figure.key->key)) << figure.key->key;
            // Compared as text and not as numbers, so rounding and the count of decimals have to
            // agree as well.
            EXPECT_EQ(d().Text(figure.control), headless["shown"][figure.key->key].get<std::string>())
                << figure.control;
            ++compared;
        }
        EXPECT_EQ(d().Text("LbEngName"), headless["engine"].get<std::string>());
        // The table has to supply 19 figures, and the engine's name makes 20. Without this count a
        // table that lost entries would still pass the loop.
        EXPECT_EQ(compared + 1, 20);
        // Compared with the case too, since the two programs could agree on a wrong name.
        EXPECT_EQ(d().Text("LbEngName"), c.engine);
        // The form's folder has seen every case so far while the other has seen one run. Equality
        // therefore also demands that a run leaves no rows of earlier runs in the files.
        EXPECT_EQ(folder.Read("Results.txt"), other.Read("Results.txt"));
        EXPECT_EQ(folder.Read("detail.txt"), other.Read("detail.txt"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone after the run";
    }
}

TEST_F(PrenmoorRunDisplay, ASpeedWithoutCoverTemperatureIsShownAndNoRunIsMade)
{
    p.Pick("Pacific 20x28");
    // The cover temperature is left empty on purpose. The speed has more decimals than the display
    // shows, so 45.56 must turn up there as 45.6.
    p.Type(Named<QLineEdit>(f(), "EdSpeed"), "45.56");
    Named<QPushButton>(f(), "BtnPerform")->click();
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].text, "Set Speed and Cover Temperature");
    EXPECT_EQ(p.ui.shown[0].caption, "Note !");
    EXPECT_EQ(d().Text("EdSpeed"), "45.6");
    // An empty power figure shows that nothing was calculated, although the speed did reach the
    // display.
    EXPECT_EQ(d().Text("R_Ihp"), "");
    Named<QPushButton>(f(), "BtnExit")->click();
    const std::string results = folder.Read("Results.txt");
    // A run's row ends in a line break of its own, so one row would raise the count to 4.
    EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 3) << "headings only";

    p.Type(Named<QLineEdit>(f(), "EdSpeed"), "fast");
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnPerform")->click();
    // shown isn't cleared in between, so the box about the speed is the second one, at index 1.
    ASSERT_EQ(p.ui.shown.size(), 2u);
    EXPECT_EQ(p.ui.shown[1].kind, ShownBox::Kind::Error);
    EXPECT_EQ(p.ui.shown[1].text, "Speed: 'fast' is not a valid floating point value");
    // The form's own focusWidget() is asked, not the application's. It names the child that has
    // the focus within the form even when the window system hasn't made the form the active
    // window.
    EXPECT_EQ(f().focusWidget(), Named<QLineEdit>(f(), "EdSpeed"));
}

TEST_F(PrenmoorRunDisplay, AfterADeleteTheRecordStillHeldIsRunWithTheCoverTemperatureLastRead)
{
    Perform("Pacific 20x28", "40", "150");
    // Typed after the run and before the delete, and read by neither. It differs from 150 so that
    // the last check can tell which of the two temperatures the run used.
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "100");
    Named<QPushButton>(f(), "BtnDelete")->click();
    ASSERT_EQ(StoredNames(), std::vector<std::string>{"Mill engine 18x36"});
    // The emptied name box is what makes the next run read no fields and fall back on the record
    // still held.
    ASSERT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), "");
    Named<QPushButton>(f(), "BtnPerform")->click();
    ASSERT_EQ(p.ui.shown.size(), 1u) << "only the delete's question";
    EXPECT_EQ(d().Text("LbEngName"), "Pacific 20x28");
    EXPECT_EQ(d().Text("Ed_Tcover"), "100") << "the display shows the temperature typed";
    Named<QPushButton>(f(), "BtnExit")->click();
    const std::string results = folder.Read("Results.txt");
    // The cover temperature is the last column, so the text after the last tab belongs to the last
    // row. It is 150 here although the display shows 100.
    EXPECT_EQ(results.substr(results.rfind('\t') + 1), " 150\r\n")
        << "the run takes the cover temperature of the last ReadEngineFields";
}

// "Save Current Engine" reads the boxes into the current engine record, so
// a run after the save with the name box emptied (nothing read) is made with
// the engine just saved under its new name and cover temperature.
TEST_F(PrenmoorRunDisplay, AfterASaveUnderANewNameTheSavedRecordIsRun)
{
    p.Pick("Pacific 20x28");
    // The new name is typed before the save, so the record is stored as a copy and becomes the
    // current one under that name.
    p.Type(Named<QLineEdit>(f(), "EdName"), "Pacific copy");
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "120");
    Named<QPushButton>(f(), "BtnSave")->click();
    p.Type(Named<QLineEdit>(f(), "EdName"), ""); // an empty name box: the run reads nothing
    p.Type(Named<QLineEdit>(f(), "EdSpeed"), "40");
    // Differs from the saved 120 on purpose: if the run read the boxes after all, its row would
    // end in 150.
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnPerform")->click();
    EXPECT_EQ(d().Text("LbEngName"), "Pacific copy");
    Named<QPushButton>(f(), "BtnExit")->click();
    const std::string results = folder.Read("Results.txt");
    EXPECT_EQ(results.substr(results.rfind('\t') + 1), " 120\r\n")
        << "the run takes the cover temperature the save read";
}

TEST(PrenmoorDecimalSeparator, TheFormsReadAndShowTheUsersSeparatorAndTheFilesKeepAFullStop)
{
    WorkFolder folder;
    folder.CopySamples();
    // A default-constructed QLocale takes the default of that moment, so it has to be made before
    // setDefault. The default belongs to the whole process and would otherwise stay German for
    // later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Program p;
    p.Start();
    p.Pick("Pacific 20x28");
    EXPECT_EQ(p.Text(Named<QLineEdit>(*p.main, "Ed_lead")), "0,25");
    p.Type(Named<QLineEdit>(*p.main, "Ed_Cb"), "0,9");
    p.Type(Named<QLineEdit>(*p.main, "EdSpeed"), "40");
    p.Type(Named<QLineEdit>(*p.main, "Ed_Tcover"), "150");
    Named<QPushButton>(*p.main, "BtnPerform")->click();
    // Put back ahead of the ASSERT below, because a failing ASSERT leaves the test at once and
    // would skip a later restore. The display's texts were already set by the run, so they keep
    // their commas.
    QLocale::setDefault(before);
    ASSERT_TRUE(p.ui.shown.empty()) << p.ui.shown[0].text;
    EXPECT_EQ(p.display->Text("EdCutoff"), "29,6");
    Named<QPushButton>(*p.main, "BtnExit")->click();
    // The cut-off the display shows as 29,6 stands in the file as 29.6, followed by the speed with
    // one decimal.
    EXPECT_NE(folder.Read("Results.txt").find("29.6\t40.0\t"), std::string::npos);
}

TEST_F(PrenmoorRunDisplay, AnAbandonedRunLeavesTheProgramRunning)
{
    fs::remove("valve.bin");
    Perform("Pacific 20x28", "40", "150");
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].text, std::string("Can't open valve data file: valve.bin: No such file or directory. ") +
                                      MissingValveFileRemedy);
    EXPECT_EQ(p.ui.shown[0].caption, "Warning !");
    // The busy cursor has to be taken off on the failing path too, or it would stay over the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // With the file back the next run goes through.
    fs::copy_file(PRENMOOR_SAMPLE_VALVE, "valve.bin");
    // Nothing is typed again: the engine, speed and cover temperature from the abandoned run are
    // still in the form. The unchanged count of boxes below shows that this run raised no message.
    Named<QPushButton>(f(), "BtnPerform")->click();
    EXPECT_EQ(p.ui.shown.size(), 1u);
    EXPECT_NE(d().Text("R_Ihp"), "");
}

// Everything a run leaves behind it: the display's texts, the card, the data
// of the two plot windows and the two result files.
struct RunTrace {
    std::map<std::string, std::string> texts;
    // A QImage copy shares its pixels until one side is written to, so this keeps the card as it
    // was when the box is drawn on again.
    QImage card;
    TValvePlotData valve;
    TFilmPlotData film;
    std::string results, detail;
};

TEST_F(PrenmoorRunDisplay, AFailedRunAfterAGoodOneLeavesTheDisplayThePlotsAndTheFilesAsTheyWere)
{
    // valve.bin: a travel with which the run faults half-way (after it has
    // found its cut-offs); and no valve.bin at all.
    const std::function<void()> spoilers[] = {
        [] {
            shed::ValveTable t{};
            std::size_t read = 0;
            // An ASSERT in a lambda leaves just the lambda. If the read fails here, valve.bin
            // stays good, the run below succeeds, and the check that a box was shown ends the
            // test.
            ASSERT_EQ(shed::ReadValveFile("valve.bin", t, read), shed::ValveFileStatus::Ok);
            // Scales the travel values at the front of the table and leaves the rest alone, so the
            // file still reads as valid and the fault comes up during the calculation.
            for (int i = 0; i < shed::valve_slot::TravelValues; ++i)
                t[i] *= FailingTravelScale;
            const auto bytes = shed::EncodeValveTable(t);
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before the run reads it.
            std::ofstream("valve.bin", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        },
        [] { fs::remove("valve.bin"); },
    };
    // Called before and after the failing run. It builds a new RunTrace each time, so the two can
    // be compared field by field.
    const auto trace = [&] {
        RunTrace t;
        for (const char* c : {"LbEngName", "EdSpeed", "LblSpeed", "EdCutoff", "LbBackCo", "Ed_Tcover", "R_Stcons",
                              "LbStmV",    "R_Ihp",   "R_Effy",   "R_Bpress", "R_Mep",    "R_Teff",    "R_MepF",
                              "R_MepB",    "R_StmF",  "R_StmB",   "EdSonic",  "EdCrit",   "EdCret"})
            t.texts[c] = d().Text(c);
        t.card = Named<plat::ImageBox>(d(), "IndCard")->Image();
        t.valve = p.valve->Data();
        t.film = p.film->Data();
        t.results = folder.Read("Results.txt");
        t.detail = folder.Read("detail.txt");
        return t;
    };
    for (std::size_t k = 0; k < std::size(spoilers); ++k) {
        SCOPED_TRACE(k);
        // copy_file fails when the target exists, and the first spoiler leaves a damaged valve.bin
        // behind for the second pass. Removing a file that isn't there is no error.
        fs::remove("valve.bin");
        fs::copy_file(PRENMOOR_SAMPLE_VALVE, "valve.bin");
        Perform("Pacific 20x28", "40", "150");
        ASSERT_TRUE(p.ui.shown.empty()) << p.ui.shown[0].text;
        const RunTrace before = trace();
        // Without a figure on the display, two empty traces would match and prove nothing.
        ASSERT_NE(before.texts.at("R_Ihp"), "");
        spoilers[k]();
        // Speed and cover temperature both differ from the good run, so a failed run that had
        // already updated a part of the display or a file would be noticed.
        p.Type(Named<QLineEdit>(f(), "EdSpeed"), "60");
        p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "120");
        Named<QPushButton>(f(), "BtnPerform")->click();
        ASSERT_FALSE(p.ui.shown.empty()) << "the run did not fail";
        const RunTrace after = trace();
        // The texts include EdSpeed and Ed_Tcover, so the display has to go on showing 40 and 150
        // while the form holds 60 and 120. That is stricter than the refusal for a missing cover
        // temperature, where the speed is shown.
        EXPECT_EQ(after.texts, before.texts);
        EXPECT_TRUE(after.card == before.card);
        EXPECT_EQ(after.valve.FrontP, before.valve.FrontP);
        EXPECT_EQ(after.film.BackFilmMm, before.film.BackFilmMm);
        EXPECT_EQ(after.results, before.results);
        EXPECT_EQ(after.detail, before.detail);
        // Emptied so that the next pass can again demand that its good run shows no box.
        p.ui.shown.clear();
    }
}

TEST_F(PrenmoorRunDisplay, TheCardIsDrawnWhereTheMappingPutsTheRunsCurves)
{
    Perform("Pacific 20x28", "40", "150");
    const TValvePlotData& run = p.valve->Data(); // the run's per-degree arrays
    const plat::ImageBox* card = Named<plat::ImageBox>(d(), "IndCard");
    const TPlotFrame frame = CardFrame(card->width(), card->height());
    // The loops further down use 221 and 163 as fixed numbers, so the test stops here if the card
    // has another size.
    ASSERT_EQ(card->width(), 221);
    ASSERT_EQ(card->height(), 163);
    int front = 0, back = 0;
    for (int j = 1; j < 360; ++j) {
        const QPoint pf = frame.Map(run.FrontX[j], run.FrontP[j]);
        // The back curve is mirrored: a back X of 0.25 is looked for at 0.75.
        const QPoint pb = frame.Map(1 - run.BackX[j], run.BackP[j]);
        // Points that map outside the image have no pixel to read. The two counts after the loop
        // make sure that enough points were inside for the test to mean something.
        if (card->rect().contains(pf)) {
            // The back curve, drawn later, may cross the front one.
            const QRgb px = Pixel(card, pf.x(), pf.y());
            EXPECT_TRUE(px == c::clBlack.rgb() % 0x1000000 || px == (c::clRed.rgb() & 0xFFFFFF)) << j;
            ++front;
        }
        if (card->rect().contains(pb)) {
            EXPECT_EQ(Pixel(card, pb.x(), pb.y()), c::clRed.rgb() & 0xFFFFFF) << j;
            ++back;
        }
    }
    EXPECT_GT(front, 300);
    EXPECT_GT(back, 300);
    // A second run draws over the first: the card is not erased.
    const QImage first = card->Image();
    p.Type(Named<QLineEdit>(f(), "EdSpeed"), "60");
    Named<QPushButton>(f(), "BtnPerform")->click();
    // kept counts the pixels that had ink after the first run and still have some after the
    // second. changed counts those that differ at all, which proves that the second run drew
    // something.
    int kept = 0, changed = 0;
    for (int y = 0; y < 163; ++y)
        for (int x = 0; x < 221; ++x) {
            if ((first.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                kept += card->Image().pixel(x, y) != 0xFFFFFFFF;
            changed += first.pixel(x, y) != card->Image().pixel(x, y);
        }
    EXPECT_GT(changed, 0);
    // The lambda counts the inked pixels of the first card. Equality with kept means that not one
    // of them went back to white.
    EXPECT_EQ(kept, [&] {
        int n = 0;
        for (int y = 0; y < 163; ++y)
            for (int x = 0; x < 221; ++x)
                n += (first.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }()) << "nothing drawn turned white again";
}

TEST_F(PrenmoorRunDisplay, ClearEmptiesTheFiguresFillsTheCardAndFramesItInMaroon)
{
    Perform("Pacific 20x28", "40", "150");
    // Noted before the click, because Clear leaves this text alone and it is compared with itself
    // afterwards.
    const std::string backCutOff = d().Text("LbBackCo");
    Named<QPushButton>(d(), "BtnClose")->click();
    for (const char* name : {"R_Bpress", "R_Effy", "R_Ihp", "R_Mep", "R_MepF", "R_MepB", "R_StmF", "R_StmB", "R_Teff",
                             "R_Stcons", "LbStmV", "EdSpeed", "EdCutoff", "LbEngName"})
        EXPECT_EQ(d().Text(name), "") << name;
    EXPECT_EQ(d().Text("LbBackCo"), backCutOff);
    EXPECT_EQ(d().Text("Ed_Tcover"), "150");
    EXPECT_EQ(d().Text("LblSpeed"), "mph");
    EXPECT_NE(d().Text("EdSonic"), "");
    EXPECT_NE(d().Text("EdCrit"), "");
    EXPECT_NE(d().Text("EdCret"), "");

    // No maroon in the drawing: the whole card is flooded white; then the
    // frame, 3 pixels wide, shows along the top and left edges (its right and
    // bottom lines lie on the image's far edges).
    const plat::ImageBox* card = Named<plat::ImageBox>(d(), "IndCard");
    const QRgb maroon = c::clMaroon.rgb() & 0xFFFFFF;
    for (int y = 0; y < 163; ++y)
        for (int x = 0; x < 221; ++x) {
            const QRgb px = Pixel(card, x, y);
            const bool edge = x <= 1 || y <= 1 || x >= 219 || y >= 161;
            if (!edge)
                ASSERT_EQ(px, 0xFFFFFFu) << x << "," << y;
            else
                ASSERT_TRUE(px == maroon || px == 0xFFFFFFu) << x << "," << y;
        }
    // 160 is less than both the width and the height, so one index can walk down the left edge and
    // along the top one.
    for (int i = 0; i < 160; ++i) {
        EXPECT_EQ(Pixel(card, 0, i), maroon) << i;
        EXPECT_EQ(Pixel(card, i, 0), maroon) << i;
    }
    EXPECT_EQ(Named<plat::ImageBox>(d(), "IndCard")->GetCanvas().pen.color, c::clMaroon)
        << "the card's pen keeps the frame's colour";
    EXPECT_EQ(Named<plat::ImageBox>(d(), "IndCard")->GetCanvas().pen.width, 3);

    // The next card's border is drawn with that pen, and the fill of a later
    // Clear stops at the maroon lines it drew: pixels outside stay as they are.
    Named<QPushButton>(f(), "BtnPerform")->click();
    EXPECT_EQ(Pixel(card, 100, 1), maroon);
}

TEST_F(PrenmoorRunDisplay, PrintFormAsksFirst)
{
    // One Cancel is queued for the first click. The second click gets the recorder's default
    // answer, with which the form is printed.
    p.ui.answers = {Answer::Cancel};
    Named<QPushButton>(d(), "BtPrint")->click();
    EXPECT_TRUE(p.printer.printed.empty());
    Named<QPushButton>(d(), "BtPrint")->click();
    ASSERT_EQ(p.printer.printed.size(), 1u);
    EXPECT_EQ(p.printer.printed[0], p.display);
    // Two boxes for two clicks: the question is put again each time.
    ASSERT_EQ(p.ui.shown.size(), 2u);
    EXPECT_EQ(p.ui.shown[0].text, "Are you sure?");
    EXPECT_EQ(p.ui.shown[0].caption, "Message");
}

TEST_F(PrenmoorRunDisplay, ThePlotWindowsDrawTheRunsArraysAndClear)
{
    Perform("Pacific 20x28", "40", "150");
    Named<QPushButton>(d(), "BtValve")->click();
    ASSERT_TRUE(p.valve->isVisible());
    const TValvePlotData& v = p.valve->Data();
    const plat::ImageBox* im = Named<plat::ImageBox>(*p.valve, "Card");
    const TPlotFrame vf = PressureFrame(im->width(), im->height());
    int inside = 0;
    for (int j = 1; j < 360; ++j) {
        const QPoint pt = vf.Map(v.FrontX[j], v.FrontP[j]);
        if (!im->rect().contains(pt))
            continue;
        ++inside;
        const QRgb px = Pixel(im, pt.x(), pt.y());
        EXPECT_TRUE(px == 0 || px == 0xFF0000u) << j;
    }
    // Few points are asked for because this frame covers a short stretch of the stroke: X = 0.1
    // already lies at its right edge.
    EXPECT_GT(inside, 5) << "the front curve near its dead centre";
    // A back point at X = 0 lies on the right edge.
    EXPECT_EQ(vf.Column(0.1 - 0.0), im->width());

    Named<QPushButton>(d(), "BtFilm")->click();
    ASSERT_TRUE(p.film->isVisible());
    const TFilmPlotData& fd = p.film->Data();
    const plat::ImageBox* fim = Named<plat::ImageBox>(*p.film, "ImFilm");
    const TPlotFrame ff = FilmFrame(fim->width(), fim->height());
    inside = 0;
    for (int j = 1; j < 360; ++j) {
        const QPoint pt = ff.Map(fd.FrontX[j], fd.FrontFilmMm[j]);
        if (!fim->rect().contains(pt))
            continue;
        ++inside;
        const QRgb px = Pixel(fim, pt.x(), pt.y());
        // A weaker check than for the valve plot: the pixel has to be drawn on, in whatever
        // colour.
        EXPECT_NE(px, 0xFFFFFFu) << j;
    }
    EXPECT_GT(inside, 100);

    for (QPushButton* clear : {Named<QPushButton>(*p.valve, "Button1"), Named<QPushButton>(*p.film, "BtClear")}) {
        clear->click();
    }
    // Both sides are brought to the same format first, because QImage's comparison treats images
    // of different formats as unequal even when they look alike.
    for (const plat::ImageBox* box : {im, fim})
        EXPECT_EQ(box->Image().convertToFormat(QImage::Format_RGB32), [&] {
            QImage white(box->Image().size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            return white;
        }()) << "nothing blue is drawn, so Clear whitens the whole image";

    Named<QPushButton>(*p.film, "BtPrint")->click();
    ASSERT_EQ(p.printer.printed.size(), 1u);
    EXPECT_EQ(p.printer.printed[0], p.film);
}

} // namespace
} // namespace prenmoor::gui::test

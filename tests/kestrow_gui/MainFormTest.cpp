// The data-entry form driving the whole program: a session from the pick to
// "Go" (the same files and labels as the headless run), a new engine saved
// and deleted, the missing-data and conversion checks, the Enter key's order,
// and the activation rule.
#include "AnimaForm.h"
#include "GearCause.h"
#include "GuiSupport.h"
#include "ProgramFixture.h"
#include "KestrowDesktop.h"
#include "MainForm.h"
#include "RecordingUi.h"
#include "ResultCaptions.h"
#include "ResultsForm.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace kestrow::gui;
using steam::test::Named;
using namespace plat::colors;
using B = kestrow::DimensionBox;
using test::Pump;

// Names, Text and Marked read the widgets afresh at each call and keep nothing, so a test can call
// them before and after an action and compare the results.
struct MainFixture : test::ProgramFixture {
    // Stands in for the inherited SetUp, which does not run for these tests. Two tests below call
    // TearDown and then this SetUp themselves to get fresh forms over a record file they have
    // rewritten.
    void SetUp() override { Start(20, true); }
    // The texts come in list order, so a comparison with a QStringList also fails on a wrong sort
    // order or a name listed twice.
    QStringList Names() const
    {
        QStringList n;
        for (int i = 0; i < Named<QComboBox>(*main, "CB_Engines")->count(); ++i)
            n << Named<QComboBox>(*main, "CB_Engines")->itemText(i);
        return n;
    }
    QString Text(B b) const { return main->Dim(b)->text(); }
    bool Marked(B b) const { return Text(b) == "???" && plat::TextColor(main->Dim(b)) == clRed; }
};

// The headless run of the same engine and angle, in a folder of its own.
QJsonObject Batch(const std::string& dir, const QString& engine, const QString& angle)
{
    // copy_file throws when the target already exists, so the folder given must not hold a
    // wal_data.dat yet; the caller makes it without the samples.
    std::filesystem::copy_file(std::string(KESTROW_SAMPLES_DIR) + "/wal_data.dat", dir + "/wal_data.dat");
    QProcess p;
    // The run is a separate process and gets its folder through --dir, so its results.txt and
    // valve.bin do not overwrite those the form wrote and the two sets can be compared.
    p.start(KESTROW_PROGRAM,
            {"--batch", "--engine", engine, "--angle", angle, "--json", "--dir", QString::fromStdString(dir)});
    p.waitForFinished(30000);
    // QProcess keeps the two output channels apart unless told otherwise, so an error text lands
    // in the failure message and does not mix with the JSON read from standard output.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Output that is not a JSON object yields an empty QJsonObject here; the caller must test for
    // that before it looks up keys.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Goes through one session in the order a user would: pick, results form, angle, "Go", animation,
// clear, and back to the data-entry form. The steps build on each other, so the checks that later
// steps rest on are ASSERTs.
TEST_F(MainFixture, AWholeSessionGivesTheHeadlessRunsFilesAndLabels)
{
    // The list is sorted by name and not kept in file order: the Pacific is the first record of
    // the sample file but stands last here, and the name starting with a digit comes first.
    EXPECT_EQ(Names(), (QStringList{"4-6-0 19x28 suspension link", "Mogul 18x26 slide valves", "Pacific 20x28"}));
    for (int i = 0; i < kestrow::DimensionBoxCount; ++i)
        EXPECT_FALSE(main->Dim(static_cast<B>(i))->isEnabled());

    Pick("Pacific 20x28");
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->text(), "Pacific 20x28");
    EXPECT_EQ(Named<plat::RadioGroup>(*main, "RadioGroup1")->ItemIndex(), kestrow::InsideAdmission);
    EXPECT_EQ(Named<plat::RadioGroup>(*main, "RadioGroup2")->ItemIndex(), kestrow::SlotAndDie);
    // The Pacific is a slot-and-die engine, so a box common to the gears opens while the
    // suspension-link box stays shut.
    EXPECT_TRUE(main->Dim(B::EdConrod)->isEnabled());
    EXPECT_FALSE(main->Dim(B::EdSusp)->isEnabled());
    EXPECT_FALSE(Text(B::EdMcrank).isEmpty());

    TResultForm& results = *forms->results;
    Named<QPushButton>(*main, "BtResults")->click();
    Pump(30); // the results form becomes the active window
    // The streamed text is evaluated only when the check fails, and then the list has at least one
    // entry, so indexing [0] is in range.
    ASSERT_TRUE(ui.shown.empty()) << ui.shown[0].text;
    ASSERT_TRUE(results.isVisible());
    EXPECT_TRUE(results.isEnabled());
    // The button waits for an angle: it is disabled here and enabled as soon as the "8" below is
    // in the box, before anything is solved.
    EXPECT_FALSE(Named<QPushButton>(results, "BtGo")->isEnabled());
    EXPECT_EQ(Named<QLabel>(results, "LbName")->text(), "Pacific 20x28");

    Named<QLineEdit>(results, "EdLa_ang")->setText("8");
    EXPECT_TRUE(Named<QPushButton>(results, "BtGo")->isEnabled());
    Named<QPushButton>(results, "BtGo")->click();
    ASSERT_TRUE(ui.shown.empty()) << ui.shown[0].text;

    // Made after "Go" has run, because a WorkFolder becomes the current folder while it lives and
    // the forms write their files by fixed names in the current folder. It is made without samples
    // since Batch copies the record file in itself.
    test::WorkFolder other(false);
    const QJsonObject batch = Batch(other.Str(), "Pacific 20x28", "8");
    ASSERT_FALSE(batch.isEmpty());
    // The texts of the form's labels under the keys of their figures.
    const QJsonObject shown = batch["shown"].toObject();
    // Counted apart from the loop bound, so that a change in the number of labels makes the test
    // fail at the figure 20 below instead of quietly comparing fewer of them.
    int compared = 0;
    for (int l = 0; l < kestrow::ResultLabelCount; ++l) {
        const char* name = kestrow::LabelName(static_cast<kestrow::ResultLabel>(l));
        const QString key = kestrow::captions::LabelKeys[l]->key;
        QLabel* label = results.LabelNamed(name);
        ASSERT_NE(label, nullptr) << name;
        // Checked before the lookup: a missing key would read as an empty string and could match a
        // label that is empty by mistake.
        ASSERT_TRUE(shown.contains(key)) << key.toStdString();
        EXPECT_EQ(label->text(), shown[key].toString()) << name;
        ++compared;
    }
    EXPECT_EQ(compared, 20);
    EXPECT_EQ(batch["engine"].toString(), "Pacific 20x28");
    EXPECT_EQ(folder.Read("results.txt"), other.Read("results.txt"));
    EXPECT_EQ(folder.Read("valve.bin"), other.Read("valve.bin"));
    // The size is checked as well because two empty files would also compare equal.
    EXPECT_EQ(folder.Read("valve.bin").size(), 1560u);

    // The oval: every step's point that lies on the picture is red.
    for (int i = 0; i < 180; ++i) {
        const int x = results.OvalX(results.Session().OvalCurvePoint(i).x),
                  y = results.OvalY(results.Session().OvalCurvePoint(i).y);
        // Points of the curve with x from 280 or y from 183 on are left out, as there is no pixel
        // to look at there.
        if (x < 280 && y < 183) {
            ASSERT_EQ(Named<plat::ImageBox>(results, "Oval")->Image().pixelColor(x, y), clRed) << i;
        }
    }

    // Animate, then clear: the picture is blank inside its blue border.
    Named<QPushButton>(results, "BtAnima")->click();
    Pump(30);
    EXPECT_TRUE(forms->anima->isVisible());
    EXPECT_EQ(Named<QLabel>(*forms->anima, "LbName")->text(), "Pacific 20x28");
    Named<QPushButton>(*forms->anima, "BtTog")->click();
    Pump(100);
    // More than two frames shows that the picture keeps being redrawn by timed events and was not
    // just drawn once when the button was pressed.
    EXPECT_GT(forms->anima->FramesDrawn(), 2);
    Named<QPushButton>(results, "BtClear")->click();
    // The loops leave out two pixels on each side for the border: of columns 0 to 279 they visit 2
    // to 277, and of rows 0 to 182 they visit 2 to 180.
    for (int y = 2; y < 181; ++y)
        for (int x = 2; x < 278; ++x)
            ASSERT_EQ(Named<plat::ImageBox>(results, "Oval")->Image().pixelColor(x, y), clWhite) << x << "," << y;

    // Back to the data-entry form: the animation stops, both windows close.
    QApplication::setActiveWindow(main);
    // The windows close in answer to the activation of the data-entry form, so events have to be
    // served before the checks.
    Pump(60);
    EXPECT_FALSE(results.isVisible());
    EXPECT_FALSE(forms->anima->isVisible());
    EXPECT_FALSE(forms->anima->Running());
    EXPECT_TRUE(ui.shown.empty());
}

// Covers the life of one record: typed, saved, picked again, a deletion refused and a deletion
// carried out. The form's state is checked after each step, because saving and deleting leave the
// boxes in different states.
TEST_F(MainFixture, ANewEngineIsSavedIntoTheListAndLeavesTheFormEmptyThenDeleted)
{
    // Text is left in the selection box so that the check below can show that typing a new name
    // empties it.
    Named<QComboBox>(*main, "CB_Engines")->setEditText("Pac");
    Named<QLineEdit>(*main, "EdNewEng")->setText("Test engine");
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->text(), "Test engine");
    EXPECT_EQ(Named<QComboBox>(*main, "CB_Engines")->currentText(), "");
    EXPECT_FALSE(main->Dim(B::EdConrod)->isEnabled());

    Named<plat::RadioGroup>(*main, "RadioGroup1")->Button(kestrow::OutsideAdmission)->click();
    // The dimension boxes were still disabled after the name alone; choosing the admission opens
    // them.
    EXPECT_TRUE(main->Dim(B::EdConrod)->isEnabled());
    Named<plat::RadioGroup>(*main, "RadioGroup2")->Button(kestrow::SlotAndDie)->click();
    EXPECT_FALSE(main->Dim(B::EdSusp)->isEnabled());
    // Each box gets a value of its own, 10.5 for the first, 11.5 for the next and so on, so that
    // two fields swapped on the way to the file or back would show.
    for (int i = 0; i < kestrow::CheckedBoxCount; ++i)
        main->Dim(static_cast<B>(i))->setText(QString::number(10 + i) + ".5");
    // Replaces the loop's value with a round one: the box holds the crank, 13, and the record the
    // full stroke, 26.
    main->Dim(B::EdMcrank)->setText("13");

    Named<QPushButton>(*main, "BtSave")->click();
    // No answer is queued, and the recorded question then counts as agreed to. The order matters:
    // the question first, then the name, then the confirmation.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Are you sure?", "Test engine", "Records stored"}));
    EXPECT_EQ(ui.shown[1].caption, "Saving ");
    EXPECT_EQ(Names(),
              (QStringList{"4-6-0 19x28 suspension link", "Mogul 18x26 slide valves", "Pacific 20x28", "Test engine"}));
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->text(), "");
    EXPECT_EQ(Named<QLineEdit>(*main, "EdNewEng")->text(), "");
    EXPECT_EQ(Text(B::EdConrod), "");
    EXPECT_FALSE(main->Dim(B::EdConrod)->isEnabled());
    // The form is empty after the save but its engine is not wholly reset: the stroke of the saved
    // engine, 2 x 13 = 26, is still there while the valve type is back to -1.
    EXPECT_EQ(main->Current().Mcrank, 26);
    EXPECT_EQ(main->Current().ValveType, -1);

    // Picked again it shows what was saved; deleted it leaves the list.
    Pick("Test engine");
    // The halving undoes the doubling done at the save: 13 typed, 26 stored, 13 shown.
    EXPECT_EQ(Text(B::EdMcrank), "13");
    EXPECT_EQ(Text(B::EdConrod), "10.5");
    EXPECT_EQ(Named<plat::RadioGroup>(*main, "RadioGroup1")->ItemIndex(), kestrow::OutsideAdmission);
    ui.shown.clear();
    // One Cancel is queued and used up by the first click, which leaves four names. The second
    // click finds no queued answer, so its question is agreed to and the engine goes.
    ui.answers.push_back(plat::Answer::Cancel);
    Named<QPushButton>(*main, "BtDelete")->click();
    EXPECT_EQ(Names().size(), 4);
    Named<QPushButton>(*main, "BtDelete")->click();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Are you sure?", "Are you sure?"}));
    EXPECT_EQ(Names(), (QStringList{"4-6-0 19x28 suspension link", "Mogul 18x26 slide valves", "Pacific 20x28"}));
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->text(), "");
    // This differs from the state after a save, where the same box is disabled. A change that
    // unifies the two would break one of the checks.
    EXPECT_TRUE(main->Dim(B::EdConrod)->isEnabled()) << "the boxes stay enabled and empty";
    EXPECT_EQ(Text(B::EdConrod), "");
}

// Another program in the same folder (a second Kestrow, the command line)
// adds engines while the form is open: the form's save keeps them, and the
// list shows them after each save and whenever it drops down.
TEST_F(MainFixture, EnginesSavedByAnotherProgramAreKeptAndListed)
{
    // Writes a one-engine JSON file and has a second process import it while the forms stay open.
    // The ASSERTs return from this lambda and not from the test, so a failed import is recorded
    // and the test goes on.
    const auto import = [&](const char* name) {
        std::string text = R"([{"Name": "NAME", "Conrod": 126, "Mcrank": 28, "Rcrank": 14.5, "CrtoLt": 80,
            "CrtoLtv": 23, "CrtoLa": 48, "CrtoLav": 30, "TtoT": 20, "Bset": 0, "Radrod": 100, "Larm": 17,
            "Alink": 12, "Dlink": 5, "LetoDa": -4, "PrVs": 3, "Comb": 40, "CombTop": 7, "Slap": 1.6,
            "Elap": 0, "Port": 2, "ValveType": 1, "RadiusRodType": 1, "Susp": 0, "Susploc": 0}])";
        // The search is case-sensitive, so it passes over the key "Name" and finds the placeholder
        // value after it.
        text.replace(text.find("NAME"), 4, name);
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete before the other process opens it.
        std::ofstream(folder.File("other.json"), std::ios::binary) << text;
        QProcess other;
        other.start(KESTROW_PROGRAM, {"--import", "other.json"});
        ASSERT_TRUE(other.waitForFinished(30000));
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    };
    import("From the other program");

    // From here the form saves an engine of its own, although its list was read before the import.
    // If the save wrote back just what the form had read, the imported engine would be lost.
    Named<QLineEdit>(*main, "EdNewEng")->setText("Test engine");
    Named<plat::RadioGroup>(*main, "RadioGroup1")->Button(kestrow::InsideAdmission)->click();
    Named<plat::RadioGroup>(*main, "RadioGroup2")->Button(kestrow::SlotAndDie)->click();
    for (int i = 0; i < kestrow::CheckedBoxCount; ++i)
        main->Dim(static_cast<B>(i))->setText(QString::number(10 + i) + ".5");
    Named<QPushButton>(*main, "BtSave")->click();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Are you sure?", "Test engine", "Records stored"}));
    const QStringList both{"4-6-0 19x28 suspension link", "From the other program", "Mogul 18x26 slide valves",
                           "Pacific 20x28", "Test engine"};
    EXPECT_EQ(Names(), both);

    import("Later still");
    // A half-typed text is put in the box to show that reading the list again for the drop-down
    // does not wipe what the user is typing.
    Named<QComboBox>(*main, "CB_Engines")->setEditText("Pac");
    Named<QComboBox>(*main, "CB_Engines")->showPopup();
    Pump(20);
    Named<QComboBox>(*main, "CB_Engines")->hidePopup();
    QStringList all = both;
    // Index 2 is the sorted place of the new name, after "From the other program" and before
    // "Mogul".
    all.insert(2, "Later still");
    EXPECT_EQ(Names(), all);
    EXPECT_EQ(Named<QComboBox>(*main, "CB_Engines")->currentText(), "Pac");
    // Three sample engines, two imported and one saved by the form make six records of 216 bytes,
    // 1296 in all; a lost or doubled record would change the size.
    EXPECT_EQ(static_cast<int>(folder.Read("wal_data.dat").size()), 6 * 216);
}

// Follows the order of the checks: without an engine name the form asks for that alone, and with
// one it looks at the boxes. Whichever is missing, the results form stays shut.
TEST_F(MainFixture, MissingDataIsMarkedInRedAndRefused)
{
    Named<QPushButton>(*main, "BtResults")->click();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Engine name required"}));
    EXPECT_FALSE(forms->results->isVisible());

    ui.shown.clear();
    Pick("Pacific 20x28");
    main->Dim(B::EdRcrank)->setText("");
    main->Dim(B::EdSlap)->setText("");
    main->Dim(B::EdPort)->setText("???");
    Named<QPushButton>(*main, "BtResults")->click();
    ASSERT_EQ(ui.Texts(), (std::vector<std::string>{"Data missing at ???"}));
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_TRUE(Marked(B::EdRcrank));
    EXPECT_TRUE(Marked(B::EdSlap));
    EXPECT_TRUE(Marked(B::EdPort));
    EXPECT_FALSE(Marked(B::EdConrod));
    EXPECT_FALSE(forms->results->isVisible());

    // Entering a marked box with a line turns its text black; "???" stays missing.
    main->Dim(B::EdRcrank)->setFocus(Qt::TabFocusReason);
    Pump(10);
    EXPECT_EQ(plat::TextColor(main->Dim(B::EdRcrank)), clBlack);
    EXPECT_EQ(Text(B::EdRcrank), "???");
    // The box entered is black by now but still refused, so it is the text and not the colour that
    // decides. "Save" makes the same check as the results button.
    Named<QPushButton>(*main, "BtSave")->click();
    EXPECT_EQ(ui.Texts().back(), "Data missing at ???");
}

// The field is named by the label beside its box, its value and range as the
// box shows them (the main crank is half the stroke the record holds).
TEST_F(MainFixture, AFieldOutsideItsRangeIsNamedByItsLabelAndTheResultsFormStaysShut)
{
    const struct {
        B box;
        const char* typed;
        std::string message;
    } cases[] = {
        {B::EdRcrank, "0", "Return crank = 0 is outside its range 0 .. 1000 in, 0 excluded"},
        {B::EdLarm, "-5", "Lifting Arm = -5 is outside its range 0 .. 1000 in, 0 excluded"},
        {B::EdMcrank, "-7", "Main crank = -7 is outside its range 0 .. 500 in, 0 excluded"},
        {B::EdBset, "50", "Backset angle (deg) = 50 is outside its range -45 .. 45 deg"},
        {B::EdCombTop, "45",
         "Comb. lev. top section = 45 in must be shorter than the combination lever, "
         "Combination lever = 40 in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // From the second case on, the form still holds the changed boxes of the case before, and
        // the pick asks about them. In the first case nothing is asked, so the answer is cleared
        // below before it can serve a later question.
        ui.answers = {plat::Answer::Discard}; // the change of the case before
        Pick("Pacific 20x28");
        ui.answers.clear();
        ui.shown.clear();
        // Fixes the combination lever for the last case, where the top section of 45 in is
        // compared with its 40 in.
        main->Dim(B::EdComb)->setText("40");
        main->Dim(c.box)->setText(c.typed);
        Named<QPushButton>(*main, "BtResults")->click();
        // Compares the whole list, so a second message or a general error after the named one
        // would fail too.
        ASSERT_EQ(ui.Texts(), (std::vector<std::string>{"Engine \"Pacific 20x28\": " + c.message}));
        EXPECT_EQ(ui.shown[0].caption, "Message");
        EXPECT_FALSE(forms->results->isVisible());
        EXPECT_FALSE(std::filesystem::exists(folder.File("results.txt")));
    }
}

// A value that is no number can reach the form through the file alone, without being typed. It is
// told at the pick, and the empty box then makes the results button treat it as missing data.
TEST_F(MainFixture, ANonNumberInTheRecordFileIsNamedWhenPickedAndItsBoxLeftEmpty)
{
    // The lifting arm of the first record (the Pacific) made NaN; the forms
    // are made anew, so that the store reads the file as it now is.
    std::string bytes = folder.Read("wal_data.dat");
    const unsigned char nan[8] = {0, 0, 0, 0, 0, 0, 0xf8, 0x7f};
    // Eight bytes replace eight, so the file keeps its length and the records after the first stay
    // where they were.
    bytes.replace(112, 8, reinterpret_cast<const char*>(nan), 8);
    std::ofstream(folder.File("wal_data.dat"), std::ios::binary | std::ios::trunc) << bytes;
    TearDown();
    SetUp();
    Pick("Pacific 20x28");
    ASSERT_EQ(ui.Texts(),
              (std::vector<std::string>{"Engine \"Pacific 20x28\": Lifting Arm = NaN is not a finite number "
                                        "(its range is 0 .. 1000 in, 0 excluded)"}));
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_EQ(Text(B::EdLarm), "");
    // The fields beside the bad one are still shown, so the user has one box to fill and not the
    // whole engine to type again.
    EXPECT_EQ(Text(B::EdConrod), "126");
    Named<QPushButton>(*main, "BtResults")->click();
    EXPECT_EQ(ui.Texts().back(), "Data missing at ???");
    EXPECT_TRUE(Marked(B::EdLarm));
    EXPECT_FALSE(forms->results->isVisible());
}

// The boxes are read in their order: the two empty ones come before the wrong one and are marked
// on the way, then the conversion error ends the reading. No "Data missing" box and no save
// follow.
TEST_F(MainFixture, ANonNumberStopsAtTheConversionErrorAfterMarkingTheEmptyBoxesBeforeIt)
{
    Pick("Pacific 20x28");
    // Kept to show later that a reading broken off halfway leaves the engine's own value as it
    // was, although its box was emptied.
    const double conrod = main->Current().Conrod;
    main->Dim(B::EdConrod)->setText("");
    main->Dim(B::EdMcrank)->setText("");
    main->Dim(B::EdRcrank)->setText("12,x");
    Named<QPushButton>(*main, "BtSave")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, plat::ShownBox::Kind::Error);
    EXPECT_EQ(ui.shown[0].text, "Return crank: '12,x' is not a valid floating point value");
    EXPECT_EQ(main->focusWidget(), main->Dim(B::EdRcrank)) << "the focus goes to the box to correct";
    EXPECT_TRUE(Marked(B::EdConrod));
    EXPECT_TRUE(Marked(B::EdMcrank));
    EXPECT_EQ(main->Current().Conrod, conrod);
    EXPECT_EQ(Names().size(), 3);
}

// The example of a gear that cannot be built: the specified boxes, in their
// order and with their texts, each with the cause behind "Show Details...".
TEST_F(MainFixture, AGearThatCannotBeBuiltSaysWhatToCheckBehindItsBoxes)
{
    Pick("Pacific 20x28");
    // A length of 1 in lies within the field's range of 0 to 1000, so the range check lets it pass
    // and the failure comes from the solving of the gear.
    main->Dim(B::EdLarm)->setText("1");
    Named<QPushButton>(*main, "BtResults")->click();
    Pump(20);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].kind, plat::ShownBox::Kind::MathError);
    EXPECT_EQ(ui.shown[0].text, "asin: DOMAIN error");
    EXPECT_EQ(ui.shown[1].kind, plat::ShownBox::Kind::Error);
    EXPECT_EQ(ui.shown[1].text, "Invalid floating point operation");
    const std::string cause =
        "The lifting arm cannot reach the radius rod in mid gear: check Lifting Arm, Radius rod, "
        "Crankshaft to Weighshaft (h) and Crankshaft to Weighshaft (v).";
    EXPECT_EQ(ui.shown[0].detail, cause);
    EXPECT_EQ(ui.shown[1].detail, cause);
}

// Changes to an engine on the form are not lost without a word: EXIT, the
// window's close button and the pick of another engine ask to save them;
// the answer saves (without "Are you sure?" again), drops them, or leaves
// everything as it was.
TEST_F(MainFixture, LeavingAnEditedEngineAsksToSaveDiscardOrCancel)
{
    const std::string question = "The engine \"Pacific 20x28\" has changes that are not saved. Save them?";
    // The two flags are separate because "left" does not imply "stored": after Discard the engine
    // is left and the file is unchanged.
    const struct {
        const char* how;
        plat::Answer answer;
        bool left;   // the window closed, or the other engine picked
        bool stored; // the change in wal_data.dat
    } cases[] = {
        {"EXIT", plat::Answer::Cancel, false, false},  {"EXIT", plat::Answer::Discard, true, false},
        {"EXIT", plat::Answer::Save, true, true},      {"close", plat::Answer::Cancel, false, false},
        {"close", plat::Answer::Discard, true, false}, {"pick", plat::Answer::Cancel, false, false},
        {"pick", plat::Answer::Save, true, true},      {"pick", plat::Answer::Discard, true, false},
    };
    const std::string file = folder.Read("wal_data.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(static_cast<int>(c.answer)));
        // Puts the sample records back, since a case that answers Save has changed them. It comes
        // before SetUp so that the new forms read the restored file.
        std::ofstream(folder.File("wal_data.dat"), std::ios::binary) << file;
        TearDown(); // EXIT releases the store: the program anew for each case
        SetUp();
        Pick("Pacific 20x28");
        ui.shown.clear();
        // Unchanged: nothing is asked.
        if (std::string(c.how) == "pick") {
            // Away and back again without an edit: neither pick may ask, and the Pacific is on the
            // form again for the edit below.
            Pick("Mogul 18x26 slide valves");
            Pick("Pacific 20x28");
            EXPECT_TRUE(ui.shown.empty());
        }
        // The sample's value is 126, so 127 is a real change and would show in the file if it were
        // stored.
        main->Dim(B::EdConrod)->setText("127");
        ui.answers = {c.answer};
        if (std::string(c.how) == "EXIT")
            Named<QPushButton>(*main, "Button1")->click();
        else if (std::string(c.how) == "close")
            main->close();
        else
            Pick("Mogul 18x26 slide valves");
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_EQ(ui.shown[0].text, question);
        EXPECT_EQ(ui.shown[0].caption, "Query");
        EXPECT_EQ(ui.shown[0].buttons, plat::Buttons::SaveDiscardCancel);
        if (c.answer == plat::Answer::Save) {
            EXPECT_EQ(ui.Texts(), (std::vector<std::string>{question, "Pacific 20x28", "Records stored"}));
        } else {
            EXPECT_EQ(ui.shown.size(), 1u);
        }
        // The whole file is compared, so after Cancel or Discard it must be the same byte for
        // byte.
        EXPECT_EQ(folder.Read("wal_data.dat") != file, c.stored);
        if (std::string(c.how) == "pick") {
            EXPECT_EQ(main->EngineName(), c.left ? "Mogul 18x26 slide valves" : "Pacific 20x28");
            // After Cancel the selection box has to go back to the engine still on the form;
            // otherwise it would show the Mogul over the Pacific's dimensions.
            EXPECT_EQ(Named<QComboBox>(*main, "CB_Engines")->currentText(), main->EngineName());
            EXPECT_EQ(Text(B::EdConrod) == "127", !c.left) << "the edit stays on the form after Cancel";
        } else {
            EXPECT_EQ(main->isVisible(), !c.left);
        }
    }
}

// A long name under CURRENT ENGINE shows its start, however often it is
// picked; the DIMENSIONS window closed by its title bar unticks "Show
// Dimensions".
TEST_F(MainFixture, TheCurrentNameShowsItsStartAndClosingDimensionsUnticksItsBox)
{
    // Setting the text of a QLineEdit puts its cursor at the end, so the form has to move it back
    // at each pick, also when the same engine is picked again.
    for (int i = 0; i < 3; ++i) {
        Pick("4-6-0 19x28 suspension link");
        EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->cursorPosition(), 0) << i;
    }
    Named<QCheckBox>(*main, "ChBDims")->setChecked(true);
    ASSERT_TRUE(main->DataForm().isVisible());
    // Closing hides the window and does not destroy it, which is why it can be asked for its state
    // and opened again below.
    main->DataForm().close();
    EXPECT_FALSE(main->DataForm().isVisible());
    EXPECT_FALSE(Named<QCheckBox>(*main, "ChBDims")->isChecked());
    Named<QCheckBox>(*main, "ChBDims")->setChecked(true);
    EXPECT_TRUE(main->DataForm().isVisible()) << "ticked again, it opens again";
}

// Started in a folder without records: the empty wal_data.dat made there is
// told, with the folder; with records nothing is said.
TEST(StartWithoutRecords, TheEmptyRecordFileMadeIsToldWithItsFolder)
{
    for (const bool samples : {false, true}) {
        // The order of these locals matters: they are destroyed in reverse, so the forms go before
        // the group and the recorder they were given, and the folder goes last.
        test::WorkFolder folder(samples);
        plat::RecordingUi ui;
        FormGroup group;
        KestrowForms forms(FormContext{ui, group});
        EXPECT_TRUE(std::filesystem::exists(folder.File("wal_data.dat")));
        if (samples) {
            EXPECT_TRUE(ui.shown.empty()) << ui.Texts().front();
            continue;
        }
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, "Message");
        EXPECT_EQ(ui.shown[0].text,
                  "There was no wal_data.dat in " + std::filesystem::current_path().string() +
                      ": an empty one has been made there for new engines. To work with stored engines, start "
                      "Kestrow in their folder.");
    }
}

// The causes name the dimensions by the labels beside their boxes.
TEST_F(MainFixture, TheCausesNameEachDimensionAsTheLabelBesideItsBox)
{
    const QList<QLabel*> labels = main->findChildren<QLabel*>();
    for (int i = 0; i < kestrow::DimensionBoxCount; ++i) {
        const QWidget* box = main->Dim(static_cast<B>(i));
        // Positions are taken in the coordinates of the main window, because a box and its label
        // may sit in different parent widgets and their own positions would not compare.
        const QRect b(box->mapTo(main, QPoint(0, 0)), box->size());
        const QLabel* beside = nullptr;
        int besideX = -1;
        for (const QLabel* l : labels) {
            const QPoint at = l->mapTo(main, QPoint(0, 0));
            // Of the labels in the same row to the left of the box, the nearest is kept: with
            // labels at x = 10 and 200 and a box at 260, the one at 200. This relies on label and
            // box having the same top edge.
            if (at.y() == b.y() && at.x() < b.x() && at.x() > besideX) {
                beside = l;
                besideX = at.x();
            }
        }
        ASSERT_NE(beside, nullptr) << kestrow::DimensionBoxName(static_cast<B>(i));
        EXPECT_EQ(beside->text().toStdString(), kestrow::FieldOfBox(static_cast<B>(i)).label);
    }
}

// Sends Enter to whichever control has the focus and checks where it lands, twenty steps from the
// connecting-rod box to "Save". The form moves the focus through a posted event, so each step
// needs events served before the next control can be checked.
TEST_F(MainFixture, EnterMovesThroughTheBoxesInTabOrderSkippingDisabledOnesToSave)
{
    Pick("Pacific 20x28"); // slot and die: the suspension boxes are disabled
    QApplication::setActiveWindow(main);
    main->Dim(B::EdConrod)->setFocus(Qt::TabFocusReason);
    Pump(10);
    const std::vector<std::string> expected = {"EdMcrank",  "EdRcrank", "EdLarm",    "EdRadrod", "EdComb",
                                               "EdCombTop", "EdDlink",  "EdAlink",   "EdSlap",   "EdElap",
                                               "EdTtoT",    "EdBset",   "EdLetoDa",  "EdPrVs",   "EdCrtoLt",
                                               "EdCrtoLtv", "EdCrtoLa", "EdCrtoLav", "EdPort",   "BtSave"};
    for (const std::string& next : expected) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(from, &press);
        EXPECT_EQ(QApplication::focusWidget(), from) << "the move is posted";
        Pump(5);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
        if (next == "EdBset") {
            // Entering the backset angle draws its line in red on the diagram.
            const QPoint p = main->Diagram().Grid(127.5 + 7.5 * 80 / 90, 180);
            // The point works out at about 134.17 by 180 on the grid; the line may fall a pixel
            // off it by rounding, so one red pixel among the nine around it is enough.
            bool red = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    red |= Named<plat::ImageBox>(main->DataForm(), "Img_Scantlings")
                               ->Image()
                               .pixelColor(p.x() + dx, p.y() + dy) == clRed;
            EXPECT_TRUE(red);
        }
    }
    // From the last control of the order the focus goes round to the first.
    Named<QPushButton>(*main, "BtDelete")->setFocus(Qt::TabFocusReason);
    main->FocusNextField();
    EXPECT_EQ(plat::FocusedInOrder(main->TabOrder()), Named<QComboBox>(*main, "CB_Engines"));
}

// Starts from a half-typed new name with the dimensions window open, to show that a pick clears up
// both: the name box is emptied, the window closed and its tick removed.
TEST_F(MainFixture, PickingAnEngineAfterANewNameEmptiesTheNameBoxAndKeepsTheDiagramRules)
{
    Named<QLineEdit>(*main, "EdNewEng")->setText("Half typed");
    Named<QCheckBox>(*main, "ChBDims")->setChecked(true);
    EXPECT_TRUE(main->DataForm().isVisible());
    Pick("4-6-0 19x28 suspension link");
    EXPECT_EQ(Named<QLineEdit>(*main, "EdNewEng")->text(), "");
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->text(), "4-6-0 19x28 suspension link");
    EXPECT_FALSE(main->DataForm().isVisible());
    EXPECT_FALSE(Named<QCheckBox>(*main, "ChBDims")->isChecked());
    EXPECT_TRUE(main->Dim(B::EdSusp)->isEnabled());
    EXPECT_FALSE(Text(B::EdSusploc).isEmpty());
    // The expected row is worked out from the admission shown on the form, 100 for inside and 70
    // otherwise, so the check holds whichever kind the sample engine has.
    EXPECT_EQ(main->Diagram().SpindleRow,
              Named<plat::RadioGroup>(*main, "RadioGroup1")->ItemIndex() == kestrow::InsideAdmission ? 100 : 70);
}

} // namespace

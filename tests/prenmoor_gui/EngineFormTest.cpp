// The engine-definition form: picks, the result files, new engines, saving
// and deleting.
#include "EngineText.h"
#include "GuiFixture.h"
#include "PrenmoorBatch.h"
#include "RunCause.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include "QtUserInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace prenmoor::gui::test {
namespace {

using plat::Answer;
using plat::ShownBox;

// Drives the engine form as a user would: a test picks, types and clicks, then checks the boxes,
// the messages collected in p.ui.shown and the files in the working folder. An answer to a
// question has to be put in p.ui.answers before the action that asks it. The messages pile up
// until a test clears them, so an index into them counts from the last clearing. Tests use bare
// file names and the folder's path side by side, which needs the working folder to be the current
// directory.
class PrenmoorEngineForm : public ::testing::Test {
protected:
    // Declared before the program so that it is destroyed after it: members go in reverse order,
    // and the form is gone before its files are.
    WorkFolder folder;
    Program p;
    void SetUp() override
    {
        // The samples have to be in place before the start, so that the form finds engines to
        // list.
        folder.CopySamples();
        p.Start();
    }
    // Fetched anew on each call instead of being kept, because a test may start the program again
    // and get another form.
    TMainForm& f() { return *p.main; }
};

// The form finds its boxes by the control names of the box list, which
// holds every field of the record's table: each names a box of the form,
// and a pick fills each with what the record holds.
TEST_F(PrenmoorEngineForm, EveryBoxOfTheListIsOnTheFormAndEveryRecordFieldHasOne)
{
    for (const TEngineFields::Box& b : TEngineFields::Boxes()) {
        EXPECT_NE(f().findChild<QLineEdit*>(b.control), nullptr) << b.control;
        // The index means a place in the record's table only when the box belongs to the record;
        // for the other boxes it must not be cast to a field.
        if (b.field.record) {
            EXPECT_STREQ(b.control, shed::FieldOf(static_cast<shed::PrenmoorField>(b.field.index)).box);
        }
    }
    // The other direction: each field of the record must be known by its box name, so a field
    // added to the table without a box fails here.
    TEngineFields fields;
    for (const auto& field : shed::PrenmoorFields())
        EXPECT_NO_THROW(fields.Text(field.box)) << field.name;

    p.Pick("Pacific 20x28");
    const shed::PrenmoorEngine e = StoredEngine("Pacific 20x28");
    for (const auto& field : shed::PrenmoorFields()) {
        if (!field.UsedBy(e))
            continue; // shown as 0
        // The box shows three significant digits, so the comparison allows half a percent. A
        // stored 1.066 shown as 1.07 is off by 0.004, within the 0.0053 allowed. A stored 0 leaves
        // no tolerance and must be shown as exactly 0.
        const QString shown = Named<QLineEdit>(f(), field.box)->text();
        EXPECT_NEAR(plat::StrToFloat(shown.toStdString(), plat::LocaleDecimalSeparator()), field.get(e),
                    std::fabs(field.get(e)) * 5e-3)
            << field.name;
    }
}

TEST_F(PrenmoorEngineForm, LocomotiveAndStationaryPicksSetTheBoxesTheUnitAndTheEnabledStates)
{
    struct Case {
        const char* engine;
        const char* unit;
        bool loco;
    };
    // The stationary engine comes both before and after the locomotive, so that each switch of
    // kind is seen: boxes disabled by one pick have to be enabled again by the next.
    for (const Case c : {Case{"Mill engine 18x36", "rpm", false}, Case{"Pacific 20x28", "mph", true},
                         Case{"Mill engine 18x36", "rpm", false}}) {
        SCOPED_TRACE(c.engine);
        p.Pick(c.engine);
        const shed::PrenmoorEngine e = StoredEngine(c.engine);
        EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), c.engine);
        EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdLoco")), c.loco ? "1" : "0");
        EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Nc")), std::to_string(e.Nc));
        EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_po")), plat::FormatGeneral(e.Po, 3));
        EXPECT_EQ(Named<QLabel>(f(), "LblSpeed")->text().toStdString(), c.unit);
        // Exhaust pressure is open to a stationary engine only, wheel diameter and Ed_Db to a
        // locomotive only. The boxes that do not apply show 0 whatever the record holds, as the
        // two branches below check.
        EXPECT_EQ(Named<QLineEdit>(f(), "Ed_pex")->isEnabled(), !c.loco);
        EXPECT_EQ(Named<QLineEdit>(f(), "Ed_wdia")->isEnabled(), c.loco);
        EXPECT_EQ(Named<QLineEdit>(f(), "Ed_Db")->isEnabled(), c.loco);
        if (c.loco) {
            EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_pex")), "0");
            EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_wdia")), plat::FormatGeneral(e.Wdia, 3));
        } else {
            EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_wdia")), "0");
            EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Db")), "0");
            EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_pex")), plat::FormatGeneral(e.Pex, 3));
        }
        EXPECT_TRUE(Named<QPushButton>(f(), "BtnPerform")->isEnabled());
    }
    EXPECT_TRUE(p.ui.shown.empty());
}

TEST_F(PrenmoorEngineForm, EachPickStartsTheResultFilesWithItsOwnHeadings)
{
    p.Pick("Pacific 20x28");
    p.Pick("Mill engine 18x36");
    Named<QPushButton>(f(), "BtnExit")->click(); // closes the files
    // Nothing of the first pick is left, since the second starts the file again. These three lines
    // are also the base of the row counts in other tests: 3 line ends mean that nothing was run, 4
    // mean one run.
    EXPECT_EQ(folder.Read("Results.txt"),
              "Engine: Mill engine 18x36\r\n"
              "Cut-off\tSpeed\tSt.cons\tSt,cMod\tIHP\tBackP\tITE\tMEP\tEffy\tCover\r\n"
              "  %\t mph\t lb/hr\t lb/hr \t \t psi\t  lb\t psi\t%\tdeg C\r\n");
    EXPECT_EQ(folder.Read("detail.txt"),
              "Engine: Mill engine 18x36\r\n"
              "Angle Thick     DelT            Xi                Cond          v//vo          Tcov.\r\n");
}

// A pick whose result files cannot be started says why; the earlier files
// stay as they were.
// The rows of the runs of the engine picked before are kept aside when a
// pick starts the files afresh; a pick after which nothing was run keeps
// the pair kept before.
TEST_F(PrenmoorEngineForm, APickKeepsTheRowsOfTheRunsBeforeAsPrevFiles)
{
    p.Pick("Pacific 20x28");
    p.Type(Named<QLineEdit>(f(), "EdSpeed"), "40");
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnPerform")->click();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(p.ui.shown.empty()) << p.ui.Texts().front();
    const std::string results = folder.Read("Results.txt"), detail = folder.Read("detail.txt");
    ASSERT_EQ(std::count(results.begin(), results.end(), '\n'), 4) << "the headings and the run's row";
    // The file the run was added to began with this pick, so there were no earlier rows to keep.
    EXPECT_FALSE(fs::exists("Results.prev.txt")) << "the headings alone were not kept";

    p.Pick("Mill engine 18x36");
    // The whole text is compared, headings included: the kept file is the earlier one unchanged,
    // not just its rows.
    EXPECT_EQ(folder.Read("Results.prev.txt"), results);
    EXPECT_EQ(folder.Read("detail.prev.txt"), detail);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the heading.
    EXPECT_EQ(folder.Read("Results.txt").rfind("Engine: Mill engine 18x36\r\n", 0), 0u);
    // The mill engine's files hold headings alone. Were they kept too, they would replace the only
    // copy of the Pacific's rows.
    p.Pick("Pacific 20x28"); // nothing run for the mill engine
    EXPECT_EQ(folder.Read("Results.prev.txt"), results);
    EXPECT_EQ(folder.Read("detail.prev.txt"), detail);
    EXPECT_TRUE(p.ui.shown.empty());
}

// Enter in the speed or cover-temperature box asks for the performance once
// an engine is picked, as "Get  Performance" does.
TEST_F(PrenmoorEngineForm, EnterInTheSpeedOrCoverBoxGetsThePerformance)
{
    // Counts the line ends in the results file. Before the first pick there may be no file, which
    // counts as 0 rows.
    const auto rows = [&] {
        const std::string r = fs::exists("Results.txt") ? folder.Read("Results.txt") : std::string();
        return std::count(r.begin(), r.end(), '\n');
    };
    // sendEvent delivers the key at once and does not take ownership, so an event on the stack
    // will do; a posted event would have to be on the heap.
    const auto enter = [](QLineEdit* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(box, &press);
    };
    // Both boxes are filled before the pick. The pick leaves them as typed, which is why Enter can
    // run straight after it.
    p.Type(Named<QLineEdit>(f(), "EdSpeed"), "40");
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    enter(Named<QLineEdit>(f(), "EdSpeed"));
    EXPECT_TRUE(p.ui.shown.empty()) << "no engine picked: nothing to run";
    p.Pick("Pacific 20x28");
    enter(Named<QLineEdit>(f(), "EdSpeed"));
    ASSERT_TRUE(p.ui.shown.empty()) << p.ui.Texts().front();
    // Three heading lines and one run. The Enter in the other box then adds a second row to the
    // same file, making 5.
    EXPECT_EQ(rows(), 4);
    enter(Named<QLineEdit>(f(), "Ed_Tcover"));
    EXPECT_EQ(rows(), 5);
}

// Changes to the engine on the form are not lost without a word: Exit, the
// window's close button and the pick of another engine ask to save them;
// the answer saves, drops them, or leaves everything as it was. The speed,
// cover temperature and blast coefficient are no part of the engine.
TEST_F(PrenmoorEngineForm, LeavingAnEditedEngineAsksToSaveDiscardOrCancel)
{
    const std::string question = "The engine \"Pacific 20x28\" has changes that are not saved. Save them?";
    // "left" says that the form goes on from the edited engine, "stored" that the engine file
    // changes. Cancel gives neither, Discard only the first, Save both.
    const struct {
        const char* how;
        Answer answer;
        bool left;
        bool stored;
    } cases[] = {
        {"Exit", Answer::Cancel, false, false},  {"Exit", Answer::Discard, true, false},
        {"Exit", Answer::Save, true, true},      {"close", Answer::Cancel, false, false},
        {"close", Answer::Discard, true, false}, {"pick", Answer::Cancel, false, false},
        {"pick", Answer::Save, true, true},      {"pick", Answer::Discard, true, false},
    };
    // The bytes of the untouched file serve twice: each case starts from them again, and
    // afterwards any difference shows that something was stored.
    const std::string file = folder.Read("eng_cyl.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(static_cast<int>(c.answer)));
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program starts and reads it. Without the rewrite, a case that saved would
        // hand its 0.75 to the next one.
        std::ofstream("eng_cyl.dat", std::ios::binary) << file;
        p.Start();
        p.Pick("Pacific 20x28");
        // These three boxes are changed in every case. In the pick cases the two picks that follow
        // prove that such changes alone raise no question.
        p.Type(Named<QLineEdit>(f(), "EdSpeed"), "40");
        p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
        p.Type(Named<QLineEdit>(f(), "Ed_Cb"), "0.85");
        if (std::string(c.how) == "pick") { // no change of the engine: nothing is asked
            p.Pick("Mill engine 18x36");
            p.Pick("Pacific 20x28");
            EXPECT_TRUE(p.ui.shown.empty());
        }
        // The discharge coefficient is a field of the engine, so from here on there is something
        // to lose.
        p.Type(Named<QLineEdit>(f(), "Ed_Cd"), "0.75");
        p.ui.answers = {c.answer};
        if (std::string(c.how) == "Exit")
            Named<QPushButton>(f(), "BtnExit")->click();
        else if (std::string(c.how) == "close")
            f().close();
        else
            p.Pick("Mill engine 18x36");
        ASSERT_FALSE(p.ui.shown.empty());
        EXPECT_EQ(p.ui.shown[0].text, question);
        EXPECT_EQ(p.ui.shown[0].caption, "Query");
        EXPECT_EQ(p.ui.shown[0].buttons, plat::Buttons::SaveDiscardCancel);
        // Saving adds its own two messages after the question, the engine's name and the
        // confirmation. The other answers must add none.
        if (c.answer == Answer::Save) {
            EXPECT_EQ(p.ui.Texts(), (std::vector<std::string>{question, "Pacific 20x28", "Records stored"}));
        } else {
            EXPECT_EQ(p.ui.shown.size(), 1u);
        }
        // Compares two truths: the file must differ from the start exactly when the case is to
        // store.
        EXPECT_EQ(folder.Read("eng_cyl.dat") != file, c.stored);
        // Choosing in the list moves it to the new engine before the question is answered. On
        // Cancel the list has to go back, or it would name one engine while the boxes hold
        // another.
        if (std::string(c.how) == "pick") {
            EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), c.left ? "Mill engine 18x36" : "Pacific 20x28");
            EXPECT_EQ(Named<QComboBox>(f(), "CbEngine")->currentText().toStdString(),
                      p.Text(Named<QLineEdit>(f(), "EdName")));
            // After Cancel the typed 0.75 must still be there; after the other answers the box
            // holds the mill engine's value.
            EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Cd")) == "0.75", !c.left);
        } else {
            EXPECT_EQ(f().isVisible(), !c.left);
        }
        // The next case reads the first entry as its question, so the messages of this one have to
        // go.
        p.ui.shown.clear();
    }
}

TEST_F(PrenmoorEngineForm, APickWhoseResultFilesCannotBeWrittenSaysWhy)
{
    // A directory of that name makes opening the file for writing fail for every user, which
    // taking away write permission would not do for root.
    std::filesystem::create_directory(folder.Path() / "detail.txt");
    {
        // The inner block and the unnamed stream see to it that the text is on disk before the
        // pick.
        std::ofstream(folder.Path() / "Results.txt", std::ios::binary) << "earlier rows\r\n";
    }
    p.Pick("Pacific 20x28");
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].text,
              "Results.txt and detail.txt cannot be written in the working folder: detail.txt: "
              "Is a directory. Runs will not be recorded.");
    EXPECT_EQ(p.ui.shown[0].caption, "Message");
    // Results.txt could have been opened, yet it must not be emptied: either both files are
    // started afresh or neither is.
    EXPECT_EQ(folder.Read("Results.txt"), "earlier rows\r\n");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), "Pacific 20x28") << "the engine is picked all the same";
}

TEST_F(PrenmoorEngineForm, ANewNameZeroesTheBoxesAndSavingStoresItAndEmptiesTheForm)
{
    const std::vector<std::string> before = StoredNames();
    p.Pick("Pacific 20x28");
    p.Type(Named<QLineEdit>(f(), "Ed_EnterNew"), "Tank engine 16x24 with a name too long to keep");
    // The name is cut after 29 characters, which here falls just behind the word "name"; the blank
    // and the rest are dropped.
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), "Tank engine 16x24 with a name");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")).size(), 29u);
    EXPECT_EQ(Named<QComboBox>(f(), "CbEngine")->currentText().toStdString(), "");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Lap")), "0");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_pex")), "0");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Cb")), "0.9") << "the blast coefficient is not an engine field";

    p.Type(Named<QLineEdit>(f(), "EdLoco"), "1");
    p.Type(Named<QLineEdit>(f(), "Ed_Lap"), "1.066");
    p.Type(Named<QLineEdit>(f(), "Ed_m"), "1.3");
    p.Type(Named<QLineEdit>(f(), "Ed_Nc"), "2");
    // Saving reads the cover temperature as well and refuses an empty box, although the value is
    // no part of the engine.
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnSave")->click();

    // The new engine first, then the others in the reverse of their order.
    const std::vector<std::string> names{"Tank engine 16x24 with a name", before[1], before[0]};
    // With two samples stored as first and second, the file now holds the new engine, the second,
    // the first.
    EXPECT_EQ(StoredNames(), names);
    const shed::PrenmoorEngine e = StoredEngine(names[0]);
    EXPECT_EQ(e.Loco, 1);
    EXPECT_EQ(e.Nc, 2);
    EXPECT_DOUBLE_EQ(e.Lap, 1.066) << "a typed value is stored as typed";
    // Saving adds 0.0001 to the compression index, so the typed 1.3 is stored as 1.3001. The lap
    // above gets no such addition.
    EXPECT_DOUBLE_EQ(e.M, 1.3 + 0.0001);
    ASSERT_EQ(p.ui.shown.size(), 2u);
    EXPECT_EQ(p.ui.shown[0].text, names[0]);
    EXPECT_EQ(p.ui.shown[0].caption, "Saving ");
    EXPECT_EQ(p.ui.shown[1].text, "Records stored");
    // The form is left with every field at 0 and no name, the list reloaded.
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_EnterNew")), "");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), "");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Lap")), "0");
    // Two samples and the new engine; the list has been read again but nothing in it is chosen.
    EXPECT_EQ(Named<QComboBox>(f(), "CbEngine")->count(), 3);
    EXPECT_EQ(Named<QComboBox>(f(), "CbEngine")->currentText().toStdString(), "");
}

// Another program in the same folder (a second Prenmoor, the command line)
// adds engines while the form is open: the form's save keeps them, and the
// list shows them after each save and whenever it drops down.
TEST_F(PrenmoorEngineForm, EnginesSavedByAnotherProgramAreKeptAndListed)
{
    // Stores a copy of the Pacific under another name by way of the command line's import, in a
    // process of its own. The checks inside are fatal only to this lambda: a failure returns from
    // it, and the test carries on.
    const auto import = [&](const std::string& name) {
        shed::PrenmoorEngine e = StoredEngine("Pacific 20x28");
        shed::SetNameText(e.Name, name);
        std::string text, problem;
        ASSERT_TRUE(shed::EnginesToText(std::vector<shed::PrenmoorEngine>{e}, text, problem)) << problem;
        // Written and closed before the fork, so the child finds a complete file under the same
        // relative name.
        std::ofstream("other.json", std::ios::binary) << text;
        const pid_t other = ::fork(); // the other program
        // The child leaves by _exit so that it runs none of the exit handlers and destructors it
        // inherited; the form and the test runner belong to the parent.
        if (other == 0) {
            // The argument pointers point into these strings, so the vector must stay alive and
            // unchanged until the call is over.
            std::vector<std::string> args{"prenmoor", "--import", "other.json"};
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            std::ostringstream out, err;
            ::_exit(RunPrenmoorBatch(static_cast<int>(argv.size()), argv.data(), out, err));
        }
        // Should waitpid fail, the -1 stays in place. It does not read as a normal exit, so the
        // check below fails too.
        int status = -1;
        ::waitpid(other, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    };
    // Picked before the import, so the list the form holds does not know the imported engine when
    // it saves.
    p.Pick("Pacific 20x28");
    import("From the other program");
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnSave")->click();
    EXPECT_EQ(p.ui.Texts(), (std::vector<std::string>{"Pacific 20x28", "Records stored"}));
    const auto names = [&] {
        std::vector<std::string> n;
        for (int i = 0; i < Named<QComboBox>(f(), "CbEngine")->count(); ++i)
            n.push_back(Named<QComboBox>(f(), "CbEngine")->itemText(i).toStdString());
        return n;
    };
    // The list stands in alphabetical order, whatever the order of the records in the file.
    EXPECT_EQ(names(), (std::vector<std::string>{"From the other program", "Mill engine 18x36", "Pacific 20x28"}));

    p.Pick("Mill engine 18x36");
    import("Later still");
    // Dropping the list down is what makes the form read the file again; it is closed at once
    // because only the reading matters.
    Named<QComboBox>(f(), "CbEngine")->showPopup();
    Named<QComboBox>(f(), "CbEngine")->hidePopup();
    EXPECT_EQ(names(), (std::vector<std::string>{"From the other program", "Later still", "Mill engine 18x36",
                                                 "Pacific 20x28"}));
    EXPECT_EQ(Named<QComboBox>(f(), "CbEngine")->currentText().toStdString(), "Mill engine 18x36")
        << "the pick stays chosen";
    EXPECT_EQ(StoredNames().size(), 4u);
}

// Names as the record holds them: single-byte (Latin-1) characters, the
// bytes up to the NUL and at most 29. A name written elsewhere with letters
// above 127, or 32 bytes without a NUL, is listed, picked and saved back
// under the same bytes.
TEST_F(PrenmoorEngineForm, NamesArePickedAndSavedAsTheRecordHoldsThem)
{
    // Two records made from a valid engine, so that only their names are unusual.
    shed::PrenmoorEngine latin = StoredEngine("Pacific 20x28"), full = latin;
    shed::SetNameText(latin.Name, "Vapeur \xe9t\xe9 1900");
    std::memset(full.Name.data(), 0, full.Name.size());
    // Exactly 32 characters are copied, leaving out the literal's closing NUL. The first 29 of
    // them end with the comma, which is the name expected further down.
    std::memcpy(full.Name.data(), "Tank engine with a long name, 32", 32);
    std::vector<std::uint8_t> bytes(2 * shed::PrenmoorEngine::RecordSize);
    latin.Encode(bytes.data());
    full.Encode(bytes.data() + shed::PrenmoorEngine::RecordSize);
    // Opened for appending, so the two sample engines stay in front of the new records.
    std::ofstream("eng_cyl.dat", std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The file changed behind the form's back; the list must be read again before the new names
    // can be picked.
    Named<QComboBox>(f(), "CbEngine")->showPopup();
    Named<QComboBox>(f(), "CbEngine")->hidePopup();

    // Here the accented letters are written as Unicode characters, while the record holds the
    // single byte E9 for each. The pick succeeds only if the form converts the bytes to text.
    p.Pick("Vapeur \u00e9t\u00e9 1900");
    EXPECT_EQ(Named<QLineEdit>(f(), "EdName")->text(), QString::fromUtf8("Vapeur \u00e9t\u00e9 1900"));
    p.Pick("Tank engine with a long name,");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), "Tank engine with a long name,");
    EXPECT_TRUE(p.ui.shown.empty()) << p.ui.shown[0].text; // no "Engine not found"

    p.Pick("Vapeur \u00e9t\u00e9 1900");
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnSave")->click();
    // The saved engine moves to the front and the others follow in reverse: Pacific, Mill, Vapeur,
    // Tank becomes Vapeur, Tank, Mill, Pacific. The name is compared by its bytes, so a save in
    // UTF-8 would fail.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Vapeur \xe9t\xe9 1900", "Tank engine with a long name,",
                                                       "Mill engine 18x36", "Pacific 20x28"}));
}

TEST_F(PrenmoorEngineForm, APickedEngineIsSavedAsShownWithThreeDigitsAndTheCompressionIndexRaised)
{
    p.Pick("Pacific 20x28");
    const shed::PrenmoorEngine before = StoredEngine("Pacific 20x28");
    p.Type(Named<QLineEdit>(f(), "Ed_Lap"), "1.066"); // as a record written elsewhere might show it
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    Named<QPushButton>(f(), "BtnSave")->click();
    shed::PrenmoorEngine after = StoredEngine("Pacific 20x28");
    EXPECT_DOUBLE_EQ(after.Lap, 1.066);
    // The untouched box is stored as it is shown, not as the record had it: the old index is
    // rounded to three digits first and then raised by 0.0001.
    EXPECT_DOUBLE_EQ(after.M, plat::StrToFloat(plat::FormatGeneral(before.M, 3)) + 0.0001);
    // The disabled box shows 0 for a locomotive. Saving must not take that 0 for the value.
    EXPECT_EQ(after.Pex, before.Pex) << "a locomotive keeps the exhaust pressure it had";
    EXPECT_EQ(StoredNames().front(), "Pacific 20x28");

    // Picked again it shows 1.07, and saved again it is stored as 1.07.
    p.Pick("Pacific 20x28");
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Lap")), "1.07");
    Named<QPushButton>(f(), "BtnSave")->click();
    after = StoredEngine("Pacific 20x28");
    EXPECT_DOUBLE_EQ(after.Lap, 1.07);
    // An index stored as 1.3001 is shown as 1.3 and stored as 1.3001 again, so repeated saving
    // does not make it creep upwards.
    EXPECT_DOUBLE_EQ(after.M, plat::StrToFloat(plat::FormatGeneral(before.M, 3)) + 0.0001)
        << "shown rounded again, so it gains 0.0001 only once";
    // Boxes nobody touched lose their further digits as well, since saving reads the text of the
    // box.
    EXPECT_DOUBLE_EQ(after.Dp, plat::StrToFloat(plat::FormatGeneral(before.Dp, 3)));
}

TEST_F(PrenmoorEngineForm, SavingStopsAtTheFirstBoxThatIsNotANumber)
{
    const std::string file = folder.Read("eng_cyl.dat");
    // A new name sets the engine's boxes to 0, which are valid numbers, so the empty cover
    // temperature is the first box to fail.
    p.Type(Named<QLineEdit>(f(), "Ed_EnterNew"), "Half typed");
    Named<QPushButton>(f(), "BtnSave")->click(); // the cover temperature box is empty
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].kind, ShownBox::Kind::Error);
    EXPECT_EQ(p.ui.shown[0].text, "Cover Temperature (deg.C): '' is not a valid floating point value");
    EXPECT_EQ(f().focusWidget(), Named<QLineEdit>(f(), "Ed_Tcover")) << "the box to fill in";
    p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
    // Text that is a valid number may still be refused: the number of cylinders has to be whole.
    p.Type(Named<QLineEdit>(f(), "Ed_Nc"), "2.5");
    Named<QPushButton>(f(), "BtnSave")->click();
    ASSERT_EQ(p.ui.shown.size(), 2u);
    EXPECT_EQ(p.ui.shown[1].text, "No. of cylinders: '2.5' is not a valid integer value");
    EXPECT_EQ(f().focusWidget(), Named<QLineEdit>(f(), "Ed_Nc"));
    EXPECT_EQ(folder.Read("eng_cyl.dat"), file) << "nothing stored";

    // Both boxes are emptied, since saving takes the name from EdName and the new-name box feeds
    // it.
    Named<QLineEdit>(f(), "Ed_EnterNew")->clear();
    Named<QLineEdit>(f(), "EdName")->clear();
    Named<QPushButton>(f(), "BtnSave")->click();
    ASSERT_EQ(p.ui.shown.size(), 3u);
    EXPECT_EQ(p.ui.shown[2].text, "Engine name required");
    EXPECT_EQ(p.ui.shown[2].caption, "Message");
}

// A run refused for a box outside its range names the box by its label.
TEST_F(PrenmoorEngineForm, ABoxOutsideItsRangeIsNamedByItsLabel)
{
    // Each case spoils one box of an otherwise runnable engine, so the message can only be about
    // that box.
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Ed_Cd", "0", "Discharge coefficient = 0 is outside its range 0 .. 1, 0 excluded"},
        {"Ed_Nc", "0", "No. of cylinders = 0 is outside its range 1 .. 100"},
        {"EdLoco", "2", "Loco (1) or stationary (0) = 2 is outside its range 0 or 1"},
        {"Ed_wdia", "-80", "Wheel dia. (in) = -80 is outside its range 0 .. 1000 in, 0 excluded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // From the second case on, the pick asks about the value typed in the case before. The
        // first pick asks nothing, so its answer would be left over; that is why the answers are
        // cleared afterwards.
        p.ui.answers = {Answer::Discard}; // the change of the case before
        p.Pick("Pacific 20x28");
        p.ui.answers.clear();
        // Removes the question about the earlier change, leaving the refusal as the only message
        // to compare.
        p.ui.shown.clear();
        p.Type(Named<QLineEdit>(f(), "EdSpeed"), "40");
        p.Type(Named<QLineEdit>(f(), "Ed_Tcover"), "150");
        p.Type(Named<QLineEdit>(f(), c.box), c.typed);
        Named<QPushButton>(f(), "BtnPerform")->click();
        ASSERT_EQ(p.ui.Texts(), std::vector<std::string>{std::string("Engine \"Pacific 20x28\": ") + c.message});
        EXPECT_EQ(p.ui.shown[0].caption, "Message");
        const std::string rows = folder.Read("Results.txt");
        EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3) << "the heading lines alone: nothing was run";
    }
    // A Loco box that is not a number is named too, and takes the focus.
    p.ui.answers = {Answer::Discard};
    // The wheel diameter of the last case is still unsaved, so this pick asks once more and needs
    // its answer.
    p.Pick("Pacific 20x28");
    p.ui.shown.clear();
    p.Type(Named<QLineEdit>(f(), "EdLoco"), "x");
    Named<QPushButton>(f(), "BtnSave")->click();
    EXPECT_EQ(p.ui.Texts(), std::vector<std::string>{"Loco (1) or stationary (0): 'x' is not a valid integer value"});
    EXPECT_EQ(f().focusWidget(), Named<QLineEdit>(f(), "EdLoco"));
}

TEST_F(PrenmoorEngineForm, DeletingAsksFirstAndRemovesThePickedEngine)
{
    p.Pick("Mill engine 18x36");
    // This answer serves the first click only. The second click finds none waiting, and the
    // question is then taken as confirmed.
    p.ui.answers = {Answer::Cancel};
    Named<QPushButton>(f(), "BtnDelete")->click();
    EXPECT_EQ(StoredNames().size(), 2u);
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), "Mill engine 18x36");

    Named<QPushButton>(f(), "BtnDelete")->click(); // OK
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Pacific 20x28"});
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "EdName")), "");
    // Deleting leaves the boxes empty, whereas saving leaves them at 0.
    EXPECT_EQ(p.Text(Named<QLineEdit>(f(), "Ed_Lap")), "");
    EXPECT_EQ(Named<QComboBox>(f(), "CbEngine")->count(), 1);
    // One question for each click: the refused one is the first, the confirmed one the second.
    ASSERT_EQ(p.ui.shown.size(), 2u);
    EXPECT_EQ(p.ui.shown[1].text, "Are you sure?");
    EXPECT_EQ(p.ui.shown[1].caption, "Message");
}

TEST_F(PrenmoorEngineForm, DeletingWithANewNameTypedDeletesNothingButRewritesTheFile)
{
    const std::vector<std::string> before = StoredNames();
    p.Pick("Pacific 20x28");
    // The typed name is that of a stored engine on purpose: were it used for the deletion, the
    // Pacific would be gone.
    p.Type(Named<QLineEdit>(f(), "Ed_EnterNew"), "Pacific 20x28");
    Named<QPushButton>(f(), "BtnDelete")->click();
    // Emptying the new-name box blanked the name first: no engine has the
    // empty name, and the file is written anew (in the list's order, which
    // is the file's reversed).
    EXPECT_EQ(StoredNames(), std::vector<std::string>(before.rbegin(), before.rend()));
    EXPECT_EQ(Named<QComboBox>(f(), "CbEngine")->count(), 2);
}

// The causes of run faults name the boxes by the labels beside them.
TEST_F(PrenmoorEngineForm, TheCausesNameEachBoxAsTheLabelBesideIt)
{
    // Finds for each box the nearest label to its left on the same line and compares its text with
    // the one used in messages, so a label changed in only one of the two places is noticed.
    const QList<QLabel*> labels = f().findChildren<QLabel*>();
    for (const TEngineFields::Box& field : TEngineFields::Boxes()) {
        const auto* box = f().findChild<QLineEdit*>(QString::fromLatin1(field.control));
        ASSERT_NE(box, nullptr) << field.control;
        // Positions are taken relative to the form, as a box and its label need not have the same
        // parent widget.
        const QPoint b = box->mapTo(&f(), QPoint(0, 0));
        const QLabel* beside = nullptr;
        // Starts left of every possible position, so that a label at x = 0 can still be chosen.
        int besideX = -1;
        for (const QLabel* l : labels) {
            const QPoint at = l->mapTo(&f(), QPoint(0, 0));
            // Tops may differ by up to 2 pixels. Of several labels the rightmost one left of the
            // box wins: with labels at 10 and 120 and a box at 180, the one at 120.
            if (std::abs(at.y() - b.y()) <= 2 && at.x() < b.x() && at.x() > besideX) {
                beside = l;
                besideX = at.x();
            }
        }
        ASSERT_NE(beside, nullptr) << field.control;
        EXPECT_EQ(beside->text().toStdString(), RunFieldLabel(field.field)) << field.control;
    }
}

// The menu bar stands above the client area: the controls keep their places
// below it, the client area its size; the bar names the map, the help and
// the about box.
TEST_F(PrenmoorEngineForm, TheMenuBarHoldsTheMapTheHelpAndTheAboutBox)
{
    auto* bar = Named<QMenuBar>(f(), "MenuBar");
    EXPECT_TRUE(bar->isVisible());
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Study", "Help"}));
    // The height grows by that of the bar, which depends on style and font and so is asked for
    // instead of being written down.
    EXPECT_EQ(f().size(), QSize(251, 501 + bar->height()));
    // Only direct children are looked at, because y is relative to the parent: a widget nested in
    // another could have a small y and still lie below the bar.
    for (QWidget* w : f().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != bar && w->isVisible()) {
            EXPECT_GE(w->y(), bar->height()) << w->objectName().toStdString();
        }
    }

    Named<QAction>(f(), "ActAbout")->trigger();
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].caption, "About Prenmoor");
    EXPECT_TRUE(p.ui.shown[0].text.starts_with("Prenmoor"));

    // The help opens at its start and closes with Escape; a missing file is said.
    p.ui.shown.clear();
    // Set before the action is triggered, so that the help comes from the file given to the test.
    f().HelpFile = PRENMOOR_HELP_FILE;
    Named<QAction>(f(), "ActHelp")->trigger();
    ASSERT_NE(f().Help(), nullptr);
    EXPECT_TRUE(p.ui.shown.empty());
    EXPECT_TRUE(f().Help()->isVisible());
    EXPECT_EQ(f().Help()->windowTitle(), "Prenmoor Help");
    // The plain text is searched, so markup inside a phrase cannot hide it.
    const QString text = f().Help()->toPlainText();
    for (const char* words :
         {"Prenmoor Cylinder Performance", "SELECT ENGINE", "Get Performance", "PERFORMANCE", "More Detail",
          "Liquid film", "Performance map", "Run map", "Reset valvegear", "valve.bin.note", "Results.prev.txt"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(words))) << words;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f().Help(), &escape);
    EXPECT_FALSE(f().Help()->isVisible());
    // The path is changed after a successful opening, so this also shows that the file is looked
    // for on each request and not only the first time.
    f().HelpFile = "/nonexistent/prenmoor-help.html";
    Named<QAction>(f(), "ActHelp")->trigger();
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_NE(p.ui.shown[0].text.find("reinstall Prenmoor"), std::string::npos);
}

TEST_F(PrenmoorEngineForm, PrintFormPrintsAtOnce)
{
    Named<QPushButton>(f(), "Button1")->click();
    // One click gives one printout, of the form itself, with no question in between.
    ASSERT_EQ(p.printer.printed.size(), 1u);
    EXPECT_EQ(p.printer.printed[0], p.main);
    EXPECT_TRUE(p.ui.shown.empty());
}

TEST_F(PrenmoorEngineForm, TabOrderFollowsTheHint)
{
    std::vector<std::string> order;
    QWidget* w = Named<QComboBox>(f(), "CbEngine");
    // Takes 31 steps, the length of the expected list; a control added to the tab order has to be
    // added to both.
    for (int i = 0; i < 31; ++i) {
        order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
        // The focus chain also runs through widgets the Tab key passes over, such as labels, and
        // these are skipped. Only the focus policy is looked at, so boxes that are disabled at the
        // moment still count.
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
    }
    const std::vector<std::string> expected{
        "CbEngine",  "EdName",     "EdLoco",  "Ed_Lap",  "Ed_lead", "Ed_Lex",    "Ed_pw",      "Ed_perim",
        "Ed_Cd",     "Ed_xicv",    "Ed_n",    "Ed_m",    "Ed_c_s",  "Ed_po",     "Ed_suptemp", "Ed_Dp",
        "Ed_stroke", "Ed_Nc",      "Ed_Db",   "Ed_wdia", "Ed_pex",  "BtnSave",   "BtnDelete",  "Ed_EnterNew",
        "BtnExit",   "BtnPerform", "EdSpeed", "Ed_Cb",   "Button1", "Ed_Tcover", "CbOutside"};
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace prenmoor::gui::test

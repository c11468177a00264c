// Start-up of the engine-definition form and the start of Kestrow beside it.
#include "GuiFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

namespace prenmoor::gui::test {
namespace {

using plat::Answer;
using plat::Buttons;
using plat::ShownBox;

bool AnyWindowVisible()
{
    // Goes through the application's top-level widgets, so a window the test holds no pointer to
    // is noticed as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

TEST(PrenmoorStartup, NoteThenQueryBeforeAnyWindowAndCancelStartsNothing)
{
    WorkFolder folder;
    folder.CopySamples();
    Program p;
    // The one queued answer goes to the OK/Cancel query. The note before it has just an OK button
    // and is recorded with Answer::Ok.
    p.ui.answers = {Answer::Cancel};
    // Built directly and not through Start, so both boxes must come from the constructor, at a
    // time when the form can't have been shown yet.
    TMainForm form(p.ui, p.printer, p.kestrow);

    const std::vector<ShownBox> expected{
        {ShownBox::Kind::Message, "Works best at screen resolution of 1024x768, or greater", "Message", Buttons::Ok,
         Answer::Ok},
        {ShownBox::Kind::Message, "Load Kestrow program?", "Query", Buttons::OkCancel, Answer::Cancel},
    };
    // Comparing whole vectors checks the order, the captions, the buttons and the answers in one
    // go, and that no third box came up.
    EXPECT_EQ(p.ui.shown, expected);
    EXPECT_EQ(p.kestrow.runs, 0);
    EXPECT_FALSE(form.isVisible());
    // FormCreate: the sorted list of the store, nothing picked, no run yet.
    ASSERT_EQ(Named<QComboBox>(form, "CbEngine")->count(), 2);
    EXPECT_EQ(Named<QComboBox>(form, "CbEngine")->itemText(0).toStdString(), "Mill engine 18x36");
    EXPECT_EQ(Named<QComboBox>(form, "CbEngine")->itemText(1).toStdString(), "Pacific 20x28");
    EXPECT_EQ(Named<QComboBox>(form, "CbEngine")->currentText().toStdString(), "");
    EXPECT_FALSE(Named<QPushButton>(form, "BtnPerform")->isEnabled());
    EXPECT_EQ(Named<QLineEdit>(form, "Ed_Cb")->text().toStdString(), "0.9");
}

TEST(PrenmoorStartup, OkRunsKestrowWhileNoWindowIsShown)
{
    WorkFolder folder;
    folder.CopySamples();
    Program p;
    // Starts as true so that the test fails if the callback is never called; only a look that
    // finds no window can set it to false.
    bool windowSeen = true;
    p.kestrow.during = [&] { windowSeen = AnyWindowVisible(); };
    p.Start({Answer::Ok});
    EXPECT_EQ(p.kestrow.runs, 1);
    EXPECT_FALSE(windowSeen);
    EXPECT_TRUE(p.main->isVisible());
    EXPECT_TRUE(p.display->isVisible());
    EXPECT_FALSE(p.valve->isVisible());
    EXPECT_FALSE(p.film->isVisible());

    // "Reset valvegear" runs it again without asking.
    Named<QPushButton>(*p.display, "BtKestrow")->click();
    EXPECT_EQ(p.kestrow.runs, 2);
    // The two start-up boxes aren't in the list once Start is done, so an empty list here means
    // that the button asked nothing.
    EXPECT_TRUE(p.ui.shown.empty());
}

TEST(PrenmoorStartup, MissingRecordFileIsMadeEmptyWithoutAQuestion)
{
    WorkFolder folder;
    // No samples are copied, so the form finds no eng_cyl.dat and has to make it.
    Program p;
    p.ui.answers = {Answer::Cancel};
    TMainForm form(p.ui, p.printer, p.kestrow);
    // These are the usual note and the Kestrow query; a question about the missing file would be a
    // third.
    EXPECT_EQ(p.ui.shown.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists("eng_cyl.dat"));
    EXPECT_EQ(std::filesystem::file_size("eng_cyl.dat"), 0u);
    EXPECT_EQ(Named<QComboBox>(form, "CbEngine")->count(), 0);
}

// A small program in Kestrow's place: it notes its working folder, takes a
// moment and notes that it has finished.
std::string WriteStandIn(const fs::path& dir)
{
    const fs::path script = dir / "kestrow";
    // The files are named without a folder, so they land wherever the program was started, which
    // is what the test looks at. $# is the count of arguments. The temporary stream closes at the
    // end of the statement, before the script is made executable and run.
    std::ofstream(script) << "#!/bin/sh\npwd > started.txt\nsleep 0.4\necho $# > finished.txt\n";
    ::chmod(script.c_str(), 0755);
    return script.string();
}

TEST(PrenmoorKestrowStart, StartsTheProgramInTheWorkingFolderAndWaitsWithTheWindowsDisabled)
{
    WorkFolder folder;
    WorkFolder programFolder; // the program lies elsewhere; the working folder is the first one
    const std::string program = WriteStandIn(programFolder.Path());
    // Set by hand once both folders exist, so the working folder is certain to be the one without
    // the program in it.
    fs::current_path(folder.Path());

    plat::RecordingUi ui;
    QWidget window;
    window.show();
    TKestrowProcess kestrow(QString::fromStdString(program), ui);
    kestrow.AddWindow(&window);
    // ticks shows that the event loop keeps running during the wait, and enabledTicks counts the
    // ticks at which the window could still be used.
    int ticks = 0, enabledTicks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        enabledTicks += window.isEnabled();
    });
    // The script sleeps for 0.4 s, so a tick every 50 ms gives about 8. The check below asks for
    // 3, which leaves room for a slow machine.
    timer.start(50);
    // Returns after the program has ended. The timer can fire in the meantime only if the wait
    // itself handles events.
    kestrow.RunKestrow();
    timer.stop();

    EXPECT_TRUE(ui.shown.empty());
    // It has ended: the line it writes last is there, with no arguments given.
    EXPECT_EQ(folder.Read("finished.txt"), "0\n");
    // canonical resolves symbolic links in the folder's path, so that it can match the path the
    // script's pwd wrote.
    EXPECT_EQ(folder.Read("started.txt"), fs::canonical(folder.Path()).string() + "\n");
    // The event loop ran meanwhile (windows repaint), with the window disabled.
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(enabledTicks, 0);
    EXPECT_TRUE(window.isEnabled());
}

TEST(PrenmoorKestrowStart, AProgramThatCannotStartIsReportedWithTheReasonAndPrenmoorCarriesOn)
{
    WorkFolder folder;
    plat::RecordingUi ui;
    QWidget window;
    // Nothing was put in the folder, so the path leads to no file and the start has to fail.
    TKestrowProcess kestrow(QString::fromStdString((folder.Path() / "no-such-kestrow").string()), ui);
    kestrow.AddWindow(&window);
    kestrow.RunKestrow();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_NE(ui.shown[0].text.find("Kestrow could not be started"), std::string::npos);
    EXPECT_NE(ui.shown[0].text.find("no-such-kestrow"), std::string::npos);
    EXPECT_NE(ui.shown[0].text.find("): "), std::string::npos) << "the reason follows the path";
    // A failed start must not leave the window disabled, or the user would be locked out of the
    // program.
    EXPECT_TRUE(window.isEnabled());
}

TEST(PrenmoorKestrowStart, KestrowBesideThisProgramFirstAndTheBuildsOnlyForTheBuildsPrenmoor)
{
    const QString app = QStringLiteral("/opt/steam/bin");
    const QString build = QStringLiteral("/home/u/src/build/prenmoor");
    const QString buildKestrow = QStringLiteral("/home/u/src/build/kestrow/kestrow");
    const QString beside = QStringLiteral("/opt/steam/bin/kestrow");
    const QString besideInBuild = QStringLiteral("/home/u/src/build/prenmoor/kestrow");
    // In places come the program's folder, whether a kestrow lies beside it, the build's folder,
    // the build's kestrow and whether that exists. A kestrow beside the program wins. The build's
    // is considered only when the first folder equals the build's, so the copy in /opt/steam/bin
    // finds nothing although the build has one.
    const struct {
        const char* what;
        KestrowPlaces places;
        QString program; // empty: none found
        QStringList looked;
    } cases[] = {
        {"installed, kestrow beside", {app, true, build, buildKestrow, true}, beside, {beside}},
        {"copied without kestrow: the build's is not taken", {app, false, build, buildKestrow, true}, {}, {beside}},
        {"copied, no build known", {app, false, {}, {}, false}, {}, {beside}},
        {"in the build folder", {build, false, build, buildKestrow, true}, buildKestrow, {besideInBuild, buildKestrow}},
        {"in the build folder, kestrow not built",
         {build, false, build, buildKestrow, false},
         {},
         {besideInBuild, buildKestrow}},
        {"in the build folder with a kestrow beside",
         {build, true, build, buildKestrow, true},
         besideInBuild,
         {besideInBuild}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KestrowSearch s = ChooseKestrow(c.places);
        EXPECT_EQ(s.program.toStdString(), c.program.toStdString());
        // Joined into one text, so a place too many, one missing or a wrong order all show up. The
        // search stops at the first hit: with a kestrow beside, the build's path isn't in the
        // list.
        EXPECT_EQ(s.looked.join('|').toStdString(), c.looked.join('|').toStdString());
    }
}

TEST(PrenmoorKestrowStart, AProgramOutsideTheBuildFolderDoesNotStartTheBuildsKestrow)
{
    // This test program lies in a folder of the build, but not in prenmoor's:
    // it stands for a prenmoor copied away from its build.
    const KestrowPlaces places = ThisProgramsPlaces();
    // With no build folder known, the comparison of the two folders below would hold without
    // proving anything.
    ASSERT_FALSE(places.buildAppDir.isEmpty());
    // The build's kestrow has to exist for this test, so it must be built first. Otherwise the
    // empty result below could come from its absence and not from the rule.
    EXPECT_TRUE(places.buildKestrowExists) << places.buildKestrow.toStdString();
    EXPECT_NE(places.appDir, places.buildAppDir);
    EXPECT_EQ(places.appDir, QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    const KestrowSearch s = FindKestrow();
    EXPECT_TRUE(s.program.isEmpty()) << s.program.toStdString();
    ASSERT_EQ(s.looked.size(), 1);
    EXPECT_EQ(s.looked[0], QDir(places.appDir).filePath(QStringLiteral("kestrow")));
}

TEST(PrenmoorKestrowStart, AKestrowNotFoundIsReportedWithWhereItWasLookedFor)
{
    plat::RecordingUi ui;
    QWidget window;
    // An empty program path means that the search found none. The places looked at are passed
    // along because the message names them.
    TKestrowProcess kestrow(KestrowSearch{{}, {QStringLiteral("/a/bin/kestrow"), QStringLiteral("/b/kestrow/kestrow")}},
                            ui);
    kestrow.AddWindow(&window);
    kestrow.RunKestrow();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Message");
    EXPECT_EQ(ui.shown[0].text,
              "Kestrow was not found; it was looked for at /a/bin/kestrow and /b/kestrow/kestrow. "
              "Put the kestrow program beside prenmoor to set up the valve gear from here.");
    EXPECT_TRUE(window.isEnabled());
}

} // namespace
} // namespace prenmoor::gui::test

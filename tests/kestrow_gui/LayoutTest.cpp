// Every Kestrow window walked through the states a user puts it in (nothing
// picked, each sample engine, a long name of wide letters, "Go" in back gear,
// near mid gear and far forward, the animation and the schedule after a
// run, the live reverser moved and stepped past its end, the live
// dimensions): no text is cut by its control, no two controls cover each other and
// every control lies inside its window, in the embedded fonts. Long names
// show their start, with the whole name in a tooltip.
#include "AnimaForm.h"
#include "GuiSupport.h"
#include "ProgramFixture.h"
#include "HelpWindow.h"
#include "KestrowDesktop.h"
#include "LayoutCheck.h"
#include "LiveWindow.h"
#include "MainForm.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "SplashForm.h"
#include "ReverserSlider.h"
#include "ScheduleWindow.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QSlider>
#include <QLineEdit>
#include <QPushButton>

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

using namespace kestrow::gui;
using steam::test::ExpectTidyLayout;
using test::Named;
using test::Pump;

const QString WideName(29, QLatin1Char('W'));

struct KestrowLayout : test::ProgramFixture {
    TResultForm* results = nullptr;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        results = forms->results.get();
    }

    // Every window of the program that is made, in the state it is in.
    void ExpectTidy(const std::string& state)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{main, &main->DataForm(), results, forms->anima.get(),
                                                          forms->about.get(), forms->help.get()})
            ExpectTidyLayout(*w, state);
        if (ScheduleWindow* s = results->Schedule())
            ExpectTidyLayout(*s, state);
    }
    // "GET    RESULTS", then "Go" at each angle with the animation and the
    // schedule opened after it.
    void RunAngles(const std::string& engine)
    {
        Named<QCheckBox>(*main, "ChBDims")->setChecked(true); // the dimensions window with the engine's diagram
        ExpectTidy(engine + " picked");
        Named<QPushButton>(*main, "BtResults")->click();
        ExpectTidy(engine + " on the results form");
        for (const char* angle : {"-20", "8", "30"}) {
            Named<QLineEdit>(*results, "EdLa_ang")->setText(angle);
            Named<QPushButton>(*results, "BtGo")->click();
            ExpectTidy(engine + ", Go at " + angle);
            Named<QPushButton>(*results, "BtAnima")->click();
            forms->anima->DrawStill(20);
            ExpectTidy(engine + ", animation after Go at " + angle);
            results->Live().Slider().setValue(results->Live().Range().high / 2);
            ExpectTidy(engine + ", live move after Go at " + angle);
        }
        // The live reverser stepped past the end of its range: not current.
        results->Live().Slider().setValue(results->Live().Range().high);
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(Named<QLineEdit>(*results, "EdLa_ang"), &up);
        ExpectTidy(engine + ", live reverser past its end");
        // Design > "Live…".
        Named<QAction>(*main, "Live1")->trigger();
        if (QWidget* live = main->findChild<QWidget*>("LiveWindow")) {
            ExpectTidyLayout(*live, engine + ", live dimensions");
            static_cast<LiveWindow*>(live)->SliderOf("Radrod")->setValue(100);
            ExpectTidyLayout(*live, engine + ", live dimensions moved");
            delete live;
        } else {
            ADD_FAILURE() << "no live-dimensions window for " << engine;
        }
        results->BtScheduleClick();
        ScheduleWindow* s = results->Schedule();
        ASSERT_NE(s, nullptr);
        Pump(10);
        Named<QLineEdit>(*s, "EdCutoff")->setText("25");
        Named<QPushButton>(*s, "BtFind")->click();
        ExpectTidy(engine + ", schedule after a run");
        s->close();
        Named<QComboBox>(*main, "CB_Engines")->setCurrentIndex(-1);
    }
};

TEST_F(KestrowLayout, EveryWindowIsTidyInEveryState)
{
    TSplashForm splash;
    ExpectTidyLayout(splash, "start");
    ExpectTidy("nothing picked");

    for (const QString& name :
         {QString("Pacific 20x28"), QString("Mogul 18x26 slide valves"), QString("4-6-0 19x28 suspension link")}) {
        SCOPED_TRACE(name.toStdString());
        Pick(name);
        RunAngles(name.toStdString());
        ui.shown.clear(); // gears that do not assemble at an angle say so in boxes
    }

    // A long name of wide letters: typed as a new engine, then saved with the
    // Pacific's dimensions and picked from the list.
    Named<QLineEdit>(*main, "EdNewEng")->setText(WideName);
    ExpectTidy("a new engine of 29 wide letters");
    Pick("Pacific 20x28");
    Named<QLineEdit>(*main, "EdName")->setText(WideName);
    Named<QPushButton>(*main, "BtSave")->click();
    Pick(WideName);
    RunAngles("29 wide letters");
}

// Where an engine's name is shown and does not fit, its start is shown and
// the whole name is in the tooltip.
TEST_F(KestrowLayout, LongNamesShowTheirStartWithTheWholeNameInTheTooltip)
{
    const QString mogul = "Mogul 18x26 slide valves";
    Pick(mogul);
    ASSERT_EQ(Named<QLineEdit>(*main, "EdName")->text(), mogul);
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->cursorPosition(), 0) << "CURRENT ENGINE shows the start of the name";
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->toolTip(), mogul);
    EXPECT_EQ(Named<QComboBox>(*main, "CB_Engines")->lineEdit()->cursorPosition(), 0)
        << "SELECT ENGINE shows the start of the name";
    EXPECT_TRUE(Named<QComboBox>(*main, "CB_Engines")->toolTip().contains(mogul));
    const int at = Named<QComboBox>(*main, "CB_Engines")->findText(mogul);
    EXPECT_EQ(Named<QComboBox>(*main, "CB_Engines")->itemData(at, Qt::ToolTipRole).toString(), mogul)
        << "the list's item";

    Named<QLineEdit>(*main, "EdNewEng")->setText(WideName);
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->cursorPosition(), 0);
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->toolTip(), WideName);

    // Typing goes on at the cursor; leaving the box shows the start again.
    QApplication::setActiveWindow(main);
    Named<QLineEdit>(*main, "EdName")->setFocus();
    Named<QLineEdit>(*main, "EdName")->setCursorPosition(WideName.size());
    Named<QLineEdit>(*main, "EdName")->insert("X");
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->cursorPosition(), 30) << "the user types at the end";
    EXPECT_EQ(Named<QLineEdit>(*main, "EdName")->toolTip(), WideName + "X");

    // The results and animation forms: the label narrowed to fit, the whole
    // name in its tooltip.
    Pick("Pacific 20x28");
    Named<QLineEdit>(*main, "EdName")->setText(WideName);
    Named<QPushButton>(*main, "BtResults")->click();
    EXPECT_EQ(Named<QLabel>(*results, "LbName")->toolTip(), WideName);
    const QFontMetrics fm(Named<QLabel>(*results, "LbName")->font());
    EXPECT_LE(Named<QLabel>(*results, "LbName")->x() + fm.horizontalAdvance(Named<QLabel>(*results, "LbName")->text()),
              358)
        << "ends before the angle's caption";
    EXPECT_TRUE(Named<QLabel>(*results, "LbName")->text().startsWith("WWW"));
}

} // namespace

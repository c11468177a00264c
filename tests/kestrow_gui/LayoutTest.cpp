// Every Kestrow window walked through the states a user puts it in (nothing
// picked, each sample engine, a long name of wide letters, "Go" in back gear,
// near mid gear and far forward, the animation and the schedule after a
// run): no text is cut by its control, no two controls cover each other and
// every control lies inside its window, in the embedded fonts. Long names
// show their start, with the whole name in a tooltip.
#include "AnimaForm.h"
#include "GuiSupport.h"
#include "HelpWindow.h"
#include "KestrowDesktop.h"
#include "LayoutCheck.h"
#include "MainForm.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "SplashForm.h"
#include "ScheduleWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

using namespace kestrow::gui;
using steam::test::ExpectTidyLayout;
using test::Pump;

const QString WideName(29, QLatin1Char('W'));

struct KestrowLayout : ::testing::Test {
    test::WorkFolder folder;
    plat::RecordingUi ui;
    FormGroup group;
    std::unique_ptr<KestrowForms> forms;
    TMainForm* main = nullptr;
    TResultForm* results = nullptr;

    void SetUp() override
    {
        forms = std::make_unique<KestrowForms>(FormContext{ui, group});
        main = forms->main.get();
        results = forms->results.get();
        main->show();
        Pump(10);
    }
    void TearDown() override
    {
        forms->anima->Stop();
        forms.reset();
    }

    // Every window of the program that is made, in the state it is in.
    void ExpectTidy(const std::string& state)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{main, main->DataForm, results, forms->anima.get(),
                                                          forms->about.get(), forms->help.get()})
            ExpectTidyLayout(*w, state);
        if (ScheduleWindow* s = results->Schedule())
            ExpectTidyLayout(*s, state);
    }
    void Pick(const QString& name)
    {
        const int i = main->CB_Engines->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        main->CB_Engines->setCurrentIndex(i);
        emit main->CB_Engines->activated(i);
    }
    // "GET    RESULTS", then "Go" at each angle with the animation and the
    // schedule opened after it.
    void RunAngles(const std::string& engine)
    {
        main->ChBDims->setChecked(true); // the dimensions window with the engine's diagram
        ExpectTidy(engine + " picked");
        main->BtResults->click();
        ExpectTidy(engine + " on the results form");
        for (const char* angle : {"-20", "8", "30"}) {
            results->EdLa_ang->setText(angle);
            results->BtGo->click();
            ExpectTidy(engine + ", Go at " + angle);
            results->BtAnima->click();
            forms->anima->DrawStill(20);
            ExpectTidy(engine + ", animation after Go at " + angle);
        }
        results->BtScheduleClick();
        ScheduleWindow* s = results->Schedule();
        ASSERT_NE(s, nullptr);
        Pump(10);
        s->CutoffBox()->setText("25");
        s->FindButton()->click();
        ExpectTidy(engine + ", schedule after a run");
        s->close();
        main->CB_Engines->setCurrentIndex(-1);
    }
};

TEST_F(KestrowLayout, EveryWindowIsTidyInEveryState)
{
    TSplashForm splash;
    ExpectTidyLayout(splash, "start");
    ExpectTidy("nothing picked");

    for (const QString& name : {QString("Pacific 20x28"), QString("Mogul 18x26 slide valves"),
                                QString("4-6-0 19x28 suspension link")}) {
        SCOPED_TRACE(name.toStdString());
        Pick(name);
        RunAngles(name.toStdString());
        ui.shown.clear(); // gears that do not assemble at an angle say so in boxes
    }

    // A long name of wide letters: typed as a new engine, then saved with the
    // Pacific's dimensions and picked from the list.
    main->EdNewEng->setText(WideName);
    ExpectTidy("a new engine of 29 wide letters");
    Pick("Pacific 20x28");
    main->EdName->setText(WideName);
    main->BtSave->click();
    Pick(WideName);
    RunAngles("29 wide letters");
}

// Where an engine's name is shown and does not fit, its start is shown and
// the whole name is in the tooltip.
TEST_F(KestrowLayout, LongNamesShowTheirStartWithTheWholeNameInTheTooltip)
{
    const QString mogul = "Mogul 18x26 slide valves";
    Pick(mogul);
    ASSERT_EQ(main->EdName->text(), mogul);
    EXPECT_EQ(main->EdName->cursorPosition(), 0) << "CURRENT ENGINE shows the start of the name";
    EXPECT_EQ(main->EdName->toolTip(), mogul);
    EXPECT_EQ(main->CB_Engines->lineEdit()->cursorPosition(), 0) << "SELECT ENGINE shows the start of the name";
    EXPECT_TRUE(main->CB_Engines->toolTip().contains(mogul));
    const int at = main->CB_Engines->findText(mogul);
    EXPECT_EQ(main->CB_Engines->itemData(at, Qt::ToolTipRole).toString(), mogul) << "the list's item";

    main->EdNewEng->setText(WideName);
    EXPECT_EQ(main->EdName->cursorPosition(), 0);
    EXPECT_EQ(main->EdName->toolTip(), WideName);

    // Typing goes on at the cursor; leaving the box shows the start again.
    QApplication::setActiveWindow(main);
    main->EdName->setFocus();
    main->EdName->setCursorPosition(WideName.size());
    main->EdName->insert("X");
    EXPECT_EQ(main->EdName->cursorPosition(), 30) << "the user types at the end";
    EXPECT_EQ(main->EdName->toolTip(), WideName + "X");

    // The results and animation forms: the label narrowed to fit, the whole
    // name in its tooltip.
    Pick("Pacific 20x28");
    main->EdName->setText(WideName);
    main->BtResults->click();
    EXPECT_EQ(results->LbName->toolTip(), WideName);
    const QFontMetrics fm(results->LbName->font());
    EXPECT_LE(results->LbName->x() + fm.horizontalAdvance(results->LbName->text()), 358)
        << "ends before the angle's caption";
    EXPECT_TRUE(results->LbName->text().startsWith("WWW"));
}

} // namespace

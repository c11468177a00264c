// Every window of both programs, opened as a user opens them, lies whole on
// the available area of the screen, its frame included. The pressure and
// film windows open clear of the engine form's run controls and of the
// display's buttons where the screen has room for that, and close from their
// title bar.
#include "AnimaForm.h"
#include "DataForm.h"
#include "DesignWindow.h"
#include "GuiFixture.h"
#include "GuiSupport.h"
#include "HelpWindow.h"
#include "KestrowDesktop.h"
#include "MainForm.h"
#include "MapWindow.h"
#include "ResultsForm.h"
#include "ScheduleWindow.h"
#include "SplashForm.h"

#include <QAction>
#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using steam::test::Named;

// Gives a rectangle as (x,y WIDTHxHEIGHT) for the failure messages.
std::string Str(const QRect& r)
{
    std::ostringstream s;
    s << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
    return s.str();
}

// The available area leaves out what the desktop reserves, such as a task bar. A widget without a
// screen is measured against the primary one.
QRect Available(const QWidget& w)
{
    return (w.screen() ? w.screen() : QGuiApplication::primaryScreen())->availableGeometry();
}

// The window is shown and lies whole on its screen's available area.
void ExpectWholeOnScreen(const QWidget* w, const char* what)
{
    // A failed ASSERT leaves only this helper, not the test that called it: a missing window is
    // reported, never dereferenced, and the test goes on to the next.
    ASSERT_NE(w, nullptr) << what;
    ASSERT_TRUE(w->isVisible()) << what;
    // frameGeometry() includes the title bar and borders, which geometry() leaves out.
    EXPECT_TRUE(Available(*w).contains(w->frameGeometry()))
        << what << " at " << Str(w->frameGeometry()) << " on " << Str(Available(*w));
}

// Every window shown now, whatever opened it.
void ExpectEveryShownWindowOnScreen()
{
    // topLevelWidgets() also returns hidden windows, so those are skipped. The title's temporary
    // string lives until the call ends, so the pointer passed stays valid.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            ExpectWholeOnScreen(w, w->windowTitle().toStdString().c_str());
}

// A child's own geometry is relative to its parent. Mapping its corner to global coordinates makes
// it comparable with a window's frame.
QRect OnScreen(const QWidget* control) { return {control->mapToGlobal(QPoint(0, 0)), control->size()}; }

TEST(EveryWindowOnScreen, Kestrow)
{
    using namespace kestrow::gui;
    test::WorkFolder folder;
    plat::RecordingUi ui;
    FormGroup group;
    {
        // The splash window lives only in this block, so it is gone before the main form opens and
        // takes no part in the final sweep.
        TSplashForm splash;
        splash.show();
        ExpectWholeOnScreen(&splash, "splash");
    }
    KestrowForms forms(FormContext{ui, group});
    TMainForm& main = *forms.main;
    main.show();
    ExpectWholeOnScreen(&main, "data entry");

    ASSERT_TRUE(ShowHelp(*forms.help, KESTROW_HELP_FILE, "main", ui));
    ExpectWholeOnScreen(forms.help.get(), "help");
    forms.about->show();
    ExpectWholeOnScreen(forms.about.get(), "about");
    // Hidden again, so the final sweep does not cover this window; its own check is the one above.
    forms.about->hide();

    Named<QCheckBox>(main, "ChBDims")->click();
    ExpectWholeOnScreen(&main.DataForm(), "dimensions");

    // findText() gives -1 for a missing entry, and the assertion stops the test before that index
    // is used.
    const int pacific = Named<QComboBox>(main, "CB_Engines")->findText("Pacific 20x28");
    ASSERT_GE(pacific, 0);
    Named<QComboBox>(main, "CB_Engines")->setCurrentIndex(pacific);
    // Qt sends activated() only when a user picks an entry, not for setCurrentIndex(), so the test
    // sends it to set off what a real choice would.
    emit Named<QComboBox>(main, "CB_Engines")->activated(pacific);
    Named<QPushButton>(main, "BtResults")->click();
    TResultForm& results = *forms.results;
    ExpectWholeOnScreen(&results, "results");
    Named<QLineEdit>(results, "EdLa_ang")->setText("8");
    Named<QPushButton>(results, "BtGo")->click();
    // Any message the run brought up stops the test here. The text after << is evaluated only on
    // failure, so front() is not called on an empty list.
    ASSERT_TRUE(ui.Texts().empty()) << ui.Texts().front();
    Named<QPushButton>(results, "BtAnima")->click();
    ExpectWholeOnScreen(forms.anima.get(), "animation");
    Named<QPushButton>(results, "BtSchedule")->click();
    ExpectWholeOnScreen(results.Schedule(), "schedule");
    main.findChild<QAction*>("EvenCutoffs1")->trigger(); // "Design", "Even the cut-offs…"
    ASSERT_TRUE(ui.Texts().empty()) << ui.Texts().front();
    ExpectWholeOnScreen(main.findChild<DesignWindow*>(), "design");
    main.findChild<QAction*>("Live1")->trigger(); // "Design", "Live…"
    ASSERT_TRUE(ui.Texts().empty()) << ui.Texts().front();
    ExpectWholeOnScreen(main.findChild<QWidget*>("LiveWindow"), "live dimensions");

    // The windows opened above, apart from those closed or hidden again, are still up, so this
    // also finds a window that the steps did not name.
    ExpectEveryShownWindowOnScreen();
    forms.anima->Stop();
}

TEST(EveryWindowOnScreen, Prenmoor)
{
    using namespace prenmoor::gui;
    test::WorkFolder folder;
    folder.CopySamples();
    test::Program p;
    p.Start();
    ExpectWholeOnScreen(p.main, "engine form");
    ExpectWholeOnScreen(p.display, "display");

    // The order is a user's: choose the engine, fill in the two fields, perform the run, then open
    // the plots from the display's buttons.
    p.Pick("Pacific 20x28");
    p.Type(test::Named<QLineEdit>(*p.main, "EdSpeed"), "40");
    p.Type(test::Named<QLineEdit>(*p.main, "Ed_Tcover"), "150");
    test::Named<QPushButton>(*p.main, "BtnPerform")->click();
    ASSERT_TRUE(p.ui.Texts().empty()) << p.ui.Texts().front();
    test::Named<QPushButton>(*p.display, "BtValve")->click();
    ExpectWholeOnScreen(p.valve, "pressure");
    test::Named<QPushButton>(*p.display, "BtFilm")->click();
    ExpectWholeOnScreen(p.film, "film");
    test::Named<QAction>(*p.main, "ActMap")->trigger();
    ExpectWholeOnScreen(p.main->Map(), "map");
    ExpectEveryShownWindowOnScreen();

    // Where the screen has room, the plots leave in reach what a run is set
    // and started with, and the display's buttons.
    const QRect available = Available(*p.main);
    // The sizes are in Qt's scaled pixels: a 1024x768 screen at scale 1 qualifies if no space is
    // reserved, but at scale 2 it offers about 512x384 and the overlap is not checked.
    if (available.width() >= 1024 && available.height() >= 720) {
        // The casts give both pointers the common type that a braced list in a range-for needs.
        for (QWidget* plot : {static_cast<QWidget*>(p.valve), static_cast<QWidget*>(p.film)})
            for (const auto& [form, name] :
                 std::initializer_list<std::pair<QWidget*, const char*>>{{p.main, "EdSpeed"},
                                                                         {p.main, "Ed_Tcover"},
                                                                         {p.main, "BtnPerform"},
                                                                         {p.main, "BtnExit"},
                                                                         {p.display, "BtnClose"},
                                                                         {p.display, "BtPrint"},
                                                                         {p.display, "BtValve"},
                                                                         {p.display, "BtFilm"},
                                                                         {p.display, "BtKestrow"}}) {
                const QWidget* c = test::Named<QWidget>(*form, name);
                // One shared pixel counts as covering. The plot is taken with its frame, since a
                // title bar can hide a button too.
                EXPECT_FALSE(plot->frameGeometry().intersects(OnScreen(c)))
                    << plot->windowTitle().toStdString() << " covers " << c->objectName().toStdString();
            }
    }

    // Both are windows of their own with a close button, and close to hidden.
    for (QWidget* plot : {static_cast<QWidget*>(p.valve), static_cast<QWidget*>(p.film)}) {
        EXPECT_EQ(plot->windowType(), Qt::Window);
        const Qt::WindowFlags f = plot->windowFlags();
        // Without CustomizeWindowHint the window gets the default title bar buttons. With it, only
        // the buttons asked for appear, so the close button must then be named.
        EXPECT_TRUE(!(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint));
        // close() returns false when the window turns the request down, so this checks that it
        // agrees, and the next line that it has gone from the screen.
        EXPECT_TRUE(plot->close());
        EXPECT_FALSE(plot->isVisible());
    }
}

} // namespace

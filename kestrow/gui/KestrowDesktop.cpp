/*
 * Starts the desktop program: it puts up a splash, makes the forms and links them to each other,
 * waits with the splash painted, then shows the main form and runs the event loop. The forms share
 * one user interface and one form group, which RunDesktop declares before them so that both
 * outlive them.
 */
#include "KestrowDesktop.h"

#include "AnimaForm.h"
#include "Display.h"
#include "Fonts.h"
#include "HelpWindow.h"
#include "MainForm.h"
#include "QtUserInterface.h"
#include "ResultsForm.h"
#include "SplashForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QThread>

#include <cstdlib>
#include <exception>
#include <iostream>

namespace kestrow::gui {

int SplashWaitMs()
{
    // The whole text has to be a number from 0 to 60000: "250" gives 250, while an empty text,
    // "2s" and "70000" fall back to 4000.
    if (const char* env = std::getenv("KESTROW_SPLASH_MS")) {
        char* end = nullptr;
        const long ms = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && ms >= 0 && ms <= 60000)
            return static_cast<int>(ms);
    }
    return 4000;
}

KestrowForms::KestrowForms(FormContext context)
{
    main = std::make_unique<TMainForm>(context);
    results = std::make_unique<TResultForm>(context);
    anima = std::make_unique<TAnimaForm>(context, *results);
    about = std::make_unique<TStdAboutForm>();
    help = std::make_unique<THelpWindow>();

    // Holds a plain pointer to the main form. That form is declared first in the struct and so
    // destroyed last, after the forms that call this.
    const auto engineName = [m = main.get()] { return m->EngineName(); };
    results->SetEngineName(engineName);
    results->SetAnimaForm(anima.get());
    anima->SetEngineName(engineName);
    main->SetResultForms(results.get(), anima.get());
    main->SetHelp(about.get(), help.get(), DefaultHelpFile());
}

KestrowForms::~KestrowForms()
{
    // The body runs before the members are destroyed, so the animation stops while the results
    // form it refers to still exists.
    if (anima)
        anima->Stop();
}

namespace {

// Lets the splash paint and keeps it painted while the program waits.
void WaitWithSplash(int ms)
{
    QElapsedTimer t;
    t.start();
    // The body runs at least once, so even a wait of 0 ms gives the splash a chance to paint.
    // Clicks and keys are not lost, only held for the later event loop.
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    } while (t.elapsed() < ms);
}

} // namespace

int RunDesktop(int argc, char** argv)
{
    // Without a display Qt would abort; say what to do instead.
    if (!plat::cli::HasDisplay())
        return plat::cli::NoDisplay("kestrow", std::cerr);
    QApplication app(argc, argv);
    plat::UseEmbeddedFonts();
    plat::QtUserInterface ui(plat::ProgramFileName());
    try {
        auto splash = std::make_unique<TSplashForm>();
        splash->show();
        QCoreApplication::processEvents();

        QApplication::setApplicationName("Kestrow");
        QApplication::setWindowIcon(QIcon(":/kestrow/icon.png"));

        FormGroup group;
        KestrowForms forms(FormContext{ui, group});

        WaitWithSplash(SplashWaitMs());
        splash.reset();
        forms.main->show();
        return app.exec();
    } catch (const std::exception& e) {
        ui.ErrorBox(e.what());
        return 1;
    }
}

} // namespace kestrow::gui

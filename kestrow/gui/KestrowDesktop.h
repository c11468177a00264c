// The Kestrow desktop program: the splash window, the forms, the wait with
// the splash up, then the event loop.
#pragma once

#include "FormBase.h"

#include <memory>

namespace kestrow::gui {

class TMainForm;
class TResultForm;
class TAnimaForm;
class TStdAboutForm;
class THelpWindow;
class TSplashForm;

// Milliseconds the splash stays up once the forms are made: 4000, unless the
// environment's KESTROW_SPLASH_MS asks for another time (for scripted runs
// and tests; never shorter by default).
int SplashWaitMs();

// The program's forms, made in order: data entry (the main window, which
// makes the dimensions window), results, animation, about box, help window.
struct KestrowForms {
    explicit KestrowForms(FormContext context);
    ~KestrowForms();
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TResultForm> results;
    std::unique_ptr<TAnimaForm> anima;
    std::unique_ptr<TStdAboutForm> about;
    std::unique_ptr<THelpWindow> help;
};

// main() of the desktop program.
int RunDesktop(int argc, char** argv);

} // namespace kestrow::gui

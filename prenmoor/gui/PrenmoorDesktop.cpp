#include "PrenmoorDesktop.h"

#include "Display.h"
#include "DisplayUnit.h"
#include "FilmUnit.h"
#include "Fonts.h"
#include "FormPrinter.h"
#include "FormStyle.h"
#include "KestrowLauncher.h"
#include "MainUnit.h"
#include "QtUserInterface.h"
#include "ValveUnit.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace prenmoor::gui {

int RunPrenmoorDesktop(int argc, char** argv)
{
    // Without a display Qt would abort; say what to do instead.
    if (!plat::cli::HasDisplay())
        return plat::cli::NoDisplay("prenmoor", std::cerr);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Prenmoor"));
    plat::UseEmbeddedFonts(); // the forms' font is the application's
    // The engine-definition form ends the program; the others only hide.
    QApplication::setQuitOnLastWindowClosed(false);

    plat::QtUserInterface ui(plat::ProgramFileName());
    TFormPrinter printer(ui);
    TKestrowProcess kestrow(FindKestrow(), ui);

    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<TDisplayForm> display;
    std::unique_ptr<TValveForm> valve;
    std::unique_ptr<TFilmForm> film;
    const bool made = plat::RunHandler(ui, [&] {
        mainForm = std::make_unique<TMainForm>(ui, printer, kestrow);
        kestrow.AddWindow(mainForm.get());
        display = std::make_unique<TDisplayForm>(ui, printer, kestrow);
        kestrow.AddWindow(display.get());
        mainForm->SetDisplay(display.get());
        display->show();
        valve = std::make_unique<TValveForm>();
        film = std::make_unique<TFilmForm>(printer);
        kestrow.AddWindow(valve.get());
        kestrow.AddWindow(film.get());
        display->SetPlotForms(valve.get(), film.get());
        mainForm->show();
    });
    if (!made)
        return 1;
    return QApplication::exec();
}

} // namespace prenmoor::gui

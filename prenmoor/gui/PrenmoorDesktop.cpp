/*
 * Builds the program's four windows, wires them together and runs the Qt event loop.
 * RunPrenmoorDesktop checks for a display, makes the services, then creates the forms inside
 * RunHandler and registers the windows with the Kestrow process before showing two of them. If
 * RunHandler returns false, the program ends with 1 and the loop is not entered.
 */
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
#include <initializer_list>
#include <iostream>
#include <memory>

namespace prenmoor::gui {

PrenmoorForms::PrenmoorForms(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow)
{
    // Made first, so its Kestrow question comes before the other forms exist; the pointers to them
    // are therefore handed over afterwards.
    main = std::make_unique<TMainForm>(ui, printer, kestrow);
    display = std::make_unique<TDisplayForm>(ui, printer, kestrow);
    valve = std::make_unique<TValveForm>();
    film = std::make_unique<TFilmForm>(printer);
    main->SetDisplay(display.get());
    display->SetPlotForms(valve.get(), film.get());
}

// Defined here because deleting through unique_ptr needs the complete form types, which the header
// only forward-declares.
PrenmoorForms::~PrenmoorForms() = default;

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

    // The main form keeps references to these three objects, so they are declared before `forms`
    // and outlive it.
    plat::QtUserInterface ui(plat::ProgramFileName());
    TFormPrinter printer(ui);
    TKestrowProcess kestrow(FindKestrow(), ui);

    std::unique_ptr<PrenmoorForms> forms;
    const bool made = plat::RunHandler(ui, [&] {
        forms = std::make_unique<PrenmoorForms>(ui, printer, kestrow);
        for (QWidget* w : std::initializer_list<QWidget*>{forms->main.get(), forms->display.get(), forms->valve.get(),
                                                          forms->film.get()})
            kestrow.AddWindow(w);
        forms->display->show();
        forms->main->show();
    });
    if (!made)
        return 1;
    return QApplication::exec();
}

} // namespace prenmoor::gui

// Prenmoor as a desktop program: the engine-definition form (which offers to
// run Kestrow first), the performance display and the two plot windows, then
// the message loop until the engine-definition form is closed.
#pragma once

#include <memory>

namespace plat {
class IUserInterface;
}

namespace prenmoor::gui {

class IFormPrinter;
class IKestrowStarter;
class TMainForm;
class TDisplayForm;
class TValveForm;
class TFilmForm;

// The program's forms, made in order and handed to one another: the
// engine-definition form (which asks "Load Kestrow program?"), the
// performance display it runs into, and the pressure and film plot windows
// the display opens.
struct PrenmoorForms {
    PrenmoorForms(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow);
    ~PrenmoorForms();
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TDisplayForm> display;
    std::unique_ptr<TValveForm> valve;
    std::unique_ptr<TFilmForm> film;
};

int RunPrenmoorDesktop(int argc, char** argv);

} // namespace prenmoor::gui

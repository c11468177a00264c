// The user-interface seam on real Qt message boxes, and the user's decimal
// separator for the number format.
#pragma once

#include "UserInterface.h"

#include <string>
#include <vector>

namespace plat {

class QtUserInterface : public IUserInterface {
public:
    // programFileName (the name, not the path: ProgramFileName()) captions
    // the math-error box.
    explicit QtUserInterface(std::string programFileName) : program_(std::move(programFileName)) {}

    // A box's detail (the cause in plain words) is shown under its text;
    // Enter presses the box's default button, OK.
    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                      const std::string& detail = {}) override;
    // A fault met after math-error boxes of the same handler is shown as one
    // box: the fault, its cause, and the math errors that led to it.
    void ErrorBox(const std::string& text, const std::string& detail = {}) override;
    // Inside a handler the box is kept until the handler's fault, or shown
    // alone when the handler ends without one.
    void MathErrorBox(const std::string& text, const std::string& detail = {}) override;
    void HandlerBegins() override;
    void HandlerEnded() override;

private:
    struct Held {
        std::string text, detail;
    };
    void ShowHeld();

    std::string program_;
    int handlers_ = 0;
    std::vector<Held> held_;
};

// The file name of the running program ("kestrow"), without its folder.
std::string ProgramFileName();

// The decimal separator of the user's locale.
char LocaleDecimalSeparator();

} // namespace plat

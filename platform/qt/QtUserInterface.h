// The user-interface seam on real Qt message boxes, and the user's decimal
// separator for the number format.
#pragma once

#include "UserInterface.h"

#include <string>

namespace plat {

class QtUserInterface : public IUserInterface {
public:
    // programFileName (the name, not the path: ProgramFileName()) captions
    // the math-error box.
    explicit QtUserInterface(std::string programFileName) : program_(std::move(programFileName)) {}

    // A box's detail goes behind its "Show Details..." button.
    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                      const std::string& detail = {}) override;
    void ErrorBox(const std::string& text, const std::string& detail = {}) override;
    void MathErrorBox(const std::string& text, const std::string& detail = {}) override;

private:
    std::string program_;
};

// The file name of the running program ("kestrow"), without its folder.
std::string ProgramFileName();

// The decimal separator of the user's locale.
char LocaleDecimalSeparator();

} // namespace plat

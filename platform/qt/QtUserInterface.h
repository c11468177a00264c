// The user-interface seam on real Qt message boxes, and the user's decimal
// separator for the number format.
#pragma once

#include "UserInterface.h"

#include <string>

namespace plat {

class QtUserInterface : public IUserInterface {
public:
    // programFileName captions the math-error box.
    explicit QtUserInterface(std::string programFileName) : program_(std::move(programFileName)) {}

    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons) override;
    void ErrorBox(const std::string& text) override;
    void MathErrorBox(const std::string& text) override;

private:
    std::string program_;
};

// The decimal separator of the user's locale.
char LocaleDecimalSeparator();

} // namespace plat

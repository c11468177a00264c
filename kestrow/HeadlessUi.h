// The user interface of the headless sweep: every message box is printed to
// the error stream as "[caption] text" and answered OK; its text is kept as
// a warning. The error box and the math-error box are printed too.
#pragma once

#include "UserInterface.h"

#include <ostream>
#include <string>
#include <vector>

namespace kestrow {

class HeadlessUi : public plat::IUserInterface {
public:
    explicit HeadlessUi(std::ostream& err) : err_(err) {}

    plat::Answer MessageBox(const std::string& text, const std::string& caption,
                            plat::Buttons buttons = plat::Buttons::Ok) override;
    void ErrorBox(const std::string& text) override;
    void MathErrorBox(const std::string& text) override;

    // Texts of the message boxes and math-error boxes, in the order shown.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    // Texts of the error boxes (errors that abandoned an operation).
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    std::ostream& err_;
    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;
};

} // namespace kestrow

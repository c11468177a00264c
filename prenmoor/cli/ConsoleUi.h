// Message boxes for the headless run: each box is printed to the error
// stream and answered OK; the texts are kept so the run can report them.
#pragma once

#include "UserInterface.h"

#include <ostream>
#include <string>
#include <vector>

namespace prenmoor {

class TConsoleUi : public plat::IUserInterface {
public:
    explicit TConsoleUi(std::ostream& err) : err_(err) {}

    plat::Answer MessageBox(const std::string& text, const std::string& caption, plat::Buttons buttons) override;
    void ErrorBox(const std::string& text) override;
    void MathErrorBox(const std::string& text) override;

    // Every box shown so far, as "caption: text".
    std::vector<std::string> shown;

private:
    std::ostream& err_;
};

} // namespace prenmoor

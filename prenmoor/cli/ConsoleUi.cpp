/*
 * Each call records its box in the list and then prints it, the recorded text opening with the
 * caption or a fixed prefix.
 */
#include "ConsoleUi.h"

namespace prenmoor {

// The buttons on offer are ignored.
plat::Answer TConsoleUi::MessageBox(const std::string& text, const std::string& caption, plat::Buttons)
{
    shown.push_back(caption + ": " + text);
    err_ << "prenmoor: [" << caption << "] " << text << '\n';
    return plat::Answer::Ok;
}

void TConsoleUi::ErrorBox(const std::string& text)
{
    shown.push_back("Error: " + text);
    err_ << "prenmoor: error: " << text << '\n';
}

void TConsoleUi::MathErrorBox(const std::string& text)
{
    shown.push_back("prenmoor: " + text);
    err_ << "prenmoor: " << text << '\n';
}

} // namespace prenmoor

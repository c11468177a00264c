/*
 * Turns dialogs into lines on the error stream and returns at once, keeping their texts in two
 * lists, so that an unattended run never waits for an answer.
 */
#include "HeadlessUi.h"

namespace kestrow {

plat::Answer HeadlessUi::MessageBox(const std::string& text, const std::string& caption, plat::Buttons)
{
    err_ << "kestrow: [" << caption << "] " << text << '\n';
    warnings_.push_back(text);
    return plat::Answer::Ok;
}

void HeadlessUi::ErrorBox(const std::string& text)
{
    err_ << "kestrow: error: " << text << '\n';
    errors_.push_back(text);
}

void HeadlessUi::MathErrorBox(const std::string& text)
{
    err_ << "kestrow: [kestrow] " << text << '\n';
    warnings_.push_back(text);
}

} // namespace kestrow

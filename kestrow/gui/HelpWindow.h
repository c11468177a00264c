// The help of Kestrow: kestrow-help.html beside the program, shown in a help
// window of the program at a topic (an anchor of the file).
#pragma once

#include "ProgramHelp.h"

namespace kestrow::gui {

// File name of the help, beside the executable.
inline constexpr const char* HelpFileName = "kestrow-help.html";

class THelpWindow : public plat::HelpWindow {
public:
    explicit THelpWindow(QWidget* parent = nullptr) : plat::HelpWindow("Kestrow Help", parent) {}
};

// The application's help file: the help beside the executable.
inline QString DefaultHelpFile() { return plat::FileBesideProgram(HelpFileName); }

// Opens `helpFile` at `topic` in `window` and shows it. A help file that
// cannot be read is reported in a message box and nothing is shown.
inline bool ShowHelp(THelpWindow& window, const QString& helpFile, const QString& topic, plat::IUserInterface& ui)
{
    return plat::ShowHelp(window, helpFile, topic, "Kestrow", ui);
}

} // namespace kestrow::gui

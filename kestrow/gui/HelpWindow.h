// The help of Kestrow: an HTML file shipped beside the program, shown in a
// help window of the program at a topic (an anchor of the file).
#pragma once

#include "UserInterface.h"

#include <QString>
#include <QTextBrowser>

namespace kestrow::gui {

// File name of the help, beside the executable.
inline constexpr const char* HelpFileName = "kestrow-help.html";

class THelpWindow : public QTextBrowser {
public:
    explicit THelpWindow(QWidget* parent = nullptr);
};

// The application's help file: the help beside the executable.
QString DefaultHelpFile();

// Opens `helpFile` at `topic` in `window` and shows it. A help file that
// cannot be read is reported in a message box and nothing is shown.
bool ShowHelp(THelpWindow& window, const QString& helpFile, const QString& topic, plat::IUserInterface& ui);

} // namespace kestrow::gui

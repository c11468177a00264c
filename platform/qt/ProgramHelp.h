// The help of a program: an HTML file shipped beside the executable, shown
// in a help window of the program at a topic (an anchor of the file). Help
// windows, and the other windows a form opens beside itself, close with
// Escape.
#pragma once

#include "UserInterface.h"

#include <QString>
#include <QTextBrowser>

#include <string>

namespace plat {

// Escape closes `window` (a window the user opens for a look and puts away:
// help, tables, plots); a control that uses Escape itself (an open drop-down
// list) keeps it.
void CloseOnEscape(QWidget& window);

class HelpWindow : public QTextBrowser {
public:
    // `title`: the window's caption ("Kestrow Help").
    explicit HelpWindow(const QString& title, QWidget* parent = nullptr);
};

// The file `fileName` beside the running program.
QString FileBesideProgram(const QString& fileName);

// Opens `helpFile` at `topic` in `window` and shows it. A help file that
// cannot be read is reported in a message box that names it and tells to
// reinstall `program`; nothing is shown.
bool ShowHelp(HelpWindow& window, const QString& helpFile, const QString& topic, const std::string& program,
              IUserInterface& ui);

} // namespace plat

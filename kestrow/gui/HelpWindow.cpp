/*
 * Shows a local help file in a text-browser window at the topic asked for. The file is checked
 * before the window is touched, so a failed call leaves the window as it was.
 */
#include "HelpWindow.h"

#include "WindowPlace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace kestrow::gui {

THelpWindow::THelpWindow(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName("HelpWindow");
    setWindowFlags(Qt::Window);
    setWindowTitle("Kestrow Help");
    setOpenExternalLinks(true);
    resize(640, 560);
    move(660, 40); // beside the data-entry form rather than over it
    plat::KeepOnScreen(*this);
}

QString DefaultHelpFile() { return QCoreApplication::applicationDirPath() + "/" + HelpFileName; }

bool ShowHelp(THelpWindow& window, const QString& helpFile, const QString& topic, plat::IUserInterface& ui)
{
    const QFileInfo info(helpFile);
    if (!info.isFile() || !info.isReadable()) {
        ui.MessageBox("The help file " + helpFile.toStdString() +
                          " cannot be found. It is installed beside the program; reinstall Kestrow to restore it.",
                      "Message");
        return false;
    }
    // The document is loaded before the scroll, because the anchor is looked up in the document
    // the browser holds.
    window.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    window.scrollToAnchor(topic);
    window.show();
    // show() alone does not bring forward a window that is already open behind others.
    window.raise();
    window.activateWindow();
    return true;
}

} // namespace kestrow::gui

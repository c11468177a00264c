#include "ProgramHelp.h"

#include "WindowPlace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

namespace plat {

namespace {

// Sees the key presses that no control of the window took (they pass up to
// the window, as they do to a dialog, which closes on Escape the same way).
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget& window) : QObject(&window), window_(window) { setObjectName("CloseOnEscape"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            window_.close();
            return true;
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void CloseOnEscape(QWidget& window) { window.installEventFilter(new EscapeCloses(window)); }

HelpWindow::HelpWindow(const QString& title, QWidget* parent) : QTextBrowser(parent)
{
    setObjectName("HelpWindow");
    setWindowFlags(Qt::Window);
    setWindowTitle(title);
    setOpenExternalLinks(true);
    resize(640, 560);
    move(660, 40); // beside the program's main form rather than over it
    KeepOnScreen(*this);
    CloseOnEscape(*this);
}

QString FileBesideProgram(const QString& fileName) { return QCoreApplication::applicationDirPath() + "/" + fileName; }

bool ShowHelp(HelpWindow& window, const QString& helpFile, const QString& topic, const std::string& program,
              IUserInterface& ui)
{
    const QFileInfo info(helpFile);
    if (!info.isFile() || !info.isReadable()) {
        ui.MessageBox("The help file " + helpFile.toStdString() +
                          " cannot be found. It is installed beside the program; reinstall " + program +
                          " to restore it.",
                      "Message");
        return false;
    }
    window.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    window.scrollToAnchor(topic);
    window.show();
    window.raise();
    window.activateWindow();
    return true;
}

} // namespace plat

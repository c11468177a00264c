/*
 * Finds the Kestrow program and runs it while this program's windows wait. ThisProgramsPlaces
 * gathers the paths and file checks, and ChooseKestrow decides from those values alone, without
 * touching the disk. RunKestrow then starts the process, disables the listed windows and spins a
 * local event loop until the process ends, so painting goes on. During that wait the event filter
 * drops input, and afterwards the windows are enabled again.
 */
#include "KestrowLauncher.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace prenmoor::gui {

namespace {

const QString KestrowName = QStringLiteral("kestrow");

// The canonical form of a folder; empty when it does not exist.
QString CanonicalFolder(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }

bool IsProgram(const QString& path)
{
    const QFileInfo f(path);
    return f.exists() && !f.isDir();
}

} // namespace

KestrowSearch ChooseKestrow(const KestrowPlaces& p)
{
    KestrowSearch s;
    const QString beside = QDir(p.appDir).filePath(KestrowName);
    s.looked << beside;
    if (p.besideExists) {
        s.program = beside;
        return s;
    }
    // Both folders must be known, because two empty strings would compare equal and pass for a
    // match.
    const bool inBuild = !p.appDir.isEmpty() && !p.buildAppDir.isEmpty() && p.appDir == p.buildAppDir;
    // When both paths are the same it has already been tried, and listing it again would repeat it
    // in the message.
    if (inBuild && !p.buildKestrow.isEmpty() && p.buildKestrow != beside) {
        s.looked << p.buildKestrow;
        if (p.buildKestrowExists)
            s.program = p.buildKestrow;
    }
    return s;
}

KestrowPlaces ThisProgramsPlaces()
{
    KestrowPlaces p;
    const QString appDir = QCoreApplication::applicationDirPath();
    p.appDir = CanonicalFolder(appDir);
    // canonicalFilePath gives an empty string for a path it cannot resolve; the plain path still
    // gives the search a place to name.
    if (p.appDir.isEmpty())
        p.appDir = appDir;
    p.besideExists = IsProgram(QDir(p.appDir).filePath(KestrowName));
#if defined(PRENMOOR_BUILD_DIR) && defined(PRENMOOR_BUILD_KESTROW)
    p.buildAppDir = CanonicalFolder(QStringLiteral(PRENMOOR_BUILD_DIR));
    p.buildKestrow = QStringLiteral(PRENMOOR_BUILD_KESTROW);
    p.buildKestrowExists = IsProgram(p.buildKestrow);
#endif
    return p;
}

KestrowSearch FindKestrow() { return ChooseKestrow(ThisProgramsPlaces()); }

std::string KestrowNotFoundText(const QStringList& looked)
{
    return "Kestrow was not found; it was looked for at " + looked.join(QStringLiteral(" and ")).toStdString() +
           ". Put the kestrow program beside prenmoor to set up the valve gear from here.";
}

void TKestrowProcess::RunKestrow()
{
    if (program_.isEmpty()) {
        ui_.MessageBox(KestrowNotFoundText(looked_), "Message", plat::Buttons::Ok);
        return;
    }
    QProcess process;
    process.setProgram(program_);
    process.setArguments({});
    process.setWorkingDirectory(QDir::currentPath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(QIODevice::ReadOnly);
    // -1 waits without a time limit. A failed start returns here, before any window has been
    // disabled.
    if (!process.waitForStarted(-1)) {
        ui_.MessageBox("Kestrow could not be started (" + program_.toStdString() +
                           "): " + process.errorString().toStdString(),
                       "Message", plat::Buttons::Ok);
        return;
    }

    std::vector<QPointer<QWidget>> disabled;
    for (const auto& w : windows_) {
        // Only windows enabled now are noted, so one that was already disabled stays so
        // afterwards.
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            disabled.push_back(w);
        }
    }
    qApp->installEventFilter(this);
    waiting_ = true;
    // If the process has already ended, finished will not come again and the loop would never
    // quit.
    if (process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
            // An error can also be reported while the process still runs; the wait then goes on.
            if (process.state() == QProcess::NotRunning)
                loop.quit();
        });
        loop.exec();
    }
    waiting_ = false;
    qApp->removeEventFilter(this);
    for (const auto& w : disabled)
        if (w)
            w->setEnabled(true);
}

bool TKestrowProcess::eventFilter(QObject* watched, QEvent* event)
{
    if (!waiting_)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // A window of Prenmoor cannot be closed while it waits.
        for (const auto& w : windows_)
            if (w && watched == w.data()) {
                // Ignoring the event tells Qt that the close was refused; returning true keeps it
                // from the window's own handler.
                event->ignore();
                return true;
            }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        // The filter sits on the application, so input is dropped for its other widgets as well as
        // the listed windows.
        return true;
    default:
        return false;
    }
}

} // namespace prenmoor::gui

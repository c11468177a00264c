#include "KestrowLauncher.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace prenmoor::gui {

QString KestrowProgramPath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kestrow"));
#ifdef PRENMOOR_BUILD_KESTROW
    if (!QFileInfo::exists(beside) && QFileInfo::exists(QStringLiteral(PRENMOOR_BUILD_KESTROW)))
        return QStringLiteral(PRENMOOR_BUILD_KESTROW);
#endif
    return beside;
}

void TKestrowProcess::RunKestrow()
{
    QProcess process;
    process.setProgram(program_);
    process.setArguments({});
    process.setWorkingDirectory(QDir::currentPath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        ui_.MessageBox("Kestrow could not be started (" + program_.toStdString() +
                           "): " + process.errorString().toStdString(),
                       "Message", plat::Buttons::Ok);
        return;
    }

    std::vector<QPointer<QWidget>> disabled;
    for (const auto& w : windows_) {
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            disabled.push_back(w);
        }
    }
    qApp->installEventFilter(this);
    waiting_ = true;
    if (process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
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
        return true;
    default:
        return false;
    }
}

} // namespace prenmoor::gui

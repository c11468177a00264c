// What the window tests share: a working folder (a fresh folder holding a
// copy of the sample engines, made the current folder while the test runs:
// the forms use the fixed file names of the working folder), the controls of
// a form by name, and the program's events served for a while.
#pragma once

#include "../ScratchFolder.h"
#include "NamedControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace kestrow::gui::test {

using steam::test::Named;

// A scratch folder, with a copy of the sample engines unless told otherwise,
// made the working directory while it lives.
class WorkFolder : public ScratchFolder {
public:
    explicit WorkFolder(bool withSamples = true)
    {
        if (withSamples)
            std::filesystem::copy_file(std::filesystem::path(KESTROW_SAMPLES_DIR) / "wal_data.dat",
                                       Path() / "wal_data.dat");
    }

private:
    WorkingDirectory here_{Path()};
};

// Serves the program's events for `ms` milliseconds.
inline void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

} // namespace kestrow::gui::test

// What the window tests share: a working folder (a fresh folder holding a
// copy of the sample engines, made the current folder while the test runs:
// the forms use the fixed file names of the working folder), the controls of
// a form by name, and the program's events served for a while.
#pragma once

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

class WorkFolder {
public:
    explicit WorkFolder(bool withSamples = true)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kestrow_gui_XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
        if (withSamples)
            std::filesystem::copy_file(std::string(KESTROW_SAMPLES_DIR) + "/wal_data.dat", path_ / "wal_data.dat");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~WorkFolder()
    {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Str() const { return path_.string(); }
    std::string Read(const std::string& name) const
    {
        std::ifstream f(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_, old_;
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

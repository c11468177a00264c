// Starting Kestrow beside Prenmoor and waiting until it ends. The program is
// started directly (no shell, no arguments) in the working folder; its exit
// status is not looked at. While it runs Prenmoor's windows take no input
// but keep repainting. A Kestrow that cannot be started is reported in a
// message box that says why, and Prenmoor carries on.
#pragma once

#include "UserInterface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace prenmoor::gui {

class IKestrowStarter {
public:
    virtual ~IKestrowStarter() = default;
    // Runs Kestrow and returns when it has ended (or could not be started).
    virtual void RunKestrow() = 0;
};

// Where the kestrow executable is looked for: beside this program; in a build
// folder, where the two programs lie in folders of their own, the path the
// build gave (when there is nothing beside).
QString KestrowProgramPath();

class TKestrowProcess : public QObject, public IKestrowStarter {
public:
    TKestrowProcess(QString program, plat::IUserInterface& ui) : program_(std::move(program)), ui_(ui) {}

    // The windows disabled while Kestrow runs (those not yet made are added
    // later; windows that are gone are skipped).
    void AddWindow(QWidget* w) { windows_.emplace_back(w); }
    const QString& Program() const { return program_; }

    void RunKestrow() override;

protected:
    // Swallows input and close requests for the waiting windows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString program_;
    plat::IUserInterface& ui_;
    std::vector<QPointer<QWidget>> windows_;
    bool waiting_ = false;
};

} // namespace prenmoor::gui

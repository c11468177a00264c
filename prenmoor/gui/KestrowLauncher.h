// Starting Kestrow beside Prenmoor and waiting until it ends. The program is
// started directly (no shell, no arguments) in the working folder; its exit
// status is not looked at. While it runs Prenmoor's windows take no input
// but keep repainting. A Kestrow that is not found, or cannot be started, is
// reported in a message box that says where it was looked for or why, and
// Prenmoor carries on.
#pragma once

#include "UserInterface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

namespace prenmoor::gui {

class IKestrowStarter {
public:
    virtual ~IKestrowStarter() = default;
    // Runs Kestrow and returns when it has ended (or could not be started).
    virtual void RunKestrow() = 0;
};

// What the search for Kestrow has to go on.
struct KestrowPlaces {
    QString appDir;            // the folder of this program, canonical
    bool besideExists = false; // appDir holds a kestrow
    QString buildAppDir;       // the folder the build put prenmoor in, canonical; empty: not known
    QString buildKestrow;      // the kestrow the build made; empty: none
    bool buildKestrowExists = false;
};

// What it found: the program to start (empty when none), and every path
// looked at, in order.
struct KestrowSearch {
    QString program;
    QStringList looked;
};

// The rule: the kestrow beside this program; failing that, the kestrow of
// the build folder, but only when this program is itself the prenmoor of
// that build folder (so that a prenmoor copied elsewhere never starts the
// kestrow of the build it was compiled in). The folders are compared as
// given: canonical paths.
KestrowSearch ChooseKestrow(const KestrowPlaces& places);

// The places of this program and of the build it was compiled in.
KestrowPlaces ThisProgramsPlaces();

// The rule applied to this program.
KestrowSearch FindKestrow();

// The message box text for a Kestrow that was not found: where it was looked for.
std::string KestrowNotFoundText(const QStringList& looked);

class TKestrowProcess : public QObject, public IKestrowStarter {
public:
    TKestrowProcess(QString program, plat::IUserInterface& ui) : program_(std::move(program)), ui_(ui) {}
    // The program found by a search; when it found none, RunKestrow says
    // where it looked.
    TKestrowProcess(const KestrowSearch& search, plat::IUserInterface& ui)
        : program_(search.program), looked_(search.looked), ui_(ui)
    {
    }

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
    QStringList looked_;
    plat::IUserInterface& ui_;
    std::vector<QPointer<QWidget>> windows_;
    bool waiting_ = false;
};

} // namespace prenmoor::gui

/*
 * Signal handlers can reach only globals, so the state lives in this file and StopOnSignals merely
 * installs, reads and restores it.
 */
#include "Interrupt.h"

#include <csignal>
#include <signal.h>

namespace plat::cli {

namespace {

// Touched by the signal handler: lock-free atomics only.
std::atomic<bool> stopped{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// One slot per signal for the whole program: a second StopOnSignals alive at once would overwrite
// the saved handlers.
struct sigaction previousInt {
}, previousTerm{};

extern "C" void OnStopSignal(int sig)
{
    // The number goes first, so whoever sees the flag set also finds the signal.
    stopSignal.store(sig);
    stopped.store(true);
}

void Catch(int sig, struct sigaction& previous)
{
    struct sigaction act {};
    act.sa_handler = &OnStopSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESETHAND | SA_RESTART; // the second signal takes its default course
    ::sigaction(sig, &act, &previous);
}

} // namespace

StopOnSignals::StopOnSignals()
{
    // Cleared before the handlers go in; afterwards, it could erase a signal just caught.
    stopped.store(false);
    stopSignal.store(0);
    Catch(SIGINT, previousInt);
    Catch(SIGTERM, previousTerm);
}

StopOnSignals::~StopOnSignals()
{
    ::sigaction(SIGINT, &previousInt, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
}

const std::atomic<bool>& StopOnSignals::Flag() const { return stopped; }

int StopOnSignals::Signal() const { return stopSignal.load(); }

int StopOnSignals::ExitStatus() const
{
    const int sig = Signal();
    return sig == 0 ? 0 : 128 + sig;
}

const char* StopOnSignals::SignalName() const
{
    switch (Signal()) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "";
    }
}

} // namespace plat::cli

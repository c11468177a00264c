// Stopping a long command cleanly. While a StopOnSignals lives, SIGINT and
// SIGTERM do not end the program: they set a flag that the work looks at
// between its steps, so that it finishes the step under way, writes what it
// has and ends with ExitStatus() (128 + the signal: 130 or 143, as a shell
// reports a program the signal ended). A second signal of the same kind ends
// the program at once.
#pragma once

#include <atomic>

namespace plat::cli {

class StopOnSignals {
public:
    StopOnSignals();  // catches SIGINT and SIGTERM
    ~StopOnSignals(); // gives them back what they did before
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    // Set by the first signal; the work stops when it sees it.
    const std::atomic<bool>& Flag() const;
    bool Stopped() const { return Flag().load(); }
    // The signal that stopped the work (0: none).
    int Signal() const;
    // 128 + the signal; 0 when none came.
    int ExitStatus() const;
    // "SIGINT", "SIGTERM".
    const char* SignalName() const;
};

} // namespace plat::cli

// A lock that programs working on the same files take before they change
// them: flock on a lock file (created empty when missing, never deleted).
// Exclusive locks keep out every other lock on the file; shared locks keep
// out exclusive ones only. The kernel lets a lock go when its holder ends,
// however it ends, so a lock of a killed program never blocks. Locks are
// held by the object: two objects in one process exclude each other as two
// processes do.
#pragma once

#include <chrono>
#include <string>

namespace plat {

enum class LockKind { Shared, Exclusive };

// How long a program waits for a lock that another one holds before it says
// the files are busy.
inline constexpr std::chrono::milliseconds LockWait{5000};

class FileLock {
public:
    enum class Result {
        Locked,   // held until Release or destruction
        Busy,     // another holder kept it for the whole wait
        Failed,   // the lock file cannot be opened or created (Errno())
    };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Takes the lock on `path`, waiting up to `wait` while another holds it.
    // A lock already held by this object is let go first. `error` names the
    // lock file and says why when it is not Locked.
    Result Acquire(const std::string& path, LockKind kind, std::chrono::milliseconds wait, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }
    // The system's error number of the last Failed.
    int Errno() const { return errno_; }

private:
    int fd_ = -1;
    int errno_ = 0;
};

} // namespace plat

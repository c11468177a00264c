// A lock on a file that several programs read and replace: a shared lock for
// reading it, an exclusive one for reading, changing and replacing it.
//
// The lock is taken with flock() on a lock file beside the file,
// "<file>.lock", never on the file itself: the file is replaced by renaming
// a new one over it (AtomicFile.h), so a lock on its inode would stay with the
// old contents while the next program opens and locks the new inode, and two
// writers would both hold "exclusive" locks. The lock file is never replaced
// or deleted (deleting it would let the same race in), holds nothing and may
// stay in the folder. flock() and not fcntl(): an fcntl lock belongs to the
// process and is dropped when any descriptor of the file is closed in it, and
// two stores in one process would never exclude each other. The kernel lets a
// flock() go when its process ends, killed or not, so a dead program never
// blocks the others.
//
// A lock that is not free within the wait (5 s unless set otherwise) is not
// taken: the caller is told, with the file's name.
#pragma once

#include <string>

namespace plat {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock file of `path`.
    static std::string LockFileName(const std::string& path) { return path + ".lock"; }

    // How long Acquire waits for a lock held by another program, in
    // milliseconds (5000 at start). Tests shorten it.
    static int WaitMilliseconds();
    static void SetWaitMilliseconds(int ms);

    // Takes the lock on `path`, waiting for other programs' locks for up to
    // WaitMilliseconds(). Exclusive creates the lock file when it is missing.
    // Shared never creates it: where there is none (or it cannot be opened),
    // no program is changing the file, and a reader sees the whole old or the
    // whole new file anyway since the file is replaced by renaming; the
    // reader then goes on without a lock. False with `problem` set (the
    // reason, naming the file) when the lock was not taken.
    bool Acquire(const std::string& path, Mode mode, std::string& problem);

    // Lets the lock go (also done by the destructor).
    void Release();

    bool Held() const { return fd_ >= 0; }
    // The last Acquire failed because another program held the lock for
    // the whole wait (not because the lock file could not be made).
    bool WasBusy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

} // namespace plat

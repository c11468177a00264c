#include "FileLock.h"

#include "AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

std::atomic<int> waitMs{5000};

std::string SecondsText(int ms)
{
    if (ms % 1000 == 0)
        return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

} // namespace

int FileLock::WaitMilliseconds() { return waitMs.load(); }

void FileLock::SetWaitMilliseconds(int ms) { waitMs.store(std::max(ms, 0)); }

bool FileLock::Acquire(const std::string& path, Mode mode, std::string& problem)
{
    Release();
    busy_ = false;
    // The lock of a file that is a symbolic link is its target's: folders
    // sharing one record file through links share its lock too.
    const std::string lockFile = LockFileName(FileReplacer::LinkTarget(path));
    // Never blocking on a special file where the lock file should be (a FIFO
    // would hold every program here in open()), never following a link to
    // make a file elsewhere.
    constexpr int always = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    int fd = -1;
    if (mode == Mode::Exclusive) {
        fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | always, 0666);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            const int first = errno; // the reason to tell, if the lock file cannot be opened at all
            fd = ::open(lockFile.c_str(), O_RDONLY | always); // another user's lock file locks as well
            if (fd < 0)
                errno = errno == ENOENT ? first : errno;
        }
        if (fd < 0) {
            problem = "cannot make its lock file " + lockFile + ": " +
                      (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno));
            return false;
        }
    } else {
        fd = ::open(lockFile.c_str(), O_RDONLY | always);
        if (fd < 0 && errno == ELOOP) {
            problem = "cannot lock with " + lockFile + ": it is a symbolic link";
            return false;
        }
        if (fd < 0)
            return true; // nobody has locked it: read without a lock
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = "cannot lock with " + lockFile + ": it is not a regular file";
        return false;
    }

    const int how = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const int wait = WaitMilliseconds();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, how) == 0) {
            fd_ = fd;
            return true;
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK) {
            ::close(fd);
            problem = "cannot lock " + lockFile + ": " + std::strerror(err);
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    ::close(fd);
    busy_ = true;
    problem = "it is in use by another program (its lock file " + lockFile + " was not free within " +
              SecondsText(wait) + "); try again when that program is done with it";
    return false;
}

void FileLock::Release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace plat

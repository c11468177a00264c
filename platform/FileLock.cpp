#include "FileLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace plat {

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), errno_(other.errno_) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        errno_ = other.errno_;
        other.fd_ = -1;
    }
    return *this;
}

void FileLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the only descriptor lets the lock go
    fd_ = -1;
}

FileLock::Result FileLock::Acquire(const std::string& path, LockKind kind, std::chrono::milliseconds wait,
                                   std::string& error)
{
    Release();
    errno_ = 0;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); // a lock file others made; flock needs no write access
    if (fd < 0) {
        errno_ = errno;
        error = path + ": " + std::strerror(errno_);
        return Result::Failed;
    }
    const int op = (kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(5);
    for (;;) {
        if (::flock(fd, op) == 0) {
            fd_ = fd;
            return Result::Locked;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            errno_ = errno;
            error = path + ": " + std::strerror(errno_);
            ::close(fd);
            return Result::Failed;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
    ::close(fd);
    const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(wait).count();
    char waited[32];
    std::snprintf(waited, sizeof waited, "%g", seconds);
    error = path + " is held by another program (waited " + waited + " s)";
    return Result::Busy;
}

} // namespace plat

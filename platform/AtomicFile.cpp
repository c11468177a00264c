#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string ErrnoText(const char* what, int err)
{
    return std::string(what) + ": " + std::strerror(err);
}

} // namespace

FileReplacer& FileReplacer::Default()
{
    static FileReplacer replacer;
    return replacer;
}

bool FileReplacer::WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool FileReplacer::Sync(int fd) { return ::fsync(fd) == 0; }

bool FileReplacer::Replace(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = path + " is not a regular file";
            return false;
        }
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            error = path + " is read-only";
            return false;
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        error = ErrnoText(path.c_str(), errno);
        return false;
    }

    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = ErrnoText(DirectoryOf(path).c_str(), errno);
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    if (!ok)
        error = ErrnoText("fchmod", errno);
    if (ok && !WriteAll(fd, bytes)) {
        ok = false;
        error = ErrnoText(path.c_str(), errno ? errno : EIO);
    }
    if (ok && !Sync(fd)) {
        ok = false;
        error = ErrnoText(path.c_str(), errno ? errno : EIO);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText(path.c_str(), errno);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = ErrnoText(path.c_str(), errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace plat

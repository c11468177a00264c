/*
 * Joins paths and texts, opens regular files only, and puts error numbers and control characters
 * into readable form. OpenRegular leaves its reason in errno, which FileReadProblem hands directly
 * to ErrorText. NotRegularFile travels the same way, and ErrorText handles it before asking
 * strerror.
 */
#include "TextTools.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::string JoinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string FileReadProblem(const std::string& path)
{
    const int fd = OpenRegular(path, O_RDONLY);
    if (fd < 0)
        return ErrorText(errno);
    ::close(fd);
    return {};
}

int OpenRegular(const std::string& path, int flags, unsigned mode)
{
    // Without O_NONBLOCK, opening a FIFO to read would wait for a writer.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) {
        // A FIFO opened for writing with no reader: say what it is.
        struct stat st {};
        if (errno == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            errno = NotRegularFile;
        return -1;
    }
    struct stat st {};
    // Asking the descriptor, not the path, tests the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Chosen before close, which may change errno; if fstat failed, the zeroed st gives
        // NotRegularFile.
        const int err = S_ISDIR(st.st_mode) ? EISDIR : NotRegularFile;
        ::close(fd);
        errno = err;
        return -1;
    }
    // Reads and writes of a regular file block as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string ErrorText(int err)
{
    if (err == NotRegularFile)
        return "it is not a regular file (a FIFO or a device)";
    return std::strerror(err);
}

std::string JoinTexts(const std::vector<std::string>& texts)
{
    std::string s;
    // Leading empty texts add no space; later ones do.
    for (const auto& t : texts)
        s.append(s.empty() ? "" : " ").append(t);
    return s;
}

std::string ControlsEscaped(const std::string& s)
{
    std::string out;
    for (const char ch : s) {
        // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += ch;
    }
    return out;
}

} // namespace plat

/*
 * Moves the steam table between memory and its file, and finds which file to use. Encode and
 * Decode must agree on row order and on 8 bytes a value, since the file carries nothing to
 * describe itself. Read decodes only after the file has been read and closed without error, so a
 * failed open, read or close leaves the caller's table as it was.
 */
#include "SteamTableFile.h"

#include <cerrno>

#include "TextTools.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <sys/stat.h>

#include "LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace steamfile {

std::vector<std::uint8_t> Encode(const Table& table)
{
    std::vector<std::uint8_t> bytes(FileBytes);
    std::uint8_t* p = bytes.data();
    for (const Row& r : table)
        for (double x : r) {
            le::PutF64(p, x);
            p += 8;
        }
    return bytes;
}

void Decode(const std::uint8_t* bytes, std::size_t size, Table& table)
{
    // Integer division drops a trailing partial value: 20 bytes give 2 values.
    const std::size_t values = std::min(size, FileBytes) / 8;
    // Value 9, for instance, lands in row 1, column 2.
    for (std::size_t i = 0; i < values; ++i)
        table[i / Cols][i % Cols] = le::GetF64(bytes + 8 * i);
}

Status Read(const std::string& path, Table& table, int (*closeFile)(std::FILE*), int* error)
{
    // Without an error number it reports EIO, so a failure never reaches the caller as error 0.
    const auto cannot = [error](int err) {
        if (error != nullptr)
            *error = err != 0 ? err : EIO;
        return Status::CannotOpen;
    };
    const int fd = plat::OpenRegular(path, O_RDONLY);
    if (fd < 0)
        return cannot(errno);
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(fd);
        return cannot(err);
    }
    std::vector<std::uint8_t> bytes(FileBytes);
    // Cleared so that a stale number from an earlier call is not taken for the reason of a read
    // error.
    errno = 0;
    const std::size_t got = std::fread(bytes.data(), 1, FileBytes, f);
    if (std::ferror(f)) { // a folder opens, but gives no bytes
        const int err = errno;
        std::fclose(f);
        return cannot(err);
    }
    // A null closeFile means std::fclose.
    if ((closeFile != nullptr ? closeFile : &std::fclose)(f) != 0)
        return Status::CannotClose;
    Decode(bytes.data(), got, table);
    return got < FileBytes ? Status::Short : Status::Ok;
}

bool Write(const std::string& path, const Table& table)
{
    const std::vector<std::uint8_t> bytes = Encode(table);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // The release keeps the unique_ptr from closing the file a second time. The close runs even
    // after a short write, and its result counts because buffered bytes may fail only then.
    return std::fclose(f.release()) == 0 && written;
}

std::string PathFor(const std::string& folder)
{
    const std::string inFolder = plat::JoinPath(folder, FileName);
    struct stat st {};
    if (::stat(inFolder.c_str(), &st) == 0)
        return inFolder;
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::string beside = (program.parent_path() / FileName).string();
        // Only a regular file counts here, whereas anything of that name in the folder is accepted
        // above.
        if (::stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return beside;
    }
    return inFolder;
}

} // namespace steamfile

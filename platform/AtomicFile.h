// Replacing a file without ever leaving a half-written one behind: the new
// contents go to a file beside the old one, are flushed to disk and then
// renamed over it. On any failure the old file is untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class FileReplacer {
public:
    virtual ~FileReplacer() = default;

    // Replaces (or creates) `path` with `bytes`. Returns false and sets
    // `error` when the file was not replaced; the old file is then unchanged.
    // A file whose write permission bits are all cleared is read-only to the
    // user and is never replaced, whoever runs the program. The new file keeps
    // the old one's permission bits.
    bool Replace(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

    // The replacer every store uses unless told otherwise.
    static FileReplacer& Default();

protected:
    // Writes all of `bytes` to the open descriptor; tests override this to
    // simulate a full disk or an I/O error.
    virtual bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes);
    // Flushes the descriptor to disk.
    virtual bool Sync(int fd);
};

} // namespace plat

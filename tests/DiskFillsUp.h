#pragma once
// A file replacement that runs out of space after a given number of bytes,
// as a full disk does: what fits is written, then the write fails with
// ENOSPC.
#include "AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

class DiskFillsUp : public plat::FileReplacer {
public:
    explicit DiskFillsUp(std::size_t room) : room_(room) {}

protected:
    bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) override
    {
        const std::size_t part = std::min(room_, bytes.size());
        room_ -= part;
        FileReplacer::WriteAll(fd, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(part)));
        if (part == bytes.size())
            return true;
        errno = ENOSPC;
        return false;
    }

private:
    std::size_t room_;
};

} // namespace test

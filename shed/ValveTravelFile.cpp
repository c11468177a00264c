#include "ValveTravelFile.h"

#include "LittleEndian.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace shed {

std::array<std::uint8_t, ValveFileSize> EncodeValveTable(const ValveTable& table)
{
    std::array<std::uint8_t, ValveFileSize> bytes{};
    for (int i = 0; i < valve_slot::Count; ++i)
        le::PutF64(bytes.data() + 8 * i, table[static_cast<std::size_t>(i)]);
    return bytes;
}

int DecodeValveTable(const std::uint8_t* bytes, std::size_t size, ValveTable& table)
{
    const int n = static_cast<int>(std::min<std::size_t>(size / 8, valve_slot::Count));
    for (int i = 0; i < n; ++i)
        table[static_cast<std::size_t>(i)] = le::GetF64(bytes + 8 * i);
    return n;
}

ValveFileStatus ReadValveFile(const std::string& path, ValveTable& table, std::size_t& bytesRead, int* error)
{
    bytesRead = 0;
    const auto cannot = [error](int err) {
        if (error != nullptr)
            *error = err != 0 ? err : EIO;
        return ValveFileStatus::CannotOpen;
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        return cannot(errno);
    std::array<std::uint8_t, ValveFileSize> bytes{};
    errno = 0;
    bytesRead = std::fread(bytes.data(), 1, bytes.size(), f.get());
    if (std::ferror(f.get())) { // a folder opens, but gives no bytes
        bytesRead = 0;
        return cannot(errno);
    }
    DecodeValveTable(bytes.data(), bytesRead, table);
    return bytesRead == ValveFileSize ? ValveFileStatus::Ok : ValveFileStatus::Short;
}

} // namespace shed

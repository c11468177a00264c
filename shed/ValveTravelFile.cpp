#include "ValveTravelFile.h"

#include "LittleEndian.h"

#include <algorithm>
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

ValveFileStatus ReadValveFile(const std::string& path, ValveTable& table, std::size_t& bytesRead)
{
    bytesRead = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        return ValveFileStatus::CannotOpen;
    std::array<std::uint8_t, ValveFileSize> bytes{};
    bytesRead = std::fread(bytes.data(), 1, bytes.size(), f.get());
    DecodeValveTable(bytes.data(), bytesRead, table);
    return bytesRead == ValveFileSize ? ValveFileStatus::Ok : ValveFileStatus::Short;
}

} // namespace shed

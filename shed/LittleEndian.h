// The one little-endian codec of the binary files (engine records, valve.bin,
// BINPSTM.BIN): fixed-width fields read and written byte by byte, so the
// layout never depends on the host's byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace le {

inline void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint32_t GetU32(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}
inline void PutU64(std::uint8_t* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint64_t GetU64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}
inline void PutF64(std::uint8_t* p, double v) { PutU64(p, std::bit_cast<std::uint64_t>(v)); }
inline double GetF64(const std::uint8_t* p) { return std::bit_cast<double>(GetU64(p)); }

// Sequential writer and reader over a buffer; one field list can serve both
// directions (see the engine records).
struct Writer {
    std::uint8_t* p;
    void Bytes(const void* src, std::size_t n)
    {
        std::memcpy(p, src, n);
        p += n;
    }
    void D(double v)
    {
        PutF64(p, v);
        p += 8;
    }
    void I(std::int32_t v)
    {
        PutU32(p, static_cast<std::uint32_t>(v));
        p += 4;
    }
};
struct Reader {
    const std::uint8_t* p;
    void Bytes(void* dst, std::size_t n)
    {
        std::memcpy(dst, p, n);
        p += n;
    }
    void D(double& v)
    {
        v = GetF64(p);
        p += 8;
    }
    void I(std::int32_t& v)
    {
        v = static_cast<std::int32_t>(GetU32(p));
        p += 4;
    }
};

} // namespace le

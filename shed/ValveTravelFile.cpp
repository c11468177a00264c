#include "ValveTravelFile.h"

#include "TextTools.h"

#include <fcntl.h>
#include <unistd.h>

#include "LittleEndian.h"
#include "NumFmt.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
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
    const int fd = plat::OpenRegular(path, O_RDONLY);
    if (fd < 0)
        return cannot(errno);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(::fdopen(fd, "rb"), &std::fclose);
    if (!f) {
        const int err = errno;
        ::close(fd);
        return cannot(err);
    }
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

namespace {

constexpr const char* EventNames[valve_slot::EventCount] = {
    "compression, front end", "admission, front end", "cut-off, front end", "release, front end",
    "compression, back end",  "admission, back end",  "cut-off, back end",  "release, back end",
};

std::string Num(double v) { return plat::FormatGeneral(v, 15); }

std::string SlotText(int slot)
{
    std::string what;
    if (slot < valve_slot::AfterTravel)
        what = "the valve travel at " + std::to_string(2 * slot) + " deg";
    else if (slot == valve_slot::AfterTravel)
        what = "the travel after 360 deg";
    else
        what = EventNames[slot - valve_slot::FirstEvent];
    return "slot " + std::to_string(slot) + " (" + what + ")";
}

} // namespace

std::string ValveTableProblem(const ValveTable& table, double strokeInches)
{
    const double half = strokeInches / 2;
    const std::string travelRange = Num(-half) + " .. " + Num(half) + " in (half the stroke, " +
                                    Num(strokeInches) + " in)";
    for (int i = 0; i < valve_slot::Mark; ++i) {
        const double v = table[static_cast<std::size_t>(i)];
        const bool travel = i < valve_slot::TravelValues;
        const std::string range = travel ? travelRange : std::string("0 .. 100 % of stroke");
        if (std::isnan(v))
            return SlotText(i) + " = NaN is not a finite number (its range is " + range + ")";
        if (std::isinf(v))
            return SlotText(i) + " = " + (v > 0 ? "+Inf" : "-Inf") + " is not a finite number (its range is " +
                   range + ")";
        // A stroke outside its own range (which the engine's check names)
        // bounds no travel.
        const bool bounded = strokeInches > 0 && std::isfinite(strokeInches);
        const bool inside = travel ? !bounded || std::fabs(v) <= half : v >= 0 && v <= 100;
        if (!inside)
            return SlotText(i) + " = " + Num(v) + " is outside its range " + range;
    }
    return {};
}

} // namespace shed

/*
 * Converts a valve table to its 1560 bytes and back, checks its values against a cylinder's
 * stroke, and writes and reads the text note that can accompany it. ReadValveFile passes what the
 * file gave to DecodeValveTable and judges only the length; ValveTableProblem judges the values
 * separately. A note is tied to its table through ValveFileChecksum, which hashes the output of
 * EncodeValveTable: ValveNoteText stores that hash, and ReadValveNote computes it again and turns
 * down a note that differs.
 */
#include "ValveTravelFile.h"

#include "TextTools.h"

#include <fcntl.h>
#include <unistd.h>

#include "LittleEndian.h"
#include "Errors.h"
#include "NumFmt.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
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
    // The division drops an incomplete last value and the minimum keeps the loop inside the table:
    // 20 bytes decode to 2 values, 2000 bytes to 195.
    const int n = static_cast<int>(std::min<std::size_t>(size / 8, valve_slot::Count));
    for (int i = 0; i < n; ++i)
        table[static_cast<std::size_t>(i)] = le::GetF64(bytes + 8 * i);
    return n;
}

ValveFileStatus ReadValveFile(const std::string& path, ValveTable& table, std::size_t& bytesRead, int* error)
{
    bytesRead = 0;
    const auto cannot = [error](int err) {
        // An error number of 0 becomes EIO, so CannotOpen never comes with a number that means "no
        // error".
        if (error != nullptr)
            *error = err != 0 ? err : EIO;
        return ValveFileStatus::CannotOpen;
    };
    const int fd = plat::OpenRegular(path, O_RDONLY);
    if (fd < 0)
        return cannot(errno);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(::fdopen(fd, "rb"), &std::fclose);
    if (!f) {
        // Saved first because close may change errno. The descriptor still belongs to this
        // function here; once fdopen succeeds, fclose closes it through f.
        const int err = errno;
        ::close(fd);
        return cannot(err);
    }
    std::array<std::uint8_t, ValveFileSize> bytes{};
    // Cleared so that a read error that sets no errno is not reported with a number left by an
    // earlier call.
    errno = 0;
    bytesRead = std::fread(bytes.data(), 1, bytes.size(), f.get());
    if (std::ferror(f.get())) { // a folder opens, but gives no bytes
        bytesRead = 0;
        return cannot(errno);
    }
    // Runs for a short file too: 12 bytes fill slot 0 only, the result is Short, and the caller's
    // other slots stay as they were.
    DecodeValveTable(bytes.data(), bytesRead, table);
    return bytesRead == ValveFileSize ? ValveFileStatus::Ok : ValveFileStatus::Short;
}

namespace {

constexpr const char* EventNames[valve_slot::EventCount] = {
    "compression, front end", "admission, front end", "cut-off, front end", "release, front end",
    "compression, back end",  "admission, back end",  "cut-off, back end",  "release, back end",
};

std::string Num(double v) { return plat::FormatGeneral(v, 15); }

// Takes slots 0..189 only, since the last branch indexes EventNames: slot 184 gives entry 2,
// "cut-off, front end".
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
    const std::string travelRange =
        Num(-half) + " .. " + Num(half) + " in (half the stroke, " + Num(strokeInches) + " in)";
    for (int i = 0; i < valve_slot::Mark; ++i) {
        const double v = table[static_cast<std::size_t>(i)];
        const bool travel = i < valve_slot::TravelValues;
        const std::string range = travel ? travelRange : std::string("0 .. 100 % of stroke");
        // NaN and the infinities are caught before the range test, because with a stroke that
        // bounds nothing any travel would pass it.
        if (std::isnan(v))
            return SlotText(i) + " = NaN is not a finite number (its range is " + range + ")";
        if (std::isinf(v))
            return SlotText(i) + " = " + (v > 0 ? "+Inf" : "-Inf") + " is not a finite number (its range is " + range +
                   ")";
        // A stroke outside its own range (which the engine's check names)
        // bounds no travel.
        const bool bounded = strokeInches > 0 && std::isfinite(strokeInches);
        // Both limits are inclusive: with a stroke of 28 in a travel of -14 passes and one of 14.5
        // does not.
        const bool inside = travel ? !bounded || std::fabs(v) <= half : v >= 0 && v <= 100;
        if (!inside)
            return SlotText(i) + " = " + Num(v) + " is outside its range " + range;
    }
    return {};
}

namespace {

constexpr const char* NoteHeading = "Kestrow: the sweep that wrote valve.bin was not reliable";
constexpr const char* ChecksumKey = "valve.bin checksum: ";
constexpr const char* EngineKey = "engine: ";
constexpr const char* AngleKey = "lifting-arm angle: ";
constexpr const char* WarningKey = "warning: ";

// One line of the note: control characters (a line break in a warning) as blanks.
std::string NoteLine(const std::string& key, const std::string& value)
{
    std::string line = key;
    // The cast keeps bytes of 0x80 and above, such as those of UTF-8 text, from counting as
    // negative and turning into blanks.
    for (char c : value)
        line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return line + "\r\n";
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

std::string ValveFileChecksum(const ValveTable& table)
{
    // Each byte goes in by exclusive or before the multiplication, which wraps modulo 2^64. FNV-1a
    // depends on that order; with another, notes already written would no longer match their
    // tables.
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : EncodeValveTable(table)) {
        h ^= b;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string ValveNoteText(const ValveNote& note, const ValveTable& table)
{
    std::string text = NoteLine(NoteHeading, "");
    text += NoteLine(ChecksumKey, ValveFileChecksum(table));
    text += NoteLine(EngineKey, plat::ControlsEscaped(note.engine)); // one line, whatever the name holds
    text += NoteLine(AngleKey, plat::FormatGeneral(note.armAngleDeg, 10) + " deg");
    for (const std::string& w : note.warnings)
        text += NoteLine(WarningKey, w);
    return text;
}

std::optional<ValveNote> ReadValveNote(const std::string& notePath, const ValveTable& table)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(notePath.c_str(), "rb"), &std::fclose);
    if (!f)
        return std::nullopt;
    // Starts with one empty line so that lines.back() exists before the first character. Reading
    // stops at 1000 lines, which bounds the count for a file that is no note.
    std::vector<std::string> lines(1);
    for (int c; (c = std::fgetc(f.get())) != EOF && lines.size() < 1000;) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += static_cast<char>(c);
    }
    // The size is tested first, as lines[1] does not exist in a file without a line break.
    if (lines.size() < 2 || lines[0] != NoteHeading || lines[1] != ChecksumKey + ValveFileChecksum(table))
        return std::nullopt;
    ValveNote note;
    for (const std::string& line : lines) {
        if (StartsWith(line, EngineKey))
            note.engine = line.substr(std::char_traits<char>::length(EngineKey));
        else if (StartsWith(line, AngleKey)) {
            std::string angle = line.substr(std::char_traits<char>::length(AngleKey));
            if (angle.size() > 4 && angle.compare(angle.size() - 4, 4, " deg") == 0)
                angle.resize(angle.size() - 4);
            try {
                note.armAngleDeg = plat::StrToFloat(angle, '.');
            } catch (const plat::EConvertError&) {
                // An angle that cannot be converted leaves the note valid with NaN in its place,
                // so the engine and the warnings still reach the caller.
                note.armAngleDeg = std::nan("");
            }
        } else if (StartsWith(line, WarningKey))
            note.warnings.push_back(line.substr(std::char_traits<char>::length(WarningKey)));
    }
    return note;
}

} // namespace shed

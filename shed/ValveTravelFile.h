// valve.bin, the valve travel file: the only data that passes from Kestrow to
// Prenmoor, and this unit its only reader and writer. It is 195 doubles,
// little-endian, no header:
//
//   0..179   valve travel at crank step i (crank angle 2*i degrees in the
//            running direction), inches, centred on the mean of the valve-pin
//            positions at steps 0 and 90, positive toward the cylinder front
//   180      the travel again at 360 degrees (the same as slot 0)
//   181      0.0; read only as the upper neighbour of an interpolation at
//            exactly 360 degrees, with weight 0
//   182..189 the valve events in percent of stroke, in ValveEvent order:
//            compression, admission, cut-off, release of the front end, then
//            the same of the back end
//   190      2.0, always; no reader uses it
//   191..194 0.0; nothing writes or reads them
//
// Slot 0 is a dead centre at which the valve opens its port to steam: the
// front dead centre for an inside-admission gear, the back dead centre for an
// outside-admission gear.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shed {

inline constexpr const char* ValveFileName = "valve.bin";
// The lock Kestrow holds exclusively while it puts results.txt and valve.bin
// in place (the lock file "kestrow-results.lock" beside them); a reader that
// must see valve.bin of one sweep takes it shared while it reads.
inline constexpr const char* GearResultsLockName = "kestrow-results";
// The first file of that pair, after which the note of a replacement under
// way is named (plat::FileReplacer::FinishInterrupted).
inline constexpr const char* GearResultsFileName = "results.txt";

namespace valve_slot {
inline constexpr int TravelSteps = 180; // slots 0..179
inline constexpr int TravelAt360 = 180;
inline constexpr int AfterTravel = 181;
inline constexpr int TravelValues = 182; // slots 0..181, all lengths in inches
inline constexpr int FirstEvent = 182;
inline constexpr int EventCount = 8;
inline constexpr int Mark = 190;
inline constexpr double MarkValue = 2.0;
inline constexpr int Count = 195;
} // namespace valve_slot

// Order of the events in slots 182..189.
enum ValveEvent : int {
    CompressionFront = 0,
    AdmissionFront = 1,
    CutOffFront = 2,
    ReleaseFront = 3,
    CompressionBack = 4,
    AdmissionBack = 5,
    CutOffBack = 6,
    ReleaseBack = 7,
};

using ValveTable = std::array<double, valve_slot::Count>;
inline constexpr std::size_t ValveFileSize = valve_slot::Count * 8; // 1560

// The file's bytes for a table.
std::array<std::uint8_t, ValveFileSize> EncodeValveTable(const ValveTable& table);

// Decodes the whole values held by `size` bytes (at most 195) into the front
// of `table`; the slots after them keep what they held. Returns how many
// values were decoded.
int DecodeValveTable(const std::uint8_t* bytes, std::size_t size, ValveTable& table);

enum class ValveFileStatus { Ok, CannotOpen, Short };

// Reads valve.bin at `path` into `table` as DecodeValveTable does. `bytesRead`
// tells how many bytes the file gave (at most 1560). Short: the file holds
// fewer than 1560 bytes; the table then holds what it gave. CannotOpen: the
// file cannot be opened or read (a folder of that name included); `error`,
// when given, receives the system's error number.
ValveFileStatus ReadValveFile(const std::string& path, ValveTable& table, std::size_t& bytesRead, int* error = nullptr);

// What makes a table unfit to drive a cylinder of stroke `strokeInches`, or
// empty: a slot the run reads (0..189) that is not finite, a travel (slots
// 0..181) beyond half the stroke either way, an event (182..189) outside
// 0 .. 100 % of stroke. The valve is driven from the crosshead through the
// combination lever, which shortens its motion, and from a return crank or
// an eccentric, which is shorter than the main crank: no gear moves its valve
// as far as the piston, whose travel from mid-stroke is half the stroke. The
// message names the slot, what it holds, its value and its range, e.g.
//   slot 40 (the valve travel at 80 deg) = 1E308 is outside its range -14 .. 14 in (half the stroke, 28 in)
std::string ValveTableProblem(const ValveTable& table, double strokeInches);

// valve.bin.note: beside a valve.bin whose sweep Kestrow called not reliable
// (the gear could not be assembled, or its valve did not settle, at some
// crank angle), a text file naming the engine, the lifting-arm angle and the
// warnings, and the checksum of the valve.bin it belongs to. valve.bin itself
// stays as it is, byte for byte. Kestrow puts the note in place together
// with results.txt and valve.bin (before them) and removes it after a sweep
// that is reliable; a note whose checksum is not that of the valve.bin
// beside it (a file put there by other means, or a replacement cut short)
// says nothing of it. Lines end with CR LF:
//
//   Kestrow: the sweep that wrote valve.bin was not reliable
//   valve.bin checksum: 0123456789abcdef   (FNV-1a 64 of its 1560 bytes)
//   engine: Pacific 20x28
//   lifting-arm angle: 70 deg
//   warning: <one line per warning of the sweep>
inline constexpr const char* ValveNoteName = "valve.bin.note";

struct ValveNote {
    std::string engine;
    double armAngleDeg = 0;
    std::vector<std::string> warnings;
};

// The note's text for the valve.bin of `table`.
std::string ValveNoteText(const ValveNote& note, const ValveTable& table);

// The note at `notePath` when it belongs to the valve.bin of `table`;
// nullopt when there is none, or it is of another valve.bin or not a note.
std::optional<ValveNote> ReadValveNote(const std::string& notePath, const ValveTable& table);

// The checksum the note gives: FNV-1a 64 of the file's bytes, 16 lower-case
// hexadecimal digits.
std::string ValveFileChecksum(const ValveTable& table);

} // namespace shed

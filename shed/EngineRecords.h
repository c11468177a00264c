// The engine records of both programs, held as structures in memory and
// converted field by field to and from their fixed little-endian file layouts
// (216 bytes for Kestrow, 200 bytes for Prenmoor).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace shed {

// 32-byte engine name: single-byte characters ended by a NUL at offset 29 or
// earlier. The bytes after the NUL carry no meaning but are kept.
using EngineName = std::array<char, 32>;

// Every box of the forms of both programs takes at most 29 characters, and
// what reads a box reads no more: the engine name as the record holds it
// (29 characters and the NUL fill the 32-byte field, the rest held back for
// the NUL of a name written elsewhere), and a number as typed (the command
// lines read their number options as the boxes do).
inline constexpr int BoxChars = 29;
inline constexpr std::size_t MaxNameChars = BoxChars;

// The order of engine names in the lists of both programs: letter case aside
// (the Latin-1 letters folded as Qt folds them, so a list fills as the
// form's combo box would sort it). Negative when `a` comes before `b`, 0
// when they differ only in letter case (such names keep the order in which
// they are added), positive after.
int NameOrder(const std::string& a, const std::string& b);

// The name as the forms have it: the bytes up to the NUL, at most the first
// 29 (a name of 30 to 32 bytes without a NUL, written elsewhere, is known by
// its first 29, as a form that reads 29 characters would take it). The
// stored bytes are never changed by reading them so.
std::string NameText(const EngineName& name);

// What is wrong with `name` given for `what` (a command-line option such as
// "--engine") as the name of a stored engine, or empty: it is longer than
// the 29 characters of a name, and would otherwise be cut to match another.
std::string EngineNameProblem(const std::string& what, const std::string& name);

// Writes at most 29 characters of text and a NUL; the bytes after the NUL are
// left as they were.
void SetNameText(EngineName& name, const std::string& text);

// Byte-for-byte equality of the names (NameText): case and blanks count.
bool SameName(const EngineName& a, const EngineName& b);

struct KestrowEngine {
    static constexpr std::size_t RecordSize = 216;
    static constexpr const char* FileName = "wal_data.dat"; // the record file in a working folder

    EngineName Name{};
    double Conrod = 0;              // connecting rod length, in
    double Mcrank = 0;              // piston stroke (twice the main crank), in
    double Rcrank = 0;              // return crank radius, in
    double CrtoLt = 0;              // crankshaft to link trunnion, horizontal, in
    double CrtoLtv = 0;             // crankshaft to link trunnion, vertical, in
    double CrtoLa = 0;              // crankshaft to weighshaft, horizontal, in
    double CrtoLav = 0;             // crankshaft to weighshaft, vertical, in
    double TtoT = 0;                // link trunnion to tail pin, in
    double Bset = 0;                // backset angle, degrees
    double Radrod = 0;              // radius rod, in
    double Larm = 0;                // lifting arm, in
    double Alink = 0;               // anchor link, in
    double Dlink = 0;               // drop link, in
    double LetoDa = 0;              // little end to drop arm, in
    double PrVs = 0;                // piston rod to valve spindle, vertical, in
    double Comb = 0;                // combination lever, in
    double CombTop = 0;             // combination lever top section, in
    double Slap = 0;                // steam lap, in
    double Elap = 0;                // exhaust lap, in
    double Port = 0;                // port width, in
    std::int32_t ValveType = 0;     // 1 inside admission, -1 outside admission
    std::int32_t RadiusRodType = 0; // 1 slot and die, -1 suspension link
    double Susp = 0;                // suspension link length, in
    double Susploc = 0;             // location of the suspension point, in

    void Encode(std::uint8_t* out) const; // RecordSize bytes
    void Decode(const std::uint8_t* in);  // RecordSize bytes
};

// What the engine form adds to the compression index it shows when it fills
// the record (so that 1 may be typed for it).
inline constexpr double CompressionIndexAdded = 0.0001;

struct PrenmoorEngine {
    static constexpr std::size_t RecordSize = 200;
    static constexpr const char* FileName = "eng_cyl.dat"; // the record file in a working folder

    EngineName Name{};
    std::int32_t Loco = 0;                   // 1 locomotive, 0 stationary
    double Lap = 0;                          // steam lap, in
    double Lead = 0;                         // lead, in
    double Lex = 0;                          // exhaust lap, in
    double Pw = 0;                           // port width, in
    double Perim = 0;                        // port perimeter, in
    double Cd = 0;                           // discharge coefficient of the steam ports, a plain number 0..1
    double Xicv = 0;                         // clearance volume over swept volume, a plain number 0..1
    double N = 0;                            // expansion index, a plain number
    double M = 0;                            // compression index plus CompressionIndexAdded, a plain number
    double CS = 0;                           // connecting rod length over the stroke, a plain number
    double Po = 0;                           // steam chest pressure, psig
    double Suptemp = 0;                      // steam temperature in the chest, degC
    double Dp = 0;                           // cylinder bore, in
    double Stroke = 0;                       // piston stroke, in
    std::int32_t Nc = 0;                     // number of cylinders
    double Db = 0;                           // blast pipe orifice diameter, in (locomotives)
    double Wdia = 0;                         // driving wheel diameter, in (locomotives)
    double Pex = 0;                          // exhaust pressure, psig (stationary engines; below 0 into a condenser)
    std::array<std::uint8_t, 24> Reserved{}; // never read, carried unchanged

    void Encode(std::uint8_t* out) const; // RecordSize bytes
    void Decode(const std::uint8_t* in);  // RecordSize bytes
};

} // namespace shed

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

inline constexpr std::size_t MaxNameChars = 29;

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

    EngineName Name{};
    double Conrod = 0;  // connecting rod length, in
    double Mcrank = 0;  // piston stroke (twice the main crank), in
    double Rcrank = 0;  // return crank radius, in
    double CrtoLt = 0;  // crankshaft to link trunnion, horizontal, in
    double CrtoLtv = 0; // crankshaft to link trunnion, vertical, in
    double CrtoLa = 0;  // crankshaft to weighshaft, horizontal, in
    double CrtoLav = 0; // crankshaft to weighshaft, vertical, in
    double TtoT = 0;    // link trunnion to tail pin, in
    double Bset = 0;    // backset angle, degrees
    double Radrod = 0;  // radius rod, in
    double Larm = 0;    // lifting arm, in
    double Alink = 0;   // anchor link, in
    double Dlink = 0;   // drop link, in
    double LetoDa = 0;  // little end to drop arm, in
    double PrVs = 0;    // piston rod to valve spindle, vertical, in
    double Comb = 0;    // combination lever, in
    double CombTop = 0; // combination lever top section, in
    double Slap = 0;    // steam lap, in
    double Elap = 0;    // exhaust lap, in
    double Port = 0;    // port width, in
    std::int32_t ValveType = 0;     // 1 inside admission, -1 outside admission
    std::int32_t RadiusRodType = 0; // 1 slot and die, -1 suspension link
    double Susp = 0;    // suspension link length, in
    double Susploc = 0; // location of the suspension point, in

    void Encode(std::uint8_t* out) const; // RecordSize bytes
    void Decode(const std::uint8_t* in);  // RecordSize bytes
};

struct PrenmoorEngine {
    static constexpr std::size_t RecordSize = 200;

    EngineName Name{};
    std::int32_t Loco = 0; // 1 locomotive, 0 stationary
    double Lap = 0;
    double Lead = 0;
    double Lex = 0;
    double Pw = 0;
    double Perim = 0;
    double Cd = 0;
    double Xicv = 0;
    double N = 0;
    double M = 0; // compression index plus 0.0001
    double CS = 0;
    double Po = 0;
    double Suptemp = 0;
    double Dp = 0;
    double Stroke = 0;
    std::int32_t Nc = 0;
    double Db = 0;
    double Wdia = 0;
    double Pex = 0;
    std::array<std::uint8_t, 24> Reserved{}; // never read, carried unchanged

    void Encode(std::uint8_t* out) const;
    void Decode(const std::uint8_t* in);
};

} // namespace shed

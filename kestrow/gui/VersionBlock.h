// The version information of the Kestrow executable: a block in the layout
// of a version resource (a tree of nodes, each with a length, a value
// length, a type, a UTF-16 key and a value, aligned to four bytes), made at
// build time from the project version and placed in a section of the
// program's own ELF file. The about box reads it back from the executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrow::gui {

// Name of the ELF section that carries the block.
inline constexpr const char* VersionSectionName = ".kestrow_version";

struct VersionInfo {
    std::uint16_t fileVersion[4] = {0, 0, 0, 0};
    std::uint16_t productVersion[4] = {0, 0, 0, 0};
    std::uint16_t language = 0x0809; // English (United Kingdom)
    std::uint16_t codePage = 0x04E4; // 1252
    // The string table, in order: key and value.
    std::vector<std::pair<std::string, std::string>> strings;
};

// The standard string keys, ProductName and ProductVersion among them.
const std::vector<std::string>& StandardVersionKeys();

// The information of the program: version a.b.c.d, ProductVersion "a.b",
// FileVersion "a.b.c.d", ProductName "Kestrow  Valvegear", every other
// standard key present and empty.
VersionInfo KestrowVersionInfo(const std::string& dottedVersion);

std::vector<std::uint8_t> BuildVersionBlock(const VersionInfo& info);

// Looks up a value by its path ("\VarFileInfo\Translation",
// "\StringFileInfo\080904e4\ProductName"; "\" is the fixed part): the
// value's bytes, or nothing when the path is not in the block.
std::optional<std::vector<std::uint8_t>> QueryVersionValue(const std::vector<std::uint8_t>& block,
                                                           const std::string& path);

// A text value (UTF-16 in the block) as UTF-8, without its terminating NUL.
std::string VersionText(const std::vector<std::uint8_t>& value);

// The bytes of the named section of an ELF file; empty when the file cannot
// be read, is not an ELF file or has no such section.
std::vector<std::uint8_t> ReadElfSection(const std::string& fileName, const std::string& sectionName);

// What the about box shows: the product name and version from the block of
// the executable `fileName` (both empty when it has none), looked up in the
// string table of its first translation pair.
struct AboutTexts {
    std::string productName;
    std::string version;
};
AboutTexts ReadAboutTexts(const std::string& fileName);

} // namespace kestrow::gui

// What a performance run reads, put into a test's scratch folder: the shipped
// steam table and a valve travel file.
#pragma once

#include "../ScratchFolder.h"
#include "HarmonicValve.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prenmoor::test {

inline void CopySteamTable(const ScratchFolder& folder)
{
    std::filesystem::copy_file(PRENMOOR_STEAM_TABLE, folder.Path() / "BINPSTM.BIN");
}

inline void WriteValve(const ScratchFolder& folder, const TValveTable& t)
{
    WriteValveFile(folder.File("valve.bin"), t);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace prenmoor::test

// Engines, a scratch folder and file helpers for the Kestrow tests.
#pragma once

#include "../ScratchFolder.h"
#include "EngineRecords.h"
#include "KestrowSampleEngines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrow::test {

inline shed::KestrowEngine Pacific() { return SampleEngines().at(0).record; }
inline shed::KestrowEngine Mogul() { return SampleEngines().at(1).record; }
inline shed::KestrowEngine SuspensionEngine() { return SampleEngines().at(2).record; }

// A suspension-link gear whose lifting arm points back from a weighshaft
// ahead of the link (the other side of the suspension link), outside
// admission, with a steam lap that the valve never passes.
inline shed::KestrowEngine OutsideSuspensionBigLap()
{
    shed::KestrowEngine e = Mogul();
    shed::SetNameText(e.Name, "Outside susp. big lap");
    e.CrtoLa = 92;
    e.CrtoLav = 34;
    e.Larm = 16;
    e.Susp = 13;
    e.Susploc = 52;
    e.RadiusRodType = -1;
    e.Slap = 3.5;
    e.Elap = 0.0625;
    return e;
}

// A connecting rod shorter than the crank (the drop arm moved so that the
// gear is sound at the dead centre of step 0): the crosshead cannot be
// placed once the crank pin is higher than the rod is long.
inline shed::KestrowEngine ShortConrod()
{
    shed::KestrowEngine e = Pacific();
    e.Conrod = 13;
    e.LetoDa = 2 - 113;
    return e;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// How many entries a folder holds (besides . and ..).
inline std::size_t FolderEntries(const std::string& path)
{
    std::size_t n = 0;
    if (DIR* d = ::opendir(path.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ++n;
        ::closedir(d);
    }
    return n;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// valve.bin as 195 doubles.
inline std::vector<double> ValveTable(const std::string& path)
{
    const auto bytes = ReadBytes(path);
    std::vector<double> v(bytes.size() / 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<std::uint64_t>(bytes[8 * i + b]) << (8 * b);
        double d;
        static_assert(sizeof d == sizeof bits);
        std::memcpy(&d, &bits, sizeof d);
        v[i] = d;
    }
    return v;
}

} // namespace kestrow::test

// A folder of its own for a test, removed afterwards, optionally holding the
// shipped steam table and a valve travel file.
#pragma once

#include "HarmonicValve.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prenmoor::test {

// Makes a uniquely named directory under the system's temporary path on construction and deletes
// it with its contents on destruction. The helpers in between resolve bare file names against it,
// so tests can fill it and read files back byte for byte.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the X characters in place, hence a writable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "prenmoor_test_XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempFolder()
    {
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder twice.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    void CopySteamTable() const
    {
        std::filesystem::copy_file(PRENMOOR_STEAM_TABLE, path_ / "BINPSTM.BIN");
    }
    void WriteValve(const TValveTable& t) const { WriteValveFile(File("valve.bin"), t); }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace prenmoor::test

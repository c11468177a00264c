// Helpers shared by the fuzz targets: a scratch folder of the fuzzing process
// for files the loaders read, and a check that stops the fuzzer with a
// message when a property fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

// A folder of this process's own, removed when it ends; in memory where the
// machine has /dev/shm.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
        std::filesystem::path p = base / ("steam_fuzz_" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return p;
    }();
    return folder;
}

// Writes `size` bytes to `name` in the scratch folder and returns its path.
inline std::string WriteScratch(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = (ScratchFolder() / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

// A property that must hold: stops the fuzzer, which keeps the input.
#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

} // namespace fuzz

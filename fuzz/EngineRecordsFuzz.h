// The engine record file of either program as the engine store loads it: any
// bytes load as their whole records, every listed name is found again, and a
// rewrite of the file gives back exactly the records it held, in the store's
// order.
#pragma once

#include "FuzzFiles.h"
#include "Shed.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace fuzz {

struct SilentUi : plat::IUserInterface {
    plat::Answer MessageBox(const std::string&, const std::string&, plat::Buttons, const std::string&) override
    {
        return plat::Answer::Ok;
    }
    void ErrorBox(const std::string&, const std::string&) override {}
    void MathErrorBox(const std::string&, const std::string&) override {}
};

using Names = shed::NameList;

// The store's own replacement, without the flush to disk (the scratch folder
// is thrown away).
struct NoSyncReplacer : plat::FileReplacer {
protected:
    bool Sync(int) override { return true; }
};

inline std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

template <class Rec>
int LoadRecordFile(const std::uint8_t* data, std::size_t size, const char* fileName)
{
    constexpr std::size_t R = Rec::RecordSize;
    const std::string path = WriteScratch(fileName, data, size);
    SilentUi ui;
    Names names;
    NoSyncReplacer replacer;
    shed::TShed<Rec> store(path, ui, names, replacer);
    FUZZ_CHECK(store.ReadProblem().empty());
    const std::size_t whole = size / R;
    FUZZ_CHECK(store.LoadEngines() == static_cast<int>(whole));
    FUZZ_CHECK(names.names.size() == whole);

    // Every name the pick list shows is looked up as the store looks names up
    // (the first 29 characters) and gives the first record of that name in
    // the file, if there is one.
    const auto nameAt = [&](std::size_t k) {
        shed::EngineName n{};
        std::memcpy(n.data(), data + k * R, n.size());
        return shed::NameText(n);
    };
    for (std::size_t i = 0; i < names.names.size() && i < 16; ++i) {
        const std::string wanted = names.names[i].substr(0, shed::MaxNameChars);
        std::size_t first = 0;
        while (first < whole && nameAt(first) != wanted)
            ++first;
        Rec found{};
        const bool ok = store.FindEngine(names.names[i], found);
        FUZZ_CHECK(ok == (first < whole));
        if (!ok)
            continue;
        std::uint8_t bytes[R];
        found.Encode(bytes);
        FUZZ_CHECK(std::memcmp(bytes, data + first * R, R) == 0);
    }

    // Deleting a name no record has rewrites the whole records in reverse.
    Rec none{};
    shed::SetNameText(none.Name, std::string("\x01 no such engine \x02"));
    const bool anyNamedSo =
        std::find(names.names.begin(), names.names.end(), shed::NameText(none.Name)) != names.names.end();
    if (anyNamedSo)
        return 0;
    FUZZ_CHECK(store.DeleteEngine(none));
    const std::vector<std::uint8_t> after = ReadAll(path);
    FUZZ_CHECK(after.size() == whole * R);
    for (std::size_t i = 0; i < whole; ++i)
        FUZZ_CHECK(std::memcmp(after.data() + i * R, data + (whole - 1 - i) * R, R) == 0);
    return 0;
}

} // namespace fuzz

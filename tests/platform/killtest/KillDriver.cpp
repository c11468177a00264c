// Driver for the kill test of the engine store (scripts/killtest.sh): saves an
// engine again and again until it is killed, and checks afterwards what the
// kill left in the folder.
//
//   killtest_driver save [--named]    in a folder holding wal_data.dat: saves
//                                     the engine "Kill test" with a counter one
//                                     higher each time, printing each counter
//                                     once its save is complete; --named takes
//                                     the way of file systems without unnamed
//                                     files
//   killtest_driver init              makes wal_data.dat from base.dat and the
//                                     engine "Kill test" with counter 0
//   killtest_driver open              opens the store and does nothing else
//   killtest_driver check LAST        in the same folder: prints "old" when the
//                                     file holds the whole file of save LAST,
//                                     "new" for save LAST+1, "broken" for
//                                     anything else, then the counter found and
//                                     the number of other files in the folder
//                                     (the store's lock file aside)
#include "AtomicFile.h"
#include "EngineRecords.h"
#include "Shed.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* FileName = "wal_data.dat";
constexpr const char* Marker = "Kill test";
constexpr const char* BaseFile = "base.dat"; // the records the file starts with

struct QuietUi : plat::IUserInterface {
    plat::Answer MessageBox(const std::string& text, const std::string& caption, plat::Buttons,
                            const std::string&) override
    {
        if (caption == "Message" && text != "Records stored")
            std::fprintf(stderr, "%s\n", text.c_str());
        return plat::Answer::Ok;
    }
    void ErrorBox(const std::string& text, const std::string&) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void MathErrorBox(const std::string& text, const std::string&) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

using NoPicks = shed::NoPickList;

struct NamedOnly : plat::FileReplacer {
protected:
    int OpenUnnamed(const std::string&) override { return -1; }
};

using Bytes = std::vector<std::uint8_t>;
using Record = std::array<std::uint8_t, shed::KestrowEngine::RecordSize>;

bool ReadFile(const char* name, Bytes& out)
{
    std::FILE* f = std::fopen(name, "rb");
    if (!f)
        return false;
    out.clear();
    std::uint8_t buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

std::vector<Record> Records(const Bytes& b)
{
    std::vector<Record> r(b.size() / shed::KestrowEngine::RecordSize);
    for (std::size_t i = 0; i < r.size(); ++i)
        std::memcpy(r[i].data(), b.data() + i * r[i].size(), r[i].size());
    return r;
}

int Init()
{
    Bytes base;
    if (!ReadFile(BaseFile, base))
        return 2;
    std::FILE* f = std::fopen(FileName, "wb");
    if (!f || std::fwrite(base.data(), 1, base.size(), f) != base.size() || std::fclose(f) != 0)
        return 2;
    QuietUi ui;
    NoPicks picks;
    shed::TShed<shed::KestrowEngine> store(FileName, ui, picks);
    store.LoadEngines();
    shed::KestrowEngine rec{};
    shed::SetNameText(rec.Name, Marker);
    return store.SaveEngine(rec) ? 0 : 1;
}

int Open()
{
    QuietUi ui;
    NoPicks picks;
    shed::TShed<shed::KestrowEngine> store(FileName, ui, picks);
    return store.ReadProblem().empty() ? 0 : 1;
}

int Save(bool named)
{
    QuietUi ui;
    NoPicks picks;
    NamedOnly namedOnly;
    plat::FileReplacer& replacer = named ? namedOnly : plat::FileReplacer::Default();
    shed::TShed<shed::KestrowEngine> store(FileName, ui, picks, replacer);
    store.LoadEngines();
    shed::KestrowEngine rec{};
    long counter = 0;
    if (store.FindEngine(Marker, rec))
        counter = static_cast<long>(rec.Conrod);
    else
        shed::SetNameText(rec.Name, Marker);
    for (;;) {
        rec.Conrod = static_cast<double>(++counter);
        rec.Mcrank = -rec.Conrod; // a second field that must agree
        if (!store.SaveEngine(rec))
            return 1;
        char line[32];
        const int n = std::snprintf(line, sizeof line, "%ld\n", counter);
        (void)!::write(1, line, static_cast<std::size_t>(n));
        store.LoadEngines();
    }
}

int Check(long last)
{
    Bytes base, now;
    if (!ReadFile(BaseFile, base)) {
        std::fprintf(stderr, "no %s\n", BaseFile);
        return 2;
    }
    int others = 0;
    if (DIR* d = ::opendir(".")) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            // The lock file stays by design: it is never deleted.
            if (n != "." && n != ".." && n != FileName && n != BaseFile && n != std::string(FileName) + ".lock")
                ++others;
        }
        ::closedir(d);
    }
    const char* verdict = "broken";
    long found = -1;
    if (ReadFile(FileName, now) && now.size() == base.size() + shed::KestrowEngine::RecordSize) {
        std::vector<Record> rest;
        for (const Record& r : Records(now)) {
            shed::KestrowEngine e;
            e.Decode(r.data());
            if (shed::NameText(e.Name) == Marker && found < 0 && e.Mcrank == -e.Conrod)
                found = static_cast<long>(e.Conrod);
            else
                rest.push_back(r);
        }
        std::vector<Record> expected = Records(base);
        std::sort(rest.begin(), rest.end());
        std::sort(expected.begin(), expected.end());
        if (rest == expected && found == last)
            verdict = "old";
        else if (rest == expected && found == last + 1)
            verdict = "new";
    }
    std::printf("%s %ld %d\n", verdict, found, others);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "save")
        return Save(argc > 2 && std::strcmp(argv[2], "--named") == 0);
    if (mode == "init")
        return Init();
    if (mode == "open")
        return Open();
    if (mode == "check" && argc > 2)
        return Check(std::atol(argv[2]));
    std::fprintf(stderr, "usage: killtest_driver init | open | save [--named] | check LAST\n");
    return 2;
}

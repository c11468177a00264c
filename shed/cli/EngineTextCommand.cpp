/*
 * Exports the engines of a record file to a JSON text file and imports them back, for either of
 * two engine record types. RunEngineTextCommand checks the whole command line first, then hands
 * over to Export or Import, whose return value is the exit status. Export loads the store, builds
 * the complete text in memory and only then replaces the target. Import reads and checks the
 * complete text before it opens the store, and makes its change inside one Update call, so a
 * refused engine leaves the record file as it was.
 */
#include "EngineTextCommand.h"

#include "AtomicFile.h"
#include "CommandLine.h"
#include "Interrupt.h"
#include "EngineFields.h"
#include "EngineText.h"
#include "JsonText.h"
#include "Shed.h"

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>
#include <cstdio>
#include <cstring>
#include <list>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace shed {

namespace {

// The record file's name is set into the text, so one help text serves both record types.
std::string Usage(const std::string& program, const std::string& recordFile)
{
    const std::string p = program;
    return "Usage:\n"
           "  " +
           p +
           " --export FILE.json [--engine NAME ...] [--dir FOLDER]\n"
           "  " +
           p +
           " --import FILE.json [--replace] [--as-stored] [--dir FOLDER]\n"
           "\n"
           "Engines as text. --export writes the engines of " +
           recordFile +
           " in the\n"
           "working folder (or FOLDER), or those named, to FILE.json; --import adds the\n"
           "engines of FILE.json to " +
           recordFile +
           " (made when missing).\n"
           "\n"
           "The file is a JSON array of engine objects: \"name\", every field of the\n"
           "engine record by its key, snake_case with the unit (\"conrod_in\"; a\n"
           "number in the record's units), \"units\" naming each field's unit, and only\n"
           "where they are not all zero \"name_tail\" (the bytes of the name field after\n"
           "the name, in hex) and, for Prenmoor, \"reserved\" (the record's 24 reserved\n"
           "bytes, in hex): an export imported into an empty folder gives the same\n"
           "record file byte for byte. Files exported with the record's names as keys\n"
           "(\"Name\", \"Conrod\", \"NameTail\") still import.\n"
           "\n"
           "  --export FILE   write the engines to FILE (replaced whole, CR LF lines)\n"
           "  --engine NAME   only the engine NAME; give it again for more\n"
           "  --import FILE   add the engines of FILE to the record file\n"
           "  --replace       replace stored engines of the same names; without it an\n"
           "                  engine whose name is stored already is refused\n"
           "  --as-stored     take engines whose fields lie outside their ranges, as a\n"
           "                  record file may hold them (--export names such engines)\n"
           "  --dir FOLDER    the working folder (default: the current folder)\n"
           "  --help          print this text\n"
           "\n"
           "--import checks every engine before anything is written: every field\n"
           "present, a finite number, a whole number where the record holds one, within\n"
           "its range, in its unit; the name at most 29 characters and not given twice.\n"
           "When any engine is refused nothing is written, and each engine and field at\n"
           "fault is named. The record file is changed under its lock, so engines that\n"
           "another program saves at the same time are kept.\n"
           "\n"
           "Exit status: 0 done, 1 a file cannot be read or written or an engine to\n"
           "export is not stored, 2 a wrong command line or an engine refused.\n";
}

// The largest file of engines read: some 190,000 engines, far more than any
// folder holds, and a bound on the memory the reading takes.
constexpr long long MaxTextBytes = 64ll << 20;

// The whole of a regular file; a FIFO, a device or a folder is refused at
// once (opened without blocking, then looked at), as is a file too large.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& problem)
{
    // O_NONBLOCK matters for a FIFO without a writer, where open would otherwise wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Looks at the open descriptor and not at the path, so the file examined is the file read even
    // if the name passes to another file in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        problem = "cannot read " + path + ": " + (err ? std::strerror(err) : "it is not a regular file");
        return false;
    }
    // Spares the reading of a file already known to be too large. The shift turns bytes into units
    // of 2^20: 104857600 bytes are reported as 100 MB.
    if (st.st_size > MaxTextBytes) {
        ::close(fd);
        problem = "cannot read " + path + ": it holds " + std::to_string(st.st_size >> 20) +
                  " MB; a file of engines may hold 64 MB at most";
        return false;
    }
    text.clear();
    // The size only saves reallocations; the loop reads to the end of the file whatever fstat
    // said, as the file may grow or shrink meanwhile.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        // A signal that interrupts the read is not a read error; the loop goes on, and Import
        // looks at its stop flag afterwards.
        if (n < 0 && errno == EINTR)
            continue;
        // Counted before the append, so the text stays within MaxTextBytes even when the file
        // grows after the size test. The test of n < 0 stands first and keeps -1 out of the sum.
        if (n < 0 || static_cast<long long>(text.size()) + n > MaxTextBytes) {
            const int err = n < 0 ? errno : EFBIG;
            ::close(fd);
            problem = "cannot read " + path + ": " + std::strerror(err);
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// The files the two programs keep in a working folder: an export never
// writes over one of them, by its name or through a link to it.
constexpr const char* ProgramFiles[] = {"wal_data.dat", "eng_cyl.dat", "BINPSTM.BIN", "results.txt",
                                        "valve.bin",    "Results.txt", "detail.txt"};

// Returns the refusal, or an empty string when the target is acceptable. The name tests apply in
// whatever folder the target lies and whether or not it exists; the identity test needs an
// existing target and looks only in the folder of dataFile.
std::string OwnFileProblem(const std::string& file, const std::string& dataFile)
{
    namespace fs = std::filesystem;
    const fs::path target(file);
    const std::string base = target.filename().string();
    const auto refuse = [&](const std::string& what) {
        return "--export " + plat::PrintableText(file) + " would write over " + what +
               "; give the export a file of its own, such as engines.json";
    };
    if (base.size() > 5 && base.compare(base.size() - 5, 5, ".lock") == 0)
        return refuse("a lock file");
    struct stat written {};
    // stat follows symbolic links, so a link called engines.json that leads to valve.bin is
    // compared as valve.bin itself; a hard link shares the inode anyway.
    const bool exists = ::stat(file.c_str(), &written) == 0;
    const fs::path folder = fs::path(dataFile).parent_path();
    for (const char* own : ProgramFiles) {
        if (base == own)
            return refuse(std::string("the programs' file ") + own);
        struct stat st {};
        const fs::path ownPath = folder / own;
        // An inode number is unique only within its device, so both numbers must match.
        if (exists && ::stat(ownPath.c_str(), &st) == 0 && st.st_dev == written.st_dev && st.st_ino == written.st_ino)
            return refuse(ownPath.string());
    }
    return {};
}

// Checks the target, loads, chooses, converts and replaces, in that order; a failure before the
// replacement leaves the target as it was. Engines outside their ranges are exported all the same:
// they bring a warning, not another exit status.
template <class Rec>
int Export(const plat::cli::CommandLine& cl, const std::string& dataFile, const std::string& file,
           const std::vector<std::string>& names, std::ostream& out, std::ostream& err)
{
    if (const std::string p = OwnFileProblem(file, dataFile); !p.empty())
        return cl.UsageError(err, p);
    plat::cli::ConsoleUi ui(cl.Program(), err);
    StoredEngines<Rec> store(dataFile, ui);
    // A file that cannot be read: the store has said why in its box, or it is
    // said here.
    if (!store.Open() || !store.Load())
        return store.Told() ? plat::cli::ExitFailed : cl.Failure(err, store.Problem());

    std::vector<Rec> engines;
    if (names.empty()) {
        // In file order (the list holds the file reversed).
        engines.assign(store.Engines().rbegin(), store.Engines().rend());
    } else {
        // The text follows the order of the names given, not that of the file, and the first name
        // not found ends the export before anything is written.
        for (const std::string& name : names) {
            bool found = false;
            // FindEngine's choice among several of one name: nearest the
            // start of the file.
            for (auto it = store.Engines().rbegin(); it != store.Engines().rend() && !found; ++it)
                if (NameText(it->Name) == name) {
                    engines.push_back(*it);
                    found = true;
                }
            if (!found)
                return cl.Failure(err, "no engine named '" + plat::PrintableText(name) + "' in " + dataFile);
        }
    }
    std::string text, problem;
    if (!EnginesToText(engines, text, problem))
        return cl.Failure(err, problem + "; " + file + " is not written");
    if (!plat::FileReplacer::Default().Replace(file, std::vector<std::uint8_t>(text.begin(), text.end()), problem))
        return cl.Failure(err, "cannot write " + problem); // the file and the reason
    out << engines.size() << (engines.size() == 1 ? " engine" : " engines") << " written to " << file << '\n';
    // Engines a record file holds outside the ranges of their fields: an
    // import takes them back only when told to.
    for (const Rec& e : engines)
        if (const std::string p = RangeProblem(e, FieldWords::Key); !p.empty())
            err << cl.Program() << ": warning: " << p << "; --import takes it back with --as-stored\n";
    return plat::cli::ExitDone;
}

// Takes all engines of the text or none: problems in the text are gathered and printed together,
// and a clash of names without --replace turns down the whole text, not just the engine concerned.
template <class Rec>
int Import(const plat::cli::CommandLine& cl, const std::string& dataFile, const std::string& file, bool replace,
           bool asStored, std::ostream& out, std::ostream& err)
{
    // SIGINT and SIGTERM stop the reading between two engines; the record
    // file is then left as it was.
    plat::cli::StopOnSignals stop;
    const auto stopped = [&] {
        err << cl.Program() << ": stopped by " << stop.SignalName() << "; nothing imported; " << dataFile
            << " is unchanged\n";
        return stop.ExitStatus();
    };
    std::string text, problem;
    if (!ReadWholeFile(file, text, problem))
        return cl.Failure(err, problem);
    std::vector<Rec> engines;
    std::vector<std::string> problems;
    // A false result has two causes, a stop or a refused text. The stop is tested first so that an
    // interrupted reading is not reported as a faulty file.
    if (!EnginesFromText(text, engines, problems, asStored, &stop.Flag())) {
        if (stop.Stopped())
            return stopped();
        for (const std::string& p : problems)
            err << cl.Program() << ": " << file << ": " << p << '\n';
        err << cl.Program() << ": nothing imported; " << dataFile << " is unchanged\n";
        return plat::cli::ExitUsage;
    }

    // Catches a signal that came after the reader last looked at the flag. Nothing below asks the
    // flag again, so this is the last point at which the import gives way to a signal.
    if (stop.Stopped())
        return stopped();
    plat::cli::ConsoleUi ui(cl.Program(), err);
    NoPickList picks;
    TShed<Rec> store(dataFile, ui, picks);
    if (!store.ReadProblem().empty())
        return plat::cli::ExitFailed; // the store has said why
    // `refused` is filled inside the callback and printed after Update has returned. It is kept
    // apart from `problem`, which tells why Update itself failed.
    std::vector<std::string> stored, refused;
    // Runs parallel to `engines`: replaced[i] tells that a stored engine bears the name of
    // engines[i]. It decides the refusals and, at the end, between "replaced" and "added".
    std::vector<bool> replaced(engines.size(), false);
    // Under the lock, on the engines the file holds now: the imported engines
    // go first in the file, in the order of the text, followed by the others
    // (in the order a save leaves them); an engine replaced is taken out as a
    // save takes it out.
    const bool ok = store.Update(
        [&](std::list<Rec>& list) {
            std::unordered_map<std::string, std::size_t> incoming; // name -> index in `engines`
            for (std::size_t i = 0; i < engines.size(); ++i)
                incoming.emplace(NameText(engines[i].Name), i);
            // This pass only reads the list, so the callback can still return false with the list
            // unchanged.
            for (const Rec& r : list)
                if (const auto it = incoming.find(NameText(r.Name)); it != incoming.end())
                    replaced[it->second] = true;
            // Goes through all the engines instead of stopping at the first clash, so one run
            // names every engine that needs --replace.
            if (!replace)
                for (std::size_t i = 0; i < engines.size(); ++i)
                    if (replaced[i])
                        refused.push_back(EngineLabel(engines[i].Name) + ": an engine of that name is stored in " +
                                          dataFile + " already (--replace replaces it)");
            if (!refused.empty())
                return false;
            // Each imported engine takes out the first stored engine of its
            // name, as a save does.
            std::unordered_set<std::string> takenOut;
            // With A and B imported over a list B, C, B, the first B is erased; at the second,
            // insert finds the name in takenOut already and the engine stays. After the insertion
            // below the list is A, B, C, B.
            for (auto it = list.begin(); it != list.end();) {
                const std::string name = NameText(it->Name);
                if (incoming.count(name) != 0 && takenOut.insert(name).second)
                    it = list.erase(it);
                else
                    ++it;
            }
            // Inserting the whole range keeps the order of the text; putting the engines in front
            // one by one would reverse it.
            list.insert(list.begin(), engines.begin(), engines.end());
            return true;
        },
        problem);
    if (!ok)
        return cl.Failure(err, "engines not stored, " + dataFile + " is unchanged: " + problem);
    if (!refused.empty()) {
        for (const std::string& r : refused)
            err << cl.Program() << ": " << file << ": " << r << '\n';
        err << cl.Program() << ": nothing imported; " << dataFile << " is unchanged\n";
        return plat::cli::ExitUsage;
    }
    if (const std::string dropped = store.DroppedText(); !dropped.empty())
        err << cl.Program() << ": warning: " << dropped << '\n';
    for (std::size_t i = 0; i < engines.size(); ++i)
        out << (replaced[i] ? "replaced: " : "added: ") << plat::PrintableText(NameText(engines[i].Name)) << '\n';
    return plat::cli::ExitDone;
}

} // namespace

// Settles the command line so that Export and Import start from exactly one mode, a file name that
// is not empty, and names that are distinct and not empty. An option that belongs to the other
// mode is an error and is not silently ignored.
template <class Rec>
int RunEngineTextCommand(const std::string& program, const std::string& recordFile, int argc, char** argv,
                         std::ostream& out, std::ostream& err)
{
    plat::cli::CommandLine cl(program, Usage(program, recordFile));
    // "--export --help" asks for this text; it names no file called --help.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h")
            return cl.Help(out);
    std::string exportFile, importFile;
    std::vector<std::string> names;
    bool replace = false, asStored = false;
    CLI::Option* exportOpt = cl.AddValue("--export", exportFile, "FILE");
    CLI::Option* importOpt = cl.AddValue("--import", importFile, "FILE");
    // A CLI11 option bound to a vector would otherwise go on taking the words after it; here each
    // --engine takes one name, and a second name needs its own --engine.
    CLI::Option* engineOpt = cl.App().add_option("--engine", names)->type_name("NAME")->allow_extra_args(false);
    cl.App().add_flag("--replace", replace);
    cl.App().add_flag("--as-stored", asStored);
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    if (cl.Common().help)
        return cl.Help(out);
    // count() tells an option given with an empty value from one left out; the empty value gets
    // its own message further down.
    const bool exporting = exportOpt->count() > 0, importing = importOpt->count() > 0;
    // The two are equal when both options are given or neither is.
    if (exporting == importing)
        return cl.UsageError(err, "give either --export FILE or --import FILE");
    if (cl.Common().json)
        return cl.UsageError(err, "--json does not go with --export or --import");
    if (exporting && (replace || asStored))
        return cl.UsageError(err, std::string(replace ? "--replace" : "--as-stored") + " goes with --import");
    if (importing && engineOpt->count() > 0)
        return cl.UsageError(err, "--engine goes with --export (--import takes every engine of its file)");
    const std::string& file = exporting ? exportFile : importFile;
    if (file.empty())
        return cl.UsageError(err, std::string(exporting ? "--export" : "--import") + " needs a file name");
    // Drops repeats and keeps the order of first mention: A, B, A becomes A, B. With A in the text
    // twice, --import would refuse the file.
    std::vector<std::string> unique;
    for (const std::string& n : names) {
        if (const std::string p = EngineNameProblem("--engine", n); !p.empty())
            return cl.UsageError(err, p);
        if (n.empty())
            return cl.UsageError(err, "--engine needs a name");
        if (std::find(unique.begin(), unique.end(), n) == unique.end())
            unique.push_back(n);
    }
    // Only the record file is resolved through InDir; FILE is passed on as it was given.
    const std::string dataFile = cl.InDir(recordFile.c_str());
    return exporting ? Export<Rec>(cl, dataFile, file, unique, out, err)
                     : Import<Rec>(cl, dataFile, file, replace, asStored, out, err);
}

// The template's body stands in this source file, so other sources can link only to the record
// types instantiated here; a further type needs a line of its own.
template int RunEngineTextCommand<KestrowEngine>(const std::string&, const std::string&, int, char**, std::ostream&,
                                                 std::ostream&);
template int RunEngineTextCommand<PrenmoorEngine>(const std::string&, const std::string&, int, char**, std::ostream&,
                                                  std::ostream&);

} // namespace shed

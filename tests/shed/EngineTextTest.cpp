// Engines as text: --export and --import of both programs, on their record
// files in a working folder, through the locked store.
#include "EngineFields.h"
#include "../ScratchFolder.h"
#include "EngineText.h"
#include "EngineTextCommand.h"
#include "FileLock.h"
#include "RecordingUi.h"
#include "Shed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using shed::KestrowEngine;
using shed::PrenmoorEngine;

namespace {

// A file that is not there reads as an empty string, not as an error. Binary mode keeps CR LF
// pairs as they are on disk.
std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Opening the stream empties an existing file, and the temporary is closed at the end of the
// statement, so the bytes can be read back as soon as this returns.
void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Ties a record type to its program's name and record file. The general template has no body, so a
// record type without a specialisation does not compile.
template <class Rec>
struct Program;
template <>
struct Program<KestrowEngine> {
    static constexpr const char* name = "kestrow";
    static constexpr const char* file = "wal_data.dat";
};
template <>
struct Program<PrenmoorEngine> {
    static constexpr const char* name = "prenmoor";
    static constexpr const char* file = "eng_cyl.dat";
};

// What one command left behind: its exit status and what it wrote to the two streams.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the text command in this process as the program of the record type would. The arguments are
// taken by value because the program's name is put in front and argv points into these strings.
template <class Rec>
Outcome Text(std::vector<std::string> args)
{
    args.insert(args.begin(), Program<Rec>::name);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // The closing null follows the custom of main(); argc is taken from args and does not count
    // it.
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const int status = shed::RunEngineTextCommand<Rec>(Program<Rec>::name, Program<Rec>::file,
                                                       static_cast<int>(args.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

// Cuts the bytes of a record file into records. The division drops a piece at the end that makes
// no whole record: 3 x 216 + 100 bytes give 3 records.
template <class Rec>
std::vector<Rec> Records(const std::string& bytes)
{
    std::vector<Rec> r(bytes.size() / Rec::RecordSize);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i].Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * Rec::RecordSize);
    return r;
}

// The way back from Records: the records one after another, with nothing before, between or after
// them.
template <class Rec>
std::string Bytes(const std::vector<Rec>& records)
{
    std::string b(records.size() * Rec::RecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Encode(reinterpret_cast<std::uint8_t*>(b.data()) + i * Rec::RecordSize);
    return b;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Folder "a" mostly holds the record file a test starts from and "b" receives imports, so the two
// can be compared. The JSON file lies above both, outside the folders the programs work in.
class EngineTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(top / "a");
        fs::create_directories(top / "b");
    }
    // The wait is a static setting that outlasts a test, and one test shortens it to 100 ms.
    // Putting it back here works even when that test stops at a failed assertion.
    void TearDown() override { plat::FileLock::SetWaitMilliseconds(5000); }
    std::string A() const { return (top / "a").string(); }
    std::string B() const { return (top / "b").string(); }
    std::string Json() const { return (top / "engines.json").string(); }

    // Must stay declared before "top", which is initialised from its path; members are built in
    // the order they are declared.
    ScratchFolder scratch;
    fs::path top = scratch.Path();
};

std::string Sample(const char* file) { return ReadBytes(fs::path(SAMPLES_DIR) / file); }

// The sample files, and the same engines as a form leaves them: the bytes
// after a name's NUL hold what the record held before, Prenmoor's reserved
// bytes whatever a file written elsewhere put there, a name written
// elsewhere fills all 32 bytes, a value is a negative zero.
template <class Rec>
std::vector<std::string> RecordFiles(const char* sampleFile)
{
    const std::string sample = Sample(sampleFile);
    std::vector<Rec> worn = Records<Rec>(sample);
    // "Pacific 20x28" takes 13 bytes and its NUL one more, so offset 14 is the first byte after
    // the NUL. The 15 bytes copied are the letters without a NUL of their own.
    std::memcpy(worn[0].Name.data() + 14, "gul 18x26 slide", 15);
    // Fills the whole name field and leaves no NUL in it, so the name read from it is 29
    // characters and three more bytes have to survive as its tail.
    std::memset(worn[1].Name.data(), 'W', 32);
    if constexpr (std::is_same_v<Rec, PrenmoorEngine>) {
        for (std::size_t i = 0; i < worn[0].Reserved.size(); ++i)
            worn[0].Reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
        worn[1].Pex = -0.0; // a locomotive's exhaust pressure takes no part
    } else {
        // Negative zero compares equal to 0 as a number, so just a comparison of bytes, as these
        // tests make, can tell that the sign was lost.
        worn[0].Susp = -0.0; // slot and die: the suspension link takes no part
    }
    return {sample, Bytes(worn)};
}

// Export, then import into an empty folder: the same record file byte for
// byte, for both programs, for the samples and for records as forms and
// other programs leave them.
TEST_F(EngineTextTest, ExportThenImportGivesTheSameRecordFile)
{
    // The first argument is passed for its type alone; decltype turns it back into the record type
    // for the templates.
    const auto check = [&](auto tag, const char* sampleFile) {
        using Rec = decltype(tag);
        const char* file = Program<Rec>::file;
        for (const std::string& bytes : RecordFiles<Rec>(sampleFile)) {
            // Both files go before each round. With the engines of the last round still in "b",
            // the import would be refused because their names are stored.
            fs::remove_all(top / "a" / file);
            fs::remove_all(top / "b" / file);
            WriteBytes(top / "a" / file, bytes);
            const Outcome ex = Text<Rec>({"--export", Json(), "--dir", A()});
            ASSERT_EQ(ex.status, 0) << ex.err;
            const Outcome im = Text<Rec>({"--import", Json(), "--dir", B()});
            ASSERT_EQ(im.status, 0) << im.err;
            // Equal bytes prove more than equal fields: name tails, reserved bytes and the sign of
            // a zero have to come through too.
            EXPECT_EQ(ReadBytes(top / "b" / file), bytes) << file << "\n" << ReadBytes(Json());
            EXPECT_EQ(ReadBytes(top / "a" / file), bytes); // export leaves it alone
        }
        // The text: an array of engine objects, CR LF lines, with the units.
        const std::string text = ReadBytes(Json());
        // The JSON file still holds the last round, the worn records, which is why a name tail and
        // a negative zero can be looked for below.
        EXPECT_EQ(text.substr(0, 3), "[\r\n");
        EXPECT_EQ(text.substr(text.size() - 3), "]\r\n");
        std::size_t bare = 0;
        // Counts line feeds with no carriage return before them, the first byte included; one such
        // line would make the line ends mixed.
        for (std::size_t i = 0; i < text.size(); ++i)
            bare += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        EXPECT_EQ(bare, 0u);
        EXPECT_TRUE(Has(text, "    \"units\": {"));
        EXPECT_TRUE(Has(text, "\"name_tail\": \"")); // only for the worn records
        EXPECT_TRUE(Has(text, "-0.0,"));
    };
    check(KestrowEngine{}, "wal_data.dat");
    check(PrenmoorEngine{}, "eng_cyl.dat");

    const std::string text = ReadBytes(Json());
    // Prenmoor was checked last, so the file now holds its text. The 24 reserved bytes count up
    // from a0, and a0 + 23 is b7, the last pair of digits.
    EXPECT_TRUE(Has(text, "\"reserved\": \"a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7\""));
    EXPECT_TRUE(Has(text, "\"name\": \"Pacific 20x28\",\r\n    \"loco\": 1,\r\n    \"lap_in\": 1.6,\r\n"));
    // A field without a unit is still listed under "units", with an empty text.
    EXPECT_TRUE(Has(text, "\"cd\": \"\", \"xicv\": \"\", \"n\": \"\""));
    EXPECT_TRUE(Has(text, "\"po_psig\": \"psig\", \"suptemp_degc\": \"degC\""));
}

// A text exported before the keys took their units (the record's names as
// keys: "Name", "Conrod", "NameTail", "Reserved") still imports, to the same
// record file byte for byte.
TEST_F(EngineTextTest, TextsExportedWithTheRecordsNamesStillImport)
{
    // The field table is passed in because it holds both names of a field: the key now written and
    // the record's name that older texts used.
    const auto check = [&](auto tag, const char* sampleFile, auto fields) {
        using Rec = decltype(tag);
        const char* file = Program<Rec>::file;
        for (const std::string& bytes : RecordFiles<Rec>(sampleFile)) {
            fs::remove_all(top / "a" / file);
            fs::remove_all(top / "b" / file);
            WriteBytes(top / "a" / file, bytes);
            const Outcome ex = Text<Rec>({"--export", Json(), "--dir", A()});
            ASSERT_EQ(ex.status, 0) << ex.err;
            std::string text = ReadBytes(Json());
            // The quotes and the colon are part of the search, so "name" does not hit "name_tail";
            // they are the 3 added to the length. Entries under "units" have the same form and are
            // renamed too. The search resumes at the place just replaced, so a new name must
            // differ from its key or the loop would not end.
            const auto rename = [&text](const std::string& key, const std::string& name) {
                for (std::size_t at = 0; (at = text.find("\"" + key + "\":", at)) != std::string::npos;)
                    text.replace(at, key.size() + 3, "\"" + name + "\":");
            };
            rename("name", "Name");
            rename("name_tail", "NameTail");
            rename("reserved", "Reserved");
            for (const auto& f : fields)
                rename(f.key, f.name);
            // Makes sure the renaming took hold. Otherwise the import would read today's keys and
            // the test would pass without trying the old ones.
            EXPECT_FALSE(Has(text, "conrod_in") || Has(text, "lap_in")) << text;
            WriteBytes(Json(), text);
            const Outcome im = Text<Rec>({"--import", Json(), "--dir", B()});
            ASSERT_EQ(im.status, 0) << im.err;
            EXPECT_EQ(ReadBytes(top / "b" / file), bytes) << file << "\n" << text;
        }
    };
    check(KestrowEngine{}, "wal_data.dat", shed::KestrowFields());
    check(PrenmoorEngine{}, "eng_cyl.dat", shed::PrenmoorFields());
}

TEST_F(EngineTextTest, ExportOfNamedEnginesAndWhatItRefuses)
{
    WriteBytes(top / "a" / "wal_data.dat", Sample("wal_data.dat"));
    // --engine may be given more than once, and the engines come out in the order asked for here.
    const Outcome two = Text<KestrowEngine>(
        {"--export", Json(), "--engine", "Pacific 20x28", "--engine", "Mogul 18x26 slide valves", "--dir", A()});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.out, "2 engines written to " + Json() + "\n");
    std::vector<KestrowEngine> engines;
    std::vector<std::string> problems;
    // Reading the text back with the importer's own reader checks the choice of engines without
    // fixing the layout of the text.
    ASSERT_TRUE(shed::EnginesFromText(ReadBytes(Json()), engines, problems));
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_EQ(shed::NameText(engines[0].Name), "Pacific 20x28");
    EXPECT_EQ(shed::NameText(engines[1].Name), "Mogul 18x26 slide valves");

    // The good export from above is kept as a witness: a refused command must leave an existing
    // target as it was, not emptied or half written.
    const std::string before = ReadBytes(Json());
    // Status 2 is for a command line that is wrong in itself, status 1 for a sound one that the
    // folder cannot satisfy. The name of 30 letters is one over the limit of 29.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--export", Json(), "--engine", "Atlantic", "--dir", A()}, 1, "no engine named 'Atlantic'"},
        {{"--export", Json(), "--engine", std::string(30, 'P'), "--dir", A()}, 2, "at most 29"},
        {{"--export", Json(), "--dir", B()}, 1, "cannot read the engine file"},
        {{"--export", Json(), "--replace", "--dir", A()}, 2, "--replace goes with --import"},
        {{"--import", Json(), "--engine", "Pacific 20x28", "--dir", A()}, 2, "--engine goes with --export"},
        {{"--export", Json(), "--import", Json(), "--dir", A()}, 2, "either --export FILE or --import FILE"},
        {{"--export", Json(), "--json", "--dir", A()}, 2, "--json does not go"},
    };
    for (const auto& c : cases) {
        const Outcome r = Text<KestrowEngine>(c.args);
        EXPECT_EQ(r.status, c.status) << c.says << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.says)) << r.err;
        EXPECT_EQ(ReadBytes(Json()), before) << c.says;
    }
    EXPECT_TRUE(Has(Text<PrenmoorEngine>({"--export", "--help"}).out, "prenmoor --import FILE.json [--replace]"));

    // JSON holds no not-a-number: such an engine is named and nothing is written.
    std::vector<KestrowEngine> records = Records<KestrowEngine>(Sample("wal_data.dat"));
    // The spoiled engine is the second one, so the sound first engine would already be in the file
    // if the export wrote as it went.
    records[1].Bset = std::nan("");
    WriteBytes(top / "a" / "wal_data.dat", Bytes(records));
    const Outcome nan = Text<KestrowEngine>({"--export", Json(), "--dir", A()});
    EXPECT_EQ(nan.status, 1);
    EXPECT_TRUE(Has(nan.err, "Engine \"Mogul 18x26 slide valves\": bset_deg = NaN is not a finite number")) << nan.err;
    EXPECT_EQ(ReadBytes(Json()), before);
}

// The text of one sample engine with one change made to it (a line replaced
// or taken out, or text added after the name).
std::string PacificText(const std::string& program)
{
    // Takes the first sample record of the program. The results of the two calls are not checked
    // here; a text that came out wrong shows up in Changed, which reports a part it cannot find.
    std::string text, problem;
    if (program == "kestrow") {
        shed::EnginesToText(std::vector<KestrowEngine>{Records<KestrowEngine>(Sample("wal_data.dat"))[0]}, text,
                            problem);
    } else {
        shed::EnginesToText(std::vector<PrenmoorEngine>{Records<PrenmoorEngine>(Sample("eng_cyl.dat"))[0]}, text,
                            problem);
    }
    return text;
}

// Replaces the first place where "from" occurs. A part that is not found fails the test, since the
// case would otherwise import an unchanged text and prove nothing. A field's key also stands under
// "units", so callers include the value or unit to hit the right one.
std::string Changed(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no " << from;
    else
        text.replace(at, from.size(), to);
    return text;
}

// An import that refuses any engine writes nothing and names the engine and
// the field, with exit status 2; the record file stays as it was, byte for
// byte.
TEST_F(EngineTextTest, ImportRefusesAnyWrongEngineAndWritesNothing)
{
    const std::string k = PacificText("kestrow"), p = PacificText("prenmoor");
    // Folder "a" already stores Pacific 20x28. Under the new name the engine would be accepted, so
    // a refusal has to come from the fault put into it.
    const std::string renamed = Changed(k, "\"Pacific 20x28\"", "\"Atlantic\"");
    // Joins two exports into one array: the first loses its last three characters, "]" and CR LF,
    // and the second its opening "[".
    const std::string second = renamed.substr(0, renamed.size() - 3) + "," + k.substr(1); // Atlantic, Pacific
    // One fault to a case, with the parts its error text must contain. A name tail covers the rest
    // of the 32-byte name field after the name's letters, so "Atlantic" with 8 letters needs 32 -
    // 8 = 24 bytes. Cases about the name itself start from "k", the others mostly from the renamed
    // text.
    const struct {
        const char* what;
        std::string program, text;
        std::vector<std::string> says;
    } cases[] = {
        {"a field missing",
         "kestrow",
         Changed(renamed, "    \"conrod_in\": 126,\r\n", ""),
         {"Engine \"Atlantic\": conrod_in is missing"}},
        {"not a number",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"conrod_in\": \"NaN\""),
         {"Engine \"Atlantic\": conrod_in is the text \"NaN\", not a number"}},
        {"NaN is no JSON", "kestrow", Changed(renamed, "\"conrod_in\": 126", "\"conrod_in\": NaN"), {"not JSON"}},
        {"not finite",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"conrod_in\": 1e999"),
         {"number overflow parsing '1e999' (line 4: \"conrod_in\": 1e999,)"}},
        {"null",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"conrod_in\": null"),
         {"conrod_in is null, not a number"}},
        {"out of range",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"conrod_in\": -126"),
         {"Engine \"Atlantic\": conrod_in = -126 is outside its range"}},
        {"a code out of range",
         "kestrow",
         Changed(renamed, "\"valve_type\": 1", "\"valve_type\": 7"),
         {"Engine \"Atlantic\": valve_type = 7 is outside its range -1 or 1"}},
        {"not a whole number",
         "kestrow",
         Changed(renamed, "\"valve_type\": 1", "\"valve_type\": 1.5"),
         {"Engine \"Atlantic\": valve_type = 1.5 is not a whole number"}},
        {"a name of 30 characters",
         "kestrow",
         Changed(k, "\"Pacific 20x28\"", "\"Pacific 20x28 with a long name\""),
         {"Engine 1 of the file: name 'Pacific 20x28 with a long name' is 30 characters long; an engine name has "
          "at most 29"}},
        {"no name",
         "kestrow",
         Changed(k, "\"name\": \"Pacific 20x28\",\r\n", ""),
         {"Engine 1 of the file: name is missing"}},
        {"an empty name", "kestrow", Changed(k, "\"Pacific 20x28\"", "\"\""), {"Engine 1 of the file: name is empty"}},
        {"a line break in a name",
         "kestrow",
         Changed(k, "\"Pacific 20x28\"", "\"Pacific\\r\\n20x28\""),
         {"holds a control character"}},
        {"an escape in a name",
         "kestrow",
         Changed(k, "\"Pacific 20x28\"", "\"Pacific \\u001b[31m\""),
         {"holds a control character"}},
        {"a name not single-byte",
         "kestrow",
         Changed(k, "\"Pacific 20x28\"", "\"Pacific \\u20ac\""),
         {"holds a character that is not single-byte"}},
        {"a stored name without --replace",
         "kestrow",
         k,
         {"Engine \"Pacific 20x28\": an engine of that name is stored in", "already (--replace replaces it)"}},
        {"one of two stored", "kestrow", second, {"Engine \"Pacific 20x28\": an engine of that name is stored"}},
        {"a key given twice",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"conrod_in\": 126, \"conrod_in\": 130"),
         {"the key \"conrod_in\" is given twice in one object"}},
        {"the same name twice",
         "kestrow",
         renamed.substr(0, renamed.size() - 3) + "," + renamed.substr(1),
         {"Engine \"Atlantic\": the name is given twice (engines 1 and 2 of the file)"}},
        {"another unit",
         "kestrow",
         Changed(renamed, "\"conrod_in\": \"in\"", "\"conrod_in\": \"mm\""),
         {"Engine \"Atlantic\": conrod_in is given in \"mm\"; its unit is \"in\""}},
        {"a member that is no field",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"Conrd\": 126"),
         {"Engine \"Atlantic\": conrod_in is missing", "Engine \"Atlantic\": \"Conrd\" is no field"}},
        {"a name tail that does not fit",
         "kestrow",
         Changed(renamed, "    \"units\"", "    \"name_tail\": \"0102\",\r\n    \"units\""),
         {"Engine \"Atlantic\": name_tail is not 24 bytes in hex"}},
        {"a field under its old key too",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"conrod_in\": 126, \"Conrod\": 126"),
         {"Engine \"Atlantic\": conrod_in is given twice, also as Conrod"}},
        {"an old key out of range",
         "kestrow",
         Changed(renamed, "\"conrod_in\": 126", "\"Conrod\": -126"),
         {"Engine \"Atlantic\": conrod_in = -126 is outside its range"}},
        {"an old key in another unit",
         "kestrow",
         Changed(Changed(renamed, "\"conrod_in\": \"in\"", "\"Conrod\": \"mm\""), "\"conrod_in\": 126",
                 "\"Conrod\": 126"),
         {"Engine \"Atlantic\": Conrod is given in \"mm\"; its unit is \"in\""}},
        {"not an array", "kestrow", "{\"name\": \"Atlantic\"}", {"not a JSON array of engines"}},
        {"not an object", "kestrow", "[1]", {"Engine 1 of the file: is a number, not an engine object"}},
        {"Loco 5",
         "prenmoor",
         Changed(Changed(p, "\"Pacific 20x28\"", "\"Atlantic\""), "\"loco\": 1", "\"loco\": 5"),
         {"Engine \"Atlantic\": loco = 5 is outside its range 0 or 1"}},
        {"no cylinders",
         "prenmoor",
         Changed(Changed(p, "\"Pacific 20x28\"", "\"Atlantic\""), "\"nc\": 2", "\"nc\": 0"),
         {"Engine \"Atlantic\": nc = 0 is outside its range"}},
        {"a reserved field too short",
         "prenmoor",
         Changed(Changed(p, "\"Pacific 20x28\"", "\"Atlantic\""), "    \"units\"",
                 "    \"reserved\": \"00\",\r\n    \"units\""),
         {"Engine \"Atlantic\": reserved is not 24 bytes in hex"}},
    };
    // Both programs' files lie in the same folder and both are compared after each case, so an
    // import that touched the other program's file would be caught as well.
    const std::string kestrowFile = Sample("wal_data.dat"), prenmoorFile = Sample("eng_cyl.dat");
    WriteBytes(top / "a" / "wal_data.dat", kestrowFile);
    WriteBytes(top / "a" / "eng_cyl.dat", prenmoorFile);
    for (const auto& c : cases) {
        WriteBytes(Json(), c.text);
        const Outcome r = c.program == "kestrow" ? Text<KestrowEngine>({"--import", Json(), "--dir", A()})
                                                 : Text<PrenmoorEngine>({"--import", Json(), "--dir", A()});
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
        // Some cases list two parts, which shows that reading goes on after a problem: the
        // misspelt key gives both the missing field and the unknown member.
        for (const std::string& s : c.says)
            EXPECT_TRUE(Has(r.err, s)) << c.what << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, "nothing imported;")) << c.what;
        // Standard output stays empty, so a script reading it cannot take a refused import for one
        // that added engines.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(ReadBytes(top / "a" / "wal_data.dat"), kestrowFile) << c.what;
        EXPECT_EQ(ReadBytes(top / "a" / "eng_cyl.dat"), prenmoorFile) << c.what;
    }
    // Beside the record files just their lock files may remain; a temporary file left by a refused
    // import would fail here.
    const std::set<std::string> left{"wal_data.dat", "eng_cyl.dat", "wal_data.dat.lock", "eng_cyl.dat.lock"};
    for (const auto& e : fs::directory_iterator(top / "a"))
        EXPECT_EQ(left.count(e.path().filename().string()), 1u) << e.path();
}

// --replace replaces stored engines of the same names: the imported engines
// come first in the file, in the order of the text, the others follow as a
// save leaves them.
TEST_F(EngineTextTest, ImportWithReplace)
{
    WriteBytes(top / "a" / "wal_data.dat", Sample("wal_data.dat"));
    std::vector<KestrowEngine> engines = Records<KestrowEngine>(Sample("wal_data.dat"));
    // Copied before Conrod is changed below, so the added engine keeps the sample's value and the
    // replaced one alone gets 127.
    KestrowEngine atlantic = engines[0];
    shed::SetNameText(atlantic.Name, "Atlantic");
    engines[0].Conrod = 127;
    std::string text, problem;
    ASSERT_TRUE(shed::EnginesToText(std::vector<KestrowEngine>{atlantic, engines[0]}, text, problem));
    WriteBytes(Json(), text);
    const Outcome r = Text<KestrowEngine>({"--import", Json(), "--replace", "--dir", A()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The report follows the order of the text and tells for each engine whether its name was new
    // or already stored.
    EXPECT_EQ(r.out, "added: Atlantic\nreplaced: Pacific 20x28\n");
    const std::vector<KestrowEngine> after = Records<KestrowEngine>(ReadBytes(top / "a" / "wal_data.dat"));
    // Three sample engines and one new name make four; the replaced engine must not appear a
    // second time.
    ASSERT_EQ(after.size(), 4u);
    std::vector<std::string> names;
    for (const auto& e : after)
        names.push_back(shed::NameText(e.Name));
    EXPECT_EQ(names, (std::vector<std::string>{"Atlantic", "Pacific 20x28", "4-6-0 19x28 suspension link",
                                               "Mogul 18x26 slide valves"}));
    EXPECT_EQ(after[1].Conrod, 127);
}

// Two programs importing into one folder at the same time: every engine of
// both is kept.
TEST_F(EngineTextTest, TwoProcessesImportingAtOnceLoseNothing)
{
    // Many short imports rather than one long one, so that the two processes meet at the record
    // file often.
    constexpr int Imports = 100;
    const KestrowEngine pacific = Records<KestrowEngine>(Sample("wal_data.dat"))[0];
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t child = ::fork();
        // The child leaves through _exit, which runs no destructors and no more tests, so the
        // scratch folder and the test run stay the parent's.
        if (child == 0) {
            int failed = 0;
            // Each process has its own JSON file, so the record file and its lock are all they
            // compete for.
            const std::string json = (top / ("engines" + std::to_string(p) + ".json")).string();
            for (int i = 0; i < Imports; ++i) {
                KestrowEngine e = pacific;
                // The names differ between the processes and between rounds, so no import is
                // refused for a stored name and each must add one record.
                shed::SetNameText(e.Name, "Process " + std::to_string(p) + " engine " + std::to_string(i));
                std::string text, problem;
                shed::EnginesToText(std::vector<KestrowEngine>{e}, text, problem);
                WriteBytes(json, text);
                // A failed import is counted and the loop goes on; the exit status carries the
                // result to the parent, which cannot see the child's memory.
                if (Text<KestrowEngine>({"--import", json, "--dir", A()}).status != 0)
                    ++failed;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    // Both children must have ended before the record file is read, or it could still be growing.
    for (pid_t c : children) {
        int status = 0;
        ::waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::set<std::string> names;
    for (const auto& e : Records<KestrowEngine>(ReadBytes(top / "a" / "wal_data.dat")))
        names.insert(shed::NameText(e.Name));
    EXPECT_EQ(names.size(), 2u * Imports);
    // The set of names would hide an engine stored twice; the size does not. It must be 200 x 216
    // = 43200 bytes.
    EXPECT_EQ(fs::file_size(top / "a" / "wal_data.dat"), 2u * Imports * KestrowEngine::RecordSize);
}

// A record file that another program keeps locked: the import and the
// export give up with a message naming the file, status 1, nothing written.
TEST_F(EngineTextTest, LockedRecordFileIsNamed)
{
    WriteBytes(top / "a" / "eng_cyl.dat", Sample("eng_cyl.dat"));
    // The renamed engine would be accepted if the file were free, so the failure can come from the
    // lock alone.
    WriteBytes(Json(), Changed(PacificText("prenmoor"), "\"Pacific 20x28\"", "\"Atlantic\""));
    const std::string dataFile = (top / "a" / "eng_cyl.dat").string();
    // The pipe makes the parent wait until the child has tried for the lock; without it the import
    // could run first and succeed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // The lock is held on the separate lock file, not on the record file. It may not exist
        // yet, hence O_CREAT.
        const int fd = ::open(plat::FileLock::LockFileName(dataFile).c_str(), O_RDWR | O_CREAT, 0666);
        // Reports 'y' when both the open and the lock worked. The child then sleeps with the
        // descriptor open, because the lock lasts as long as that does.
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    // Starts as 'n', so a read that brings nothing counts as a lock that was not taken.
    char ok = 'n';
    (void)!::read(ready[0], &ok, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // Keeps the test short: each of the two commands waits out the full time. The value appears in
    // the message checked below.
    plat::FileLock::SetWaitMilliseconds(100);
    // Both commands run while the child holds the lock, and their results are judged after it is
    // gone. An export needs the lock too, although it changes nothing in the record file.
    const Outcome im = Text<PrenmoorEngine>({"--import", Json(), "--dir", A()});
    const Outcome ex = Text<PrenmoorEngine>({"--export", (top / "out.json").string(), "--dir", A()});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // Asserted after the child has been killed; a failed assertion leaves the test at once and
    // would otherwise leave the child asleep behind it.
    ASSERT_EQ(ok, 'y');
    EXPECT_EQ(im.status, 1);
    EXPECT_TRUE(Has(im.err, "prenmoor: engines not stored, " + dataFile +
                                " is unchanged: it is in use by another "
                                "program (its lock file " +
                                dataFile + ".lock was not free within 100 ms)"))
        << im.err;
    EXPECT_EQ(ReadBytes(dataFile), Sample("eng_cyl.dat"));
    EXPECT_EQ(ex.status, 1);
    EXPECT_TRUE(Has(ex.err, "Cannot read " + dataFile + ": it is in use by another program")) << ex.err;
    EXPECT_FALSE(fs::exists(top / "out.json"));
}

} // namespace

namespace {

// An export never writes over the programs' own files, by name or through a
// link; an import never waits on a FIFO and refuses a file too large to be
// one of engines.
TEST_F(EngineTextTest, ExportAndImportKeepToFilesOfTheirOwn)
{
    const std::string records = Sample("wal_data.dat");
    WriteBytes(top / "a" / "wal_data.dat", records);
    WriteBytes(top / "a" / "valve.bin", std::string(1560, '\1'));
    // The link has a harmless name of its own, so it can be refused just by following it to the
    // record file.
    fs::create_symlink(top / "a" / "wal_data.dat", top / "a" / "link.json");
    // Results.txt is not in the folder, so a name can be refused before there is a file to
    // protect; the check below makes sure it was not created either.
    for (const std::string target :
         {"wal_data.dat", "valve.bin", "Results.txt", "BINPSTM.BIN", "wal_data.dat.lock", "link.json"}) {
        const Outcome r = Text<KestrowEngine>({"--export", (top / "a" / target).string(), "--dir", A()});
        EXPECT_EQ(r.status, 2) << target << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, "would write over")) << r.err;
    }
    EXPECT_EQ(ReadBytes(top / "a" / "wal_data.dat"), records);
    EXPECT_EQ(ReadBytes(top / "a" / "valve.bin"), std::string(1560, '\1'));
    EXPECT_FALSE(fs::exists(top / "a" / "Results.txt"));

    const std::string fifo = (top / "fifo.json").string();
    // Nobody writes to this FIFO. A plain open for reading would block until someone did, and the
    // test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    Outcome r = Text<KestrowEngine>({"--import", fifo, "--dir", A()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "it is not a regular file")) << r.err;

    const fs::path large = top / "large.json";
    WriteBytes(large, "[");
    // One byte over the limit: 64 x 1048576 + 1 = 67108865. Growing the file by its size fills it
    // with zeros and saves writing them from here.
    fs::resize_file(large, (64ull << 20) + 1);
    r = Text<KestrowEngine>({"--import", large.string(), "--dir", A()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "64 MB at most")) << r.err;
    EXPECT_EQ(ReadBytes(top / "a" / "wal_data.dat"), records);
}

} // namespace

namespace {

// A record file may hold an engine outside the ranges of its fields: its
// export names it, and --import --as-stored takes it back as it was, byte for
// byte; a plain import refuses it.
TEST_F(EngineTextTest, AnEngineOutsideItsRangesRoundTripsAsStored)
{
    std::vector<KestrowEngine> engines = Records<KestrowEngine>(Sample("wal_data.dat"));
    // The change is made in the record itself and written as bytes, past the range check that an
    // import would apply.
    engines[0].Conrod = -126; // outside its range
    const std::string file = Bytes(engines);
    WriteBytes(top / "a" / "wal_data.dat", file);
    const Outcome ex = Text<KestrowEngine>({"--export", Json(), "--dir", A()});
    // The export still succeeds: an engine out of range is written in full, and the warning tells
    // the user which option takes it back.
    ASSERT_EQ(ex.status, 0) << ex.err;
    EXPECT_TRUE(Has(ex.err, "warning: Engine \"" + shed::NameText(engines[0].Name) + "\": conrod_in = -126")) << ex.err;
    EXPECT_TRUE(Has(ex.err, "--as-stored")) << ex.err;

    Outcome im = Text<KestrowEngine>({"--import", Json(), "--dir", B()});
    EXPECT_EQ(im.status, 2);
    // The refused import must not create a record file in a folder that had none.
    EXPECT_FALSE(fs::exists(top / "b" / "wal_data.dat"));
    im = Text<KestrowEngine>({"--import", Json(), "--as-stored", "--dir", B()});
    ASSERT_EQ(im.status, 0) << im.err;
    EXPECT_EQ(ReadBytes(top / "b" / "wal_data.dat"), file);

    // Not a finite number is refused even so.
    const std::string text = ReadBytes(Json());
    const std::string conrod = "\"conrod_in\": -126";
    const auto at = text.find(conrod);
    ASSERT_NE(at, std::string::npos);
    // Swaps the value for a number that is too large for a double. --as-stored lifts the check of
    // the ranges, not the need for a finite number.
    WriteBytes(Json(), text.substr(0, at) + "\"conrod_in\": 1e999" + text.substr(at + conrod.size()));
    // --replace is given because the engines are stored in "b" by now; without it their names
    // alone would be reason enough to refuse.
    im = Text<KestrowEngine>({"--import", Json(), "--as-stored", "--replace", "--dir", B()});
    EXPECT_EQ(im.status, 2);
    EXPECT_EQ(ReadBytes(top / "b" / "wal_data.dat"), file);
}

// A text of many engines: its problems are listed up to a hundred and the
// rest counted, whatever their number; a valid text of many engines goes
// in whole, and an import on a folder that holds them already names them.
TEST_F(EngineTextTest, ManyEnginesAreReadOneAtATime)
{
    // Each engine has a name and nothing else, written with the record's own key, so every one of
    // its fields is a problem to report.
    std::string small = "[";
    constexpr int count = 200000;
    for (int i = 0; i < count; ++i)
        small.append(i ? "," : "").append("{\"Name\":\"E").append(std::to_string(i)).append("\"}");
    small += "]";
    std::vector<KestrowEngine> engines;
    std::vector<std::string> problems;
    EXPECT_FALSE(shed::EnginesFromText(small, engines, problems));
    // A hundred problems and one line that counts the rest. With Kestrow's 24 fields there are
    // 200000 x 24 = 4800000 problems, so the last line speaks of 4799900 more.
    ASSERT_EQ(problems.size(), 101u);
    EXPECT_TRUE(engines.empty());
    const std::size_t fields = shed::KestrowFields().size();
    EXPECT_EQ(problems.back(), "... and " + std::to_string(count * fields - 100) + " more problems");

    const KestrowEngine sample = Records<KestrowEngine>(Sample("wal_data.dat"))[0];
    // Copies of one valid engine that differ in their names, E0 to E19999. Setting a shorter name
    // leaves the old letters after the NUL, so the tails take part in the comparison of bytes
    // below.
    std::vector<KestrowEngine> many(20000, sample);
    for (std::size_t i = 0; i < many.size(); ++i)
        shed::SetNameText(many[i].Name, std::string("E").append(std::to_string(i)));
    std::string text, problem;
    ASSERT_TRUE(shed::EnginesToText(many, text, problem)) << problem;
    WriteBytes(Json(), text);
    Outcome im = Text<KestrowEngine>({"--import", Json(), "--dir", A()});
    ASSERT_EQ(im.status, 0) << im.err;
    EXPECT_EQ(ReadBytes(top / "a" / "wal_data.dat"), Bytes(many));
    im = Text<KestrowEngine>({"--import", Json(), "--dir", A()});
    EXPECT_EQ(im.status, 2);
    // The very last engine of the text is looked for, so reporting must not end before it. On
    // failure 300 characters are printed, not the whole long message.
    EXPECT_TRUE(Has(im.err, "\"E19999\": an engine of that name is stored")) << im.err.substr(0, 300);
    // Replacing each engine by itself must change neither the order nor the number of records, so
    // the file has to come out the same.
    im = Text<KestrowEngine>({"--import", Json(), "--replace", "--dir", A()});
    ASSERT_EQ(im.status, 0) << im.err;
    EXPECT_EQ(ReadBytes(top / "a" / "wal_data.dat"), Bytes(many)) << "each replaced where it stood";

    // A stop request between two engines ends the reading.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(shed::EnginesFromText(text, engines, problems, false, &stop));
    EXPECT_TRUE(engines.empty());
    EXPECT_EQ(problems, std::vector<std::string>{"stopped before the whole file was read"});
}

// SIGINT during a long import: the program stops within moments with 130,
// and the record file is as it was.
TEST_F(EngineTextTest, AnImportStoppedBySigintLeavesTheRecordFile)
{
    std::string text = "[";
    // About 59 million bytes: most entries take 20 with their comma. That is long enough to be
    // interrupted and still below the 64 MB limit, past which the import would be refused unread.
    for (int i = 0; i < 3000000; ++i)
        text.append(i ? "," : "").append("{\"Name\":\"E").append(std::to_string(i)).append("\"}");
    text += "]";
    WriteBytes(Json(), text);
    const std::string before = Sample("wal_data.dat");
    WriteBytes(top / "a" / "wal_data.dat", before);
    // No byte is sent through this pipe. The parent's read returns at end of file, once the child
    // has closed its copy of the writing end and the parent its own.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(ready[1]); // the parent's read ends: the child is about to start
        // Run to its end, this import would be refused with status 2 for its missing fields, so a
        // signal that came too late cannot pass for the 130 expected.
        const Outcome o = Text<KestrowEngine>({"--import", Json(), "--dir", A()});
        std::fputs(o.err.c_str(), stderr);
        ::_exit(o.status);
    }
    ::close(ready[1]);
    char c;
    (void)::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::usleep(300000); // well into the reading, which takes seconds
    ::kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit by its own means shows that the signal was handled; under the default action SIGINT
    // would have killed the child.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not stopped";
    // 128 plus the signal's number, 2 for SIGINT, as shells report it.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(ReadBytes(top / "a" / "wal_data.dat"), before);
}

// Bytes after the last whole record (a record cut short) are not carried
// into the file a change writes, and the user is told so.
TEST_F(EngineTextTest, TrailingBytesOfARecordFileAreToldWhenDropped)
{
    const std::string sample = Sample("wal_data.dat");
    // 100 bytes are fewer than the 216 of a record, so they can only be a remainder after the
    // whole ones.
    WriteBytes(top / "a" / "wal_data.dat", sample + std::string(100, '\x5a'));
    const KestrowEngine one = Records<KestrowEngine>(sample)[0];
    std::string text, problem;
    KestrowEngine renamed = one;
    // A new name makes the import an addition, so it goes through without --replace and has to
    // write the file anew.
    shed::SetNameText(renamed.Name, "Another");
    ASSERT_TRUE(shed::EnginesToText(std::vector<KestrowEngine>{renamed}, text, problem));
    WriteBytes(Json(), text);
    const Outcome im = Text<KestrowEngine>({"--import", Json(), "--dir", A()});
    ASSERT_EQ(im.status, 0) << im.err;
    EXPECT_TRUE(Has(im.err, "warning: " + (top / "a" / "wal_data.dat").string() +
                                " ended in 100 bytes that made no whole engine record (216 bytes)"))
        << im.err;
    // One record more than the sample and none of the 100 bytes. Had they stayed in between, the
    // records after them would be read from the wrong offsets.
    EXPECT_EQ(ReadBytes(top / "a" / "wal_data.dat").size(), sample.size() + KestrowEngine::RecordSize);

    // The form's save says it in a box of its own.
    WriteBytes(top / "b" / "wal_data.dat", sample + "xyz");
    plat::RecordingUi ui;
    // The store has to be given a list to fill; this one drops the names because the test looks at
    // messages alone.
    struct : shed::IPickList {
        void AddItem(const std::string&) override {}
    } picks;
    shed::TShed<KestrowEngine> store((top / "b" / "wal_data.dat").string(), ui, picks);
    // Counts the messages about the 3 bytes among those shown so far, so it can be asked again
    // after each save.
    const auto told = [&] {
        const std::vector<std::string> texts = ui.Texts();
        return std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return Has(t, "ended in 3 bytes that made no whole engine record");
        });
    };
    ASSERT_TRUE(store.SaveEngine(renamed));
    EXPECT_EQ(told(), 1) << ui.Texts().back();
    // The first save has already written the file without the 3 bytes. This one finds whole
    // records alone, so the count must stay at 1.
    ASSERT_TRUE(store.SaveEngine(one));
    EXPECT_EQ(told(), 1) << "told once, when dropped";
}

} // namespace

// The headless sweep: kestrow --batch / --list / --help.
#include "Display.h"
#include "KestrowCli.h"
#include "KestrowCommand.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kestrow {
namespace {

using test::ReadBytes;

// KESTROW_FIXTURES_DIR is a macro defined outside this code; the slash is added here, so callers
// give the bare file name, such as pacific_p30.valve.bin.
std::string Fixture(const std::string& name) { return std::string(KESTROW_FIXTURES_DIR) + "/" + name; }

using Run = test::KestrowRun;
using test::Kestrow;

// A working folder holding the sample engines.
struct SampleFolder {
    ScratchFolder dir;
    // The runs find their engines in wal_data.dat in the folder given by --dir. Each test builds
    // its own folder, so the files one test leaves cannot satisfy the checks of another.
    SampleFolder() { test::WriteBytes(dir.File("wal_data.dat"), SampleEngineFile()); }
};

// Plain substring search, case and blanks included: it does not say where the part stands. A check
// that needs the start of a text uses rfind(part, 0) == 0 instead.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Batch, SweepOfASampleEngine)
{
    SampleFolder f;
    const auto r = Kestrow({"--batch", "--engine", "Pacific 20x28", "--angle", "30", "--dir", f.dir.Path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Has(r.out, "ENGINE: Pacific 20x28\n"));
    EXPECT_TRUE(Has(r.out, "In mid-gear the lifting arm points down 9.854 deg."));
    // The columns are back, then front: 78.28 is what the JSON test below expects as
    // cutoff_front_pct for the same engine and angle.
    EXPECT_TRUE(Has(r.out, "Cut off                             74.71       78.28\n"));
    EXPECT_TRUE(Has(r.out, "Lead                                0.2501      0.2501\n"));
    EXPECT_TRUE(Has(r.out, "Return crank lags main crank by     95 deg.\n"));
    EXPECT_TRUE(Has(r.out, "Length of return crank     =        15.94\n"));
    // The files are those of the form.
    EXPECT_EQ(ReadBytes(f.dir.File("results.txt")), ReadBytes(Fixture("pacific_p30.results.txt")));
    // Compared byte for byte, so a change in the last bit of a stored figure fails here even when
    // the rounded texts above stay the same.
    EXPECT_EQ(ReadBytes(f.dir.File("valve.bin")), ReadBytes(Fixture("pacific_p30.valve.bin")));
}

TEST(Batch, JsonHoldsTheLabelTextsTheFiguresAndTheWarnings)
{
    SampleFolder f;
    // Written as --engine=NAME and --angle=DEG, where the test above gives name and value as two
    // arguments; both forms must be accepted.
    const auto r = Kestrow({"--batch", "--engine=Pacific 20x28", "--angle=30", "--json", "--dir", f.dir.Path()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The texts of the results form and the unrounded figures, by the keys
    // of the figures.
    for (const char* key : {"engine",
                            "angle_deg",
                            "shown",
                            "mid_gear_arm_angle_text",
                            "die_deflection_in",
                            "ecc_rod_length_in",
                            "return_crank_length_in",
                            "return_crank_phase_text",
                            "return_crank_phase_deg",
                            "link_min_deg",
                            "link_max_deg",
                            "admission_back_pct",
                            "admission_front_pct",
                            "cutoff_back_pct",
                            "cutoff_front_pct",
                            "release_back_pct",
                            "release_front_pct",
                            "compression_back_pct",
                            "compression_front_pct",
                            "lead_back_in",
                            "lead_front_in",
                            "port_opening_back_in",
                            "port_opening_front_in",
                            "values",
                            "return_crank_angle_rad",
                            "link_min_rad",
                            "link_max_rad",
                            "mid_gear_arm_angle_rad",
                            "arm_angle_rad",
                            "valve_travel_max_in",
                            "valve_travel_min_in",
                            "valve_travel_centre_in",
                            "crank_direction",
                            "warnings"})
        EXPECT_TRUE(Has(r.out, std::string("\"") + key + "\": ")) << key;
    EXPECT_TRUE(Has(r.out, "\"cutoff_front_pct\": \"78.28\""));
    // The label text is passed on untrimmed, with the blanks at both ends.
    EXPECT_TRUE(Has(r.out, "\"mid_gear_arm_angle_text\": \" down 9.854 deg. \""));
    EXPECT_TRUE(Has(r.out, "\"warnings\": []"));
    // Standard output must be the one JSON object and nothing else: no heading before the brace
    // and only a line end after it.
    EXPECT_EQ(r.out.front(), '{');
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");

    // Out of its range the suspension-link engine cannot be assembled: the
    // run ends, writes its files and lists the warning, and its status says
    // that its results are not reliable.
    std::remove(f.dir.File("results.txt").c_str());
    // The good run above wrote both files. Unless both are removed, the checks below would pass on
    // those even if the unreliable run wrote nothing.
    std::remove(f.dir.File("valve.bin").c_str());
    const auto w = Kestrow(
        {"--batch", "--engine", "4-6-0 19x28 suspension link", "--angle", "-35", "--json", "--dir", f.dir.Path()});
    // Status 3 is kept apart from 1, a run that failed, and 2, a wrong command line: here the
    // files and the report do exist.
    EXPECT_EQ(w.status, 3);
    EXPECT_FALSE(ReadBytes(f.dir.File("results.txt")).empty());
    EXPECT_EQ(ReadBytes(f.dir.File("valve.bin")).size(), 1560u);
    EXPECT_TRUE(Has(w.out, "\"warnings\": [\"The gear cannot be assembled at step"));
    // The warning also goes to standard error, with its caption in brackets, so standard output
    // stays JSON.
    EXPECT_TRUE(Has(w.err, "[Message] The gear cannot be assembled at step"));
}

TEST(Batch, ListAndHelp)
{
    SampleFolder f;
    const auto list = Kestrow({"--list", "--dir", f.dir.Path()});
    EXPECT_EQ(list.status, 0);
    // In order of name, digits before letters. NamesAsTheFormHasThem shows that the order does not
    // come from the record file.
    EXPECT_EQ(list.out, "4-6-0 19x28 suspension link\nMogul 18x26 slide valves\nPacific 20x28\n");
    const auto help = Kestrow({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Has(help.out, "kestrow --batch --engine NAME --angle DEG [--json]"));
    // The count is that of argc, the program name included, so 1 means no arguments at all.
    EXPECT_FALSE(plat::cli::StartsDesktop(2)); // kestrow --list
    EXPECT_TRUE(plat::cli::StartsDesktop(1));  // kestrow
}

TEST(Batch, ErrorsGoToStandardErrorWithAStatus)
{
    SampleFolder f;
    const std::string dir = f.dir.Path();
    // Status 2 means the command line itself is wrong; status 1 means it was understood but the
    // work failed, as with an unknown engine or an unreadable file. The err text need only occur
    // somewhere in standard error.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {"engine not found",
         {"--batch", "--engine", "Atlantic", "--angle", "30", "--dir", dir},
         1,
         "[Message] Engine not found"},
        {"angle not a number",
         {"--batch", "--engine", "Pacific 20x28", "--angle", "thirty", "--dir", dir},
         2,
         "kestrow: --angle: 'thirty' is not a valid floating point value"},
        {"angle beyond a double",
         {"--batch", "--engine", "Pacific 20x28", "--angle", "1e309", "--dir", dir},
         2,
         "kestrow: --angle: '1e309' is not a valid floating point value"},
        {"angle not finite",
         {"--batch", "--engine", "Pacific 20x28", "--angle", "nan", "--dir", dir},
         2,
         "kestrow: --angle: 'nan' is not a valid floating point value"},
        {"no engine file", {"--list", "--dir", dir + "/nowhere"}, 1, "cannot read the engine file"},
        {"no angle", {"--batch", "--engine", "Pacific 20x28", "--dir", dir}, 2, "--batch needs"},
        {"unknown argument",
         {"--batch", "--engine", "Pacific 20x28", "--angle", "3", "--fast"},
         2,
         "unknown argument '--fast'"},
        {"nothing to do", {}, 2, "nothing to do"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Kestrow(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(Has(r.err, c.err)) << r.err;
        // A failed command leaves standard output empty, so a script reading it never takes an
        // error text for a result.
        EXPECT_EQ(r.out, "");
    }
}

TEST(Batch, AngleOutsideItsRangeIsAWrongCommandLine)
{
    SampleFolder f;
    // Both limits belong to the range: 90 and -90 run, 90.0001 does not. 1e300 is a valid double
    // and so fails on the range, while 1e309 in the test above already fails as a number.
    const struct {
        const char* angle;
        int status;
    } cases[] = {
        {"90.0001", 2}, {"-100", 2}, {"1000", 2}, {"1e300", 2}, {"-1E3", 2}, {"90", 0}, {"-90", 0}, {"-0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        // An accepted angle leaves results.txt behind. Removing it before each run keeps the check
        // below independent of the order of the cases.
        std::remove(f.dir.File("results.txt").c_str());
        const auto r = Kestrow({"--batch", "--engine", "Pacific 20x28", "--angle", c.angle, "--dir", f.dir.Path()});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 2) {
            // The angle is quoted as typed, 1e300 or -1E3, not as a reformatted number.
            EXPECT_EQ(r.err.rfind(std::string("kestrow: --angle ") + c.angle + " is outside -90 .. 90 (", 0), 0u)
                << r.err;
            EXPECT_TRUE(Has(r.err, "\n\nUsage:\n"));
            EXPECT_EQ(r.out, "");
            EXPECT_FALSE(test::Exists(f.dir.File("results.txt"))) << "nothing is run";
        }
    }
}

TEST(Batch, ListEscapesWhatCannotBePrinted)
{
    // A record file of random bytes: whatever its names hold, the list shows
    // printable ASCII only, one name a line.
    ScratchFolder dir;
    std::vector<std::uint8_t> bytes(shed::KestrowEngine::RecordSize * 40);
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same bytes on every run
    // and platform, so a failure can be repeated.
    std::uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly: the
        // lowest one merely alternates.
        b = static_cast<std::uint8_t>(x >> 24);
    }
    // One name spelt out: an escape sequence, a DEL and Latin-1 letters.
    const char name[] = "Esc\x1b[31m red\x7f \xe9t\xe9";
    // Overwrites the start of the first record, where the name lies. sizeof counts the closing
    // NUL, which ends the name after 17 bytes, before the random ones.
    std::copy(name, name + sizeof name, bytes.begin());
    test::WriteBytes(dir.File("wal_data.dat"), bytes);
    const auto r = Kestrow({"--list", "--dir", dir.Path()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Unsigned, so that a byte such as 0xE9 is compared and printed as 233, not as a negative
    // number where char is signed.
    for (unsigned char c : r.out)
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << "byte " << int(c);
    EXPECT_TRUE(Has(r.out, "Esc\\u001b[31m red\\u007f \\u00e9t\\u00e9\n")) << r.out;
    EXPECT_GE(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

// Names as the form has them: the first 29 bytes up to a NUL. A stored name
// of 30 to 32 bytes without a NUL is listed by its first 29 and found by
// them; an --engine longer than 29 is refused rather than cut to match;
// whatever prints a name escapes what cannot be printed, as --list does.
TEST(Batch, NamesAsTheFormHasThem)
{
    ScratchFolder dir;
    const std::string head = "Pacific 20x28 stored elsewhe"; // 28 + 1 below
    std::vector<std::uint8_t> bytes;
    // Appends one record: the Pacific's dimensions under another name, so that every engine here
    // can be swept. nameBytes may not exceed the name field or the text with its NUL; the zero
    // fill ends a shorter name.
    const auto add = [&](const std::string& name, std::size_t nameBytes) {
        shed::KestrowEngine e = test::Pacific();
        e.Name.fill(0);
        std::memcpy(e.Name.data(), name.data(), nameBytes);
        bytes.resize(bytes.size() + shed::KestrowEngine::RecordSize);
        // The record goes into the last RecordSize bytes. The address must be taken after the
        // resize, which may move the buffer.
        e.Encode(bytes.data() + bytes.size() - shed::KestrowEngine::RecordSize);
    };
    // The text has 35 characters but only 32 are copied, so the field ends in "elsewher of" and is
    // full. Its first 29 bytes end in "elsewher", which is stored29 below.
    add(head + "r of 32", 32); // no NUL at all
    add("Esc\x1b[31mRed", 12);
    add("Line\r\nbreak", 11);
    test::WriteBytes(dir.File("wal_data.dat"), bytes);
    const std::string stored29 = head + "r";
    const std::string escaped = "Esc\\u001b[31mRed";

    const auto list = Kestrow({"--list", "--dir", dir.Path()});
    EXPECT_EQ(list.out, escaped + "\nLine\\r\\nbreak\n" + stored29 + "\n");

    // results.txt: the name's control characters escaped, the first line one
    // line; the rest of the file as ever.
    const auto broken = Kestrow({"--batch", "--engine", "Line\r\nbreak", "--angle", "8", "--dir", dir.Path()});
    EXPECT_EQ(broken.status, 0) << broken.err;
    const std::string results = dir.Read("results.txt");
    // Were the name's own line break written raw, the text up to the first CR LF would be just
    // "Line". The angle is padded to five places.
    EXPECT_EQ(results.substr(0, results.find("\r\n")), "Line\\r\\nbreak: Lifting arm at   8.0 deg");

    const auto found = Kestrow({"--batch", "--engine", stored29, "--angle", "8", "--dir", dir.Path()});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_TRUE(Has(found.out, "ENGINE: " + stored29 + "\n"));

    // The raw bytes are given and matched against the stored name; escaping belongs to the output
    // alone. The cutoff and schedule runs below must do the same.
    const auto control = Kestrow({"--batch", "--engine", "Esc\x1b[31mRed", "--angle", "8", "--dir", dir.Path()});
    EXPECT_EQ(control.status, 0) << control.err;
    EXPECT_TRUE(Has(control.out, "ENGINE: " + escaped + "\n"));
    const auto cutoff = Kestrow({"--cutoff", "40", "--engine", "Esc\x1b[31mRed", "--dir", dir.Path()});
    EXPECT_EQ(cutoff.status, 0) << cutoff.err;
    EXPECT_TRUE(Has(cutoff.out, "ENGINE: " + escaped + "\n"));
    const auto schedule = Kestrow(
        {"--schedule", "--engine", "Esc\x1b[31mRed", "--from", "0", "--to", "10", "--step", "5", "--dir", dir.Path()});
    EXPECT_EQ(schedule.status, 0) << schedule.err;
    EXPECT_TRUE(Has(schedule.out, "ENGINE: " + escaped + "\n"));
    for (const auto* r : {&list, &found, &control, &cutoff, &schedule})
        EXPECT_EQ(r->out.find('\x1b'), std::string::npos);

    // 29 characters plus 10 make 39. The first 29 are a stored name, so a command that cut the
    // argument to length would find an engine and succeed.
    const std::string forty = stored29 + " and more.";
    ASSERT_EQ(forty.size(), 39u);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--batch", "--engine", head + "r of 32", "--angle", "8"},
          std::vector<std::string>{"--batch", "--engine", forty, "--angle", "8"},
          std::vector<std::string>{"--schedule", "--engine", forty},
          std::vector<std::string>{"--cutoff", "40", "--engine", forty},
          std::vector<std::string>{"--export", dir.File("out.json"), "--engine", forty}}) {
        std::vector<std::string> withDir = args;
        withDir.insert(withDir.end(), {"--dir", dir.Path()});
        const auto r = Kestrow(withDir);
        EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, "characters long; an engine name has at most 29")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The name is refused before the export file is created.
    EXPECT_FALSE(test::Exists(dir.File("out.json")));
}

TEST(Batch, FilesThatCannotBeWrittenFailTheRun)
{
    SampleFolder f;
    // A folder of that name makes opening results.txt for writing fail, even for a user whom file
    // permissions do not stop.
    ASSERT_EQ(::mkdir(f.dir.File("results.txt").c_str(), 0755), 0);
    const auto r = Kestrow({"--batch", "--engine", "Pacific 20x28", "--angle", "30", "--dir", f.dir.Path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "[Message] Can't open Results file"));
    EXPECT_EQ(r.out, "");
    // When results.txt cannot be opened, valve.bin is not written either, so no valve file is left
    // without its results.
    EXPECT_FALSE(test::Exists(f.dir.File("valve.bin")));
}

TEST(Batch, FaultInTheSweep)
{
    // An engine whose connecting rod is shorter than its crank.
    ScratchFolder dir;
    // The record must still be named "Pacific 20x28", since the run below asks for that engine.
    const shed::KestrowEngine e = test::ShortConrod();
    std::vector<std::uint8_t> bytes(shed::KestrowEngine::RecordSize);
    e.Encode(bytes.data());
    test::WriteBytes(dir.File("wal_data.dat"), bytes);
    const auto r = Kestrow({"--batch", "--engine", "Pacific 20x28", "--angle", "30", "--json", "--dir", dir.Path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Two lines are expected: the report of the failed square root, then the floating point error
    // that ends the run.
    EXPECT_TRUE(Has(r.err, "sqrt: DOMAIN error\n"));
    EXPECT_TRUE(Has(r.err, "error: Invalid floating point operation\n"));
    // The fault ends the run before results.txt is created, and even with --json no partial object
    // is printed.
    EXPECT_FALSE(test::Exists(dir.File("results.txt")));
}

} // namespace
} // namespace kestrow

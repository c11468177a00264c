// Engines that cannot be a valve gear are refused where a run starts, with a
// message naming the field and its range, and nothing is written: the
// headless sweep, the schedule, the cut-off finder and "GET    RESULTS".
#include "EngineFields.h"
#include "KestrowCli.h"
#include "KestrowCommand.h"
#include "RecordingUi.h"
#include "ResultsSession.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace kestrow {
namespace {

using test::ReadBytes;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

using Run = test::KestrowRun;
using test::Kestrow;

// `engine` with one field set by its record name.
shed::KestrowEngine With(shed::KestrowEngine engine, const char* field, double value)
{
    for (const auto& f : shed::KestrowFields())
        if (std::strcmp(f.name, field) == 0) {
            f.set(engine, value);
            return engine;
        }
    ADD_FAILURE() << "no field " << field;
    return engine;
}

// A working folder whose wal_data.dat holds `engine`, beside the files of an
// earlier "Go" that a refused run must leave as they are.
struct Folder {
    ScratchFolder dir;
    const std::vector<std::uint8_t> oldResults{'o', 'l', 'd', '\r', '\n'};
    const std::vector<std::uint8_t> oldValve = std::vector<std::uint8_t>(1560, 0x5a);

    explicit Folder(const shed::KestrowEngine& engine)
    {
        std::vector<std::uint8_t> bytes(shed::KestrowEngine::RecordSize);
        engine.Encode(bytes.data());
        test::WriteBytes(dir.File("wal_data.dat"), bytes);
        test::WriteBytes(dir.File("results.txt"), oldResults);
        test::WriteBytes(dir.File("valve.bin"), oldValve);
    }
    bool Untouched() const
    {
        return ReadBytes(dir.File("results.txt")) == oldResults && ReadBytes(dir.File("valve.bin")) == oldValve;
    }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Ranges, AFieldOutsideItsRangeIsNamedAndNothingIsWritten)
{
    const std::string pacific = "Engine \"Pacific 20x28\": ";
    const std::string suspension = "Engine \"4-6-0 19x28 suspension link\": ";
    const std::string length = "0 .. 1000 in, 0 excluded";
    // The command line names the record's field; the form's box the label
    // beside the dimension's box, with the value and range as the box shows
    // them (the main crank is half the stroke).
    const struct {
        shed::KestrowEngine engine;
        const char* field;
        double value;
        std::string message;
        std::string form;
    } cases[] = {
        {test::Pacific(), "Conrod", -126, pacific + "Conrod = -126 is outside its range " + length,
         pacific + "Connecting rod = -126 is outside its range " + length},
        {test::Pacific(), "Mcrank", -28, pacific + "Mcrank = -28 is outside its range " + length,
         pacific + "Main crank = -14 is outside its range 0 .. 500 in, 0 excluded"},
        {test::Pacific(), "Rcrank", 0, pacific + "Rcrank = 0 is outside its range " + length,
         pacific + "Return crank = 0 is outside its range " + length},
        {test::Pacific(), "CrtoLt", 1e308, pacific + "CrtoLt = 1E308 is outside its range " + length,
         pacific + "Crankshaft to Link trunnion (h) = 1E308 is outside its range " + length},
        {test::Pacific(), "CrtoLav", -2000, pacific + "CrtoLav = -2000 is outside its range -1000 .. 1000 in",
         pacific + "Crankshaft to Weighshaft (v) = -2000 is outside its range -1000 .. 1000 in"},
        {test::Pacific(), "Bset", 60, pacific + "Bset = 60 is outside its range -45 .. 45 deg",
         pacific + "Backset angle (deg) = 60 is outside its range -45 .. 45 deg"},
        {test::Pacific(), "Slap", 0, pacific + "Slap = 0 is outside its range " + length,
         pacific + "Steam Lap = 0 is outside its range " + length},
        {test::Pacific(), "Port", -1.75, pacific + "Port = -1.75 is outside its range " + length,
         pacific + "Port width = -1.75 is outside its range " + length},
        {test::Pacific(), "ValveType", 7, pacific + "ValveType = 7 is outside its range -1 or 1",
         pacific + "Valve type = 7 is outside its range -1 or 1"},
        {test::Pacific(), "RadiusRodType", 0, pacific + "RadiusRodType = 0 is outside its range -1 or 1",
         pacific + "Radius Rod = 0 is outside its range -1 or 1"},
        {test::Pacific(), "CombTop", 45,
         pacific + "CombTop = 45 in must be shorter than the combination lever, Comb = 40 in",
         pacific + "Comb. lev. top section = 45 in must be shorter than the combination lever, Combination lever = "
                   "40 in"},
        {test::SuspensionEngine(), "Susp", -14, suspension + "Susp = -14 is outside its range " + length,
         suspension + "Suspension link = -14 is outside its range " + length},
        {test::SuspensionEngine(), "Susploc", 0, suspension + "Susploc = 0 is outside its range " + length,
         suspension + "Location of suspension point = 0 is outside its range " + length},
        {test::Pacific(), "Larm", NaN, pacific + "Larm = NaN is not a finite number (its range is " + length + ")",
         pacific + "Lifting Arm = NaN is not a finite number (its range is " + length + ")"},
        {test::Pacific(), "PrVs", -Inf, pacific + "PrVs = -Inf is not a finite number (its range is -1000 .. 1000 in)",
         pacific + "Piston rod - valve spindle (v) = -Inf is not a finite number (its range is -1000 .. 1000 in)"},
        // A slot-and-die gear takes no part of its suspension link, but a
        // damaged value there is named all the same.
        {test::Pacific(), "Susp", Inf, pacific + "Susp = +Inf is not a finite number (its range is " + length + ")",
         pacific + "Suspension link = +Inf is not a finite number (its range is " + length + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        const shed::KestrowEngine engine = With(c.engine, c.field, c.value);
        const std::string name = shed::NameText(engine.Name);
        Folder f(engine);
        const auto r = Kestrow({"--batch", "--engine", name, "--angle", "30", "--dir", f.dir.Path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "kestrow: " + c.message + "\n");
        EXPECT_TRUE(f.Untouched());

        // "GET    RESULTS" on the form: the message in the form's words in a
        // box, the engine is not loaded and "Go" has nothing to run.
        plat::RecordingUi ui;
        ResultsSession s(ui);
        s.SetWorkDir(f.dir.Path());
        EXPECT_FALSE(plat::RunHandler(ui, [&] { s.ShowEngine(engine); }));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.form});
        EXPECT_TRUE(f.Untouched());
    }
}

TEST(Ranges, LegitimateOddValuesAreRun)
{
    // Heights below the piston-rod axis, a drop arm ahead of the crosshead
    // pin, an exhaust clearance (negative exhaust lap), zero backset, and a
    // slot-and-die gear with nonsense in its unused suspension fields.
    shed::KestrowEngine e = test::Pacific();
    e.Elap = -0.0625;
    e.Bset = 0;
    e.Susp = -3;
    e.Susploc = 0;
    EXPECT_EQ(shed::RangeProblem(e), "");
    Folder f(e);
    const auto r = Kestrow({"--batch", "--engine", "Pacific 20x28", "--angle", "30", "--dir", f.dir.Path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(f.Untouched());
    for (const char* field : {"CrtoLtv", "CrtoLav", "PrVs", "Dlink", "LetoDa"})
        EXPECT_EQ(shed::RangeProblem(With(test::Pacific(), field, -5)), "") << field;
    // A lever without a top section: the radius rod drives the valve pin.
    EXPECT_EQ(shed::RangeProblem(With(test::Pacific(), "CombTop", 0)), "");
}

TEST(Ranges, ANonNumberInTheRecordFileFailsEveryCommandByName)
{
    const shed::KestrowEngine damaged = With(test::Pacific(), "TtoT", NaN);
    const std::string message =
        "Engine \"Pacific 20x28\": TtoT = NaN is not a finite number (its range is 0 .. 1000 in, 0 excluded)";
    const std::vector<std::vector<std::string>> commands = {
        {"--batch", "--engine", "Pacific 20x28", "--angle", "30"},
        {"--batch", "--engine", "Pacific 20x28", "--angle", "30", "--json"},
        {"--schedule", "--engine", "Pacific 20x28"},
        {"--schedule", "--engine", "Pacific 20x28", "--from", "-10", "--to", "10"},
        {"--cutoff", "25", "--engine", "Pacific 20x28", "--write"},
    };
    for (auto args : commands) {
        SCOPED_TRACE(args[0]);
        Folder f(damaged);
        args.push_back("--dir");
        args.push_back(f.dir.Path());
        const auto r = Kestrow(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(Has(r.err, message)) << r.err;
        EXPECT_TRUE(f.Untouched());
    }
    // The list still shows it: the file stays readable.
    Folder f(damaged);
    const auto r = Kestrow({"--list", "--dir", f.dir.Path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Pacific 20x28\n");
}

} // namespace
} // namespace kestrow

// The reverser schedule and the cut-off finder against the headless "Go".
#include "Shed.h"
#include "GearStudy.h"
#include "GearStudyCommands.h"
#include "KestrowCli.h"
#include "ScheduleSession.h"
#include "StudyFolder.h"
#include "TextTools.h"
#include "ValveTravelFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace kestrow::study {
namespace {

using ::study::test::Args;
using ::study::test::SampleFolder;
using nlohmann::json;

// Both Stored() and the --engine option look a gear up by these texts, so each must match a name
// in the sample folder exactly.
const char* const Pacific = "Pacific 20x28";
const char* const Mogul = "Mogul 18x26 slide valves";
const char* const Suspension = "4-6-0 19x28 suspension link";

// The valve events and their keys in the JSON of --batch.
const std::pair<int, const char*> EventKeys[] = {
    {AdmissionFront, "admission_front_pct"},     {AdmissionBack, "admission_back_pct"},
    {CutOffFront, "cutoff_front_pct"},           {CutOffBack, "cutoff_back_pct"},
    {ReleaseFront, "release_front_pct"},         {ReleaseBack, "release_back_pct"},
    {CompressionFront, "compression_front_pct"}, {CompressionBack, "compression_back_pct"},
};

// A failed load is recorded but does not stop the test, because a function that returns a value
// cannot use ASSERT_TRUE. Later failures in the same test may then follow from this one, so read
// its message first.
shed::KestrowEngine Stored(const SampleFolder& f, const std::string& name)
{
    // Zeroed first, so that no field is indeterminate if the load fails and the record is returned
    // all the same.
    shed::KestrowEngine e{};
    std::string problem;
    EXPECT_TRUE(shed::LoadStoredEngine(f.Str(), name, e, problem)) << problem;
    return e;
}

// The headless "Go" at an angle text in the folder: its JSON figures; the
// files it wrote stay in the folder.
json BatchGo(const SampleFolder& f, const std::string& engine, const std::string& angle)
{
    // The run uses the test's own folder, so each call replaces the valve.bin of the call before.
    // A test that needs the earlier bytes must read them first.
    Args a{"kestrow", "--batch", "--engine", engine, "--angle", angle, "--json", "--dir", f.Str()};
    std::ostringstream out, err;
    // A failing run is recorded here and then goes on to the parse, which throws if the output is
    // not JSON; GoogleTest reports that as a second failure.
    EXPECT_EQ(RunKestrowBatch(a.argc(), a.argv(), out, err), 0) << err.str();
    return json::parse(out.str());
}

// Encodes a table in memory into the bytes of its file form, so that it can be compared with
// valve.bin or with another table. The string is built from a range, so zero bytes inside the data
// do not cut it short.
std::string Bytes(const shed::ValveTable& t)
{
    const auto b = shed::EncodeValveTable(t);
    return std::string(b.begin(), b.end());
}

// One sweeper serves all the rows of a gear, while each angle is also run on its own through the
// batch entry point. The figures are compared for equality, not nearness, so both ways must reach
// the same doubles.
TEST(GearStudyTest, ScheduleRowsEqualTheSingleAngleRunsOfEverySampleEngine)
{
    SampleFolder f;
    for (const char* name : {Pacific, Mogul, Suspension}) {
        const GearSweeper sweeper(Stored(f, name));
        // From -21 to 24 by 7.5 gives -21, -13.5, -6, 1.5, 9, 16.5 and 24: seven rows with both
        // ends included, in both gears and with fractional angles among them.
        const auto rows = Schedule(sweeper, {-21, 24, 7.5});
        ASSERT_EQ(rows.size(), 7u);
        for (const GearPosition& p : rows) {
            SCOPED_TRACE(std::string(name) + " at " + AngleText(p.angleDeg));
            // This run must come before valve.bin is read below, since it writes that file for the
            // row's angle. The exact comparisons also need AngleText to give a text that reads
            // back as the same angle.
            const json go = BatchGo(f, name, AngleText(p.angleDeg));
            ASSERT_TRUE(p.Usable()) << p.problem;
            // valve.bin holds the whole travel and the eight events.
            EXPECT_EQ(Bytes(p.valve), f.Read("valve.bin"));
            const json& v = go["values"];
            for (const auto& [j, key] : EventKeys) {
                // An event that was not found must be null in the JSON, not zero; its percent is
                // compared only when it was found.
                EXPECT_EQ(p.Events().found[j], !v[key].is_null()) << key;
                if (p.Events().found[j]) {
                    EXPECT_EQ(p.Events().percent[j], v[key].get<double>());
                }
            }
            EXPECT_EQ(p.Revolution().leadFront, v["lead_front_in"].get<double>());
            EXPECT_EQ(p.Revolution().leadBack, v["lead_back_in"].get<double>());
            EXPECT_EQ(p.Revolution().portOpeningFront, v["port_opening_front_in"].get<double>());
            EXPECT_EQ(p.Revolution().portOpeningBack, v["port_opening_back_in"].get<double>());
            // The two are compared by size alone, so the sign of the JSON figure is not checked
            // here.
            EXPECT_EQ(p.DieDeflection(), std::fabs(v["die_deflection_in"].get<double>()));
        }
    }
}

TEST(GearStudyTest, SweepsDoNotDependOnEachOther)
{
    SampleFolder f;
    const GearSweeper sweeper(Stored(f, Suspension));
    // An angle where the gear fails in between leaves no trace on the next.
    const GearPosition before = sweeper.Sweep(12);
    // Were the gear usable at -50, the test would prove nothing, so this stops it. The same
    // sweeper object is used before and after, which is what would let leftovers show.
    ASSERT_FALSE(sweeper.Sweep(-50).Usable());
    const GearPosition after = sweeper.Sweep(12);
    EXPECT_EQ(Bytes(before.valve), Bytes(after.valve));
}

TEST(GearStudyTest, DefaultRangeEndsWhereTheGearStopsAssemblingAndListsFailedAngles)
{
    SampleFolder f;
    const GearSweeper sweeper(Stored(f, Suspension));
    const AngleRange r = DefaultRange(sweeper);
    EXPECT_LT(r.from, 0);
    EXPECT_GT(r.to, 0);
    EXPECT_EQ(r.step, 1);
    // Every angle of the range is usable; the next one out fails (or the
    // search stopped at its bound).
    for (double a : RangeAngles(r))
        EXPECT_TRUE(sweeper.Sweep(a).Usable()) << a;
    // The range steps by whole degrees, so the next angle out is one degree further. If an end
    // lies on the search limit, the angle beyond it was never tried and may well work, so it is
    // skipped.
    for (double end : {r.from - 1, r.to + 1})
        if (std::fabs(end) <= DefaultRangeLimitDeg) {
            EXPECT_FALSE(sweeper.Sweep(end).Usable()) << end;
        }
    // The rest of the test needs failing angles just below the range, and there is no promise of
    // any if the search ended at its limit.
    ASSERT_GT(r.from, -DefaultRangeLimitDeg) << "the sample suspension gear fails in back gear";

    // A range past the end lists the failed angles with null figures.
    std::ostringstream out, err;
    ScheduleOptions o;
    o.dir = f.Str();
    o.engine = Suspension;
    // The step is left at its default of one degree, so the rows are r.from - 2, r.from - 1 and
    // r.from: the first fails and the last works. Angles that fail do not make the command fail;
    // it still returns 0.
    o.from = r.from - 2;
    o.to = r.from;
    o.json = true;
    ASSERT_EQ(RunSchedule(o, out, err), 0) << err.str();
    const json rows = json::parse(out.str());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["angle_deg"], r.from - 2);
    EXPECT_FALSE(rows[0]["assembles"].get<bool>());
    EXPECT_TRUE(rows[0]["cutoff_front_pct"].is_null());
    EXPECT_NE(rows[0]["problem"].get<std::string>().find("cannot be assembled"), std::string::npos);
    EXPECT_TRUE(rows[2]["assembles"].get<bool>());
    EXPECT_TRUE(rows[2]["cutoff_front_pct"].is_number());
}

TEST(GearStudyTest, DefaultScheduleRunsFromBackGearToForeGearInWholeDegrees)
{
    SampleFolder f;
    ScheduleOptions o;
    o.dir = f.Str();
    // No from or to is set, so the command has to choose the range itself; it is checked against
    // DefaultRange for the same gear.
    o.engine = Mogul;
    o.json = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunSchedule(o, out, err), 0) << err.str();
    const json rows = json::parse(out.str());
    const AngleRange r = DefaultRange(GearSweeper(Stored(f, Mogul)));
    // Both ends count, hence the + 1: a range of -30 to 30 would give 61 rows.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(r.to - r.from + 1));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["angle_deg"].get<double>(), r.from + static_cast<double>(i));
        EXPECT_TRUE(rows[i]["assembles"].get<bool>());
    }
}

// One request to the finder: the cut-off in percent of stroke, the end it is measured at, and
// whether the angle is to be sought in back gear, where angles are negative.
struct FinderCase {
    const char* engine;
    double percent;
    CutoffEnd end;
    bool reverse;
};

TEST(GearStudyTest, FinderAngleGivesTheRequestedCutoffInAnIndependentGo)
{
    SampleFolder f;
    const FinderCase cases[] = {
        {Pacific, 25, CutoffEnd::Mean, false}, {Pacific, 45, CutoffEnd::Front, false},
        {Pacific, 60, CutoffEnd::Back, true},  {Pacific, 15, CutoffEnd::Mean, true},
        {Mogul, 30, CutoffEnd::Mean, false},   {Suspension, 70, CutoffEnd::Back, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " " + std::to_string(c.percent) + " " + EndName(c.end) +
                     (c.reverse ? " back gear" : " fore gear"));
        const GearSweeper sweeper(Stored(f, c.engine));
        const CutoffFound found = FindCutoffAngle(sweeper, {c.percent, c.end, c.reverse});
        // Zero counts as fore gear in this check, since only an angle below zero is taken as back
        // gear.
        EXPECT_EQ(found.position.angleDeg < 0, c.reverse);
        // The values are copied out of the temporary JSON, so they outlive it. A cut-off that is
        // null would make get<double> below throw.
        const json v = BatchGo(f, c.engine, AngleText(found.position.angleDeg))["values"];
        const double front = v["cutoff_front_pct"].get<double>();
        const double back = v["cutoff_back_pct"].get<double>();
        // For the mean, front 24 and back 26 count as 25, so neither end need be at the requested
        // figure.
        const double got = c.end == CutoffEnd::Front ? front : c.end == CutoffEnd::Back ? back : (front + back) / 2;
        EXPECT_NEAR(got, c.percent, CutoffTolerancePct);
        // The request is met within the tolerance, but the finder's own figure must be met
        // exactly, which also shows that the angle survives being written as text.
        EXPECT_EQ(got, found.cutoffPct);
    }
}

TEST(GearStudyTest, UnreachableCutoffIsAnInputErrorNamingTheReachableRange)
{
    SampleFolder f;
    // One request lies above what the gear gives and one below, so both sides of the reach are
    // tried.
    for (double pct : {99.0, 1.0}) {
        CutoffOptions o;
        o.dir = f.Str();
        o.engine = Pacific;
        o.percent = pct;
        // Writing is asked for, so the missing valve.bin below shows that a refused request leaves
        // no such file.
        o.write = true;
        std::ostringstream out, err;
        EXPECT_EQ(RunCutoff(o, out, err), 2);
        EXPECT_NE(err.str().find("out of reach in fore gear: the gear gives"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(f.Exists("valve.bin"));
    }
}

TEST(GearStudyTest, CutoffWriteLeavesTheFilesOfGoAtThatAngle)
{
    SampleFolder f;
    CutoffOptions o;
    o.dir = f.Str();
    o.engine = Mogul;
    o.percent = 35;
    o.end = CutoffEnd::Front;
    o.reverse = true;
    o.write = true;
    o.json = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunCutoff(o, out, err), 0) << err.str();
    const json found = json::parse(out.str());
    // This figure is the request repeated, so it is exact; the cut-off reached at the angle found
    // is cutoff_front_pct, which is held to the tolerance.
    EXPECT_EQ(found["cutoff_pct"], 35.0);
    EXPECT_EQ(found["end"], "front");
    EXPECT_EQ(found["gear"], "back");
    EXPECT_NEAR(found["cutoff_front_pct"].get<double>(), 35.0, CutoffTolerancePct);
    const std::string results = f.Read("results.txt"), valve = f.Read("valve.bin");
    ASSERT_EQ(valve.size(), shed::ValveFileSize);
    // Both files are kept in memory and then removed, so the comparison can pass only on files
    // that the run below writes anew.
    f.Remove("results.txt");
    f.Remove("valve.bin");
    BatchGo(f, Mogul, AngleText(found["angle_deg"].get<double>()));
    EXPECT_EQ(f.Read("results.txt"), results);
    EXPECT_EQ(f.Read("valve.bin"), valve);
}

TEST(GearStudyTest, CsvNamesEachColumnWithItsUnitAndHoldsTheRows)
{
    SampleFolder f;
    ScheduleOptions o;
    o.dir = f.Str();
    o.engine = Pacific;
    o.from = 0;
    o.to = 2;
    o.csv = f.File("schedule.csv");
    std::ostringstream out, err;
    ASSERT_EQ(RunSchedule(o, out, err), 0) << err.str();
    const std::string csv = f.Read("schedule.csv");
    const std::string header = csv.substr(0, csv.find("\r\n"));
    EXPECT_EQ(header,
              "angle_deg (deg),assembles (true/false),settles (true/false),cutoff_front_pct (% of stroke),"
              "cutoff_back_pct (% of stroke),admission_front_pct (% of stroke),admission_back_pct (% of stroke),"
              "release_front_pct (% of stroke),release_back_pct (% of stroke),compression_front_pct (% of stroke),"
              "compression_back_pct (% of stroke),lead_front_in (in),lead_back_in (in),port_opening_front_in (in),"
              "port_opening_back_in (in),die_deflection_in (in),problem (text)");
    // Three rows, numbers unrounded.
    std::istringstream lines(csv);
    // getline splits at the line feed, so each row keeps its carriage return. The closing line
    // break adds no empty row: the header and the angles 0, 1 and 2 make four.
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 4u);
    const GearPosition p = GearSweeper(Stored(f, Pacific)).Sweep(1);
    // rfind with position 0 tests whether the row starts with this text. Row 0 is the header and
    // row 1 is angle 0, so row 2 is angle 1.
    EXPECT_EQ(rows[2].rfind("1,true,true," + plat::JsonNumber(p.Events().percent[CutOffFront]) + ",", 0), 0u)
        << rows[2];

    // A range that runs backwards is an input error.
    o.from = 3;
    // The end is still 2, so from 3 now lies past it.
    EXPECT_EQ(RunSchedule(o, out, err), 2);
}

} // namespace
} // namespace kestrow::study

namespace kestrow::study {
namespace {

TEST(ScheduleSessionTest, FindsAnAngleForTheResultsFormAndDrawsOnlyWorkingRows)
{
    SampleFolder f;
    ScheduleSession s(Stored(f, Suspension));
    // The rows are -38, -34, -30 and -26. All four stay in the table, but the curve leaves out the
    // two that fail, so its first point is at -30.
    s.Compute({-38, -26, 4}); // the gear does not assemble at -38 and -34
    ASSERT_EQ(s.Rows().size(), 4u);
    const auto curve = s.CutoffCurve(CutoffEnd::Front);
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[0].first, -30);
    EXPECT_EQ(curve[1].first, -26);

    std::string error;
    EXPECT_FALSE(s.Find({99, CutoffEnd::Mean, true}, error));
    EXPECT_NE(error.find("out of reach in back gear"), std::string::npos) << error;
    // After a search that fails there is no angle to hand over, and the text is empty.
    EXPECT_EQ(s.AngleForResultsForm(), "");
    const auto found = s.Find({40, CutoffEnd::Mean, true}, error);
    ASSERT_TRUE(found);
    // The text typed into the angle box gives the cut-off in a "Go".
    const json go = BatchGo(f, Suspension, s.AngleForResultsForm());
    // A reference into go, which therefore has to stay a named variable for as long as v is used.
    const json& v = go["values"];
    EXPECT_NEAR((v["cutoff_front_pct"].get<double>() + v["cutoff_back_pct"].get<double>()) / 2, 40, CutoffTolerancePct);
}

} // namespace
} // namespace kestrow::study

namespace kestrow::study {
namespace {

TEST(StudyCommandLineTest, TheProgramRunsTheStudiesAndRefusesWrongCommandLines)
{
    SampleFolder f;
    // Runs one command line in the sample folder. Output and errors are joined into one text, so
    // parsing it as JSON also fails if a successful run prints anything to the error stream.
    const auto run = [&](std::initializer_list<std::string> a, std::string& out) {
        std::vector<std::string> all{"kestrow"};
        all.insert(all.end(), a.begin(), a.end());
        all.insert(all.end(), {"--dir", f.Str()});
        std::vector<char*> argv;
        for (auto& s : all)
            argv.push_back(s.data());
        // The closing null is not counted in argc, which is taken from the strings. The pointers
        // lead into those strings, so nothing may be added to them once the pointers are
        // collected.
        argv.push_back(nullptr);
        std::ostringstream o, e;
        const int status = RunKestrowBatch(static_cast<int>(all.size()), argv.data(), o, e);
        out = o.str() + e.str();
        return status;
    };
    std::string text;
    ASSERT_EQ(run({"--schedule", "--engine", Pacific, "--from", "-1", "--to", "1", "--json"}, text), 0) << text;
    EXPECT_EQ(json::parse(text).size(), 3u);
    ASSERT_EQ(run({"--cutoff", "30", "--end", "back", "--reverse", "--engine", Mogul, "--json"}, text), 0) << text;
    EXPECT_NEAR(json::parse(text)["cutoff_back_pct"].get<double>(), 30, CutoffTolerancePct);
    EXPECT_EQ(json::parse(text)["gear"], "back");

    // Each case pairs a command line with a piece of the message it must give. Most are refused
    // for the options themselves, such as --from without --to or -95 outside -90 .. 90; a cut-off
    // of 95 is well formed but beyond what the gear gives, and returns 2 all the same.
    const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
        {{"--schedule", "--cutoff", "30", "--engine", Pacific}, "either --schedule or --cutoff"},
        {{"--schedule"}, "needs --engine"},
        {{"--schedule", "--engine", Pacific, "--from", "5"}, "--from and --to go together"},
        {{"--schedule", "--engine", Pacific, "--from", "x", "--to", "3"},
         "--from: 'x' is not a valid floating point value"},
        {{"--schedule", "--engine", Pacific, "--from", "-95", "--to", "3"}, "-90 .. 90"},
        {{"--schedule", "--engine", Pacific, "--from", "0", "--to", "3", "--step", "0"}, "step"},
        {{"--schedule", "--engine", Pacific, "--reverse"}, "go with --cutoff"},
        {{"--cutoff", "30", "--engine", Pacific, "--end", "middle"}, "not front, back or mean"},
        {{"--cutoff", "30", "--engine", Pacific, "--csv", "x.csv"}, "go with --schedule"},
        {{"--cutoff", "95", "--engine", Pacific}, "out of reach"},
    };
    for (const auto& [args, says] : wrong) {
        std::vector<std::string> all{"kestrow"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--dir", f.Str()});
        std::vector<char*> argv;
        for (auto& s : all)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        std::ostringstream o, e;
        EXPECT_EQ(RunKestrowBatch(static_cast<int>(all.size()), argv.data(), o, e), 2) << says;
        EXPECT_NE(e.str().find(says), std::string::npos) << e.str();
    }
    // The options are in order here and it is the engine that cannot be found, which returns 1 and
    // not the 2 of an input error.
    EXPECT_EQ(run({"--cutoff", "30", "--engine", "No such engine"}, text), 1);
}

} // namespace
} // namespace kestrow::study

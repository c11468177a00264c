// The performance map against the two programs run one after the other.
#include "Shed.h"
#include "GearStudyCommands.h"
#include "MapCommands.h"
#include "PerformanceMap.h"
#include "PrenmoorBatch.h"
#include "StudyFolder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace prenmoor::study {
namespace {

using ::study::test::Args;
using ::study::test::InFolder;
using ::study::test::SampleFolder;
using nlohmann::json;
namespace ks = kestrow::study;

// Names a record in both stores, the engine's in eng_cyl.dat and the gear's in wal_data.dat, so it
// serves as engine and as gear.
const char* const Pacific = "Pacific 20x28";

// Builds a request that is complete as it stands; tests change single fields of the result, such
// as threads, csv or gear. The two lists stay text, because reading them is part of what the
// command is tested for.
MapOptions PacificMap(const SampleFolder& f, const std::string& cutoffs, const std::string& speeds)
{
    MapOptions o;
    o.dir = f.Str();
    o.engine = Pacific;
    o.gear = Pacific;
    o.cutoffs = cutoffs;
    o.speeds = speeds;
    o.cover = "150";
    o.json = true;
    return o;
}

json MapJson(const MapOptions& o)
{
    std::ostringstream out, err;
    // An EXPECT, since the function returns a value. If the command failed without output, the
    // parse below throws and the test fails there.
    EXPECT_EQ(RunMapCommand(o, out, err, false), 0) << err.str();
    return json::parse(out.str());
}

// kestrow --cutoff C --engine GEAR --write, then prenmoor --batch --engine
// NAME --speed S --cover T --json in the same folder.
json TwoPrograms(const SampleFolder& f, double cutoff, const std::string& speed)
{
    // The cut-off has to be written first, because the batch run takes the valve setting from the
    // folder and not from its arguments.
    ks::CutoffOptions k;
    k.dir = f.Str();
    k.engine = Pacific;
    k.percent = cutoff;
    k.write = true;
    std::ostringstream kout, kerr;
    EXPECT_EQ(ks::RunCutoff(k, kout, kerr), 0) << kerr.str();
    // Unlike the cut-off step, the batch arguments name no folder, so the run has to be made with
    // the sample folder as the current one.
    return InFolder(f.Str(), [&] {
        Args a{"prenmoor", "--batch", "--engine", Pacific, "--speed", speed, "--cover", "150", "--json"};
        std::ostringstream out, err;
        const int status = RunPrenmoorBatch(a.argc(), a.argv(), out, err);
        json j = status == 0 ? json::parse(out.str()) : json(nullptr);
        // A failed run is handed back as an object with the key "failed" and is no error here: the
        // caller wants to see that the map's cell failed for the same reason.
        if (status != 0)
            j = json{{"failed", err.str()}};
        return j;
    });
}

TEST(MapTest, CellsEqualTheCutoffWriteFollowedByTheBatchRun)
{
    SampleFolder f;
    const json map = MapJson(PacificMap(f, "25,45", "2,55,100"));
    // Two cut-offs times three speeds.
    ASSERT_EQ(map.size(), 6u);
    for (const json& cell : map) {
        const double cutoff = cell["cutoff_pct"];
        const double speed = cell["speed"];
        SCOPED_TRACE("cut-off " + std::to_string(cutoff) + " at " + std::to_string(speed));
        const json single = TwoPrograms(f, cutoff, ks::AngleText(speed));
        if (single.contains("failed")) {
            EXPECT_FALSE(cell["ok"].get<bool>());
            // Searched for as a part, because the batch program may put more around the reason
            // than the cell holds.
            EXPECT_NE(single["failed"].get<std::string>().find(cell["error"].get<std::string>()), std::string::npos)
                << single["failed"] << " / " << cell["error"];
            continue;
        }
        ASSERT_TRUE(cell["ok"].get<bool>()) << cell["error"];
        const json& v = single["values"];
        // Equal to the last bit, without a tolerance: the map has to do the same arithmetic as the
        // two programs run one after the other.
        EXPECT_EQ(cell["steam_lb_per_h"], v["steam_lb_per_h"]);
        EXPECT_EQ(cell["ihp"], v["ihp"]);
        // The batch output isn't asked for this ratio, so it is worked out from its steam and
        // power. With 12000 lb/h and 600 ihp the cell would hold 20.
        EXPECT_EQ(cell["steam_lb_per_ihp_h"].get<double>(), v["steam_lb_per_h"].get<double>() / v["ihp"].get<double>());
        EXPECT_EQ(cell["efficiency_pct"], v["efficiency_pct"]);
        EXPECT_EQ(cell["blastpipe_psig"], v["blastpipe_psig"]);
        EXPECT_EQ(cell["mep_psi"], v["mep_psi"]);
        EXPECT_EQ(cell["tractive_effort_lb"], v["tractive_effort_lb"]);
        EXPECT_EQ(cell["iterations"], v["iterations"]);
    }
}

TEST(MapTest, TheMapIsTheSameOnOneAndTwoThreads)
{
    SampleFolder f;
    // 20:80:20 means from 20 to 80 in steps of 20, which is four speeds. With three cut-offs that
    // makes the 12 cells expected below.
    MapOptions o = PacificMap(f, "15,30,50", "20:80:20");
    o.threads = 1;
    const json one = MapJson(o);
    o.threads = 2;
    const json two = MapJson(o);
    // The dumped texts are compared, so the order of the cells has to be the same too, whichever
    // thread finishes first.
    EXPECT_EQ(one.dump(), two.dump());
    EXPECT_EQ(one.size(), 12u);
}

TEST(MapTest, AnUnreachableCutoffFailsItsRowAndTheOthersAreFilled)
{
    SampleFolder f;
    const json map = MapJson(PacificMap(f, "30,99", "20,40"));
    ASSERT_EQ(map.size(), 4u);
    // The speeds run within each cut-off, so cells 0 and 1 belong to 30 % and cells 2 and 3 to 99
    // %.
    for (int i : {0, 1}) {
        EXPECT_TRUE(map[i]["ok"].get<bool>());
        EXPECT_TRUE(map[i]["ihp"].is_number());
    }
    for (int i : {2, 3}) {
        EXPECT_FALSE(map[i]["ok"].get<bool>());
        // Null and not 0, so that a reader can't take a failed cell for a figure. The speed is
        // still given, which keeps the cell identifiable.
        EXPECT_TRUE(map[i]["angle_deg"].is_null());
        EXPECT_TRUE(map[i]["ihp"].is_null());
        EXPECT_NE(map[i]["error"].get<std::string>().find("out of reach in fore gear: the gear gives"),
                  std::string::npos)
            << map[i]["error"];
        EXPECT_EQ(map[i]["speed"], i == 2 ? 20.0 : 40.0);
    }
}

TEST(MapTest, CsvNamesEachColumnWithItsUnit)
{
    SampleFolder f;
    MapOptions o = PacificMap(f, "30", "20");
    o.json = false;
    o.csv = f.File("map.csv");
    std::ostringstream out, err;
    ASSERT_EQ(RunMapCommand(o, out, err, false), 0) << err.str();
    const std::string csv = f.Read("map.csv");
    // Lines end in CR LF, so the heading is what stands before the first such pair.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "cutoff_pct (% of stroke),angle_deg (deg),speed (mph),ok (true/false),error (text),"
              "steam_lb_per_h (lb/h),steam_lb_per_ihp_h (lb/(ihp h)),ihp (hp),efficiency_pct (%),"
              "blastpipe_psig (psig),mep_psi (psi),tractive_effort_lb (lb),iterations (count),warnings (text)");
    // One line of headings and one for the single cell.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
    // Nothing else is written in the folder.
    EXPECT_FALSE(f.Exists("valve.bin"));
    EXPECT_FALSE(f.Exists("Results.txt"));
}

TEST(MapTest, InputsThatCannotBeUsedAreRefused)
{
    SampleFolder f;
    // In order: an end below the start, an empty item, a word, a range without its step, a speed
    // of 0, no cut-offs, a speed under the 2 mph floor, and a range that begins under it. One bad
    // speed refuses the whole request, even when the others would do.
    for (const auto& [cutoffs, speeds] : std::vector<std::pair<std::string, std::string>>{{"30", "80:10:5"},
                                                                                          {"30", "10,,20"},
                                                                                          {"abc", "10"},
                                                                                          {"30", "10:20"},
                                                                                          {"30", "0,20"},
                                                                                          {"", "20"},
                                                                                          {"30", "0.2,20"},
                                                                                          {"30", "1:20:1"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunMapCommand(PacificMap(f, cutoffs, speeds), out, err, false), 2) << cutoffs << " " << speeds;
    }
    MapOptions o = PacificMap(f, "30", "20");
    o.gear = "No such gear";
    std::ostringstream out, err;
    // Status 1 and not 2: the options can be read, but the folder has no such gear.
    EXPECT_EQ(RunMapCommand(o, out, err, false), 1);
    EXPECT_NE(err.str().find("no engine named 'No such gear'"), std::string::npos);
}

} // namespace
} // namespace prenmoor::study

namespace prenmoor::study {
namespace {

TEST(MapTest, AFailedRunIsReportedInItsCellAndTheOthersAreFilled)
{
    SampleFolder f;
    // Built by hand and passed straight to RunMap, because the command would refuse a speed of 0.2
    // before any cell was made.
    MapRequest r;
    r.folder = f.Str();
    std::string problem;
    ASSERT_TRUE(shed::LoadStoredEngine(f.Str(), Pacific, r.engine, problem)) << problem;
    ASSERT_TRUE(shed::LoadStoredEngine(f.Str(), Pacific, r.gear, problem)) << problem;
    r.cutoffs = {25, 99};
    r.speeds = {"55", "0.2", "30"}; // a crawl below the floor of the model
    r.cover = "150";
    const auto cells = RunMap(r, 2);
    // Two cut-offs times three speeds, in the order given: cells 0 to 2 are 25 % at 55, 0.2 and
    // 30, and cells 3 to 5 are 99 %.
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_TRUE(cells[0].ok);
    EXPECT_FALSE(cells[1].ok);
    EXPECT_EQ(cells[1].error,
              "The speed 0.2 is outside the speeds from 2 mph up (a locomotive's speed in mph; "
              "below it the model's wall condensation outweighs the steam admitted)");
    EXPECT_EQ(cells[1].speed, 0.2);
    // The angle belongs to the cut-off and not to the run, so a cell whose run failed still
    // carries it.
    EXPECT_EQ(cells[1].angleDeg, cells[0].angleDeg);
    EXPECT_TRUE(cells[2].ok);
    EXPECT_GT(cells[2].figures.Ihp, 0);
    // The charts leave out failed cells.
    const auto curves = MapCurves(cells, MapFigure::Ihp);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].cutoffPct, 25);
    // Three speeds less the failed 0.2. The points are put in order of speed, so 30 from cell 2
    // comes ahead of 55 from cell 0, although 55 was asked for first.
    ASSERT_EQ(curves[0].points.size(), 2u);
    EXPECT_EQ(curves[0].points[0], std::make_pair(30.0, cells[2].figures.Ihp));
    const json table = MapTable(cells, true).Json();
    EXPECT_EQ(table[1]["ok"], false);
    EXPECT_EQ(curves[0].points[1], std::make_pair(55.0, cells[0].figures.Ihp));
    // The cut-off out of reach keeps its curve, without points, so the curves still match the
    // cut-offs by position.
    EXPECT_TRUE(curves[1].points.empty());

    // The cut-offs' angles are all found, each told, before the first run
    // is told.
    std::vector<std::string> told;
    // RunMap works with two threads, so the callbacks may come from different ones; the lock keeps
    // their additions to told apart.
    std::mutex toldMutex;
    const MapProgress angles = [&](int done, int total) {
        std::lock_guard lock(toldMutex);
        told.push_back("angles " + std::to_string(done) + "/" + std::to_string(total));
    };
    const MapProgress runs = [&](int done, int total) {
        std::lock_guard lock(toldMutex);
        told.push_back("runs " + std::to_string(done) + "/" + std::to_string(total));
    };
    RunMap(r, 2, runs, nullptr, {}, angles);
    // Two angles and six runs. Cells that fail are counted as done as well, otherwise the progress
    // would stop short of its total.
    ASSERT_EQ(told.size(), 2u + cells.size());
    EXPECT_EQ(told[0], "angles 1/2");
    EXPECT_EQ(told[1], "angles 2/2");
    EXPECT_EQ(told.back(), "runs " + std::to_string(cells.size()) + "/" + std::to_string(cells.size()));

    // Set before RunMap is called, so not one cell may come back as ok.
    std::atomic<bool> stop{true};
    for (const MapCell& c : RunMap(r, 2, {}, &stop)) {
        EXPECT_FALSE(c.ok);
        if (c.cutoffPct == 25) {
            EXPECT_EQ(c.error, CancelledText);
        }
    }
    // A stop asked for before the cut-offs are found: none is looked for.
    for (const MapGearRow& g : MapGearRows(r, 2, &stop)) {
        EXPECT_FALSE(g.found);
        EXPECT_EQ(g.error, CancelledText);
    }
}

} // namespace
} // namespace prenmoor::study

namespace prenmoor::study {
namespace {

TEST(MapTest, TheProgramMakesTheMapFromItsCommandLine)
{
    SampleFolder f;
    // Puts together the argument list as a main function would receive it and returns the exit
    // status. out and errText are overwritten on each call, so a check has to come before the next
    // run.
    const auto run = [&](std::vector<std::string> args, std::string& out, std::string& errText) {
        std::vector<std::string> all{"prenmoor", "--map"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--dir", f.Str()});
        std::vector<char*> argv;
        for (auto& s : all)
            argv.push_back(s.data());
        // argv ends in a null pointer, as it does for main. The count passed below is that of the
        // strings and leaves it out.
        argv.push_back(nullptr);
        std::ostringstream o, e;
        const int status = RunPrenmoorBatch(static_cast<int>(all.size()), argv.data(), o, e);
        out = o.str();
        errText = e.str();
        return status;
    };
    std::string out, err;
    // 30:50:20 gives the speeds 30 and 50. With two cut-offs that makes four cells, the last of
    // them 35 % at 50.
    const std::vector<std::string> grid = {"--engine", Pacific,    "--gear",   Pacific,   "--cutoffs",
                                           "25,35",    "--speeds", "30:50:20", "--cover", "150"};
    std::vector<std::string> args = grid;
    args.insert(args.end(), {"--json", "--threads", "2", "--csv", f.File("m.csv")});
    ASSERT_EQ(run(args, out, err), 0) << err;
    // Off a terminal, progress comes as whole lines every few seconds (none
    // for a map this small, unless the machine is very slow).
    for (std::size_t at = 0; at < err.size(); at = err.find('\n', at) + 1)
        EXPECT_EQ(err.compare(at, 17, "performance map: "), 0) << err;
    // A carriage return would mean that a line was being rewritten in place, which is of no use in
    // a log or a pipe.
    EXPECT_EQ(err.find('\r'), std::string::npos);
    const json cells = json::parse(out);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[3]["cutoff_pct"], 35.0);
    EXPECT_EQ(cells[3]["speed"], 50.0);
    const std::string csv = f.Read("m.csv");
    // One line of headings and four cells.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);

    for (const auto& [extra, says] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--threads", "0"}, "--threads 0 is outside 1 .. 1024"},
             {{"--end", "middle"}, "not front, back or mean"},
             // the ranges and messages of prenmoor --batch
             {{"--cb", "1.5"}, "--cb 1.5 is outside 0 .. 1, 0 excluded (the blast discharge coefficient)"},
             {{"--speeds", "0"}, "--speeds 0 is outside the speeds above 0"},
             {{"--cover", "-300"}, "--cover -300 is outside -273.15 .. 374, -273.15 excluded"},
             {{"--cover", "371"}, "--cover 371 is above the steam temperature of engine \"Pacific 20x28\""},
             {{"--speeds", "1,20"}, "--speeds 1 is outside the speeds from 2 mph up"},
             {{"--cover", "hot"}, "--cover: "}}) {
        args = grid;
        // The extra options come after those of the grid, so some appear twice, and the messages
        // expected are about the later value. The -300 also shows that a value may begin with a
        // dash without being taken for an option.
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(run(args, out, err), 2) << says;
        EXPECT_NE(err.find(says), std::string::npos) << err;
    }
    // The speeds are left out altogether; the message has to name the option that is needed.
    EXPECT_EQ(run({"--engine", Pacific, "--gear", Pacific, "--cutoffs", "25", "--cover", "150"}, out, err), 2);
    EXPECT_NE(err.find("--map needs --speeds LIST"), std::string::npos) << err;
}

} // namespace
} // namespace prenmoor::study

namespace prenmoor::study {
namespace {

// A non-number in either record file fails the map by the engine and field
// before any run, and the file stays readable for the lists.
TEST(MapTest, ANonNumberInEitherRecordFileIsNamed)
{
    const struct {
        const char* file;
        std::size_t offset; // of the field in the first record (the Pacific)
        const char* message;
    } cases[] = {
        {"wal_data.dat", 112,
         "Engine \"Pacific 20x28\": Larm = NaN is not a finite number (its range is 0 .. 1000 in, 0 excluded)"},
        {"eng_cyl.dat", 132,
         "Engine \"Pacific 20x28\": Dp = NaN is not a finite number (its range is 0 .. 1000 in, 0 excluded)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Made anew for each case, so that just one of the two record files is damaged at a time.
        SampleFolder f;
        std::string bytes = f.Read(c.file);
        const unsigned char nan[8] = {0, 0, 0, 0, 0, 0, 0xf8, 0x7f};
        // Eight bytes are replaced by eight, so the file keeps its length and the other fields
        // stay at their offsets. An offset of 112 touches bytes 112 to 119.
        bytes.replace(c.offset, 8, reinterpret_cast<const char*>(nan), 8);
        std::ofstream(f.File(c.file), std::ios::binary | std::ios::trunc) << bytes;
        std::ostringstream out, err;
        // Status 1, as for a gear that isn't there: the fault lies in the stored data and not in
        // the options.
        EXPECT_EQ(RunMapCommand(PacificMap(f, "30", "20"), out, err, false), 1);
        EXPECT_EQ(err.str(), std::string("prenmoor: ") + c.message + "\n");
        EXPECT_EQ(out.str(), "");
        // Listing the names must not depend on the figures being valid, so the three stored
        // engines are still found after the map was refused.
        EXPECT_EQ(shed::StoredEngineNames<shed::KestrowEngine>(f.Str()).size(), 3u);
    }
}

} // namespace
} // namespace prenmoor::study

// The design aid on the sample gears: what it proposes, the limits it holds,
// what it refuses, and what it stores.
#include "GearDesign.h"

#include "EngineFields.h"
#include "EngineText.h"
#include "GearStudy.h"
#include "Shed.h"
#include "KestrowCli.h"
#include "KestrowCommand.h"
#include "KestrowSampleEngines.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kestrow::design {
namespace {

using test::Kestrow;
using test::ReadBytes;

// A working folder holding the sample engines, and one made of them.
struct SampleFolder {
    ScratchFolder dir;
    SampleFolder() { test::WriteBytes(dir.File("wal_data.dat"), SampleEngineFile()); }
    std::string Path() const { return dir.Str(); }
};

std::vector<std::uint8_t> Record(const shed::KestrowEngine& e)
{
    std::vector<std::uint8_t> bytes(shed::KestrowEngine::RecordSize);
    e.Encode(bytes.data());
    return bytes;
}

nlohmann::json Json(const test::KestrowRun& r)
{
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// A stored engine as the command line finds it, by name.
shed::KestrowEngine Stored(const std::string& dir, const std::string& name)
{
    shed::KestrowEngine e{};
    std::string problem;
    EXPECT_TRUE(shed::LoadStoredEngine(dir, name, e, problem)) << problem;
    return e;
}

// The schedule of an engine at the whole degrees of a working range and at
// its end, by `kestrow --schedule`.
std::vector<nlohmann::json> ScheduleOver(const std::string& dir, const std::string& engine, double fullGear)
{
    const double sign = fullGear < 0 ? -1 : 1;
    const int whole = static_cast<int>(std::ceil(std::fabs(fullGear))) - 1;
    std::vector<nlohmann::json> rows;
    const auto run = [&](double from, double to) {
        const nlohmann::json j = Json(Kestrow({"--schedule", "--engine", engine, "--from", study::AngleText(from),
                                               "--to", study::AngleText(to), "--json", "--dir", dir}));
        std::vector<nlohmann::json> r(j.begin(), j.end());
        if (sign < 0)
            std::reverse(r.begin(), r.end());
        rows.insert(rows.end(), r.begin(), r.end());
    };
    run(std::min(0.0, sign * whole), std::max(0.0, sign * whole));
    run(fullGear, fullGear);
    return rows;
}

nlohmann::json CutoffAt(const std::string& dir, const std::string& engine, double c, bool reverse)
{
    std::vector<std::string> args = {"--cutoff", study::AngleText(c), "--engine", engine, "--json", "--dir", dir};
    if (reverse)
        args.push_back("--reverse");
    return Json(Kestrow(args));
}

double Mean(const nlohmann::json& row)
{
    return (row["cutoff_front_pct"].get<double>() + row["cutoff_back_pct"].get<double>()) / 2;
}

// Each sample gear designed in both gears and in fore gear, saved, and every
// limit measured again on the saved engine with the program's own schedule
// and cut-off finder, over the original's working range.
struct SampleCase {
    std::string engine, gear;
};

class SampleDesign : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleDesign, IsImprovedAndEveryLimitHoldsWhenMeasuredAgainOnTheSavedEngine)
{
    const SampleCase& c = GetParam();
    SampleFolder f;
    const std::string saved = "Designed";
    const nlohmann::json j = Json(Kestrow({"--design", "--engine", c.engine, "--gear", c.gear, "--save-as", saved,
                                           "--json", "--threads", "2", "--dir", f.Path()}));
    EXPECT_TRUE(j["improved"].get<bool>()) << j["note"];
    EXPECT_EQ(j["proposal"][0]["name"], saved);
    const std::vector<double> cutoffs = j["cutoffs_pct"].get<std::vector<double>>();
    const double lo = *std::min_element(cutoffs.begin(), cutoffs.end());
    const double hi = *std::max_element(cutoffs.begin(), cutoffs.end());

    for (const auto& range : j["working_range"]) {
        const double fullGear = range["full_gear_deg"];
        const bool reverse = fullGear < 0;
        SCOPED_TRACE(c.engine + ", " + (reverse ? "back" : "fore") + " gear to " + std::to_string(fullGear));
        const std::vector<nlohmann::json> before = ScheduleOver(f.Path(), c.engine, fullGear);
        const std::vector<nlohmann::json> after = ScheduleOver(f.Path(), saved, fullGear);
        ASSERT_EQ(before.size(), after.size());
        // Full gear is where the original reaches the highest listed cut-off + 5 %.
        EXPECT_NEAR(Mean(before.back()), hi + 5, 0.02);

        double dieBefore = 0, dieAfter = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            // L1: it assembles and settles wherever the original does.
            EXPECT_TRUE(after[i]["assembles"].get<bool>() && after[i]["settles"].get<bool>()) << after[i]["angle_deg"];
            // L4: the leads within 0.005 in of the original's at every degree.
            for (const char* key : {"lead_front_in", "lead_back_in"})
                EXPECT_LE(std::fabs(after[i][key].get<double>() - before[i][key].get<double>()), 0.005)
                    << key << " at " << after[i]["angle_deg"];
            dieBefore = std::max(dieBefore, before[i]["die_deflection_in"].get<double>());
            dieAfter = std::max(dieAfter, after[i]["die_deflection_in"].get<double>());
        }
        // L2: the reverser's scale kept at full gear.
        EXPECT_GE(Mean(after.back()), Mean(before.back()) - 1);
        // L3: die deflection.
        EXPECT_LE(dieAfter, 1.05 * dieBefore);
        // L5: port openings at each listed cut-off.
        for (const double cut : cutoffs) {
            const nlohmann::json b = CutoffAt(f.Path(), c.engine, cut, reverse);
            const nlohmann::json a = CutoffAt(f.Path(), saved, cut, reverse);
            for (const char* key : {"port_opening_front_in", "port_opening_back_in"})
                EXPECT_GE(a[key].get<double>(), 0.95 * b[key].get<double>()) << key << " at " << cut;
        }
        // The fine scan reported is what the finder gives, before and after.
        double worstBefore = 0, worstAfter = 0;
        for (double cut = lo;; cut = std::min(cut + 1, hi)) {
            const nlohmann::json b = CutoffAt(f.Path(), c.engine, cut, reverse);
            const nlohmann::json a = CutoffAt(f.Path(), saved, cut, reverse);
            worstBefore = std::max(worstBefore,
                                   std::fabs(b["cutoff_front_pct"].get<double>() - b["cutoff_back_pct"].get<double>()));
            worstAfter = std::max(worstAfter,
                                  std::fabs(a["cutoff_front_pct"].get<double>() - a["cutoff_back_pct"].get<double>()));
            if (cut == hi)
                break;
        }
        for (const auto& g : j["gears"])
            if (g["gear"] == (reverse ? "back" : "fore")) {
                EXPECT_NEAR(g["before"]["worst_difference_fine_scan_pct"].get<double>(), worstBefore, 0.02);
                EXPECT_NEAR(g["after"]["worst_difference_fine_scan_pct"].get<double>(), worstAfter, 0.02);
            }
    }
    EXPECT_LT(j["worst_difference_fine_scan_after_pct"].get<double>(),
              j["worst_difference_fine_scan_before_pct"].get<double>() - 0.1);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleDesign,
                         ::testing::Values(SampleCase{"Pacific 20x28", "both"}, SampleCase{"Pacific 20x28", "fore"},
                                           SampleCase{"Mogul 18x26 slide valves", "both"},
                                           SampleCase{"Mogul 18x26 slide valves", "fore"},
                                           SampleCase{"4-6-0 19x28 suspension link", "both"},
                                           SampleCase{"4-6-0 19x28 suspension link", "fore"}),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                             std::string name =
                                 info.param.engine.substr(0, info.param.engine.find(' ')) + "_" + info.param.gear;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Two cut-offs only: the range between them is evened, and that is an
// improvement too.
TEST(Design, ThePacificBetweenFortyAndSeventyPercentIsImproved)
{
    DesignRequest request;
    request.cutoffs = {40, 70};
    const shed::KestrowEngine pacific = test::Pacific();
    request.vary = VariablesWithin(pacific, DefaultDesignFields(pacific), 15);
    request.threads = 2;
    const DesignResult r = DesignGear(pacific, request);
    EXPECT_TRUE(r.improved) << r.note;
    EXPECT_LT(r.after.fineWorst, 0.8 * r.before.fineWorst);
    EXPECT_TRUE(BrokenLimit(r.limits).empty()) << BrokenLimit(r.limits);
}

// The answer depends on nothing but the gear and the bounds: not on the
// order of --vary, nor on the number of threads.
TEST(Design, TheProposalIsTheSameWhateverTheOrderOfTheVariablesAndTheThreads)
{
    SampleFolder f;
    std::vector<nlohmann::json> proposals;
    for (const auto& [vary, threads] : std::vector<std::pair<std::string, std::string>>{
             {"CrtoLt,CrtoLtv,CrtoLa,CrtoLav,Radrod,Larm", "1"},
             {"Larm,Radrod,CrtoLav,CrtoLa,CrtoLtv,CrtoLt", "2"},
         }) {
        nlohmann::json j =
            Json(Kestrow({"--design", "--engine", "Mogul 18x26 slide valves", "--gear", "back", "--cutoffs", "25,55",
                          "--vary", vary, "--threads", threads, "--json", "--dir", f.Path()}));
        EXPECT_TRUE(j["improved"].get<bool>());
        proposals.push_back(j["proposal"]);
    }
    EXPECT_EQ(proposals[0], proposals[1]);
}

// Only what is varied changes: every other field bit for bit, even where the
// dimension boxes would show it rounded; varied fields at the resolution, as
// the boxes read them.
TEST(Design, OnlyTheVariedFieldsChangeAndThoseAtTheDesignResolution)
{
    shed::KestrowEngine hidden = test::Pacific();
    shed::SetNameText(hidden.Name, "Hidden");
    hidden.CombTop = 5.2853; // the boxes show 5.285
    hidden.Bset = 4.0001;    // and 4
    ScratchFolder dir;
    std::vector<std::uint8_t> file = Record(hidden);
    test::WriteBytes(dir.File("wal_data.dat"), file);
    const nlohmann::json j = Json(
        Kestrow({"--design", "--engine", "Hidden", "--gear", "fore", "--cutoffs", "25,55", "--vary",
                 "Radrod,Larm,CrtoLtv", "--save-as", "Hidden even", "--json", "--threads", "2", "--dir", dir.Str()}));
    ASSERT_TRUE(j["improved"].get<bool>());
    const shed::KestrowEngine saved = Stored(dir.Str(), "Hidden even");
    for (const auto& field : shed::KestrowFields()) {
        const std::string name = field.name;
        if (name == "Radrod" || name == "Larm" || name == "CrtoLtv") {
            const double v = field.get(saved);
            shed::KestrowField id{};
            ASSERT_TRUE(shed::FindField(name, id));
            EXPECT_EQ(v, DesignRounded(hidden, id, v)) << name;
            EXPECT_NEAR(v * 1000, std::round(v * 1000), 1e-6) << name;
        } else {
            const double was = field.get(hidden), now = field.get(saved);
            EXPECT_EQ(std::memcmp(&was, &now, sizeof was), 0) << name << " " << was << " -> " << now;
        }
    }
}

// The "proposal" of --json is the engines' text, named "NAME proposed"
// without --save-as, so that it imports beside the original.
TEST(Design, TheProposalImportsBesideTheOriginal)
{
    SampleFolder f;
    const nlohmann::json j = Json(Kestrow({"--design", "--engine", "Pacific 20x28", "--gear", "fore", "--cutoffs",
                                           "25,55", "--json", "--dir", f.Path()}));
    const nlohmann::json proposal = j["proposal"];
    ASSERT_EQ(proposal.size(), 1u);
    EXPECT_EQ(proposal[0]["name"], "Pacific 20x28 proposed");
    const std::string file = f.dir.File("proposal.json");
    const std::string text = proposal.dump();
    test::WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    const auto imported = Kestrow({"--import", file, "--dir", f.Path()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const auto listed = Kestrow({"--list", "--dir", f.Path()});
    EXPECT_NE(listed.out.find("Pacific 20x28 proposed\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("Pacific 20x28\n"), std::string::npos) << listed.out;
}

// Full gear set by the designer holds the range there.
TEST(Design, FullGearSetByTheDesignerIsTheWorkingRange)
{
    DesignRequest request;
    request.gears = DesignGears::Both;
    request.cutoffs = {25, 55};
    request.fullGearDeg = {20, 18.5};
    const shed::KestrowEngine pacific = test::Pacific();
    request.vary = VariablesWithin(pacific, DefaultDesignFields(pacific), 15);
    request.threads = 2;
    const DesignResult r = DesignGear(pacific, request);
    ASSERT_EQ(r.ranges.size(), 2u);
    EXPECT_EQ(r.ranges[0].fullGearDeg, 20);
    EXPECT_EQ(r.ranges[1].fullGearDeg, -18.5);
    EXPECT_TRUE(r.ranges[0].given);
    EXPECT_EQ(r.before.gears[1].samples.back().angleDeg, -18.5);
    EXPECT_EQ(r.before.gears[1].samples.size(), 20u); // 0 .. -18 and -18.5
}

// Nothing is stored under a name that is taken, and the record file is left
// byte for byte; the original engine is never changed.
TEST(Design, ANameThatIsStoredIsRefusedAndTheFileLeftAsItWas)
{
    SampleFolder f;
    const auto before = ReadBytes(f.dir.File("wal_data.dat"));
    const auto r =
        Kestrow({"--design", "--engine", "Pacific 20x28", "--save-as", "Mogul 18x26 slide valves", "--dir", f.Path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Mogul 18x26 slide valves"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(f.dir.File("wal_data.dat")), before);
}

// Variables all held at their values: not improved, and nothing is saved.
TEST(Design, VariablesHeldAtTheirValuesAreNotAnImprovement)
{
    SampleFolder f;
    const auto before = ReadBytes(f.dir.File("wal_data.dat"));
    const auto r = Kestrow(
        {"--design", "--engine", "Pacific 20x28", "--range", "0", "--save-as", "Pacific held", "--dir", f.Path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Not improved"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Nothing saved."), std::string::npos) << r.out;
    EXPECT_EQ(ReadBytes(f.dir.File("wal_data.dat")), before);
}

// A gear already as even as its bounds allow stays as it is: the proposal
// of a design, designed again over the same working range, is not improved
// (a gain of hundredths of a percent is none), and nothing is saved.
TEST(Design, AGearAlreadyEvenIsReportedAsNotImproved)
{
    DesignRequest request;
    const shed::KestrowEngine pacific = test::Pacific();
    request.vary = VariablesWithin(pacific, DefaultDesignFields(pacific), 15);
    request.threads = 2;
    const DesignResult first = DesignGear(pacific, request);
    ASSERT_TRUE(first.improved);
    for (const WorkingRange& w : first.ranges)
        request.fullGearDeg.push_back(std::fabs(w.fullGearDeg));
    request.vary = VariablesWithin(first.proposal, DefaultDesignFields(pacific), 15);
    const DesignResult again = DesignGear(first.proposal, request);
    EXPECT_FALSE(again.improved) << again.before.fineWorst << " -> " << again.after.fineWorst;
    EXPECT_FALSE(again.note.empty());
    EXPECT_EQ(Record(again.proposal), Record(first.proposal));
}

// An engine that does not assemble as it is is refused, with the reason.
TEST(Design, AGearThatDoesNotAssembleIsRefused)
{
    shed::KestrowEngine broken = test::Pacific();
    broken.Larm = 1; // the radius rod cannot reach the die
    DesignRequest request;
    request.vary = VariablesWithin(broken, DefaultDesignFields(broken), 15);
    try {
        DesignGear(broken, request);
        FAIL() << "a gear that does not assemble was designed";
    } catch (const DesignRefused& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be judged"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Lifting Arm"), std::string::npos) << e.what(); // the cause
    }
}

// The command line's wrong uses are refused in one line naming what is
// wrong, and where to read more.
TEST(Design, WrongCommandLinesAreUsageErrorsInOneLine)
{
    SampleFolder f;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--design"}, "--engine"},
        {{"--design", "--engine", "Pacific 20x28", "--vary", "Slap"}, "Slap"},
        {{"--design", "--engine", "Pacific 20x28", "--vary", ""}, "--vary"},
        {{"--design", "--engine", "Pacific 20x28", "--vary", "Radrod,Larm,Radrod"}, "twice"},
        {{"--design", "--engine", "Pacific 20x28", "--vary", "Susp"}, "slot-and-die"},
        {{"--design", "--engine", "Pacific 20x28", "--gear", "sideways"}, "sideways"},
        {{"--design", "--engine", "Pacific 20x28", "--cutoffs", "15,nan"}, "nan"},
        {{"--design", "--engine", "Pacific 20x28", "--range", "80"}, "--range"},
        {{"--design", "--engine", "Pacific 20x28", "--bounds", "Radrod=70:80"}, "Radrod"},
        {{"--design", "--engine", "Pacific 20x28", "--bounds", "Conrod=100:130"}, "Conrod"},
        {{"--design", "--engine", "Pacific 20x28", "--vary", "CrtoLtv", "--bounds", "CrtoLtv=-2000:30"}, "range"},
        {{"--design", "--engine", "Pacific 20x28", "--full-gear", "95"}, "--full-gear"},
        {{"--design", "--engine", "Pacific 20x28", "--full-gear", "20,20,20"}, "--full-gear"},
        {{"--design", "--engine", "Pacific 20x28", "--threads", "0"}, "--threads"},
        {{"--design", "--engine", "Pacific 20x28", "--cutoffs", "15,97"}, "cannot be judged"},
    };
    for (auto [args, named] : cases) {
        args.push_back("--dir");
        args.push_back(f.Path());
        const auto r = Kestrow(args);
        EXPECT_EQ(r.status, 2) << args[args.size() - 3];
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("\nsee kestrow --design --help\n"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    }
}

// The proposal does not depend on the number of threads.
TEST(Design, TheProposalIsTheSameOnOneAndTwoThreads)
{
    DesignRequest request;
    request.gears = DesignGears::Back;
    request.cutoffs = {25, 55};
    const shed::KestrowEngine mogul = test::Mogul();
    request.vary = VariablesWithin(mogul, DefaultDesignFields(mogul), 15);
    request.threads = 1;
    const DesignResult one = DesignGear(mogul, request);
    request.threads = 2;
    const DesignResult two = DesignGear(mogul, request);
    EXPECT_EQ(Record(one.proposal), Record(two.proposal));
    EXPECT_EQ(one.after.fineWorst, two.after.fineWorst);
    EXPECT_EQ(one.evaluations, two.evaluations);
}

} // namespace
} // namespace kestrow::design

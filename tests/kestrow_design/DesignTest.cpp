// The design aid on the sample gears: what it proposes, the limits it holds,
// what it refuses, and what it stores.
#include "GearDesign.h"

#include "EngineText.h"
#include "KestrowCli.h"
#include "KestrowCommand.h"
#include "KestrowSampleEngines.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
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

// The default design of the sample Pacific, made once for the suite, with
// --save-as.
class PacificDesign : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new SampleFolder;
        run = new test::KestrowRun(Kestrow({"--design", "--engine", "Pacific 20x28", "--save-as", "Pacific even",
                                            "--json", "--threads", "2", "--dir", folder->Path()}));
    }
    static void TearDownTestSuite()
    {
        delete run;
        delete folder;
    }
    static SampleFolder* folder;
    static test::KestrowRun* run;
};
SampleFolder* PacificDesign::folder = nullptr;
test::KestrowRun* PacificDesign::run = nullptr;

TEST_F(PacificDesign, BringsTheWorstDifferenceToAtMostSixtyPercentWithEveryLimitHeld)
{
    const nlohmann::json j = Json(*run);
    EXPECT_TRUE(j["improved"].get<bool>());
    const double before = j["worst_difference_before_pct"], after = j["worst_difference_after_pct"];
    EXPECT_NEAR(before, 3.37, 0.01);
    EXPECT_LE(after, 0.6 * before);

    for (const auto& c : j["cutoffs"]) {
        const auto &b = c["before"], &a = c["after"];
        for (const char* end : {"front", "back"}) {
            SCOPED_TRACE(c["gear"].get<std::string>() + " " + std::to_string(c["cutoff_pct"].get<double>()) + " " + end);
            EXPECT_LE(std::fabs(a[std::string("lead_") + end + "_in"].get<double>() -
                                b[std::string("lead_") + end + "_in"].get<double>()),
                      0.005);
            EXPECT_GE(a[std::string("port_opening_") + end + "_in"].get<double>(),
                      0.95 * b[std::string("port_opening_") + end + "_in"].get<double>());
        }
        EXPECT_LE(std::fabs(a["difference_pct"].get<double>()), after + 1e-12);
    }
    for (const auto& g : j["full_gear"])
        for (const char* key : {"cutoff_front_pct", "cutoff_back_pct"})
            EXPECT_GE(g["after"][key].get<double>(), g["before"][key].get<double>() - 1);
    EXPECT_LE(j["die_deflection_after_in"].get<double>(), 1.05 * j["die_deflection_before_in"].get<double>());

    // The record is changed in the design variables only.
    for (const auto& v : j["variables"])
        EXPECT_LE(std::fabs(v["change"].get<double>()), 0.15 * std::fabs(v["old"].get<double>()) + 1e-9)
            << v["field"];
}

// The saved engine, swept again by the cut-off finder, gives the figures the
// design reported.
TEST_F(PacificDesign, TheSavedEngineGivesTheReportedCutoffs)
{
    const nlohmann::json j = Json(*run);
    for (const auto& c : j["cutoffs"]) {
        std::vector<std::string> args = {"--cutoff", std::to_string(c["cutoff_pct"].get<double>()), "--end", "mean",
                                          "--engine", "Pacific even", "--json", "--dir", folder->Path()};
        if (c["gear"] == "back")
            args.push_back("--reverse");
        const nlohmann::json found = Json(Kestrow(args));
        EXPECT_DOUBLE_EQ(found["angle_deg"].get<double>(), c["after"]["angle_deg"].get<double>());
        EXPECT_DOUBLE_EQ(found["cutoff_front_pct"].get<double>(), c["after"]["cutoff_front_pct"].get<double>());
        EXPECT_DOUBLE_EQ(found["cutoff_back_pct"].get<double>(), c["after"]["cutoff_back_pct"].get<double>());
    }
}

// The "proposal" of --json is the engines' text: under a new name it imports.
TEST_F(PacificDesign, TheProposalImportsUnderANewName)
{
    nlohmann::json proposal = Json(*run)["proposal"];
    ASSERT_EQ(proposal.size(), 1u);
    proposal[0]["Name"] = "Pacific imported";
    const std::string file = folder->dir.File("proposal.json");
    const std::string text = proposal.dump();
    test::WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    const auto imported = Kestrow({"--import", file, "--dir", folder->Path()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const auto listed = Kestrow({"--list", "--dir", folder->Path()});
    EXPECT_NE(listed.out.find("Pacific imported\n"), std::string::npos) << listed.out;
}

// Nothing is stored under a name that is taken, and the record file is left
// byte for byte; the original engine is never changed.
TEST(Design, ANameThatIsStoredIsRefusedAndTheFileLeftAsItWas)
{
    SampleFolder f;
    const auto before = ReadBytes(f.dir.File("wal_data.dat"));
    const auto r = Kestrow({"--design", "--engine", "Pacific 20x28", "--save-as", "Mogul 18x26 slide valves",
                            "--dir", f.Path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Mogul 18x26 slide valves"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(f.dir.File("wal_data.dat")), before);
}

// Variables all held at their values: not improved, and nothing is saved.
TEST(Design, VariablesHeldAtTheirValuesAreNotAnImprovement)
{
    SampleFolder f;
    const auto before = ReadBytes(f.dir.File("wal_data.dat"));
    const auto r = Kestrow({"--design", "--engine", "Pacific 20x28", "--range", "0", "--save-as", "Pacific held",
                            "--dir", f.Path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Not improved"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Nothing saved."), std::string::npos) << r.out;
    EXPECT_EQ(ReadBytes(f.dir.File("wal_data.dat")), before);
}

// A gear already as even as its bounds allow stays as it is: the proposal
// of a design, designed again within a hundredth of a percent, is not
// improved.
TEST(Design, AGearAlreadyEvenIsReportedAsNotImproved)
{
    DesignRequest request;
    request.gears = DesignGears::Fore;
    request.cutoffs = {25, 55};
    const shed::KestrowEngine pacific = test::Pacific();
    request.vary = VariablesWithin(pacific, DefaultDesignFields(pacific), 15);
    const DesignResult first = DesignGear(pacific, request);
    ASSERT_TRUE(first.improved);
    request.vary = VariablesWithin(first.proposal, DefaultDesignFields(pacific), 0.01);
    const DesignResult again = DesignGear(first.proposal, request);
    EXPECT_FALSE(again.improved);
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
    }
}

// The command line's wrong uses are usage errors, naming what is wrong.
TEST(Design, WrongCommandLinesAreUsageErrors)
{
    SampleFolder f;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--design"}, "--engine"},
        {{"--design", "--engine", "Pacific 20x28", "--vary", "Slap"}, "Slap"},
        {{"--design", "--engine", "Pacific 20x28", "--gear", "sideways"}, "sideways"},
        {{"--design", "--engine", "Pacific 20x28", "--cutoffs", "15,nan"}, "nan"},
        {{"--design", "--engine", "Pacific 20x28", "--range", "80"}, "--range"},
        {{"--design", "--engine", "Pacific 20x28", "--bounds", "Radrod=70:80"}, "Radrod"},
        {{"--design", "--engine", "Pacific 20x28", "--bounds", "Conrod=100:130"}, "Conrod"},
        {{"--design", "--engine", "Pacific 20x28", "--threads", "0"}, "--threads"},
    };
    for (auto [args, named] : cases) {
        args.push_back("--dir");
        args.push_back(f.Path());
        const auto r = Kestrow(args);
        EXPECT_EQ(r.status, 2) << args[args.size() - 3];
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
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
    EXPECT_EQ(one.after.worst, two.after.worst);
    EXPECT_EQ(one.evaluations, two.evaluations);
}

} // namespace
} // namespace kestrow::design

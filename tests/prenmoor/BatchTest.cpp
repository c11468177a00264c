// The headless run: prenmoor --batch ... in a working folder.
#include "EngineFields.h"
#include "HarmonicValve.h"
#include "NumFmt.h"
#include "PCalcUnit.h"
#include "PrenmoorBatch.h"
#include "RecordingUi.h"
#include "PrenmoorSamples.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace prenmoor {
namespace {

class BatchTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::filesystem::path home = std::filesystem::current_path();
    std::ostringstream out, err;

    void SetUp() override
    {
        folder.CopySteamTable();
        folder.WriteValve(HarmonicValveTravel(1.6, 0.25, 0, 0.30, 4.5));
        std::vector<std::uint8_t> bytes;
        for (const auto& e : SampleEngines()) {
            bytes.resize(bytes.size() + shed::PrenmoorEngine::RecordSize);
            e.Encode(bytes.data() + bytes.size() - shed::PrenmoorEngine::RecordSize);
        }
        std::FILE* f = std::fopen(folder.File("eng_cyl.dat").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::filesystem::current_path(folder.Path());
    }
    void TearDown() override { std::filesystem::current_path(home); }

    int Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "prenmoor");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        return RunPrenmoorBatch(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    static int Lines(const std::string& s)
    {
        int n = 0;
        for (char c : s)
            n += c == '\n';
        return n;
    }
};

TEST_F(BatchTest, HelpExplainsTheRun)
{
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("--batch --engine NAME --speed"), std::string::npos);
}

TEST_F(BatchTest, UnusableCommandLinesAreRefused)
{
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55"}), 2); // no cover temperature
    EXPECT_EQ(Run({"--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 2); // no --batch
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150", "--fast"}), 2);
    EXPECT_NE(err.str().find("unknown argument '--fast'"), std::string::npos);
}

// Names as the form has them: the figures name the engine with what cannot
// be printed escaped, as kestrow --list does; an --engine or --gear longer
// than the 29 characters of a name is refused, not cut to match another.
TEST_F(BatchTest, NamesAsTheFormHasThem)
{
    std::vector<std::uint8_t> bytes(shed::PrenmoorEngine::RecordSize);
    shed::PrenmoorEngine e = SampleEngines().at(0);
    shed::SetNameText(e.Name, "Esc\x1b[31mRed");
    e.Encode(bytes.data());
    std::FILE* f = std::fopen("eng_cyl.dat", "ab");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(Run({"--batch", "--engine", "Esc\x1b[31mRed", "--speed", "55", "--cover", "150"}), 0) << err.str();
    EXPECT_NE(out.str().find("ENGINE:\tEsc\\u001b[31mRed\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find('\x1b'), std::string::npos);

    const std::string forty = "Pacific 20x28 and a name of forty chars";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--batch", "--engine", forty, "--speed", "55", "--cover", "150"},
          std::vector<std::string>{"--map", "--engine", forty, "--gear", "Pacific 20x28", "--cutoffs", "30",
                                   "--speeds", "50", "--cover", "150"},
          std::vector<std::string>{"--map", "--engine", "Pacific 20x28", "--gear", forty, "--cutoffs", "30",
                                   "--speeds", "50", "--cover", "150"}}) {
        out.str("");
        err.str("");
        EXPECT_EQ(Run(args), 2) << args[0] << "\n" << err.str();
        EXPECT_NE(err.str().find("characters long; an engine name has at most 29"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(BatchTest, PrintsTheDisplayFiguresWithTheirLabels)
{
    ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 0) << err.str();
    const std::string text = out.str();
    for (const char* label : {"ENGINE:\tPacific 20x28\n", "Speed\t55\tmph\n", "Cut-off %  Front\t30\t Back\t",
                              "Cover temp\t150\n", "Steam Consumption  (lb/hr)\t", "Indicated Horsepower  \t",
                              "Indicated Efficiency   (%)\t", "Blastpipe  Pressure (psig)\t",
                              "Average MEP              (psi)  \t", "Indicated Tractive Effort (lb)\t",
                              "MEP/Steam chest pressure\tFront\t", "Relative steam consumption\tFront\t",
                              "FLOW CHARACTERISTICS :\t"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(BatchTest, FiguresAreThoseOfTheRecordAsTheFormsBoxesShowIt)
{
    ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "40,55", "--cover", "150", "--json"}), 0)
        << err.str();
    const std::string json = out.str();
    ASSERT_EQ(Lines(json), 2);

    // The same two runs on the calculator, with the record taken through the
    // boxes as the form does.
    plat::RecordingUi ui;
    shed::PrenmoorEngine rec = SampleEngines()[0];
    TEngineFields fields;
    ShowEngineFields(rec, fields);
    fields.Ed_Tcover = "150";
    TFormValues form;
    ASSERT_EQ(ReadEngineFields(fields, rec, form), 0);
    ASSERT_EQ(rec.M, 1.3 + 0.0001);
    TPCalcUnit calc(ui);
    std::size_t at = 0;
    for (double speed : {40.0, 55.0}) {
        const TPerformance& p = calc.RunPerformance(rec, speed, TRunConditions{form.Tcover, form.Cb});
        char ihp[64], effy[64];
        std::snprintf(ihp, sizeof ihp, "\"Ihp\":%.17g,", p.Ihp);
        std::snprintf(effy, sizeof effy, "\"Efficiency\":%.17g,", p.Efficiency);
        const std::size_t line = json.find('\n', at);
        const std::string one = json.substr(at, line - at);
        EXPECT_NE(one.find(ihp), std::string::npos) << one;
        EXPECT_NE(one.find(effy), std::string::npos) << one;
        EXPECT_NE(one.find("\"R_Ihp\":\"" + plat::FormatGeneral(p.Ihp, 3) + "\""), std::string::npos);
        EXPECT_NE(one.find("\"Iterations\":" + std::to_string(p.Iterations)), std::string::npos);
        at = line + 1;
    }
    // One heading per file, then every run's rows.
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 3 + 2);
    EXPECT_EQ(Lines(folder.Read("detail.txt")), 2 + 720);
}

TEST_F(BatchTest, StationaryEngineRunsInRpm)
{
    ASSERT_EQ(Run({"--batch", "--engine", "Mill engine 18x36", "--speed", "90", "--cover", "150", "--json"}), 0)
        << err.str();
    EXPECT_NE(out.str().find("\"LblSpeed\":\"rpm\""), std::string::npos);
    EXPECT_NE(out.str().find("\"R_Teff\":\"\""), std::string::npos);
}

TEST_F(BatchTest, FailuresGoToStandardErrorWithAFailingStatus)
{
    EXPECT_EQ(Run({"--batch", "--engine", "Nonesuch", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_NE(err.str().find("Engine not found"), std::string::npos);

    err.str("");
    std::filesystem::remove(folder.File("valve.bin"));
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_NE(err.str().find("Can't open valve data file"), std::string::npos);

    err.str("");
    std::filesystem::remove(folder.File("eng_cyl.dat"));
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("eng_cyl.dat"))); // not created by the run
}

// Numbers with no physical meaning are refused before anything is read or
// written, naming the option and the range it takes.
TEST_F(BatchTest, NumbersOutsideTheirRangeAreRefused)
{
    const struct {
        const char* option;
        const char* value;
        const char* says;
    } cases[] = {
        {"--speed", "0", "--speed 0 is outside the speeds above 0 (mph for a locomotive, rpm for a stationary engine)"},
        {"--speed", "-40", "--speed -40 is outside the speeds above 0"},
        {"--speed", "40,-1", "--speed -1 is outside the speeds above 0"},
        {"--speed", "40,abc", "--speed: 'abc' is not a valid floating point value"},
        {"--speed", "40,", "--speed: '' is not a valid floating point value"},
        {"--cover", "-300", "--cover -300 is outside the temperatures above -273.15 (the cover temperature in deg C)"},
        {"--cover", "-273.15", "--cover -273.15 is outside the temperatures above -273.15"},
        {"--cover", "hot", "--cover: 'hot' is not a valid floating point value"},
        {"--cb", "0", "--cb 0 is outside 0 .. 1, 0 excluded (the blast discharge coefficient)"},
        {"--cb", "100", "--cb 100 is outside 0 .. 1, 0 excluded"},
        {"--cb", "-0.5", "--cb -0.5 is outside 0 .. 1, 0 excluded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        std::vector<std::string> args{"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"};
        if (std::string(c.option) == "--cb")
            args.insert(args.end(), {"--cb", c.value});
        else
            *(std::find(args.begin(), args.end(), c.option) + 1) = c.value;
        err.str("");
        out.str("");
        EXPECT_EQ(Run(args), 2);
        EXPECT_EQ(err.str().rfind(std::string("prenmoor: ") + c.says, 0), 0u) << err.str();
        EXPECT_TRUE(out.str().empty());
        EXPECT_FALSE(std::filesystem::exists(folder.File("Results.txt")));
    }
    // The edges that are in range run.
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "-273.1", "--cb", "1"}), 0)
        << err.str();
}

// Whatever stops a run before it starts leaves the earlier results as they
// were: options, the record file, the engine, valve.bin, the steam table and
// the result files themselves are all checked first.
TEST_F(BatchTest, NothingIsTouchedUntilEverythingIsChecked)
{
    const std::string valve = folder.Read("valve.bin");
    const std::string steam = folder.Read("BINPSTM.BIN");
    const auto write = [this](const char* name, const std::string& bytes) {
        std::ofstream(folder.File(name), std::ios::binary | std::ios::trunc) << bytes;
    };
    const struct {
        const char* what;
        std::function<void()> spoil, mend;
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {"speed text", [] {}, [] {}, {"--speed", "abc"}, 2, "'abc' is not a valid floating point value"},
        {"no valve.bin", [&] { std::filesystem::remove(folder.File("valve.bin")); }, [&] { write("valve.bin", valve); },
         {}, 1, "Can't open valve data file"},
        {"short valve.bin", [&] { write("valve.bin", valve.substr(0, 800)); }, [&] { write("valve.bin", valve); }, {},
         1, "incomplete (800 of 1560 bytes)"},
        {"no steam table", [&] { std::filesystem::remove(folder.File("BINPSTM.BIN")); },
         [&] { write("BINPSTM.BIN", steam); }, {}, 1, "Failed to open steam file"},
        {"short steam table", [&] { write("BINPSTM.BIN", steam.substr(0, 20000)); },
         [&] { write("BINPSTM.BIN", steam); }, {}, 1, "is incomplete"},
        {"detail.txt not writable",
         [&] {
             std::filesystem::remove(folder.File("detail.txt"));
             std::filesystem::create_directory(folder.File("detail.txt"));
         },
         [&] { std::filesystem::remove(folder.File("detail.txt")); }, {}, 1, "cannot write Results.txt and detail.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("Results.txt", "earlier results\r\n");
        write("detail.txt", "earlier detail\r\n");
        c.spoil();
        std::vector<std::string> args{"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"};
        if (!c.args.empty())
            args[4] = c.args[1];
        err.str("");
        EXPECT_EQ(Run(args), c.status);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(folder.Read("Results.txt"), "earlier results\r\n");
        if (std::filesystem::is_regular_file(folder.File("detail.txt"))) {
            EXPECT_EQ(folder.Read("detail.txt"), "earlier detail\r\n");
        }
        c.mend();
    }
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 0) << err.str();
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 4);
}

TEST_F(BatchTest, DirNamesTheWorkingFolder)
{
    std::filesystem::current_path(home);
    ASSERT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150", "--dir", folder.Str()}),
              0)
        << err.str();
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 4);
    EXPECT_EQ(Lines(folder.Read("detail.txt")), 2 + 360);
}

} // namespace
} // namespace prenmoor

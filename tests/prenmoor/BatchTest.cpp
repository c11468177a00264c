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
    calc.SetFormValues(&form);
    std::size_t at = 0;
    for (double speed : {40.0, 55.0}) {
        calc.RunPerformance(rec, speed);
        char ihp[64], effy[64];
        std::snprintf(ihp, sizeof ihp, "\"Ihp\":%.17g,", calc.Ihp);
        std::snprintf(effy, sizeof effy, "\"Efficiency\":%.17g,", calc.Effy);
        const std::size_t line = json.find('\n', at);
        const std::string one = json.substr(at, line - at);
        EXPECT_NE(one.find(ihp), std::string::npos) << one;
        EXPECT_NE(one.find(effy), std::string::npos) << one;
        EXPECT_NE(one.find("\"R_Ihp\":\"" + plat::FormatGeneral(calc.Ihp, 3) + "\""), std::string::npos);
        EXPECT_NE(one.find("\"Iterations\":" + std::to_string(calc.Iterations)), std::string::npos);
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
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "5S", "--cover", "150"}), 1);
    EXPECT_NE(err.str().find("'5S' is not a valid floating point value"), std::string::npos);

    err.str("");
    std::filesystem::remove(folder.File("valve.bin"));
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_NE(err.str().find("Can't open valve data file"), std::string::npos);
    EXPECT_EQ(Lines(folder.Read("Results.txt")), 3); // started afresh, no row

    err.str("");
    std::filesystem::remove(folder.File("eng_cyl.dat"));
    EXPECT_EQ(Run({"--batch", "--engine", "Pacific 20x28", "--speed", "55", "--cover", "150"}), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("eng_cyl.dat"))); // not created by the run
}

} // namespace
} // namespace prenmoor

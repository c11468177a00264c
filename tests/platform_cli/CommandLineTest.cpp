// The command-line rules of the front ends: common options, values, and how
// a wrong command line and a failed run are reported.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace plat::cli {
namespace {

constexpr const char* Usage = "Usage:\n  prog [--json] [--dir FOLDER] --angle DEG\n";

struct Parsed {
    bool ok;
    std::string err;
    CommonOptions common;
    std::string angle;
    bool angleGiven;
};

Parsed Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    CommandLine cl("prog", Usage);
    std::string angle;
    CLI::Option* opt = cl.AddValue("--angle", angle, "DEG");
    std::ostringstream err;
    const bool ok = cl.Parse(static_cast<int>(argv.size()), argv.data(), err);
    return {ok, err.str(), cl.Common(), angle, opt->count() > 0};
}

TEST(CommandLine, CommonOptionsAndValues)
{
    const auto p = Parse({"--json", "--dir", "work dir", "--angle", "-12.5"});
    ASSERT_TRUE(p.ok) << p.err;
    EXPECT_TRUE(p.common.json);
    EXPECT_FALSE(p.common.help);
    EXPECT_EQ(p.common.dir, "work dir");
    EXPECT_EQ(p.angle, "-12.5") << "a negative number is a value, not an option";
    EXPECT_TRUE(p.angleGiven);

    const auto q = Parse({"--angle=3", "--angle", "4", "-h", "--dir=x/"});
    ASSERT_TRUE(q.ok) << q.err;
    EXPECT_EQ(q.angle, "4") << "the last one counts";
    EXPECT_TRUE(q.common.help);
    EXPECT_EQ(q.common.dir, "x/");

    const auto r = Parse({"--angle", ""});
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_TRUE(r.angleGiven);
    EXPECT_EQ(r.angle, "");
}

TEST(CommandLine, WrongCommandLinesNameTheOptionAndShowTheUsage)
{
    const struct {
        std::vector<std::string> args;
        std::string first; // the first line of the report
    } cases[] = {
        {{"--angle"}, "prog: --angle: 1 required DEG missing"},
        {{"--fast"}, "prog: unknown argument '--fast'"},
        {{"stray", "--json"}, "prog: unknown argument 'stray'"},
        {{"--dir"}, "prog: --dir: 1 required FOLDER missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const auto p = Parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.err, c.first + "\n\n" + Usage);
    }
}

TEST(CommandLine, ReportsAndStatuses)
{
    CommandLine cl("prog", Usage);
    std::ostringstream out, err;
    EXPECT_EQ(cl.UsageError(err, OutOfRange("--angle", "100", "-90 .. 90", "degrees")), ExitUsage);
    EXPECT_EQ(err.str(), std::string("prog: --angle 100 is outside -90 .. 90 (degrees)\n\n") + Usage);
    err.str("");
    EXPECT_EQ(cl.Failure(err, "cannot find x"), ExitFailed);
    EXPECT_EQ(err.str(), "prog: cannot find x\n");
    EXPECT_EQ(cl.Help(out), ExitDone);
    EXPECT_EQ(out.str(), Usage);
    EXPECT_EQ(cl.InDir("a.dat"), "a.dat");
}

TEST(ConsoleUi, BoxesGoToTheErrorStreamAndAreAnsweredOk)
{
    std::ostringstream err;
    ConsoleUi ui("prog", err);
    EXPECT_EQ(ui.MessageBox("Open new file?", "Query", plat::Buttons::OkCancel), plat::Answer::Ok);
    ui.MathErrorBox("sqrt: DOMAIN error");
    ui.ErrorBox("Invalid floating point operation");
    EXPECT_EQ(err.str(), "prog: [Query] Open new file?\n"
                         "prog: [prog] sqrt: DOMAIN error\n"
                         "prog: error: Invalid floating point operation\n");
    EXPECT_EQ(ui.Warnings(), (std::vector<std::string>{"Open new file?", "sqrt: DOMAIN error"}));
    EXPECT_EQ(ui.Errors(), std::vector<std::string>{"Invalid floating point operation"});
}

} // namespace
} // namespace plat::cli

// The command-line rules of the front ends: common options, values, and how
// a wrong command line and a failed run are reported.
#include "CommandLine.h"
#include "NumFmt.h"
#include "Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

namespace plat::cli {
namespace {

// Checks how a command line is split into common options and a program's own values, what text and
// status a wrong line or a failed run gives, how message boxes become lines on the error stream,
// and which environment variables count as a display. Parse builds a fresh CommandLine for each
// argument list, so no case inherits options from another. The console tests compare the whole
// stream, so the order of the lines counts as much as their words. The display test changes the
// environment of the process and works under a guard object that puts it back.
constexpr const char* Usage = "Usage:\n  prog [--json] [--dir FOLDER] --angle DEG\n";

// Copies of what one parse yields, so the results outlive the CommandLine and the argument
// strings, which are local to Parse.
struct Parsed {
    bool ok;
    std::string err;
    CommonOptions common;
    std::string angle;
    // Tells an empty value from an absent option: angle is empty in both cases, but the option's
    // count is above zero only when it was given.
    bool angleGiven;
};

Parsed Parse(std::vector<std::string> args)
{
    // The program name goes in before any pointer is taken, because an insert moves the strings
    // and would leave earlier data() pointers dangling.
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    CommandLine cl("prog", Usage);
    std::string angle;
    // The value lands in the local angle during the parse, so angle and the option's count are
    // read only afterwards.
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

    // Both spellings of a value mix freely, and the folder keeps its trailing slash as typed.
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
    // In the third case the stray word is what gets reported, not the valid --json after it.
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
    EXPECT_EQ(cl.UsageError(err, plat::OutOfRange("--angle", "100", "-90 .. 90", "degrees")), ExitUsage);
    EXPECT_EQ(err.str(), std::string("prog: --angle 100 is outside -90 .. 90 (degrees)\n\n") + Usage);
    // Emptied so that the next comparison sees the failure alone: one line, without the usage
    // text.
    err.str("");
    EXPECT_EQ(cl.Failure(err, "cannot find x"), ExitFailed);
    EXPECT_EQ(err.str(), "prog: cannot find x\n");
    EXPECT_EQ(cl.Help(out), ExitDone);
    EXPECT_EQ(out.str(), Usage);
    // No --dir was parsed here, so the file name comes back unchanged.
    EXPECT_EQ(cl.InDir("a.dat"), "a.dat");
}

TEST(ConsoleUi, BoxesGoToTheErrorStreamAndAreAnsweredOk)
{
    std::ostringstream err;
    ConsoleUi ui("prog", err);
    EXPECT_EQ(ui.MessageBox("Open new file?", "Query", plat::Buttons::OkCancel), plat::Answer::Ok);
    ui.MathErrorBox("sqrt: DOMAIN error");
    ui.ErrorBox("Invalid floating point operation");
    // The caption stands in brackets; a math error given without one shows the program's name
    // there.
    EXPECT_EQ(err.str(),
              "prog: [Query] Open new file?\n"
              "prog: [prog] sqrt: DOMAIN error\n"
              "prog: error: Invalid floating point operation\n");
    // The lists keep the bare texts, without program name or caption, and math errors count among
    // the warnings.
    EXPECT_EQ(ui.Warnings(), (std::vector<std::string>{"Open new file?", "sqrt: DOMAIN error"}));
    EXPECT_EQ(ui.Errors(), std::vector<std::string>{"Invalid floating point operation"});
}

// A cause comes after the lines of its box; the cause of a domain error is
// the cause of the fault it leads to, so it comes once, after the error line.
TEST(ConsoleUi, CausesFollowAsOneMoreLine)
{
    const struct {
        const char* what;
        std::function<void(ConsoleUi&)> boxes;
        const char* err;
    } cases[] = {
        {"domain error, then the fault it leads to",
         [](ConsoleUi& ui) {
             // The cause is held back at the domain error; the fault repeats the same text, and it
             // is printed once.
             ui.MathErrorBox("asin: DOMAIN error", "The arm is too short: check Arm.");
             ui.ErrorBox("Invalid floating point operation", "The arm is too short: check Arm.");
         },
         "prog: [prog] asin: DOMAIN error\n"
         "prog: error: Invalid floating point operation\n"
         "prog: cause: The arm is too short: check Arm.\n"},
        {"a fault whose error has no cause of its own takes the domain error's",
         [](ConsoleUi& ui) {
             ui.MathErrorBox("sqrt: DOMAIN error", "Rod too short.");
             ui.ErrorBox("Invalid floating point operation");
         },
         "prog: [prog] sqrt: DOMAIN error\nprog: error: Invalid floating point operation\nprog: cause: Rod too "
         "short.\n"},
        {"a warning with details between them",
         [](ConsoleUi& ui) {
             ui.MathErrorBox("sqrt: DOMAIN error", "Rod too short.");
             // This box has its own cause and prints it at once, while the one held from the
             // domain error still waits for the fault.
             ui.MessageBox("Cannot be assembled.", "Message", plat::Buttons::Ok, "Check the link.");
             ui.ErrorBox("Invalid floating point operation", "Rod too short.");
         },
         "prog: [prog] sqrt: DOMAIN error\nprog: [Message] Cannot be assembled.\nprog: cause: Check the link.\n"
         "prog: error: Invalid floating point operation\nprog: cause: Rod too short.\n"},
        {"no causes: no more lines",
         [](ConsoleUi& ui) {
             ui.MathErrorBox("sqrt: DOMAIN error");
             ui.ErrorBox("Invalid floating point operation");
             ui.ErrorBox("Floating point overflow");
         },
         "prog: [prog] sqrt: DOMAIN error\nprog: error: Invalid floating point operation\n"
         "prog: error: Floating point overflow\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream err;
        // A new ConsoleUi for each case, so a cause still held from one case cannot show up in the
        // next.
        ConsoleUi ui("prog", err);
        c.boxes(ui);
        EXPECT_EQ(err.str(), c.err);
    }
}

// Sets the display variables for a test and restores them after it.
class DisplayEnvironment {
public:
    // Keeps copies, since a later setenv may invalidate the pointer getenv returned. A variable
    // that is not set leaves its optional empty.
    DisplayEnvironment()
    {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(Names[i]))
                saved_[i] = v;
    }
    ~DisplayEnvironment()
    {
        // An empty optional becomes null and unsets the variable, so "not set" and "set to
        // nothing" are each restored as they were.
        for (int i = 0; i < 3; ++i)
            Set(Names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value)
    {
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* Names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

private:
    std::optional<std::string> saved_[3];
};

TEST(Display, AnyOfTheDisplayVariablesGivesADisplay)
{
    // Made before the first change, so its destructor restores the variables however the test
    // ends.
    DisplayEnvironment env;
    const struct {
        const char* display;
        const char* wayland;
        const char* platform;
        bool has;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},    {"", "", "", false},
        {":0", nullptr, nullptr, true},        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},
    };
    // All three variables are set or unset in each case, so nothing carries over from the row
    // before or from the caller's environment. Variables set to empty text count as no display.
    for (const auto& c : cases) {
        DisplayEnvironment::Set("DISPLAY", c.display);
        DisplayEnvironment::Set("WAYLAND_DISPLAY", c.wayland);
        DisplayEnvironment::Set("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(HasDisplay(), c.has) << (c.display ? c.display : "-") << (c.wayland ? c.wayland : "-")
                                       << (c.platform ? c.platform : "-");
    }
    std::ostringstream err;
    EXPECT_EQ(NoDisplay("kestrow", err), ExitUsage);
    EXPECT_EQ(err.str(), "kestrow: no display for the windows; for a run without them see kestrow --help\n");
}

} // namespace
} // namespace plat::cli

// The table of a program's subcommands: which one a command line asks for.
#include "Subcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat::cli {
namespace {

struct Call {};
int Design(const Call&) { return 1; }
int Study(const Call&) { return 2; }
int Text(const Call&) { return 3; }
int Rest(const Call&) { return 4; }

const Subcommand<Call> Table[] = {
    {{"--design"}, Design},
    {{"--schedule", "--cutoff="}, Study},
    {{"--export=", "--import="}, Text},
    {{"--batch", "--list"}, Rest},
};

int Picked(std::vector<std::string> args)
{
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    return Pick(Table, static_cast<int>(argv.size()), argv.data()).run(Call{});
}

TEST(Subcommands, TheFirstAskedForRunsAndTheLastTakesTheRest)
{
    const struct {
        std::vector<std::string> args;
        int run;
    } cases[] = {
        {{"--design", "--engine", "X"}, 1},
        {{"--engine", "X", "--design"}, 1},
        {{"--cutoff", "25", "--engine", "X"}, 2},
        {{"--cutoff=25", "--engine", "X"}, 2},
        {{"--schedule", "--design"}, 1}, // the earlier row wins, wherever it stands
        {{"--export=a.json"}, 3},
        {{"--import", "a.json", "--cutoff=5"}, 2},
        {{"--design=yes"}, 4},         // a flag is not recognised with a value
        {{"--cutoffs", "25"}, 4},      // nor an option that only begins like one
        {{"--engine", "--design"}, 1}, // an argument that names a subcommand asks for it
        {{"--batch", "--list"}, 4},
        {{"--help"}, 4},
        {{"--bogus"}, 4},
        {{}, 4},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + ' ';
        EXPECT_EQ(Picked(c.args), c.run) << line;
    }
}

TEST(Subcommands, AnOptionTakingAValueIsNamedWithItsEqualsSign)
{
    std::vector<std::string> args{"prog", "--cutoff=25"};
    std::vector<char*> argv{args[0].data(), args[1].data()};
    EXPECT_TRUE(Mentions(2, argv.data(), "--cutoff="));
    EXPECT_FALSE(Mentions(2, argv.data(), "--cutoff"));
    EXPECT_FALSE(Mentions(1, argv.data(), "prog")); // the program's own name is no argument
}

} // namespace
} // namespace plat::cli

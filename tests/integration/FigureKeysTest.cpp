// One vocabulary for the figures of both programs' JSON and CSV: each key in
// snake_case with its unit as the last word, each once, and each listed in
// the README with its meaning and unit, the README listing no other.
#include "KestrowKeys.h"
#include "PrenmoorKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <span>
#include <string>

namespace {

// Holds both programs' key tables to the naming rules and to the README, in both directions.
// Programs feeds two tests: one checks each key's spelling, repetition and ending, the other
// builds the README row each key must have, then looks up each key the README section lists among
// the programs' own.
struct Program {
    const char* name;
    std::span<const plat::FigureKey> keys;
};
const Program Programs[] = {{"kestrow", kestrow::keys::All}, {"prenmoor", prenmoor::keys::All}};

std::string Readme()
{
    // A file that cannot be opened gives an empty string, which then fails at the heading check.
    std::ifstream in(STEAM_README, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first because the unsigned subtraction would wrap for a tail longer than
    // s, and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FigureKeys, AreSnakeCaseWithTheUnitLastAndEachOnce)
{
    // The word a key ends with for each unit of measure.
    const std::map<std::string, std::string> suffix = {
        {"in", "_in"},
        {"deg", "_deg"},
        {"rad", "_rad"},
        {"% of stroke", "_pct"},
        {"%", "_pct"},
        {"lb/h", "_lb_per_h"},
        {"lb/(ihp h)", "_lb_per_ihp_h"},
        {"hp", "hp"},
        {"psig", "_psig"},
        {"psi", "_psi"},
        {"lb", "_lb"},
        {"deg C", "_c"},
        {"s", "_s"},
        {"ratio", "_ratio"},
        {"fraction", "_fraction"},
    };
    const std::regex snake("[a-z][a-z0-9]*(_[a-z0-9]+)*");
    for (const Program& p : Programs) {
        // Fresh for each program, so both may use the same key.
        std::set<std::string> seen;
        for (const plat::FigureKey& k : p.keys) {
            SCOPED_TRACE(std::string(p.name) + " " + k.key);
            EXPECT_TRUE(std::regex_match(k.key, snake));
            EXPECT_TRUE(seen.insert(k.key).second) << "given twice";
            // A unit without an entry in the map passes with no check of its ending.
            if (const auto it = suffix.find(k.unit); it != suffix.end()) {
                EXPECT_TRUE(EndsWith(k.key, it->second)) << "unit " << k.unit;
            }
        }
    }
}

TEST(FigureKeys, TheReadmeListsEveryKeyWithItsMeaningAndUnitAndNoOther)
{
    const std::string readme = Readme();
    const auto start = readme.find("## Figures in JSON and CSV");
    ASSERT_NE(start, std::string::npos);
    // If no later heading follows, find gives npos and substr stops at the end of the text.
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    std::set<std::string> listed;
    const std::regex row("\\| `([a-z0-9_]+)` \\|");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), row); it != std::sregex_iterator(); ++it)
        listed.insert((*it)[1]);
    std::set<std::string> known;
    for (const Program& p : Programs)
        for (const plat::FigureKey& k : p.keys) {
            known.insert(k.key);
            // The match is exact, so a cell padded with extra spaces fails.
            const std::string line = std::string("| `") + k.key + "` | " + k.meaning + " | " + k.unit + " |";
            EXPECT_NE(section.find(line), std::string::npos) << line;
        }
    for (const std::string& key : listed)
        EXPECT_TRUE(known.count(key)) << key << " is listed in the README but no program has it";
}

} // namespace

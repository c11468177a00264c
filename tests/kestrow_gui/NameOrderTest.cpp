// The engine lists of both programs are in shed::NameOrder's order, which
// must be the one the forms' combo boxes always had: Qt's comparison of the
// Latin-1 names, letter case aside.
#include "EngineRecords.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

TEST(NameOrder, IsTheOrderOfQtsComparisonLetterCaseAside)
{
    // Every pair of single bytes, and names that differ further on.
    std::vector<std::string> names;
    for (int c = 1; c < 256; ++c)
        names.emplace_back(1, static_cast<char>(c));
    for (const char* n : {"Pacific 20x28", "pacific 20X28", "Pacific", "Pacific 20x28 b", "\xc9t\xe9", "\xe9T\xc9",
                          "\xb5 gear", "\xdf", "Mogul 18x26 slide valves", "4-6-0 19x28 suspension link", ""})
        names.emplace_back(n);
    for (const std::string& a : names)
        for (const std::string& b : names)
            ASSERT_EQ(Sign(shed::NameOrder(a, b)), Sign(QString::compare(Latin1(a), Latin1(b), Qt::CaseInsensitive)))
                << "'" << a << "' against '" << b << "'";
}

} // namespace

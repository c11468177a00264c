// JSON output of the front ends: escaping, numbers and the two layouts.
#include "Json.h"
#include "JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace plat::cli {
namespace {

TEST(JsonText, StringsAreAsciiWithEveryOtherByteEscaped)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"Pacific 20x28", "\"Pacific 20x28\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::string("\x01\x08\x0c\x1b[31m", 8), "\"\\u0001\\u0008\\u000c\\u001b[31m\""},
        {"\x7f", "\"\\u007f\""},
        {"\xe9t\xe9", "\"\\u00e9t\\u00e9\""}, // Latin-1 bytes
        {std::string(1, '\0'), "\"\\u0000\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::JsonString(c.in), c.out);
        // PrintableText gives the same escapes without the quotes: for byte 0x7f the JSON text has
        // 8 characters, and the 6 between the quotes are compared.
        EXPECT_EQ(plat::PrintableText(c.in), c.out.substr(1, c.out.size() - 2));
    }
}

TEST(JsonText, NumbersReadBackExactly)
{
    for (double v : {0.1, 1.0 / 3, -78.28125, 1e-300, 1.7976931348623157e308, 12.0, -0.0}) {
        const std::string t = plat::JsonNumber(v);
        EXPECT_EQ(std::strtod(t.c_str(), nullptr), v) << t;
        // Needed for -0.0, which compares equal to 0.0 and would pass the check above with its
        // sign lost.
        EXPECT_EQ(std::signbit(std::strtod(t.c_str(), nullptr)), std::signbit(v)) << t;
    }
    EXPECT_EQ(plat::JsonNumber(0.1), "0.10000000000000001");
    EXPECT_EQ(plat::JsonNumber(12), "12");
}

TEST(JsonWriter, IndentedAndCompactLayouts)
{
    Json doc = Json::object();
    doc["LbName"] = "Mogul\xe9";
    doc["values"] = Json::object();
    doc["values"]["EventPercent"] = Json::array({12.5, nullptr, 0.1});
    doc["values"]["EventFound"] = Json::array({true, false});
    doc["values"]["Direction"] = -1;
    doc["values"]["Empty"] = Json::object();
    doc["warnings"] = Json::array();
    // Members appear in the order they were added, not sorted, and an array stays on one line even
    // in the indented layout.
    EXPECT_EQ(WriteJson(doc),
              "{\n"
              "  \"LbName\": \"Mogul\\u00e9\",\n"
              "  \"values\": {\n"
              "    \"EventPercent\": [12.5, null, 0.10000000000000001],\n"
              "    \"EventFound\": [true, false],\n"
              "    \"Direction\": -1,\n"
              "    \"Empty\": {}\n"
              "  },\n"
              "  \"warnings\": []\n"
              "}");
    EXPECT_EQ(WriteJson(doc, JsonLayout::Compact),
              "{\"LbName\":\"Mogul\\u00e9\",\"values\":{\"EventPercent\":[12.5,null,0.10000000000000001],"
              "\"EventFound\":[true,false],\"Direction\":-1,\"Empty\":{}},\"warnings\":[]}");
}

} // namespace
} // namespace plat::cli

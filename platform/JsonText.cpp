/*
 * Turns text into printable ASCII with escapes, which JsonString wraps in quotes, and doubles into
 * decimal text.
 */
#include "JsonText.h"

#include <cstdio>

namespace plat {

std::string JsonString(const std::string& s)
{
    std::string out(1, '"');
    out += PrintableText(s);
    out += '"';
    return out;
}

std::string PrintableText(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c > 0x7E) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string JsonNumber(double v)
{
    char buf[40];
    // Seventeen significant digits let a finite double be read back exactly: 0.1 is written
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace plat

#include "NumFmt.h"

#include "Errors.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <string>

namespace plat {

namespace {

// Significant decimal digits of |v| (v finite, non-zero), enough to round it
// to p digits exactly as its exact value rounds, and the decimal exponent of
// the first digit. 40 correctly rounded digits decide every case except a
// run of 5 followed by zeros or 4 followed by nines after digit p, where the
// exact expansion (glibc prints it when asked for enough digits; 770
// significant digits cover every double) decides.
void DecisiveDigits(double v, int p, std::string& digits, int& exponent)
{
    char buf[840];
    const auto print = [&](int precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, std::fabs(v));
        digits.clear();
        const char* s = buf;
        for (; *s && *s != 'e'; ++s)
            if (std::isdigit(static_cast<unsigned char>(*s)))
                digits.push_back(*s);
        exponent = std::atoi(s + 1);
    };
    print(39);
    const std::size_t at = static_cast<std::size_t>(p);
    const char first = digits[at];
    if (first == '4' || first == '5') {
        const char rest = first == '4' ? '9' : '0';
        if (digits.find_first_not_of(rest, at + 1) == std::string::npos)
            print(770);
    }
}

} // namespace

std::string FormatFixed(double v, int decimals)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string FormatGeneral(double v, int p, char sep)
{
    if (std::isnan(v))
        throw EInvalidOp();
    if (std::isinf(v))
        throw EOverflow();
    if (p < 1)
        p = 1;
    if (p > 17)
        p = 17;
    if (v == 0.0)
        return "0";

    std::string all;
    int exp10 = 0;
    DecisiveDigits(v, p, all, exp10);

    // Round to p significant digits, a halfway digit away from zero. The
    // expansion is exact, so the first dropped digit decides alone.
    std::string d = all.substr(0, static_cast<std::size_t>(p));
    if (all[static_cast<std::size_t>(p)] >= '5') {
        int i = p - 1;
        while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') {
            d[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++exp10;
        } else {
            ++d[static_cast<std::size_t>(i)];
        }
    }
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();

    std::string out = v < 0 ? "-" : "";
    // Fixed notation for a rounded magnitude in [1E-4, 10^p).
    if (exp10 >= -4 && exp10 < p) {
        if (exp10 < 0) {
            out += '0';
            out += sep;
            out.append(static_cast<std::size_t>(-exp10 - 1), '0');
            out += d;
        } else {
            const std::size_t intDigits = static_cast<std::size_t>(exp10) + 1;
            if (d.size() <= intDigits) {
                out += d;
                out.append(intDigits - d.size(), '0');
            } else {
                out += d.substr(0, intDigits);
                out += sep;
                out += d.substr(intDigits);
            }
        }
        return out;
    }
    out += d[0];
    if (d.size() > 1) {
        out += sep;
        out += d.substr(1);
    }
    out += 'E';
    out += std::to_string(exp10); // a minus sign only, no leading zeros
    return out;
}

namespace {

std::string Trimmed(const std::string& t)
{
    std::size_t b = 0, e = t.size();
    while (b < e && (t[b] == ' ' || t[b] == '\t'))
        ++b;
    while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t'))
        --e;
    return t.substr(b, e - b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when the C-locale number text `c` (sign, digits with at most one
// point, exponent), whose value is beyond the range of a double, is the
// largest double rounded to the text's own significant digits or less: the
// text is then a rounding of a value a double holds (the general format
// writes the largest double to 4 digits as 1.798E308, a little above it).
// Exact decimal arithmetic on the digits.
bool RoundsTheLargestDouble(const std::string& c)
{
    std::size_t i = (c[0] == '+' || c[0] == '-') ? 1 : 0;
    std::string digits;
    long intDigits = -1; // digits before the point; -1 until a point is met
    for (; i < c.size() && (IsDigit(c[i]) || c[i] == '.'); ++i) {
        if (c[i] == '.')
            intDigits = static_cast<long>(digits.size());
        else
            digits += c[i];
    }
    if (intDigits < 0)
        intDigits = static_cast<long>(digits.size());
    long exponent = 0;
    if (i < c.size() && c[i] == 'e') {
        ++i;
        const bool negative = c[i] == '-';
        if (c[i] == '+' || c[i] == '-')
            ++i;
        for (; i < c.size(); ++i)
            exponent = std::min(exponent * 10 + (c[i] - '0'), 100000L);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return false;
    digits.erase(0, lead);
    // The decimal exponent of the first significant digit.
    const long firstExp = intDigits - 1 - static_cast<long>(lead) + exponent;

    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::numeric_limits<double>::max()); // exact: 309 digits
    std::string largest = buf;
    const long largestExp = static_cast<long>(largest.size()) - 1;
    if (firstExp != largestExp)
        return false;
    // The largest double rounded (halfway away from zero) to as many digits as
    // the text has; the text may not exceed it.
    const std::size_t n = digits.size();
    if (n < largest.size()) {
        const bool up = largest[n] >= '5';
        largest.resize(n);
        for (std::size_t k = n; up && k-- > 0;) {
            if (largest[k] != '9') {
                ++largest[k];
                break;
            }
            largest[k] = '0'; // never carries past the first digit: it is 1
        }
    } else {
        largest.append(n - largest.size(), '0');
    }
    return digits <= largest;
}

} // namespace

double StrToFloat(const std::string& text, char sep)
{
    const auto fail = [&]() -> double { throw EConvertError("'" + text + "' is not a valid floating point value"); };
    const std::string s = Trimmed(text);
    // Check the shape and build a C-locale copy for strtod.
    std::string c;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        c += s[i++];
    int mantDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        c += s[i++];
        ++mantDigits;
    }
    if (i < s.size() && s[i] == sep) {
        c += '.';
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            c += s[i++];
            ++mantDigits;
        }
    }
    if (mantDigits == 0)
        return fail();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            c += s[i++];
        int expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            c += s[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return fail();
    }
    if (i != s.size())
        return fail();
    errno = 0;
    const double v = std::strtod(c.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v)) {
        // Beyond the range of a double, unless it is the largest double
        // rounded to fewer digits.
        if (!RoundsTheLargestDouble(c))
            return fail();
        return std::copysign(std::numeric_limits<double>::max(), v);
    }
    return v;
}

std::int32_t StrToInt(const std::string& text)
{
    const auto fail = [&]() -> std::int32_t { throw EConvertError("'" + text + "' is not a valid integer value"); };
    const std::string s = Trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i == s.size())
        return fail();
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i]))
            return fail();
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<long long>(INT32_MAX) + 1)
            return fail();
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return fail();
    return static_cast<std::int32_t>(v);
}

std::string OutOfRange(const std::string& subject, const std::string& given, const std::string& range,
                       const std::string& what)
{
    return subject + " " + given + " is outside " + range + " (" + what + ")";
}

bool FiniteNumber(const std::string& subject, const std::string& text, double& value, std::string& problem)
{
    try {
        value = StrToFloat(text);
    } catch (const EConvertError& e) {
        problem = subject + ": " + e.what();
        return false;
    }
    if (!std::isfinite(value)) { // the conversion gives none, but a number asked for never is one
        problem = subject + ": '" + text + "' is not a finite number";
        return false;
    }
    return true;
}

} // namespace plat

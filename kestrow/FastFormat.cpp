#include "FastFormat.h"

#include "NumFmt.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestrow {

void AppendFixed3Width10(std::string& out, double v)
{
    char buf[48];
    char* p = buf + sizeof buf;
    const double a = std::fabs(v);
    // Exactly: q = a * 1000 rounded half to even, from a = m * 2^e.
    if (a < 4e12) {
        int e;
        const double frac = std::frexp(a, &e);                      // a = frac * 2^e, frac in [0.5, 1)
        const auto m = static_cast<std::uint64_t>(std::ldexp(frac, 53)); // a = m * 2^(e - 53)
        const int shift = 53 - e;
        const std::uint64_t num = m * 1000; // < 2^63
        std::uint64_t q;
        if (a == 0) {
            q = 0;
        } else if (shift <= 0) {
            q = num << -shift;
        } else if (shift >= 64) {
            q = 0; // below 0.0005: num / 2^shift < 0.5
        } else {
            q = num >> shift;
            const std::uint64_t r = num & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            if (r > half || (r == half && (q & 1)))
                ++q;
        }
        const std::uint64_t whole = q / 1000;
        const auto milli = static_cast<unsigned>(q % 1000);
        *--p = static_cast<char>('0' + milli % 10);
        *--p = static_cast<char>('0' + milli / 10 % 10);
        *--p = static_cast<char>('0' + milli / 100);
        *--p = '.';
        std::uint64_t w = whole;
        do {
            *--p = static_cast<char>('0' + w % 10);
            w /= 10;
        } while (w);
        if (std::signbit(v))
            *--p = '-';
    } else {
        // Large values (and not-a-number, infinity): the library's own.
        char big[400];
        const auto r = std::to_chars(big, big + sizeof big, v, std::chars_format::fixed, 3);
        const auto n = static_cast<std::size_t>(r.ptr - big);
        if (n < 10)
            out.append(10 - n, ' ');
        out.append(big, n);
        return;
    }
    const auto n = static_cast<std::size_t>(buf + sizeof buf - p);
    if (n < 10)
        out.append(10 - n, ' ');
    out.append(p, n);
}

std::string FormatGeneral4(double v, char sep)
{
    const double a = std::fabs(v);
    // Outside this range (zero, tiny, huge, not-a-number) the general routine.
    if (!(a >= 1e-5 && a < 1e30))
        return plat::FormatGeneral(v, 4, sep);
    // 40 significant digits, correctly rounded: an exact value that is not a
    // tie of the fifth digit differs from one by far more than the 40th digit
    // in this range, so the fifth digit decides as the exact one would.
    char buf[80];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 39);
    *r.ptr = '\0';
    // buf: d.ddd...e[+-]xx
    char d[5] = {buf[0], buf[2], buf[3], buf[4], 0};
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    if (buf[5] >= '5') { // half away from zero
        int i = 3;
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        if (i < 0) {
            d[0] = '1';
            ++exp10;
        } else {
            ++d[i];
        }
    }
    int len = 4;
    while (len > 1 && d[len - 1] == '0')
        --len;
    std::string out = v < 0 ? "-" : "";
    if (exp10 >= -4 && exp10 < 4) {
        if (exp10 < 0) {
            out += '0';
            out += sep;
            out.append(static_cast<std::size_t>(-exp10 - 1), '0');
            out.append(d, static_cast<std::size_t>(len));
        } else {
            const int intDigits = exp10 + 1;
            if (len <= intDigits) {
                out.append(d, static_cast<std::size_t>(len));
                out.append(static_cast<std::size_t>(intDigits - len), '0');
            } else {
                out.append(d, static_cast<std::size_t>(intDigits));
                out += sep;
                out.append(d + intDigits, static_cast<std::size_t>(len - intDigits));
            }
        }
        return out;
    }
    out += d[0];
    if (len > 1) {
        out += sep;
        out.append(d + 1, static_cast<std::size_t>(len - 1));
    }
    out += 'E';
    out += std::to_string(exp10);
    return out;
}

} // namespace kestrow

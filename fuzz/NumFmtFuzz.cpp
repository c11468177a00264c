// The general number format and the conversion of text to numbers. Any text
// is either a finite number or refused with the conversion error; and every
// text the format writes for a finite value reads back: to the same text with
// up to 15 digits (for values a double holds to that many digits), to the very
// same value with 17.
#include "FuzzFiles.h"
#include "NumFmt.h"

#include "Errors.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char sep : {'.', ','}) {
        try {
            FUZZ_CHECK(std::isfinite(plat::StrToFloat(text, sep)));
        } catch (const plat::EConvertError&) {
        }
    }
    try {
        plat::StrToInt(text);
    } catch (const plat::EConvertError&) {
    }

    if (size < 10)
        return 0;
    double x;
    std::memcpy(&x, data, 8);
    if (!std::isfinite(x))
        return 0;
    const int p = data[8] % 17 + 1;
    const char sep = (data[9] & 1) ? ',' : '.';
    const std::string t = plat::FormatGeneral(x, p, sep);
    double back = 0;
    try {
        back = plat::StrToFloat(t, sep);
    } catch (const plat::EConvertError&) {
        std::fprintf(stderr, "FormatGeneral(%.17g, %d) = '%s' does not read back\n", x, p, t.c_str());
        FUZZ_CHECK(false);
    }
    // A subnormal double holds fewer digits than 15: there the text reads
    // back to the nearest value the double can hold.
    if (p <= 15 && std::isnormal(back))
        FUZZ_CHECK(plat::FormatGeneral(back, p, sep) == t);
    if (p == 17)
        FUZZ_CHECK(back == x);
    return 0;
}

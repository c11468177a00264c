/*
 * Converts engine records to and from fixed byte layouts, and reads, writes and compares the names
 * in them. Encode and Decode pass a writer or a reader to the same template, which walks the field
 * table, so the table's order is the file layout and reordering it would misread stored records.
 * The name functions work on the text before the NUL, while the codec carries all 32 name bytes.
 */
#include "EngineRecords.h"

#include "EngineFields.h"

#include "JsonText.h"
#include "LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace shed {

namespace {

using Out = le::Writer;
using In = le::Reader;

// One field list serves both directions: the name, then every field of the
// record's table in its order (EngineFields.h), then Prenmoor's reserved bytes.
template <class IO, class R, class Fields>
void RecordFields(IO& io, R& r, Fields fields)
{
    io.Bytes(r.Name.data(), r.Name.size());
    for (const auto& f : fields) {
        // The flag must match the member pointer that is set, since the other is null. It also
        // fixes the width: Kestrow has 32 + 22 * 8 + 2 * 4 = 216 bytes.
        if (f.integer)
            io.I(r.*f.whole);
        else
            io.D(r.*f.real);
    }
}

} // namespace

std::string NameText(const EngineName& name)
{
    std::size_t n = 0;
    while (n < MaxNameChars && name[n] != '\0')
        ++n;
    return std::string(name.data(), n);
}

std::string EngineNameProblem(const std::string& what, const std::string& name)
{
    if (name.size() <= MaxNameChars)
        return {};
    return what + " '" + plat::PrintableText(name) + "' is " + std::to_string(name.size()) +
           " characters long; an engine name has at most " + std::to_string(MaxNameChars);
}

void SetNameText(EngineName& name, const std::string& text)
{
    const std::size_t n = std::min(text.size(), MaxNameChars);
    std::memcpy(name.data(), text.data(), n);
    name[n] = '\0';
}

namespace {

// A Latin-1 character folded as Unicode's simple case folding does it.
unsigned FoldCase(char c)
{
    // Plain char may be signed, so without the cast 0xC0 and above could be negative and miss the
    // ranges below.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return u + 0x20u;
    if (u == 0xB5) // the micro sign folds to the Greek small mu
        return 0x3BCu;
    return u;
}

} // namespace

int NameOrder(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned fa = FoldCase(a[i]), fb = FoldCase(b[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    // With equal folded prefixes the shorter name comes first: "Pacific" before "PACIFIC 2".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameName(const EngineName& a, const EngineName& b) { return NameText(a) == NameText(b); }

void KestrowEngine::Encode(std::uint8_t* out) const
{
    Out o{out};
    RecordFields(o, *this, KestrowFields());
}
void KestrowEngine::Decode(const std::uint8_t* in)
{
    In i{in};
    RecordFields(i, *this, KestrowFields());
}
void PrenmoorEngine::Encode(std::uint8_t* out) const
{
    Out o{out};
    RecordFields(o, *this, PrenmoorFields());
    // These follow the table's fields, at offset 32 + 17 * 8 + 2 * 4 = 176, and fill the record to
    // 200.
    o.Bytes(Reserved.data(), Reserved.size());
}
void PrenmoorEngine::Decode(const std::uint8_t* in)
{
    In i{in};
    RecordFields(i, *this, PrenmoorFields());
    i.Bytes(Reserved.data(), Reserved.size());
}

} // namespace shed

#include "EngineRecords.h"

#include "JsonText.h"
#include "LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace shed {

namespace {

using Out = le::Writer;
using In = le::Reader;

// One field list serves both directions.
template <class IO, class R>
void KestrowFields(IO& io, R& r)
{
    io.Bytes(r.Name.data(), r.Name.size());
    io.D(r.Conrod); io.D(r.Mcrank); io.D(r.Rcrank);
    io.D(r.CrtoLt); io.D(r.CrtoLtv); io.D(r.CrtoLa); io.D(r.CrtoLav);
    io.D(r.TtoT); io.D(r.Bset); io.D(r.Radrod); io.D(r.Larm);
    io.D(r.Alink); io.D(r.Dlink); io.D(r.LetoDa); io.D(r.PrVs);
    io.D(r.Comb); io.D(r.CombTop); io.D(r.Slap); io.D(r.Elap); io.D(r.Port);
    io.I(r.ValveType); io.I(r.RadiusRodType);
    io.D(r.Susp); io.D(r.Susploc);
}

template <class IO, class R>
void PrenmoorFields(IO& io, R& r)
{
    io.Bytes(r.Name.data(), r.Name.size());
    io.I(r.Loco);
    io.D(r.Lap); io.D(r.Lead); io.D(r.Lex); io.D(r.Pw); io.D(r.Perim);
    io.D(r.Cd); io.D(r.Xicv); io.D(r.N); io.D(r.M); io.D(r.CS);
    io.D(r.Po); io.D(r.Suptemp); io.D(r.Dp); io.D(r.Stroke);
    io.I(r.Nc);
    io.D(r.Db); io.D(r.Wdia); io.D(r.Pex);
    io.Bytes(r.Reserved.data(), r.Reserved.size());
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
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameName(const EngineName& a, const EngineName& b) { return NameText(a) == NameText(b); }

void KestrowEngine::Encode(std::uint8_t* out) const
{
    Out o{out};
    KestrowFields(o, *this);
}
void KestrowEngine::Decode(const std::uint8_t* in)
{
    In i{in};
    KestrowFields(i, *this);
}
void PrenmoorEngine::Encode(std::uint8_t* out) const
{
    Out o{out};
    PrenmoorFields(o, *this);
}
void PrenmoorEngine::Decode(const std::uint8_t* in)
{
    In i{in};
    PrenmoorFields(i, *this);
}

} // namespace shed

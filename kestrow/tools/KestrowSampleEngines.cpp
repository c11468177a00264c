/*
 * Builds the sample engine records in code and encodes them as the bytes of a record file. Each
 * block fills a fresh record from Engine and appends it with its angle range and full gear angle.
 * SampleEngineFile encodes that list in the same order, one fixed-size record after another.
 */
#include "KestrowSampleEngines.h"

namespace kestrow {

namespace {

shed::KestrowEngine Engine(const char* name)
{
    // The braces value-initialise the record, so that a plain field which a block does not set has
    // no indeterminate value to be encoded.
    shed::KestrowEngine e{};
    shed::SetNameText(e.Name, name);
    return e;
}

} // namespace

std::vector<SampleEngine> SampleEngines()
{
    std::vector<SampleEngine> list;

    // Inside admission (piston valves), radius rod in a slot and die.
    {
        auto e = Engine("Pacific 20x28");
        e.Conrod = 126;
        e.Mcrank = 28;
        e.Rcrank = 6.5;
        e.CrtoLt = 80;
        e.CrtoLtv = 23;
        e.CrtoLa = 48;
        e.CrtoLav = 26;
        e.TtoT = 16;
        e.Bset = 4;
        e.Radrod = 67;
        e.Larm = 22;
        e.Alink = 23;
        e.Dlink = 11.75;
        e.LetoDa = 2;
        e.PrVs = 23;
        e.Comb = 40;
        e.CombTop = 5.285;
        e.Slap = 1.6;
        e.Elap = 0;
        e.Port = 1.75;
        // 1 goes with inside admission, -1 with the outside admission engine below.
        e.ValveType = 1;
        e.RadiusRodType = 1;
        e.Susp = 0;
        e.Susploc = 0;
        // The numbers after the record are minAngle, maxAngle and fullGearAngle: this gear
        // assembles from -32 to 43 degrees, with full forward gear at 30.
        list.push_back({e, -32, 43, 30});
    }

    // Outside admission (slide valves above the cylinders), slot and die.
    {
        auto e = Engine("Mogul 18x26 slide valves");
        e.Conrod = 110;
        e.Mcrank = 26;
        e.Rcrank = 3.5;
        e.CrtoLt = 72;
        e.CrtoLtv = 20;
        e.CrtoLa = 44;
        e.CrtoLav = 24;
        e.TtoT = 14;
        e.Bset = 4;
        e.Radrod = 60;
        e.Larm = 20;
        e.Alink = 20;
        e.Dlink = 16;
        e.LetoDa = 2;
        e.PrVs = 20;
        e.Comb = 36;
        e.CombTop = 3;
        e.Slap = 1;
        e.Elap = 0;
        e.Port = 1.25;
        e.ValveType = -1;
        e.RadiusRodType = 1;
        e.Susp = 0;
        e.Susploc = 0;
        list.push_back({e, -30, 35, 25});
    }

    // Inside admission, radius rod hung from a suspension link on a lifting
    // arm that points forward from a weighshaft behind the link.
    {
        auto e = Engine("4-6-0 19x28 suspension link");
        e.Conrod = 126;
        e.Mcrank = 28;
        e.Rcrank = 6.5;
        e.CrtoLt = 80;
        e.CrtoLtv = 23;
        e.CrtoLa = 69;
        e.CrtoLav = 37.5;
        e.TtoT = 16;
        e.Bset = 4;
        e.Radrod = 67;
        e.Larm = 18;
        e.Alink = 23;
        e.Dlink = 11.75;
        e.LetoDa = 2;
        e.PrVs = 23;
        e.Comb = 40;
        e.CombTop = 5.285;
        e.Slap = 1.6;
        e.Elap = 0.125;
        e.Port = 1.75;
        e.ValveType = 1;
        // -1 goes with the suspension link; the slot and die engines have 1 here and zero in Susp
        // and Susploc.
        e.RadiusRodType = -1;
        e.Susp = 14;
        e.Susploc = 60;
        list.push_back({e, -30, 40, 25});
    }
    return list;
}

std::vector<std::uint8_t> SampleEngineFile()
{
    const auto list = SampleEngines();
    // Encode gets a bare pointer, so the buffer has its full size before the loop. Record i starts
    // at i * RecordSize, with no header or gap.
    std::vector<std::uint8_t> bytes(list.size() * shed::KestrowEngine::RecordSize);
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].record.Encode(bytes.data() + i * shed::KestrowEngine::RecordSize);
    return bytes;
}

} // namespace kestrow

/*
 * Turns the cells of a performance map into a table, and reads typed lists of values into separate
 * texts. One list of figures drives both the columns and the rows, so a heading and its value stay
 * in step when a figure is added there. The columns before and after the figures are written out
 * separately for headings and rows, and must be changed together. Reading a list shares no state
 * with the table.
 */
#include "MapTable.h"

#include "Errors.h"
#include "GearStudy.h"
#include "NumFmt.h"
#include "PrenmoorKeys.h"

#include <stdexcept>

namespace prenmoor::study {

namespace {

using nlohmann::json;
namespace ks = kestrow::study;

// Gives an unreadable number the exception type that the list's own checks throw, so the two need
// no separate handling.
double Number(const std::string& text)
{
    try {
        return plat::StrToFloat(text);
    } catch (const plat::Exception& e) {
        throw std::invalid_argument(e.what());
    }
}

} // namespace

const std::vector<CellFigure>& CellFigures()
{
    static const std::vector<CellFigure> figures = {
        {"steam lb/h", keys::Steam, "Steam", false, [](const TPerformance& p) { return p.SteamConsumption; }},
        {"lb/ihp-h", keys::SteamPerIhpHour, "Steam per IHP-hour", false,
         [](const TPerformance& p) { return p.SteamPerIhpHour(); }},
        {"IHP", keys::Ihp, "IHP", false, [](const TPerformance& p) { return p.Ihp; }},
        {"eff.%", keys::Efficiency, "Efficiency", false, [](const TPerformance& p) { return p.Efficiency; }},
        {"blast psig", keys::Blastpipe, "Blastpipe pressure", false, [](const TPerformance& p) { return p.BlastPsig; }},
        {"MEP psi", keys::Mep, "MEP", false, [](const TPerformance& p) { return p.Mep; }},
        {"TE lb", keys::TractiveEffort, "Tractive effort", true,
         [](const TPerformance& p) { return p.TractiveEffort; }},
    };
    return figures;
}

std::vector<std::string> ListTexts(const std::string& spec)
{
    std::vector<std::string> parts;
    std::string cur;
    // The added comma closes the last value; an empty spec therefore gives one empty part, which
    // the loop at the end refuses. Spaces are dropped everywhere, so "1 0" becomes 10.
    for (char ch : spec + ',') {
        if (ch == ',') {
            parts.push_back(cur);
            cur.clear();
        } else if (ch != ' ')
            cur += ch;
    }
    // Only a list of one part can be a range. The added colon closes the last field, so "20:60:10"
    // gives 20, 60 and 10.
    if (parts.size() == 1 && parts[0].find(':') != std::string::npos) {
        std::vector<double> v;
        std::string field;
        for (char ch : parts[0] + ':') {
            if (ch == ':') {
                v.push_back(Number(field));
                field.clear();
            } else
                field += ch;
        }
        if (v.size() != 3)
            throw std::invalid_argument("'" + spec + "' is not a range from:to:step");
        std::vector<std::string> texts;
        for (double x : ks::RangeAngles({v[0], v[1], v[2]}))
            texts.push_back(ks::AngleText(x));
        return texts;
    }
    for (const auto& p : parts) {
        if (p.empty())
            throw std::invalid_argument("'" + spec + "' holds an empty value");
        // Called only for its exception: the texts go back as typed, less their spaces, not
        // rewritten from the number.
        Number(p);
    }
    return parts;
}

std::vector<plat::Column> MapColumns(bool loco)
{
    std::vector<plat::Column> columns = {{keys::Cutoff.key, keys::Cutoff.unit, "Cut-off"},
                                         {keys::Angle.key, keys::Angle.unit, "Lifting-arm angle"},
                                         {keys::Speed.key, loco ? "mph" : "rpm", "Speed"},
                                         {"ok", "true/false", "Run"},
                                         {"error", "text", "Why it failed"}};
    for (const CellFigure& f : CellFigures())
        columns.push_back({f.key.key, f.key.unit, f.title});
    columns.push_back({keys::Iterations.key, keys::Iterations.unit, "Iterations"});
    columns.push_back({"warnings", "text", "Warnings"});
    return columns;
}

plat::StudyTable MapTable(const std::vector<MapCell>& cells, bool loco)
{
    plat::StudyTable t(MapColumns(loco));
    for (const auto& c : cells) {
        std::vector<json> row = {c.cutoffPct, c.angleFound ? json(c.angleDeg) : json(nullptr), c.speed, c.ok,
                                 c.ok ? json(nullptr) : json(c.error)};
        // A figure that does not apply is null, not left out, or the later values would move under
        // the wrong headings.
        for (const CellFigure& f : CellFigures())
            row.push_back(c.ok && (loco || !f.locoOnly) ? json(f.value(c.figures)) : json(nullptr));
        row.push_back(c.ok ? json(c.figures.Iterations) : json(nullptr));
        row.push_back(c.warnings.empty() ? json(nullptr) : json(c.warnings));
        t.AddRow(std::move(row));
    }
    return t;
}

} // namespace prenmoor::study

/*
 * Collects rows of JSON values under named columns and renders them as JSON or CSV. AddRow holds
 * every row to the width of the column list, and the renderers index rows by column position on
 * the strength of that. Numbers and booleans go through ValueText in both text forms, so a figure
 * reads the same in each. WriteCsvFile builds the whole text in memory before the file replacer is
 * called.
 */
#include "StudyTable.h"

#include "AtomicFile.h"
#include "JsonText.h"
#include "TextTools.h"

#include <stdexcept>

namespace plat {

namespace {

std::string CsvField(const std::string& s)
{
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    // A quote inside the field is doubled: a"b becomes "a""b".
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + '"';
}

// A value as the CSV shows it: numbers and true/false as JSON writes them,
// texts as they are.
std::string CsvValue(const nlohmann::json& v)
{
    // Null is caught first because JsonText would write the word null; texts skip JsonString, so
    // their bytes reach the CSV unescaped.
    if (v.is_null())
        return {};
    if (v.is_string())
        return CsvField(v.template get<std::string>());
    return JsonText(v);
}

} // namespace

namespace {

// Recurses through arrays and objects. The library's own dump throws by default on text that is
// not valid UTF-8, which Latin-1 names can be.
template <class Json>
std::string ValueText(const Json& v)
{
    using value_t = nlohmann::json::value_t;
    switch (v.type()) {
    case value_t::null:
        return "null";
    case value_t::boolean:
        return v.template get<bool>() ? "true" : "false";
    case value_t::number_integer:
        return std::to_string(v.template get<std::int64_t>());
    case value_t::number_unsigned:
        return std::to_string(v.template get<std::uint64_t>());
    case value_t::number_float:
        return plat::JsonNumber(v.template get<double>());
    case value_t::string:
        return plat::JsonString(v.template get<std::string>());
    case value_t::array: {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i)
            out.append(i ? ", " : "").append(ValueText(v[i]));
        return out + "]";
    }
    case value_t::object: {
        std::string out = "{";
        bool first = true;
        // Keys come sorted from json, in insertion order from ordered_json.
        for (const auto& [key, item] : v.items()) {
            out.append(first ? "" : ", ").append(plat::JsonString(key)).append(": ").append(ValueText(item));
            first = false;
        }
        return out + "}";
    }
    default:
        break;
    }
    return "null";
}

} // namespace

std::string JsonText(const nlohmann::json& v) { return ValueText(v); }
std::string JsonText(const nlohmann::ordered_json& v) { return ValueText(v); }

void StudyTable::AddRow(std::vector<nlohmann::json> values)
{
    // Checked before the push, so a refused row leaves the table as it was.
    if (values.size() != columns_.size())
        throw std::logic_error("a study row must have one value per column");
    rows_.push_back(std::move(values));
}

nlohmann::json StudyTable::Json() const
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& r : rows_) {
        nlohmann::json o = nlohmann::json::object();
        for (std::size_t c = 0; c < columns_.size(); ++c)
            o[columns_[c].name] = r[c];
        rows.push_back(std::move(o));
    }
    return rows;
}

// Written by hand because the objects Json() builds sort their keys and would lose the column
// order. With no rows the result is "[", a line break and "]".
std::string StudyTable::JsonText() const
{
    // One row object a line, its members in column order.
    std::string out = "[";
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        out.append(i ? ",\n {" : "\n {");
        // The plat:: prefix is needed: inside the class the member JsonText hides the free
        // functions.
        for (std::size_t c = 0; c < columns_.size(); ++c)
            out.append(c ? ", " : "")
                .append(plat::JsonString(columns_[c].name))
                .append(": ")
                .append(plat::JsonText(rows_[i][c]));
        out.append("}");
    }
    return out + "\n]\n";
}

std::string StudyTable::Csv() const
{
    std::string out;
    // Name and unit are joined before quoting, so a comma in either quotes the whole heading.
    for (std::size_t c = 0; c < columns_.size(); ++c)
        out.append(c ? "," : "").append(CsvField(columns_[c].name + " (" + columns_[c].unit + ")"));
    out += "\r\n";
    for (const auto& r : rows_) {
        for (std::size_t c = 0; c < columns_.size(); ++c)
            out.append(c ? "," : "").append(CsvValue(r[c]));
        out += "\r\n";
    }
    return out;
}

bool WriteCsvFile(const StudyTable& table, const std::string& path, std::string& problem)
{
    const std::string text = table.Csv();
    return plat::FileReplacer::Default().Replace(path, std::vector<std::uint8_t>(text.begin(), text.end()), problem);
}

} // namespace plat

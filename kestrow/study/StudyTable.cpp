#include "StudyTable.h"

#include "AtomicFile.h"

#include <stdexcept>

namespace study {

namespace {

std::string CsvField(const std::string& s)
{
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + '"';
}

// A value as the CSV shows it: numbers as JSON writes them (the shortest text
// that reads back to the same double), texts as they are.
std::string CsvValue(const nlohmann::json& v)
{
    if (v.is_null())
        return {};
    if (v.is_string())
        return CsvField(v.get<std::string>());
    return v.dump();
}

} // namespace

void StudyTable::AddRow(std::vector<nlohmann::json> values)
{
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

std::string StudyTable::JsonText() const
{
    // Texts from the record files are single bytes; any that are not UTF-8
    // are replaced rather than breaking the output.
    // One row object a line.
    std::string out = "[";
    const nlohmann::json rows = Json();
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.append(i ? ",\n " : "\n ").append(rows[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return out + "\n]\n";
}

std::string StudyTable::Csv() const
{
    std::string out;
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

} // namespace study

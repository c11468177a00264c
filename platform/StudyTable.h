// The machine-readable output of the studies, the same in both programs: a
// table of rows whose columns have a name and a unit. As JSON it is one array
// of row objects with unrounded numbers; as CSV a header line naming each
// column and its unit ("angle_deg (deg)") followed by one line per row.
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace plat {

struct Column {
    std::string name;   // the JSON key, e.g. "cutoff_front_pct"
    std::string unit;   // e.g. "% of stroke"; for a true/false column "true/false"
    std::string head{}; // the heading a window's table shows, e.g. "Cut-off"
};

class StudyTable {
public:
    explicit StudyTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

    // One value per column, in column order: a number, a bool, a text or null
    // (a figure that does not exist for the row).
    void AddRow(std::vector<nlohmann::json> values);

    const std::vector<Column>& Columns() const { return columns_; }
    // The rows as JSON objects in one array.
    nlohmann::json Json() const;
    // The JSON text: one row object a line, members in column order (see
    // JsonText), newline-terminated.
    std::string JsonText() const;
    // Header line and rows; lines end with CR LF, numbers are written with
    // all their digits, a null as an empty field, texts quoted when needed.
    std::string Csv() const;

private:
    std::vector<Column> columns_;
    std::vector<std::vector<nlohmann::json>> rows_;
};

// A JSON value as the programs write JSON: texts by plat::JsonString (bytes
// above 127 as Latin-1), numbers by plat::JsonNumber (all their digits),
// objects and arrays on one line.
std::string JsonText(const nlohmann::json& value);
std::string JsonText(const nlohmann::ordered_json& value);

// Replaces `path` with the table's CSV; false with `problem` set when it
// cannot be written (the old file is then unchanged).
bool WriteCsvFile(const StudyTable& table, const std::string& path, std::string& problem);

} // namespace plat

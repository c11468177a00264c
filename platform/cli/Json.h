// JSON output of the front ends: a document built as an nlohmann JSON value
// and written in the programs' layout, with strings and numbers written by
// JsonString and JsonNumber (JsonText.h).
#pragma once

#include "JsonText.h"

#include <nlohmann/json.hpp>

#include <string>

namespace plat::cli {

using Json = nlohmann::ordered_json; // members keep the order they were added in

enum class JsonLayout {
    // Objects one member a line, indented by 2 for each level; arrays on one
    // line, their items separated by ", "; "key": value.
    Indented,
    // Everything on one line without blanks.
    Compact,
};

// The document's text, without a final line end.
std::string WriteJson(const Json& doc, JsonLayout layout = JsonLayout::Indented);

} // namespace plat::cli

/*
 * Walks a JSON value recursively and appends its text to one shared string. Both layouts take the
 * same path and differ only in the separators and in the indentation worked out from depth.
 */
#include "Json.h"
#include "JsonText.h"

namespace plat::cli {

namespace {

void Write(const Json& v, JsonLayout layout, int depth, std::string& out)
{
    const bool indented = layout == JsonLayout::Indented;
    switch (v.type()) {
    case Json::value_t::object: {
        // Returns early so that an empty object stays {} in the indented layout too.
        if (v.empty()) {
            out += "{}";
            return;
        }
        // Members stand one level deeper than their braces: at depth 1 they get 4 blanks, the
        // closing brace 2.
        const std::string inner(indented ? 2 * (depth + 1) : 0, ' ');
        out += indented ? "{\n" : "{";
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            if (!first)
                out += indented ? ",\n" : ",";
            first = false;
            out += inner + JsonString(key) + (indented ? ": " : ":");
            Write(item, layout, depth + 1, out);
        }
        if (indented) {
            out += '\n';
            out.append(2 * static_cast<std::size_t>(depth), ' ');
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += "[";
        bool first = true;
        for (const auto& item : v) {
            if (!first)
                out += indented ? ", " : ",";
            first = false;
            // Arrays add a level although they stay on one line, so an object inside one indents
            // its members further.
            Write(item, layout, depth + 1, out);
        }
        out += "]";
        return;
    }
    case Json::value_t::string:
        out += JsonString(v.get_ref<const std::string&>());
        return;
    case Json::value_t::number_float:
        out += JsonNumber(v.get<double>());
        return;
    case Json::value_t::number_integer:
        out += std::to_string(v.get<std::int64_t>());
        return;
    // Kept apart from signed integers because values above the std::int64_t maximum would not fit
    // there.
    case Json::value_t::number_unsigned:
        out += std::to_string(v.get<std::uint64_t>());
        return;
    case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        return;
    default:
        out += "null";
        return;
    }
}

} // namespace

std::string WriteJson(const Json& doc, JsonLayout layout)
{
    std::string out;
    Write(doc, layout, 0, out);
    return out;
}

} // namespace plat::cli

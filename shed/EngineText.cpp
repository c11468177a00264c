#include "EngineText.h"

#include "EngineFields.h"
#include "JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <span>

namespace shed {

namespace {

using nlohmann::json;

constexpr const char* Eol = "\r\n";
constexpr const char* NameKey = "name";
constexpr const char* NameTailKey = "name_tail";
constexpr const char* ReservedKey = "reserved";
constexpr const char* UnitsKey = "units";
// The keys of texts exported before the keys took their units: the record's
// names of the members. Such a text still imports.
constexpr const char* OldNameKey = "Name";
constexpr const char* OldNameTailKey = "NameTail";
constexpr const char* OldReservedKey = "Reserved";

std::span<const EngineField<KestrowEngine>> Fields(const KestrowEngine*) { return KestrowFields(); }
std::span<const EngineField<PrenmoorEngine>> Fields(const PrenmoorEngine*) { return PrenmoorFields(); }

template <class Rec>
std::span<const EngineField<Rec>> FieldsOf()
{
    return Fields(static_cast<const Rec*>(nullptr));
}

template <class Rec>
constexpr bool HasReserved = requires(Rec r)
{
    r.Reserved;
};

// The shortest text that reads back as the same double; a negative zero
// keeps its sign (JSON readers take "-0" for the integer 0).
std::string Number(double v)
{
    if (v == 0 && std::signbit(v))
        return "-0.0";
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

// A value as the range messages write it (EngineFields.h).
std::string ValueText(double v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "+Inf" : "-Inf";
    return Number(v);
}

std::string Hex(const std::uint8_t* bytes, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

bool FromHex(const std::string& s, std::vector<std::uint8_t>& out)
{
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (s.size() % 2 != 0)
        return false;
    out.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = digit(s[i]), lo = digit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return true;
}

bool AllZero(const std::uint8_t* bytes, std::size_t n)
{
    return std::all_of(bytes, bytes + n, [](std::uint8_t b) { return b == 0; });
}

// The name field's bytes after the name (NameText).
std::vector<std::uint8_t> NameTail(const EngineName& name)
{
    const std::size_t n = NameText(name).size();
    return {reinterpret_cast<const std::uint8_t*>(name.data()) + n,
            reinterpret_cast<const std::uint8_t*>(name.data()) + name.size()};
}

// UTF-8 (as JSON text holds it) to single-byte Latin-1; false for a
// character above U+00FF.
bool ToLatin1(const std::string& utf8, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            if (cp > 0xFF)
                return false;
            out += static_cast<char>(cp);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

std::string Quoted(const std::string& s) { return plat::JsonString(s); }

std::string JsonType(const json& v)
{
    if (v.is_string())
        return "the text " + Quoted(v.get<std::string>());
    if (v.is_null())
        return "null";
    if (v.is_boolean())
        return v.get<bool>() ? "true" : "false";
    if (v.is_array())
        return "a list";
    if (v.is_object())
        return "an object";
    return "a number";
}

template <class Rec>
void WriteEngine(const Rec& e, std::string& out)
{
    out += "  {";
    out += Eol;
    out += std::string("    \"") + NameKey + "\": " + plat::JsonString(NameText(e.Name)) + "," + Eol;
    for (const auto& f : FieldsOf<Rec>())
        out += std::string("    \"") + f.key + "\": " + Number(f.get(e)) + "," + Eol;
    const std::vector<std::uint8_t> tail = NameTail(e.Name);
    if (!AllZero(tail.data(), tail.size()))
        out += std::string("    \"") + NameTailKey + "\": \"" + Hex(tail.data(), tail.size()) + "\"," + Eol;
    if constexpr (HasReserved<Rec>) {
        if (!AllZero(e.Reserved.data(), e.Reserved.size()))
            out += std::string("    \"") + ReservedKey + "\": \"" + Hex(e.Reserved.data(), e.Reserved.size()) + "\"," +
                   Eol;
    }
    out += std::string("    \"") + UnitsKey + "\": {";
    bool first = true;
    for (const auto& f : FieldsOf<Rec>()) {
        out += std::string(first ? "" : ", ") + "\"" + f.key + "\": \"" + f.unit + "\"";
        first = false;
    }
    out += "}";
    out += Eol;
    out += "  }";
}

// Which of a member's two keys `item` uses: the key exports write now, or
// the key of texts exported before (empty: the member is not there).
// Both given: a problem, and the present key is read.
std::string KeyIn(const json& item, const char* key, const char* old,
                  const std::function<void(const std::string&)>& problem)
{
    const bool now = item.contains(key), before = item.contains(old);
    if (now && before)
        problem(std::string(key) + " is given twice, also as " + old);
    return now ? key : before ? old : std::string();
}

// One engine object of the text into `e`; the problems found are added.
// A member is named in them by the key the text gives it (a missing one by
// its present key).
template <class Rec>
void ReadEngine(const json& item, std::size_t index, Rec& e, std::vector<std::string>& problems, bool asStored)
{
    const std::size_t before = problems.size();
    std::string label = "Engine " + std::to_string(index + 1) + " of the file";
    const std::function<void(const std::string&)> problem = [&](const std::string& text) {
        problems.push_back(label + ": " + text);
    };
    if (!item.is_object()) {
        problem("is " + JsonType(item) + ", not an engine object");
        return;
    }
    e = Rec{};

    // The name first: the messages about the fields name the engine by it.
    std::string name;
    const std::string nameKey = KeyIn(item, NameKey, OldNameKey, problem);
    if (nameKey.empty())
        problem(std::string(NameKey) + " is missing");
    else if (!item[nameKey].is_string())
        problem(nameKey + " is " + JsonType(item[nameKey]) + ", not a text");
    else if (!ToLatin1(item[nameKey].get<std::string>(), name))
        problem(nameKey + " " + Quoted(item[nameKey].get<std::string>()) +
                " holds a character that is not single-byte (Latin-1)");
    else if (name.empty())
        problem(nameKey + " is empty");
    else if (name.find('\0') != std::string::npos)
        problem(nameKey + " " + Quoted(name) + " holds a NUL character");
    else if (std::any_of(name.begin(), name.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        // A line break or an escape in a name would break the heading lines
        // of the result files and the lists of the forms.
        problem(nameKey + " " + Quoted(name) + " holds a control character (a line break, tab or escape)");
    else if (const std::string tooLong = EngineNameProblem(nameKey, name); !tooLong.empty())
        problem(tooLong);
    else {
        SetNameText(e.Name, name);
        label = EngineLabel(e.Name);
    }

    // The members that are no field, under either key.
    std::set<std::string> other{NameKey, OldNameKey, NameTailKey, OldNameTailKey, UnitsKey};
    if constexpr (HasReserved<Rec>) {
        other.insert(ReservedKey);
        other.insert(OldReservedKey);
    }
    std::set<std::string> known = other;
    const json* units = nullptr;
    if (item.contains(UnitsKey)) {
        if (item[UnitsKey].is_object())
            units = &item[UnitsKey];
        else
            problem("units is " + JsonType(item[UnitsKey]) + ", not an object naming each field's unit");
    }

    for (const auto& f : FieldsOf<Rec>()) {
        known.insert(f.key);
        known.insert(f.name);
        const std::string field = KeyIn(item, f.key, f.name, problem);
        if (field.empty()) {
            problem(std::string(f.key) + " is missing");
            continue;
        }
        const json& v = item[field];
        if (!v.is_number()) {
            problem(field + " is " + JsonType(v) + ", not a number");
            continue;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d)) {
            problem(field + " = " + ValueText(d) + " is not a finite number");
            continue;
        }
        if (!IsStorable(f, d)) {
            problem(field + " = " + Number(d) + " is not a whole number within the 32-bit range");
            continue;
        }
        f.set(e, d);
        if (units != nullptr) {
            const std::string unitKey = KeyIn(*units, f.key, f.name, problem);
            if (!unitKey.empty()) {
                const json& u = (*units)[unitKey];
                if (!u.is_string() || u.get<std::string>() != f.unit)
                    problem(field + " is given in " + (u.is_string() ? Quoted(u.get<std::string>()) : JsonType(u)) +
                            "; its unit is " + Quoted(f.unit));
            }
        }
    }
    if (units != nullptr)
        for (const auto& [key, u] : units->items())
            if (known.count(key) == 0 || other.count(key) != 0)
                problem("units names " + Quoted(key) + ", which is no field");
    for (const auto& [key, v] : item.items())
        if (known.count(key) == 0)
            problem(Quoted(key) + " is no field of the engine record");

    const std::string tailKey = KeyIn(item, NameTailKey, OldNameTailKey, problem);
    if (!tailKey.empty() && problems.size() == before) {
        const json& t = item[tailKey];
        std::vector<std::uint8_t> bytes;
        const std::size_t size = e.Name.size() - name.size();
        if (!t.is_string() || !FromHex(t.get<std::string>(), bytes) || bytes.size() != size)
            problem(tailKey + " is not " + std::to_string(size) + " bytes in hex");
        else if (name.size() < MaxNameChars && bytes[0] != 0)
            problem(tailKey + " must begin with 00, the NUL that ends the name");
        else
            std::memcpy(e.Name.data() + name.size(), bytes.data(), bytes.size());
    }
    if constexpr (HasReserved<Rec>) {
        const std::string reservedKey = KeyIn(item, ReservedKey, OldReservedKey, problem);
        if (!reservedKey.empty()) {
            const json& r = item[reservedKey];
            std::vector<std::uint8_t> bytes;
            if (!r.is_string() || !FromHex(r.get<std::string>(), bytes) || bytes.size() != e.Reserved.size())
                problem(reservedKey + " is not " + std::to_string(e.Reserved.size()) + " bytes in hex");
            else
                std::copy(bytes.begin(), bytes.end(), e.Reserved.begin());
        }
    }

    // The ranges, once every field is in (whether a field takes part depends
    // on others: the suspension link, locomotive or stationary).
    if (asStored)
        return;
    if (problems.size() == before)
        for (const auto& f : FieldsOf<Rec>())
            if (std::string p = FieldProblem(e, f, FieldWords::Key); !p.empty())
                problems.push_back(std::move(p));
    // Then the bounds one field sets another (RangeProblem gives them once
    // every field lies within its own range).
    if (problems.size() == before)
        if (std::string p = RangeProblem(e, FieldWords::Key); !p.empty())
            problems.push_back(std::move(p));
}

} // namespace

template <class Rec>
bool EnginesToText(const std::vector<Rec>& engines, std::string& text, std::string& problem)
{
    for (const Rec& e : engines)
        for (const auto& f : FieldsOf<Rec>())
            if (!std::isfinite(f.get(e))) {
                problem = FieldProblem(e, f, FieldWords::Key) + "; JSON holds no such number";
                return false;
            }
    text = "[";
    text += Eol;
    for (std::size_t i = 0; i < engines.size(); ++i) {
        WriteEngine(engines[i], text);
        text += i + 1 < engines.size() ? "," : "";
        text += Eol;
    }
    text += "]";
    text += Eol;
    return true;
}

// The reader of an array of engines, one element at a time: each element is
// built as a value of its own, handed to `take` and dropped, so the memory a
// text needs is that of its largest engine, whatever the number of engines.
// A key given twice in one object is noted: taken last-wins without a word,
// which of the two values was meant would be lost.
class ElementReader {
public:
    // False from `take` ends the reading.
    using Take = std::function<bool(std::size_t index, const json& element)>;
    explicit ElementReader(Take take) : take_(std::move(take)) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const std::string&) { return Add(v); }
    bool string(std::string& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k)
    {
        if (!keys_.back().insert(k).second)
            duplicates.push_back(k);
        key_ = std::move(k);
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e)
    {
        throw e; // as the whole-document reader would
    }

    bool topIsArray = false; // the text is an array (of engines)
    json top;                // the text's value when it is not an array
    std::size_t count = 0;   // elements read
    std::vector<std::string> duplicates;

private:
    bool Add(json v)
    {
        if (open_.empty()) {
            top = std::move(v);
            return true;
        }
        json& parent = *open_.back();
        json& added =
            parent.is_object() ? (parent[key_] = std::move(v)) : (parent.push_back(std::move(v)), parent.back());
        if (open_.size() == 1 && topIsArray) {
            const bool more = take_(count++, added);
            parent.clear();
            return more;
        }
        return true;
    }
    bool Open(json container)
    {
        if (open_.empty()) {
            topIsArray = container.is_array();
            top = std::move(container);
            open_.push_back(&top);
        } else {
            json& parent = *open_.back();
            json& added = parent.is_object() ? (parent[key_] = std::move(container))
                                             : (parent.push_back(std::move(container)), parent.back());
            open_.push_back(&added);
        }
        keys_.emplace_back();
        return true;
    }
    bool Close()
    {
        open_.pop_back();
        keys_.pop_back();
        if (open_.size() == 1 && topIsArray) {
            json& parent = *open_.back();
            const bool more = take_(count++, parent.back());
            parent.clear();
            return more;
        }
        return true;
    }

    Take take_;
    std::vector<json*> open_; // the containers open, innermost last
    std::vector<std::set<std::string>> keys_;
    std::string key_;
};

// More problems than a reader can take in are counted, not listed.
constexpr std::size_t MaxProblemsListed = 100;

template <class Rec>
bool EnginesFromText(const std::string& text, std::vector<Rec>& engines, std::vector<std::string>& problems,
                     bool asStored, const std::atomic<bool>* stop)
{
    engines.clear();
    problems.clear();
    std::size_t unlisted = 0;
    const auto note = [&](std::string p) {
        if (problems.size() < MaxProblemsListed)
            problems.push_back(std::move(p));
        else
            ++unlisted;
    };
    std::unordered_map<std::string, std::size_t> seen; // name -> engine number
    std::vector<std::string> found;
    ElementReader reader([&](std::size_t i, const json& element) {
        if (stop != nullptr && stop->load())
            return false;
        Rec e{};
        found.clear();
        ReadEngine(element, i, e, found, asStored);
        for (std::string& p : found)
            note(std::move(p));
        if (!found.empty())
            return true;
        const auto [at, added] = seen.emplace(NameText(e.Name), i + 1);
        if (!added) {
            note(EngineLabel(e.Name) + ": the name is given twice (engines " + std::to_string(at->second) + " and " +
                 std::to_string(i + 1) + " of the file)");
            return true;
        }
        if (problems.empty())
            engines.push_back(e);
        return true;
    });
    try {
        json::sax_parse(text, &reader);
    } catch (const json::out_of_range& e) {
        // A number beyond the doubles ("1e999"): the reader says which, the
        // line of the text says whose field it is.
        std::string where;
        const std::string what = e.what();
        const auto open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open) {
            const std::string token = what.substr(open + 1, close - open - 1);
            if (const auto at = text.find(token); at != std::string::npos) {
                auto begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
                while (begin < at && (text[begin] == ' ' || text[begin] == '\t'))
                    ++begin;
                const auto end = text.find_first_of("\r\n", at);
                const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
                where = " (line " + std::to_string(line) + ": " +
                        text.substr(begin, end == std::string::npos ? end : end - begin) + ")";
            }
        }
        engines.clear();
        problems.assign(1, "not JSON: " + what + where);
        return false;
    } catch (const json::exception& e) {
        engines.clear();
        problems.assign(1, std::string("not JSON: ") + e.what());
        return false;
    }
    if (stop != nullptr && stop->load()) {
        engines.clear();
        problems.assign(1, "stopped before the whole file was read");
        return false;
    }
    if (!reader.duplicates.empty()) {
        engines.clear();
        problems.clear();
        for (const std::string& key : reader.duplicates)
            if (problems.size() < MaxProblemsListed)
                problems.push_back("the key \"" + plat::PrintableText(key) + "\" is given twice in one object");
        return false;
    }
    if (!reader.topIsArray) {
        problems.assign(1, "not a JSON array of engines but " + JsonType(reader.top));
        return false;
    }
    if (unlisted > 0)
        problems.push_back("... and " + std::to_string(unlisted) + " more problems");
    if (!problems.empty())
        engines.clear();
    return problems.empty();
}

template bool EnginesToText(const std::vector<KestrowEngine>&, std::string&, std::string&);
template bool EnginesToText(const std::vector<PrenmoorEngine>&, std::string&, std::string&);
template bool EnginesFromText(const std::string&, std::vector<KestrowEngine>&, std::vector<std::string>&, bool,
                              const std::atomic<bool>*);
template bool EnginesFromText(const std::string&, std::vector<PrenmoorEngine>&, std::vector<std::string>&, bool,
                              const std::atomic<bool>*);

} // namespace shed

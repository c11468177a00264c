/*
 * Encodes a version block, finds values in one, and takes one out of an ELF file. For writing,
 * KestrowVersionInfo gives the numbers and strings, BuildVersionBlock arranges them as a tree of
 * Node and Encode turns the tree into bytes. For reading, ReadAboutTexts gets the section from
 * ReadElfSection, looks up the translation with QueryVersionValue, and uses it to name the string
 * table that holds the texts. Both directions must keep the same padding to four bytes and the
 * same units for value lengths: characters for text, bytes for binary.
 */
#include "VersionBlock.h"

#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kestrow::gui {

namespace {

// Low byte first whatever the machine, as Get16 reads it back: 0x0809 is stored as 09 08.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    Put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(b, static_cast<std::uint16_t>(v >> 16));
}

// Does no range check: the caller must know that two bytes lie at `at`, as ReadNode does by
// testing the six header bytes first.
std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Pads from the start of the vector. This also holds for children, because Encode appends each one
// at a multiple of four, so offsets within the child stay aligned in the whole block.
void Align4(std::vector<std::uint8_t>& b)
{
    while (b.size() % 4)
        b.push_back(0);
}

// UTF-8 to UTF-16 code units (the keys and values are plain text).
std::u16string Utf16(const std::string& s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        int extra = 0;
        // The lead byte gives the number of bytes to follow. E2 82 AC starts with 2, becomes 0x82
        // after the second byte and 0x20AC after the third.
        if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        // A code point beyond 16 bits takes two units: 0x1F600 less 0x10000 is 0xF600, which
        // splits into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// `text` sets the type word and the unit of the value length. `hasTextValue` tells a string whose
// value is empty (length 1, for the NUL) from a table node with no value (length 0).
struct Node {
    std::string key;
    bool text = false;
    std::vector<std::uint8_t> binary; // value of a binary node
    std::string value;                // value of a text node
    bool hasTextValue = false;
    std::vector<Node> children;
};

// Writes the header, key, value and then the children by recursion. The length covers all of these
// with the padding between them, but not the padding that follows the node, which the parent adds.
std::vector<std::uint8_t> Encode(const Node& n)
{
    std::vector<std::uint8_t> b;
    Put16(b, 0); // length, filled in below
    std::uint16_t valueLength = 0;
    std::u16string textValue;
    if (n.text && n.hasTextValue) {
        textValue = Utf16(n.value);
        valueLength = static_cast<std::uint16_t>(textValue.size() + 1); // in characters, with the NUL
    } else if (!n.text) {
        valueLength = static_cast<std::uint16_t>(n.binary.size());
    }
    Put16(b, valueLength);
    Put16(b, n.text ? 1 : 0);
    for (char16_t c : Utf16(n.key))
        Put16(b, static_cast<std::uint16_t>(c));
    Put16(b, 0);
    // The value starts at a multiple of four: the key "Translation" ends at 6 + 24 = 30, so two
    // zero bytes follow and its value lies at 32.
    Align4(b);
    if (n.text && n.hasTextValue) {
        for (char16_t c : textValue)
            Put16(b, static_cast<std::uint16_t>(c));
        Put16(b, 0);
    } else if (!n.text) {
        b.insert(b.end(), n.binary.begin(), n.binary.end());
    }
    for (const Node& child : n.children) {
        Align4(b);
        const auto c = Encode(child);
        b.insert(b.end(), c.begin(), c.end());
    }
    // The length is known only now, so it replaces the zero written first. It has sixteen bits,
    // which limits a node to 65535 bytes.
    b[0] = static_cast<std::uint8_t>(b.size() & 0xFF);
    b[1] = static_cast<std::uint8_t>(b.size() >> 8);
    return b;
}

std::string Hex4(std::uint16_t v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04x", v);
    return buf;
}

// A node of the block: where its key, value and children lie.
struct View {
    // Offsets count from the start of the block, so a View has meaning only together with the
    // block it was read from.
    std::size_t start = 0, end = 0; // the node's bytes
    std::string key;
    std::size_t valueAt = 0, valueBytes = 0;
    std::size_t childrenAt = 0;
};

std::size_t Up4(std::size_t v) { return (v + 3) & ~std::size_t{3}; }

// Fails when the header, the stated length or the key does not fit. `limit` is the end of the
// parent, so a child cannot reach into what follows its parent.
bool ReadNode(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t limit, View& v)
{
    if (at + 6 > limit)
        return false;
    const std::size_t length = Get16(b, at);
    const std::size_t valueLength = Get16(b, at + 2);
    const std::uint16_t type = Get16(b, at + 4);
    // A length below the header's six bytes is refused; it also keeps the sibling loop in
    // QueryVersionValue moving forward, as that steps by the child's end.
    if (length < 6 || at + length > limit)
        return false;
    v.start = at;
    v.end = at + length;
    std::size_t p = at + 6;
    std::u16string key;
    for (;;) {
        if (p + 2 > v.end)
            return false;
        const std::uint16_t c = Get16(b, p);
        p += 2;
        if (!c)
            break;
        key.push_back(static_cast<char16_t>(c));
    }
    v.key.clear();
    for (char16_t c : key)
        v.key.push_back(c < 128 ? static_cast<char>(c) : '?');
    p = Up4(p);
    v.valueAt = p;
    // A text length counts characters, so "1.2" with its NUL is stored as 4 and takes 8 bytes.
    v.valueBytes = type == 1 ? valueLength * 2 : valueLength;
    // A value that claims more than the node holds is cut at the node's end, and one that would
    // start beyond it has no bytes.
    if (v.valueAt + v.valueBytes > v.end)
        v.valueBytes = v.valueAt < v.end ? v.end - v.valueAt : 0;
    v.childrenAt = Up4(v.valueAt + v.valueBytes);
    return true;
}

} // namespace

const std::vector<std::string>& StandardVersionKeys()
{
    static const std::vector<std::string> keys = {
        "Comments",        "CompanyName",      "FileDescription", "FileVersion", "InternalName",   "LegalCopyright",
        "LegalTrademarks", "OriginalFilename", "PrivateBuild",    "ProductName", "ProductVersion", "SpecialBuild"};
    return keys;
}

VersionInfo KestrowVersionInfo(const std::string& dotted)
{
    VersionInfo info;
    unsigned v[4] = {0, 0, 0, 0};
    std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]);
    for (int i = 0; i < 4; ++i)
        info.fileVersion[i] = info.productVersion[i] = static_cast<std::uint16_t>(v[i]);
    const std::string full =
        std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
    const std::string shortVersion = std::to_string(v[0]) + "." + std::to_string(v[1]);
    for (const auto& key : StandardVersionKeys()) {
        std::string value;
        if (key == "ProductName")
            value = "Kestrow  Valvegear";
        else if (key == "ProductVersion")
            value = shortVersion;
        else if (key == "FileVersion")
            value = full;
        info.strings.emplace_back(key, value);
    }
    return info;
}

std::vector<std::uint8_t> BuildVersionBlock(const VersionInfo& info)
{
    Node root;
    root.key = "VS_VERSION_INFO";
    std::vector<std::uint8_t>& fixed = root.binary;
    Put32(fixed, 0xFEEF04BD); // signature
    Put32(fixed, 0x00010000); // structure version
    Put32(fixed, (std::uint32_t{info.fileVersion[0]} << 16) | info.fileVersion[1]);
    Put32(fixed, (std::uint32_t{info.fileVersion[2]} << 16) | info.fileVersion[3]);
    Put32(fixed, (std::uint32_t{info.productVersion[0]} << 16) | info.productVersion[1]);
    Put32(fixed, (std::uint32_t{info.productVersion[2]} << 16) | info.productVersion[3]);
    Put32(fixed, 0x3F);    // flags mask
    Put32(fixed, 0);       // flags
    Put32(fixed, 0x40004); // operating system
    Put32(fixed, 1);       // an application
    Put32(fixed, 0);       // subtype
    Put32(fixed, 0);       // date
    Put32(fixed, 0);

    Node table;
    // ReadAboutTexts builds the same name from the translation, and keys are compared exactly, so
    // the order and the lower-case digits of Hex4 must agree on both sides.
    table.key = Hex4(info.language) + Hex4(info.codePage);
    table.text = true;
    for (const auto& [key, value] : info.strings) {
        Node s;
        s.key = key;
        s.text = true;
        s.value = value;
        s.hasTextValue = true;
        table.children.push_back(s);
    }
    Node stringInfo;
    stringInfo.key = "StringFileInfo";
    stringInfo.text = true;
    // The child is copied in, so the table must hold all its strings before this line; the same
    // goes for each node added to its parent below.
    stringInfo.children.push_back(table);

    Node translation;
    translation.key = "Translation";
    Put16(translation.binary, info.language);
    Put16(translation.binary, info.codePage);
    Node varInfo;
    varInfo.key = "VarFileInfo";
    varInfo.text = true;
    varInfo.children.push_back(translation);

    root.children.push_back(stringInfo);
    root.children.push_back(varInfo);
    return Encode(root);
}

std::optional<std::vector<std::uint8_t>> QueryVersionValue(const std::vector<std::uint8_t>& block,
                                                           const std::string& path)
{
    View node;
    if (!ReadNode(block, 0, block.size(), node))
        return std::nullopt;
    // Goes down one level for each part of the path. Empty parts are skipped, so a leading or
    // trailing backslash changes nothing and "\" alone gives the root's own 52 bytes.
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        if (part.empty())
            continue;
        bool found = false;
        // Siblings are tried in order and the first with the same key wins. One that cannot be
        // read ends the search, since the place of the next is then unknown.
        for (std::size_t at = node.childrenAt; at + 6 <= node.end;) {
            View child;
            if (!ReadNode(block, at, node.end, child))
                break;
            if (child.key == part) {
                node = child;
                found = true;
                break;
            }
            at = Up4(child.end);
        }
        if (!found)
            return std::nullopt;
    }
    return std::vector<std::uint8_t>(block.begin() + static_cast<std::ptrdiff_t>(node.valueAt),
                                     block.begin() + static_cast<std::ptrdiff_t>(node.valueAt + node.valueBytes));
}

// Stops at the first NUL or at the end of the value; an odd last byte is left out.
std::string VersionText(const std::vector<std::uint8_t>& value)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        char32_t c = static_cast<char32_t>(value[i] | (value[i + 1] << 8));
        if (!c)
            break;
        // Joins the two units that Utf16 split: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < value.size()) {
            const char32_t lo = static_cast<char32_t>(value[i + 2] | (value[i + 3] << 8));
            c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
            i += 2;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<std::uint8_t> ReadElfSection(const std::string& fileName, const std::string& sectionName)
{
    std::ifstream f(fileName, std::ios::binary);
    if (!f)
        return {};
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Elf64_Ehdr eh;
    if (bytes.size() < sizeof eh)
        return {};
    std::memcpy(&eh, bytes.data(), sizeof eh);
    // The headers are copied as they lie in the file, so only the 64-bit, little-endian form with
    // the expected entry size can be read this way.
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr))
        return {};
    const auto header = [&](std::size_t i, Elf64_Shdr& sh) {
        const std::size_t at = eh.e_shoff + i * sizeof(Elf64_Shdr);
        if (at + sizeof sh > bytes.size())
            return false;
        std::memcpy(&sh, bytes.data() + at, sizeof sh);
        return true;
    };
    Elf64_Shdr names;
    // Section names are offsets into this one section, so it must be found before any name can be
    // compared.
    if (eh.e_shstrndx >= eh.e_shnum || !header(eh.e_shstrndx, names) || names.sh_offset + names.sh_size > bytes.size())
        return {};
    for (std::size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh;
        if (!header(i, sh) || sh.sh_name >= names.sh_size)
            continue;
        const char* name = bytes.data() + names.sh_offset + sh.sh_name;
        const std::size_t room = names.sh_size - sh.sh_name;
        // The comparison reads up to a NUL, so the name must end within the name section first.
        if (strnlen(name, room) == room || sectionName != name)
            continue;
        // The first section of that name decides. One of type SHT_NOBITS takes no bytes in the
        // file, so there is nothing to return.
        if (sh.sh_type == SHT_NOBITS || sh.sh_offset + sh.sh_size > bytes.size())
            return {};
        return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(sh.sh_offset),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(sh.sh_offset + sh.sh_size));
    }
    return {};
}

AboutTexts ReadAboutTexts(const std::string& fileName)
{
    AboutTexts texts;
    const std::vector<std::uint8_t> block = ReadElfSection(fileName, VersionSectionName);
    if (block.empty())
        return texts; // no version information: both lines empty
    const auto translation = QueryVersionValue(block, "\\VarFileInfo\\Translation");
    if (!translation || translation->size() < 4)
        return texts;
    const std::uint16_t language = Get16(*translation, 0);
    const std::uint16_t codePage = Get16(*translation, 2);
    // For language 0x0809 and code page 0x04E4 the path is "\StringFileInfo\080904e4\". Each text
    // is looked up by itself, so one that is missing leaves the other in place.
    const std::string table = "\\StringFileInfo\\" + Hex4(language) + Hex4(codePage) + "\\";
    if (const auto name = QueryVersionValue(block, table + "ProductName"))
        texts.productName = VersionText(*name);
    if (const auto version = QueryVersionValue(block, table + "ProductVersion"))
        texts.version = VersionText(*version);
    return texts;
}

} // namespace kestrow::gui

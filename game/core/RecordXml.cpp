/*
 * Turns a DataGame into XML text and back with pugixml. Both directions walk
 * DataGame::ForEachField, which supplies the element names, and overloads of WriteValue and
 * FieldReader::Read handle each field by its type. Reading first checks the document's structure,
 * then fills the fields, then brings them into range. A structural error ends the read with Error
 * set, while a value that doesn't parse only adds its name to Rejected.
 */
#include "game/core/RecordXml.h"

#include "game/core/FloatText.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <optional>

namespace qv {
namespace {

constexpr const char* XSI = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* XSD = "http://www.w3.org/2001/XMLSchema";
// The item names serve both writing and reading; after a change, items stored under the old name
// would be skipped without a report.
constexpr const char* BOOL_ITEM = "boolean";
constexpr const char* CANNON_ITEM = "CannonStatus";

// ---- text of one value ---------------------------------------------------------------------------------

std::string_view Trim(std::string_view s) {
    // Other blanks, such as a non-breaking space, stay in the text and make an int or bool fail to
    // parse. The returned view still points into the caller's buffer.
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

// The number parsers take no leading '+'; the serializer's reader does.
std::string_view SkipPlus(std::string_view s) {
    // "+5" becomes "5", but "+-5" and "++5" keep their plus so that the parser refuses them;
    // stripping it from "+-5" would let -5 through.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// Case matters: "True" is not accepted and ends up as a rejected field.
std::optional<bool> ParseBool(std::string_view s) {
    s = Trim(s);
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

template <class T>
std::optional<T> ParseInt(std::string_view s) {
    // The whole text must be one number that fits T: "12.5" stops at the dot and is refused, and
    // so is 3000000000 for a 32-bit int.
    s = SkipPlus(Trim(s));
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) { return ParseFloatText(SkipPlus(Trim(s))); }

template <class T>
std::string FormatInt(T v) {
    // The longest 64-bit value, with its sign, takes 20 characters, so to_chars can't run out of
    // room. It writes no terminator, hence the string built from the two pointers.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, end);
}

const char* FormatBool(bool v) { return v ? "true" : "false"; }

// ---- writing -------------------------------------------------------------------------------------------

struct StringWriter : pugi::xml_writer {
    std::string out;
    // pugixml may deliver the document in several pieces, so each one is appended.
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void WriteValue(pugi::xml_node node, bool v) { node.text().set(FormatBool(v)); }
void WriteValue(pugi::xml_node node, int v) { node.text().set(FormatInt(v).c_str()); }
void WriteValue(pugi::xml_node node, std::int64_t v) { node.text().set(FormatInt(v).c_str()); }
void WriteValue(pugi::xml_node node, float v) { node.text().set(RecordXml::FormatFloat(v).c_str()); }

void WriteValue(pugi::xml_node node, const std::vector<CannonStatus>& list) {
    // The three child names must match those in FieldReader's cannon list overload. An empty list
    // leaves an element without items, which reads back as an empty list.
    for (const CannonStatus& c : list) {
        pugi::xml_node item = node.append_child(CANNON_ITEM);
        WriteValue(item.append_child("IsOpen"), c.IsOpen);
        WriteValue(item.append_child("NumTry"), c.NumTry);
        WriteValue(item.append_child("Id"), c.Id);
    }
}

template <class BoolRange>
void WriteBools(pugi::xml_node node, const BoolRange& list) {
    // Copying into a plain bool suits both containers, since vector<bool> yields proxy objects
    // rather than real bools.
    for (bool b : list) WriteValue(node.append_child(BOOL_ITEM), b);
}
void WriteValue(pugi::xml_node node, const std::vector<bool>& list) { WriteBools(node, list); }
void WriteValue(pugi::xml_node node, const std::array<bool, DataGame::MISSION_COUNT>& list) {
    WriteBools(node, list);
}

// ---- reading -------------------------------------------------------------------------------------------

/// Reads fields out of one element, noting every one whose text did not parse.
class FieldReader {
public:
    // Only a reference is kept, so the list must outlive the reader.
    explicit FieldReader(std::vector<std::string>& rejected) : _rejected(rejected) {}

    void Read(pugi::xml_node node, const std::string& name, bool& v) { Scalar(node, name, v, ParseBool); }
    void Read(pugi::xml_node node, const std::string& name, int& v) { Scalar(node, name, v, ParseInt<int>); }
    void Read(pugi::xml_node node, const std::string& name, std::int64_t& v) {
        Scalar(node, name, v, ParseInt<std::int64_t>);
    }
    void Read(pugi::xml_node node, const std::string& name, float& v) { Scalar(node, name, v, ParseFloat); }

    void Read(pugi::xml_node node, const std::string& name, std::vector<CannonStatus>& list) {
        // Stored items replace the list instead of being added to it. When the element is absent
        // this overload isn't called, and the list keeps its defaults.
        list.clear();
        for (pugi::xml_node item : node.children(CANNON_ITEM)) {
            CannonStatus c;
            // The size before the push is the item's index, so a bad NumTry in the second item is
            // reported as name + "[1].NumTry".
            const std::string prefix = name + "[" + std::to_string(list.size()) + "].";
            ReadChildren(item, prefix, [&](auto&& f) {
                f("IsOpen", c.IsOpen);
                f("NumTry", c.NumTry);
                f("Id", c.Id);
            });
            // An item with a rejected field is still added, with that field at its default, so the
            // items after it keep their positions.
            list.push_back(c);
        }
    }

    void Read(pugi::xml_node node, const std::string& name, std::vector<bool>& list) {
        list.clear();
        for (pugi::xml_node item : node.children(BOOL_ITEM)) {
            // A vector<bool> element can't bind to bool&, so the value is read into a local. One
            // that doesn't parse stays false and still takes its place in the list.
            bool b = false;
            Read(item, name + "[" + std::to_string(list.size()) + "]", b);
            list.push_back(b);
        }
    }

    // A fixed-size list: stored items fill it from the front, the rest keep false, extra items are ignored.
    void Read(pugi::xml_node node, const std::string& name, std::array<bool, DataGame::MISSION_COUNT>& list) {
        list.fill(false);
        size_t i = 0;
        for (pugi::xml_node item : node.children(BOOL_ITEM)) {
            if (i == list.size()) break;
            Read(item, name + "[" + std::to_string(i) + "]", list[i]);
            ++i;
        }
    }

    /// Matches the children of `parent` against the fields that `visit` lists; the first child of each
    /// name is read, later ones and unknown names are skipped.
    template <class Visit>
    void ReadChildren(pugi::xml_node parent, const std::string& prefix, Visit&& visit) {
        // Holds pointers, not copies, so the names passed by `visit` must stay valid until the
        // loop ends.
        std::vector<const char*> done;
        for (pugi::xml_node child : parent.children()) {
            if (child.type() != pugi::node_element) continue;
            const char* childName = child.name();
            // The field list is walked again for every child, so the order of elements in the text
            // doesn't matter.
            visit([&](const char* name, auto& field) {
                if (std::strcmp(name, childName) != 0) return;
                for (const char* d : done)
                    if (std::strcmp(d, name) == 0) return;
                // Marked before the value is read: if the first NumTry holds "x" and a second
                // holds "5", the first is rejected, the second skipped, and the default stays.
                done.push_back(name);
                Read(child, prefix + name, field);
            });
        }
    }

private:
    // Assigns only on success, so a rejected field keeps the value it had. An empty bool or int
    // element counts as rejected.
    template <class T, class Parse>
    void Scalar(pugi::xml_node node, const std::string& name, T& v, Parse parse) {
        if (auto parsed = parse(node.text().get()))
            v = *parsed;
        else
            _rejected.push_back(name);
    }

    std::vector<std::string>& _rejected;
};

}  // namespace

std::string RecordXml::FormatFloat(float v) {
    std::string s = ShortestFloatText(v);
    // Only the exponent letter changes: "1e+20" becomes "1E+20".
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::string RecordXml::Write(const DataGame& record) {
    // Written as it reads back: a value the reader would bring into range is written in range.
    DataGame data = record;
    // Only the copy changes; the caller's record may still hold the out-of-range value after a
    // save.
    data.BringIntoRange();
    pugi::xml_document doc;
    // Added by hand because pugixml's default declaration names no encoding; it has to agree with
    // the encoding passed to save below.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("DataGame");
    root.append_attribute("xmlns:xsi") = XSI;
    root.append_attribute("xmlns:xsd") = XSD;
    // The field's type picks the overload, so a new kind of field needs one in WriteValue and one
    // in FieldReader.
    DataGame::ForEachField(
        data, [&](const char* name, const auto& field) { WriteValue(root.append_child(name), field); });
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    // A member of a local isn't moved implicitly on return; without the move the whole text would
    // be copied.
    return std::move(writer.out);
}

RecordReadResult RecordXml::Read(std::string_view text) {
    RecordReadResult result;
    if (Trim(text).empty()) {
        result.Error = "empty text";
        return result;
    }
    pugi::xml_document doc;
    // encoding_auto honours a UTF-8 or UTF-16 byte order mark and converts UTF-16 to UTF-8; a declaration
    // that names utf-16 over UTF-8 bytes (how the serializer's text usually ends up stored) reads as UTF-8.
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        result.Error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return result;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "DataGame") != 0) {
        result.Error = std::string("root element is '") + root.name() + "', not 'DataGame'";
        return result;
    }
    // Two records glued together (an interrupted rewrite): no telling which one is meant.
    for (pugi::xml_node n = root.next_sibling(); n; n = n.next_sibling()) {
        // pugixml parses several top-level elements without an error, so they have to be looked
        // for here. Other kinds of node after the root are allowed.
        if (n.type() == pugi::node_element) {
            result.Error = "more than one root element";
            return result;
        }
    }
    // Set only once the structure has passed; from here on, bad values are reported but don't fail
    // the read.
    result.IsRecord = true;
    FieldReader reader(result.Rejected);
    // Fields with no element in the text are never visited: they keep their defaults and don't
    // appear in Rejected.
    reader.ReadChildren(root, "", [&](auto&& f) { DataGame::ForEachField(result.Data, f); });
    // Has to follow the reading, so that the stored values are the ones checked.
    result.Clamped = result.Data.BringIntoRange();
    return result;
}

}  // namespace qv

/*
 * Reads package parts through pugixml. ParsePart loads a part into a tree and turns a parse
 * failure into the package error, and the lookup helpers then find elements and attributes by
 * local name so that any prefix matches. Values and texts are converted by the number, boolean and
 * text helpers, which trim surrounding XML whitespace and give nullopt or a fallback instead of
 * raising on bad input.
 */
#include "xlsx/xml_reading.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "model/text_codec.h"
#include "xlsx/package_error.h"

namespace kit::xlsx {

void ParsePart(const std::string& xml, std::string_view partName, pugi::xml_document& doc) {
    // Whitespace-only text is kept when it is an element's only content, so a string of spaces survives.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // encoding_auto lets pugixml detect the encoding from a byte order mark or the declaration, so
    // a UTF-16 part loads as well as a UTF-8 one.
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_auto);
    if (!result) {
        ThrowNotPackage("part " + NameForMessage(partName) + " is damaged (" + result.description() + ")");
    }
}

std::string_view LocalName(const char* qualifiedName) {
    std::string_view name(qualifiedName);
    // Takes what follows the last colon: "x:row" and "row" both give "row"; a name without a colon
    // is returned whole.
    size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == localName) return child;
    }
    return pugi::xml_node();
}

pugi::xml_node NextSibling(const pugi::xml_node& node, std::string_view localName) {
    for (pugi::xml_node next = node.next_sibling(); next; next = next.next_sibling()) {
        if (next.type() == pugi::node_element && LocalName(next.name()) == localName) return next;
    }
    return pugi::xml_node();
}

pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view localName) {
    // An attribute without prefix wins over a prefixed one of the same local name.
    pugi::xml_attribute prefixed;
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        std::string_view name(attr.name());
        if (name == localName) return attr;
        // Names starting with "xmlns" are kept out of the prefixed match, so a declaration such as
        // xmlns:r is never taken for an attribute r. Only the first prefixed match is remembered,
        // and an exact unprefixed name found later still wins over it.
        if (!prefixed && !name.starts_with("xmlns") && LocalName(attr.name()) == localName) prefixed = attr;
    }
    return prefixed;
}

pugi::xml_node RootElement(const pugi::xml_document& doc) {
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return pugi::xml_node();
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::u16string DecodeText(std::string_view utf8) {
    std::u16string text = ToUtf16(utf8);
    // Texts without "_x" cannot hold an escape and are returned as converted, without a second
    // copy.
    if (text.find(u"_x") == std::u16string::npos) return text;
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape is exactly seven units: '_', 'x', four hex digits, '_'. The check "i + 6 <
        // size" makes sure all seven are there. For example, "a_x0041_b" becomes "aAb", and
        // "_x005F_" gives back an underscore. A malformed run such as "_xZZ9_1" is copied unit by
        // unit.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            int value = 0;
            bool ok = true;
            for (size_t k = 2; k < 6 && ok; ++k) {
                int digit = text[i + k] < 0x80 ? HexValue(static_cast<char>(text[i + k])) : -1;
                ok = digit >= 0;
                value = value * 16 + digit;
            }
            if (ok) {
                out.push_back(static_cast<char16_t>(value));
                // Together with the loop's ++i this moves past all seven units; the four digits
                // can give any value up to FFFF, pushed as one unit.
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<int64_t> ParseInt(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading '+', so it is removed here; " +42 " thus reads as
    // 42.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Any trailing character ("12px"), an overflow of int64_t or an empty text gives nullopt.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the isfinite check refuses; "1e999" is out of
    // range and also gives nullopt.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> AttrInt(const pugi::xml_node& node, std::string_view localName) {
    pugi::xml_attribute attr = Attribute(node, localName);
    if (!attr) return std::nullopt;
    return ParseInt(attr.value());
}

std::optional<double> AttrDouble(const pugi::xml_node& node, std::string_view localName) {
    pugi::xml_attribute attr = Attribute(node, localName);
    if (!attr) return std::nullopt;
    return ParseDouble(attr.value());
}

bool AttrBool(const pugi::xml_node& node, std::string_view localName, bool fallback) {
    pugi::xml_attribute attr = Attribute(node, localName);
    if (!attr) return fallback;
    // Matching is case-sensitive after trimming: " true " gives true, while "TRUE" or "yes" gives
    // the fallback.
    std::string_view value = Trim(attr.value());
    if (value == "1" || value == "true") return true;
    if (value == "0" || value == "false") return false;
    return fallback;
}

}  // namespace kit::xlsx

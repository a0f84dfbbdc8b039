/*
 * Maps package part names to media types. ParseContentTypes reads the Default entries (keyed by
 * extension) and the Override entries (keyed by part name) of [Content_Types].xml. TypeOf looks a
 * part up among the overrides first and then by its extension. WriteContentTypes writes the same
 * two lists back, defaults in key order and then overrides in their stored order, and all name
 * matching ignores ASCII case.
 */
#include "xlsx/content_types_part.h"

#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

// Only ASCII A to Z are folded; every other byte, UTF-8 sequences included, passes unchanged, so
// case-insensitive matching here covers ASCII letters only.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<std::string> ContentTypes::TypeOf(std::string_view partName) const {
    std::string name;
    // Adding the leading slash lets "xl/workbook.xml" and "/xl/workbook.xml" find the same
    // override.
    if (!partName.starts_with('/')) name += '/';
    name += partName;
    std::string lowered = Lower(name);
    // The first override whose name matches wins, so a later duplicate is never seen; each stored
    // name is lowered again on every call.
    for (const auto& [part, type] : overrides) {
        if (Lower(part) == lowered) return type;
    }
    // The extension is what follows the last dot, but only when that dot comes after the last
    // slash: "/xl/a.b/file" has its dot in a folder name, so it has no extension and gives
    // nullopt.
    size_t dot = lowered.rfind('.');
    size_t slash = lowered.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    auto found = defaults.find(lowered.substr(dot + 1));
    if (found == defaults.end()) return std::nullopt;
    return found->second;
}

ContentTypes ParseContentTypes(const std::string& xml) {
    pugi::xml_document doc;
    ParsePart(xml, "[Content_Types].xml", doc);
    ContentTypes types;
    pugi::xml_node root = RootElement(doc);
    for (pugi::xml_node node : Children(root, "Default")) {
        // Extensions are stored lowered to match TypeOf's lowered lookup, and a repeated Extension
        // overwrites the earlier one.
        types.defaults[Lower(Attribute(node, "Extension").value())] = Attribute(node, "ContentType").value();
    }
    for (pugi::xml_node node : Children(root, "Override")) {
        // Override names are kept as written, because TypeOf lowers them when it compares.
        types.overrides.emplace_back(Attribute(node, "PartName").value(),
                                     Attribute(node, "ContentType").value());
    }
    return types;
}

std::string WriteContentTypes(const ContentTypes& types) {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("Types");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    for (const auto& [extension, type] : types.defaults) {
        xml.Open("Default");
        xml.Attr("Extension", extension);
        xml.Attr("ContentType", type);
        xml.Close();
    }
    for (const auto& [part, type] : types.overrides) {
        xml.Open("Override");
        xml.Attr("PartName", part);
        xml.Attr("ContentType", type);
        xml.Close();
    }
    xml.Close();
    return xml.Take();
}

}  // namespace kit::xlsx

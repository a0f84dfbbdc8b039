/*
 * Reads, writes and searches relationship lists, and turns a relationship's target into a ZIP
 * entry name. ParseRelationships and WriteRelationships map between the XML part and Relationship
 * records. FindRel and FindRelById pick one record from such a list, and ResolveTarget resolves
 * its target against the source part's folder after percent-decoding.
 */
#include "xlsx/relationships_part.h"

#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

bool IsRelType(std::string_view type, std::string_view kind) {
    // Only the text after the last slash counts, so a type without a slash is compared whole.
    size_t slash = type.rfind('/');
    std::string_view last = slash == std::string_view::npos ? type : type.substr(slash + 1);
    return last == kind;
}

std::string RelsPartName(std::string_view partName) {
    size_t slash = partName.rfind('/');
    // A part at the root, or the package itself (""), keeps its rels in the root's _rels folder.
    if (slash == std::string_view::npos) return "_rels/" + std::string(partName) + ".rels";
    return std::string(partName.substr(0, slash + 1)) + "_rels/" + std::string(partName.substr(slash + 1)) +
           ".rels";
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Targets are URIs: "%20" and friends name the bytes of the part name.
std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' not followed by two hex digits is copied as is: "100%" stays "100%".
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2*16+15 = 47, a '/', which then splits segments like a literal slash.
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> ResolveTarget(std::string_view sourcePart, std::string_view target) {
    if (target.empty()) return std::nullopt;
    // A scheme ("http:", "file:") or a network path makes the target external.
    size_t colon = target.find(':');
    // A colon before any slash marks a scheme, as in "mailto:x". A colon after a slash, as in
    // "a/b:c", stays part of the path.
    if (colon != std::string_view::npos && target.find('/') > colon) return std::nullopt;
    if (target.starts_with("//")) return std::nullopt;
    // A query or a fragment is not part of the part name; a target of only those ("#a", "?b") names
    // no part.
    size_t cut = target.find_first_of("?#");
    if (cut != std::string_view::npos) target = target.substr(0, cut);
    if (target.empty()) return std::nullopt;

    std::string decoded = PercentDecode(target);
    // Backslashes count as folder separators, so "..\x.xml" climbs like "../x.xml".
    for (char& c : decoded) {
        if (c == '\\') c = '/';
    }
    // A part name ends in a file name; "", "." or ".." as the last segment names a folder.
    const std::string_view last = std::string_view(decoded).substr(decoded.rfind('/') + 1);
    if (last.empty() || last == "." || last == "..") return std::nullopt;
    std::vector<std::string> segments;
    // Relative targets start from the source part's folder: "xl/workbook.xml" seeds ["xl"], and a
    // root part seeds nothing.
    if (!decoded.starts_with('/')) {
        size_t slash = sourcePart.rfind('/');
        std::string_view folder =
            slash == std::string_view::npos ? std::string_view() : sourcePart.substr(0, slash);
        size_t start = 0;
        while (start < folder.size()) {
            size_t end = folder.find('/', start);
            if (end == std::string_view::npos) end = folder.size();
            if (end > start) segments.emplace_back(folder.substr(start, end - start));
            start = end + 1;
        }
    }
    size_t start = 0;
    // The `<=` bound also handles the text after the last slash. From "xl/workbook.xml",
    // "../worksheets/sheet1.xml" pops "xl" and pushes two segments, giving
    // "worksheets/sheet1.xml".
    while (start <= decoded.size()) {
        size_t end = decoded.find('/', start);
        if (end == std::string::npos) end = decoded.size();
        std::string segment = decoded.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty()) return std::nullopt;  // above the package root
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            // A NUL can come from a decoded "%00".
            if (segment.find('\0') != std::string::npos) return std::nullopt;
            segments.push_back(std::move(segment));
        }
        start = end + 1;
    }
    if (segments.empty()) return std::nullopt;
    std::string part;
    for (const std::string& segment : segments) {
        if (!part.empty()) part += '/';
        part += segment;
    }
    return part;
}

std::vector<Relationship> ParseRelationships(const std::string& xml, std::string_view partName) {
    pugi::xml_document doc;
    ParsePart(xml, partName, doc);
    std::vector<Relationship> rels;
    for (pugi::xml_node node : Children(RootElement(doc), "Relationship")) {
        Relationship rel;
        rel.id = Attribute(node, "Id").value();
        rel.type = Attribute(node, "Type").value();
        rel.target = Attribute(node, "Target").value();
        // Any TargetMode other than exactly "External" leaves the link internal.
        std::string_view mode = Attribute(node, "TargetMode").value();
        rel.external = mode == "External";
        rels.push_back(std::move(rel));
    }
    return rels;
}

std::string WriteRelationships(const std::vector<Relationship>& rels) {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("Relationships");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (const Relationship& rel : rels) {
        xml.Open("Relationship");
        xml.Attr("Id", rel.id);
        xml.Attr("Type", rel.type);
        xml.Attr("Target", rel.target);
        // TargetMode is written only for external links.
        if (rel.external) xml.Attr("TargetMode", "External");
        xml.Close();
    }
    xml.Close();
    return xml.Take();
}

const Relationship* FindRel(const std::vector<Relationship>& rels, std::string_view kind) {
    for (const Relationship& rel : rels) {
        // External links are skipped, so only package parts match, and the first match in list
        // order wins.
        if (!rel.external && IsRelType(rel.type, kind)) return &rel;
    }
    return nullptr;
}

const Relationship* FindRelById(const std::vector<Relationship>& rels, std::string_view id) {
    for (const Relationship& rel : rels) {
        if (rel.id == id) return &rel;
    }
    return nullptr;
}

}  // namespace kit::xlsx

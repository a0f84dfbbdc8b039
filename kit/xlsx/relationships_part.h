// Package relationships: the _rels parts that link a part to the parts it uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xlsx {

// Relationship type URIs this package writes (the transitional namespace spreadsheet programs use).
namespace rel {
inline constexpr const char* kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* kWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr const char* kSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr const char* kStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* kComments =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr const char* kVmlDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
inline constexpr const char* kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr const char* kExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
// Hyperlinks and tables of a worksheet.
inline constexpr const char* kHyperlink =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
inline constexpr const char* kTable =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/table";
}  // namespace rel

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

// Whether a relationship type names the given kind ("worksheet", "officeDocument", ...). Types are
// compared by their last path segment so that the transitional and the strict namespaces both match.
bool IsRelType(std::string_view type, std::string_view kind);

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
std::string RelsPartName(std::string_view partName);

// The part a relationship target names, as a ZIP entry name without leading slash: relative targets are
// resolved against the source part's folder, absolute ones ("/xl/...") against the package root; a query
// or fragment is dropped and percent-encoded bytes decoded. nullopt when the target is external, names
// no part (empty, only a query or fragment, only folders), holds a NUL byte, or would climb above the
// package root.
std::optional<std::string> ResolveTarget(std::string_view sourcePart, std::string_view target);

// Parses a relationships part; malformed XML raises PackageError.
std::vector<Relationship> ParseRelationships(const std::string& xml, std::string_view partName);
std::string WriteRelationships(const std::vector<Relationship>& rels);

// The first relationship of a kind, or nullptr.
const Relationship* FindRel(const std::vector<Relationship>& rels, std::string_view kind);
const Relationship* FindRelById(const std::vector<Relationship>& rels, std::string_view id);

}  // namespace kit::xlsx

// The [Content_Types].xml part: the media type of every part of the package.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xlsx {

namespace ctype {
inline constexpr const char* kRelationships = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr const char* kXml = "application/xml";
inline constexpr const char* kVml = "application/vnd.openxmlformats-officedocument.vmlDrawing";
inline constexpr const char* kWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr const char* kTemplate =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
inline constexpr const char* kWorksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr const char* kSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr const char* kStyles =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr const char* kComments =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
inline constexpr const char* kCoreProperties = "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr const char* kExtendedProperties =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";
// Tables of a worksheet.
inline constexpr const char* kTable = "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml";
}  // namespace ctype

struct ContentTypes {
    std::map<std::string, std::string> defaults;                 // extension (lower case) -> type
    std::vector<std::pair<std::string, std::string>> overrides;  // part name (with leading /) -> type

    // The type of a part (name with or without leading slash), or nullopt when none is declared.
    std::optional<std::string> TypeOf(std::string_view partName) const;
};

ContentTypes ParseContentTypes(const std::string& xml);
std::string WriteContentTypes(const ContentTypes& types);

}  // namespace kit::xlsx

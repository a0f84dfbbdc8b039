// Attribute and child helpers for the parts read with the pull parser: the small readings that every
// element reader of a worksheet repeats.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {

// XML schema booleans: "1"/"true" and "0"/"false"; absent or anything else gives the fallback.
inline bool BoolAttribute(const XmlPullParser& parser, std::string_view name, bool fallback) {
    std::optional<std::string_view> text = parser.Attribute(name);
    if (!text) return fallback;
    if (*text == "1" || *text == "true") return true;
    if (*text == "0" || *text == "false") return false;
    return fallback;
}

inline std::optional<int64_t> IntAttribute(const XmlPullParser& parser, std::string_view name) {
    std::optional<std::string_view> text = parser.Attribute(name);
    return text ? ParseInt(*text) : std::nullopt;
}

// A finite number; absent, unreadable or not finite gives none.
inline std::optional<double> DoubleAttribute(const XmlPullParser& parser, std::string_view name) {
    std::optional<std::string_view> text = parser.Attribute(name);
    if (!text) return std::nullopt;
    std::optional<double> value = ParseDouble(*text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Calls `child` with the local name of each child element of the element that just started, until
// its end. `child` must consume the element it is given (read it or skip it).
template <typename Child>
void ForEachChild(XmlPullParser& parser, Child&& child) {
    for (;;) {
        const XmlPullParser::Token token = parser.Next();
        if (token == XmlPullParser::Token::EndElement || token == XmlPullParser::Token::EndOfDocument) return;
        if (token == XmlPullParser::Token::StartElement) child(parser.LocalName());
    }
}

}  // namespace kit::xlsx

/*
 * Maps the style enumerations to and from the attribute values that the styles part uses. Fill
 * patterns, border styles and both alignments use arrays indexed by the enumeration's numeric
 * value, so each array's order must match its enumeration; underlines use a table of pairs
 * instead. Writing a value outside an array gives the array's first name. Reading an unknown name
 * gives nothing, which leaves the choice of default to the caller.
 */
#include "xlsx/styles_names.h"

#include <array>
#include <utility>

namespace kit::xlsx {
namespace {

// Names indexed by the enumeration's value.
constexpr std::array<std::string_view, 19> kFillPatterns = {
    "none",           "solid",           "mediumGray",    "darkGray",  "lightGray",
    "darkHorizontal", "darkVertical",    "darkDown",      "darkUp",    "darkGrid",
    "darkTrellis",    "lightHorizontal", "lightVertical", "lightDown", "lightUp",
    "lightGrid",      "lightTrellis",    "gray125",       "gray0625",
};

constexpr std::array<std::string_view, 14> kBorderStyles = {
    "none",
    "thin",
    "medium",
    "dashed",
    "dotted",
    "thick",
    "double",
    "hair",
    "mediumDashed",
    "dashDot",
    "mediumDashDot",
    "dashDotDot",
    "mediumDashDotDot",
    "slantDashDot",
};

constexpr std::array<std::string_view, 8> kAlignH = {
    "general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed",
};

constexpr std::array<std::string_view, 5> kAlignV = {"top", "center", "bottom", "justify", "distributed"};

constexpr std::array<std::pair<Underline, std::string_view>, 5> kUnderlines = {{
    {Underline::None, "none"},
    {Underline::Single, "single"},
    {Underline::Double, "double"},
    {Underline::SingleAcc, "singleAccounting"},
    {Underline::DoubleAcc, "doubleAccounting"},
}};

template <typename E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    // An out-of-range value gives the table's first name ("none", "general" or "top") instead of
    // reading past the array.
    const auto i = static_cast<size_t>(static_cast<int32_t>(value));
    return i < N ? names[i] : names[0];
}

template <typename E, size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
    // This is a linear, case-sensitive search. The position found is cast back to the enumeration,
    // which relies on the enumeration counting from 0 in table order.
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(static_cast<int32_t>(i));
    }
    return std::nullopt;
}

}  // namespace

std::string_view FillPatternName(FillPattern pattern) {
    return NameOf(kFillPatterns, pattern);
}
std::optional<FillPattern> FillPatternFromName(std::string_view name) {
    return ValueOf<FillPattern>(kFillPatterns, name);
}

std::string_view BorderStyleName(BorderStyle style) {
    return NameOf(kBorderStyles, style);
}
std::optional<BorderStyle> BorderStyleFromName(std::string_view name) {
    return ValueOf<BorderStyle>(kBorderStyles, name);
}

std::string_view AlignHName(AlignH align) {
    return NameOf(kAlignH, align);
}
std::optional<AlignH> AlignHFromName(std::string_view name) {
    return ValueOf<AlignH>(kAlignH, name);
}

std::string_view AlignVName(AlignV align) {
    return NameOf(kAlignV, align);
}
std::optional<AlignV> AlignVFromName(std::string_view name) {
    return ValueOf<AlignV>(kAlignV, name);
}

std::string_view UnderlineName(Underline underline) {
    // The search goes by value, so the enumeration's numbering does not matter for underlines. An
    // unlisted value writes "none".
    for (const auto& [value, name] : kUnderlines) {
        if (value == underline) return name;
    }
    return "none";
}

std::optional<Underline> UnderlineFromName(std::string_view name) {
    // A name outside the five listed, "None" with a capital included, gives nothing.
    for (const auto& [value, text] : kUnderlines) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace kit::xlsx

// The text of cell references: column letters, row numbers and the A1 spelling of a reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formula/syntax_tree.h"

namespace kit::formula {

// 0 -> "A", 25 -> "Z", 26 -> "AA", 16383 -> "XFD".
std::u16string ColumnLetters(int32_t col);

// A column or row part found in a text: "$AB" or "$12". `value` counts from 0 and may lie outside any grid
// (the caller checks); a part with too many letters or digits to be a reference is not matched.
struct PartMatch {
    int64_t value = 0;
    bool absolute = false;
    size_t end = 0;  // index after the part
};
std::optional<PartMatch> MatchColumnPart(std::u16string_view text, size_t at);
std::optional<PartMatch> MatchRowPart(std::u16string_view text, size_t at);

// A1 text of a reference without its sheet prefix: "B3", "$B$3:D7", "3:7", "B:D", "#REF!".
std::u16string FormatReferenceBody(const Reference& ref);

// True when `text` as a whole reads as an A1 cell of the largest grid ("A1", "xfd1048576") or as an R1C1
// cell, row or column ("R", "C", "R2", "C3", "RC", "R1C1") — texts a sheet name must be quoted against.
bool LooksLikeCellReference(std::u16string_view text);

}  // namespace kit::formula

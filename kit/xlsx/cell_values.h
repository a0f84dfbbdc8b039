// Cell values as worksheet parts spell them, read as other spreadsheet programs read them.
#pragma once

#include <optional>
#include <string_view>

namespace kit::xlsx {

// A number in the part's decimal form. A value too small for a double ("1e-400") reads as 0 (with its
// sign); one too large, infinity and not-a-number spellings ("INF", "NaN") and other text give nothing.
std::optional<double> ParseCellNumber(std::string_view text);

// A boolean: "1"/"0" as the format writes them, and "true"/"false" as some writers do.
std::optional<bool> ParseCellBoolean(std::string_view text);

}  // namespace kit::xlsx

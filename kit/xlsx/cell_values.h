// Cell values as worksheet parts spell them, read as other spreadsheet programs read them.
#pragma once

#include <optional>
#include <string_view>

#include "model/cell_ref.h"

namespace kit::xlsx {

// A number in the part's decimal form. A value too small for a double ("1e-400") reads as 0 (with its
// sign); one too large, infinity and not-a-number spellings ("INF", "NaN") and other text give nothing.
std::optional<double> ParseCellNumber(std::string_view text);

// The quick reading of the most common numbers, a plain decimal of up to 15 significant digits and at
// most 22 after the point ("42", "-0.5", "1.", ".25", "007"): exactly the double a full decimal parse
// gives. Nothing for any other spelling (a sign "+", an exponent, white space, more digits), which
// ParseCellNumber reads the full way.
std::optional<double> ParseShortDecimal(std::string_view text);

// A cell's reference as its r attribute gives it. The usual spelling, capital letters and a row number
// without leading zeros, is read in place; any other goes to ParseCellRef. The answer is always
// ParseCellRef's.
std::optional<CellRef> ParseCellReference(std::string_view text);

// A boolean: "1"/"0" as the format writes them, and "true"/"false" as some writers do.
std::optional<bool> ParseCellBoolean(std::string_view text);

}  // namespace kit::xlsx

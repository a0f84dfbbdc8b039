// The "ref" attributes of ranges: "B2:D9", or "B2" for one cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/merged_ranges.h"

namespace kit::xlsx {

// The range, corners in either order; none when either corner is not a cell of the grid.
std::optional<CellRange> ParseRangeRef(std::string_view ref);
// "B2:D9", or "B2" when the range is one cell.
std::string FormatRangeRef(const CellRange& range);

}  // namespace kit::xlsx

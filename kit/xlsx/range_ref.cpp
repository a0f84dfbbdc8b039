/*
 * Converts between range refs and CellRange by splitting at the colon and handing each corner to
 * the cell-ref parser or formatter. Parsing orders the corners so first is never past last on
 * either axis, which lets formatting write one corner when both coincide.
 */
#include "xlsx/range_ref.h"

#include <algorithm>

#include "model/cell_ref.h"

namespace kit::xlsx {

std::optional<CellRange> ParseRangeRef(std::string_view ref) {
    const size_t colon = ref.find(':');
    const std::optional<CellRef> first = ParseCellRef(ref.substr(0, colon));
    // With no colon, `first` serves as both corners, so "B2" yields a one-cell range.
    const std::optional<CellRef> last =
        colon == std::string_view::npos ? first : ParseCellRef(ref.substr(colon + 1));
    if (!first || !last) return std::nullopt;
    // Min and max swap reversed corners: "D9:B2" gives the same range as "B2:D9".
    return CellRange{static_cast<uint32_t>(std::min(first->row, last->row)),
                     static_cast<uint32_t>(std::max(first->row, last->row)),
                     static_cast<uint32_t>(std::min(first->col, last->col)),
                     static_cast<uint32_t>(std::max(first->col, last->col))};
}

std::string FormatRangeRef(const CellRange& range) {
    std::string text =
        FormatCellRef(static_cast<int32_t>(range.rowFirst), static_cast<int32_t>(range.colFirst));
    if (range.rowFirst != range.rowLast || range.colFirst != range.colLast)
        text += ":" + FormatCellRef(static_cast<int32_t>(range.rowLast), static_cast<int32_t>(range.colLast));
    return text;
}

}  // namespace kit::xlsx

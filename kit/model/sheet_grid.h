// What a sheet holds about its grid besides the cells: column and row records, merged ranges, the
// outline's summary sides, the defaults a file gave, and the area automatic column widths measure.
#pragma once

#include <cstdint>
#include <optional>

#include "model/column_spans.h"
#include "model/merged_ranges.h"
#include "model/row_records.h"

namespace kit {

// The cells automatic column widths measure; -1 for rowLast or colLast means the last used row or
// column.
struct AutoFitArea {
    int32_t rowFirst = 0;
    int32_t colFirst = 0;
    int32_t rowLast = -1;
    int32_t colLast = -1;

    friend bool operator==(const AutoFitArea&, const AutoFitArea&) = default;
};

// The deepest outline level spreadsheet programs show.
inline constexpr uint8_t kMaxOutlineLevel = 7;

struct SheetGrid {
    ColumnSpans columns;
    RowRecords rows;
    MergedRanges merges;
    bool summaryBelow = true;  // an outline group's summary row stands below it (else above)
    bool summaryRight = true;  // an outline group's summary column stands right of it (else left)
    // Defaults a loaded file gave; without them the book's default font decides (grid_units.h).
    std::optional<double> defaultColWidth;   // characters
    std::optional<double> defaultRowHeight;  // points
    AutoFitArea autoFitArea;

    friend bool operator==(const SheetGrid&, const SheetGrid&) = default;
};

}  // namespace kit

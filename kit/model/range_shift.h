// Row and column edits of one span of a range (hyperlinks, tables, filters, validations): where it goes when
// rows or columns are inserted before it or removed from it.
#pragma once

#include <cstdint>
#include <optional>

#include "model/merged_ranges.h"

namespace kit {

// Inserts `count` before `at`: a span at or after `at` moves, one across it grows. A span pushed
// past `limit` (the grid's size) is cut at the grid's edge; false when nothing of it is left.
bool InsertIntoSpan(uint32_t& lo, uint32_t& hi, uint32_t at, uint32_t count, uint32_t limit);
// Removes first..last: the span loses what it held of them and moves up; false when nothing is left.
bool RemoveFromSpan(uint32_t& lo, uint32_t& hi, uint32_t first, uint32_t last);

// One row or column edit: `count` inserted before `first`, or first..last removed.
struct LineEdit {
    bool rows = true;
    bool insert = true;
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t limit = 0;  // the grid's rows or columns

    uint32_t count() const { return last - first + 1; }
};

// The span of `range` on the edited axis after the edit; false when nothing of the range is left.
bool ApplyLineEdit(CellRange& range, const LineEdit& edit);
// Where one row or column goes; nothing when it is removed or pushed past the grid.
std::optional<uint32_t> MovedLine(uint32_t line, const LineEdit& edit);

}  // namespace kit

// Row and column edits of one span of a range (hyperlinks, tables): where it goes when rows or
// columns are inserted before it or removed from it.
#pragma once

#include <cstdint>

namespace kit {

// Inserts `count` before `at`: a span at or after `at` moves, one across it grows. A span pushed
// past `limit` (the grid's size) is cut at the grid's edge; false when nothing of it is left.
bool InsertIntoSpan(uint32_t& lo, uint32_t& hi, uint32_t at, uint32_t count, uint32_t limit);
// Removes first..last: the span loses what it held of them and moves up; false when nothing is left.
bool RemoveFromSpan(uint32_t& lo, uint32_t& hi, uint32_t first, uint32_t last);

}  // namespace kit

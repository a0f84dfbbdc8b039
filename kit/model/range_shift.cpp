// Spans of ranges under row and column insertion and removal.
#include "model/range_shift.h"

namespace kit {

// Works in 64 bits so lo or hi plus count cannot wrap. Example: span 3..5, 2 inserted at 4, limit
// 6: lo stays 3, hi becomes 7 and is cut to 5.
bool InsertIntoSpan(uint32_t& lo, uint32_t& hi, uint32_t at, uint32_t count, uint32_t limit) {
    const uint64_t wide = static_cast<uint64_t>(count);
    uint64_t newLo = lo;
    uint64_t newHi = hi;
    if (lo >= at) {
        newLo += wide;
        newHi += wide;
    } else if (hi >= at) {
        newHi += wide;
    }
    // Both outputs are written only when this check passes, so false leaves the span as it was.
    if (newLo >= limit) return false;
    lo = static_cast<uint32_t>(newLo);
    hi = static_cast<uint32_t>(newHi >= limit ? limit - 1 : newHi);
    return true;
}

bool RemoveFromSpan(uint32_t& lo, uint32_t& hi, uint32_t first, uint32_t last) {
    const uint32_t count = last - first + 1;
    if (hi < first) return true;
    if (lo > last) {
        lo -= count;
        hi -= count;
        return true;
    }
    if (lo >= first && hi <= last) return false;
    const uint32_t newLo = lo < first ? lo : first;
    // Reaching here with hi <= last means lo < first, so first is at least 1 and first - 1 cannot
    // wrap.
    const uint32_t newHi = hi <= last ? first - 1 : hi - count;
    lo = newLo;
    hi = newHi;
    return true;
}

bool ApplyLineEdit(CellRange& range, const LineEdit& edit) {
    uint32_t& lo = edit.rows ? range.rowFirst : range.colFirst;
    uint32_t& hi = edit.rows ? range.rowLast : range.colLast;
    return edit.insert ? InsertIntoSpan(lo, hi, edit.first, edit.count(), edit.limit)
                       : RemoveFromSpan(lo, hi, edit.first, edit.last);
}

std::optional<uint32_t> MovedLine(uint32_t line, const LineEdit& edit) {
    if (edit.insert) {
        if (line < edit.first) return line;
        const uint64_t moved = uint64_t{line} + edit.count();
        if (moved >= edit.limit) return std::nullopt;
        return static_cast<uint32_t>(moved);
    }
    if (line < edit.first) return line;
    if (line <= edit.last) return std::nullopt;
    return line - edit.count();
}

}  // namespace kit

/*
 * Gives the default margins and the paper-code check for a sheet's print settings, and moves page
 * breaks and print ranges when rows or columns are inserted or removed. ShiftPageBreaks maps each
 * break through ShiftedLine. ShiftPrintRanges maps the titles and area of the edited axis through
 * ShiftedSpan. Both drop whatever the edit removes or pushes past limit.
 */
#include "model/page_setup.h"

#include <algorithm>

namespace kit {

PageMargins DefaultPageMargins(FileKind kind) {
    if (kind == FileKind::Xlsx) return PageMargins{0.7, 0.7, 0.75, 0.75, 0.3, 0.3};
    return PageMargins{0.75, 0.75, 1.0, 1.0, 0.5, 0.5};
}

bool IsKnownPaper(int32_t paper) {
    // 48 and 49 name no paper size.
    return paper >= 0 && paper <= 118 && paper != 48 && paper != 49;
}

namespace {

// A line after the edit, or nothing when it was removed. Lines pushed past the grid go too.
std::optional<uint32_t> ShiftedLine(uint32_t line, int32_t first, int32_t count, uint32_t limit) {
    const int64_t at = line;
    if (at < first) return line;
    if (count < 0 && at < int64_t{first} - count) return std::nullopt;
    const int64_t moved = at + count;
    if (moved < 0 || moved >= limit) return std::nullopt;
    return static_cast<uint32_t>(moved);
}

// A span after the edit: it grows by an insertion inside it, loses the lines removed from it, and goes
// when it loses them all.
std::optional<LineSpan> ShiftedSpan(LineSpan span, int32_t first, int32_t count, uint32_t limit) {
    int64_t lo = span.first, hi = span.last;
    if (count > 0) {
        if (lo >= first) lo += count;
        if (hi >= first) hi += count;
    } else {
        const int64_t removedFirst = first, removedLast = int64_t{first} - count - 1;
        const auto edge = [&](int64_t line, bool low) -> int64_t {
            if (line < removedFirst) return line;
            if (line > removedLast) return line + count;
            return low ? removedFirst : removedFirst - 1;
        };
        lo = edge(lo, true);
        hi = edge(hi, false);
        if (hi < lo) return std::nullopt;
    }
    // An insertion can push the whole span past the grid, and then it goes; a span that only runs
    // past the grid is cut at limit - 1.
    if (lo >= limit) return std::nullopt;
    hi = std::min<int64_t>(hi, int64_t{limit} - 1);
    return LineSpan{static_cast<uint32_t>(lo), static_cast<uint32_t>(hi)};
}

}  // namespace

void ShiftPageBreaks(std::vector<uint32_t>& breaks, int32_t first, int32_t count, uint32_t limit) {
    std::vector<uint32_t> shifted;
    for (uint32_t line : breaks) {
        if (auto moved = ShiftedLine(line, first, count, limit)) shifted.push_back(*moved);
    }
    // Sorting and dropping repeats keeps the list ascending, as PageSetup's breaks require.
    std::sort(shifted.begin(), shifted.end());
    shifted.erase(std::unique(shifted.begin(), shifted.end()), shifted.end());
    breaks = std::move(shifted);
}

void ShiftPrintRanges(SheetPrintRanges& ranges, bool rows, int32_t first, int32_t count, uint32_t limit) {
    std::optional<LineSpan>& titles = rows ? ranges.repeatRows : ranges.repeatCols;
    if (titles) titles = ShiftedSpan(*titles, first, count, limit);
    if (ranges.area) {
        CellRange& area = *ranges.area;
        const LineSpan lines =
            rows ? LineSpan{area.rowFirst, area.rowLast} : LineSpan{area.colFirst, area.colLast};
        if (std::optional<LineSpan> moved = ShiftedSpan(lines, first, count, limit)) {
            (rows ? area.rowFirst : area.colFirst) = moved->first;
            (rows ? area.rowLast : area.colLast) = moved->last;
        } else {
            ranges.area.reset();
        }
    }
}

}  // namespace kit

// A sheet's print settings: page breaks, what prints beside the cells, scaling, orientation, paper,
// header and footer, centring and margins; and the print area and the rows and columns repeated on every
// page. The model keeps them as spreadsheet programs store them, for both file formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/file_kind.h"
#include "model/merged_ranges.h"

namespace kit {

// Margins in inches.
struct PageMargins {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double header = 0;
    double footer = 0;
    bool operator==(const PageMargins&) const = default;
};

// What spreadsheet programs give a new sheet: 0.7/0.75 with 0.3 for header and footer in XLSX,
// 0.75/1.0 with 0.5 in XLS.
PageMargins DefaultPageMargins(FileKind kind);

inline constexpr int32_t kMinPrintZoom = 10;
inline constexpr int32_t kMaxPrintZoom = 400;
inline constexpr int32_t kMaxFitPages = 32767;
inline constexpr size_t kMaxHeaderFooterLength = 255;

struct PageSetup {
    std::vector<uint32_t> rowBreaks;  // ascending: a break above each of these rows
    std::vector<uint32_t> colBreaks;  // ascending: a break left of each of these columns
    bool printGridlines = false;
    bool printHeadings = false;
    int32_t printZoom = 100;
    // Fit to pages replaces the zoom while on; 0 pages means as many as needed.
    bool fitToPage = false;
    int32_t fitWidth = 1;
    int32_t fitHeight = 1;
    bool landscape = false;
    int32_t paper = 0;
    std::u16string header;
    std::u16string footer;
    bool hCenter = false;
    bool vCenter = false;
    // Unset margins are the book format's defaults.
    std::optional<PageMargins> margins;
};

// Whether `paper` is the code of a paper size spreadsheet programs know (0 leaves it to the printer).
bool IsKnownPaper(int32_t paper);

// Rows or columns first..last, counted from 0 (inclusive).
struct LineSpan {
    uint32_t first = 0;
    uint32_t last = 0;
    bool operator==(const LineSpan&) const = default;
};

// The print area and print titles of one sheet. Files keep them as the workbook's reserved names
// (Print_Area, Print_Titles) scoped to the sheet; the model keeps them with the sheet so they move and
// rename with it.
struct SheetPrintRanges {
    std::optional<CellRange> area;
    std::optional<LineSpan> repeatRows;
    std::optional<LineSpan> repeatCols;
};

// Rows (or columns) inserted (count > 0, before `first`) or removed (count < 0, -count from `first`):
// the breaks and print ranges follow the lines they name; what loses all its lines goes.
void ShiftPageBreaks(std::vector<uint32_t>& breaks, int32_t first, int32_t count, uint32_t limit);
void ShiftPrintRanges(SheetPrintRanges& ranges, bool rows, int32_t first, int32_t count, uint32_t limit);

}  // namespace kit

// Writes the grid parts of a worksheet besides its cells (see worksheet_grid.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "model/book.h"
#include "model/cell_ref.h"
#include "model/grid_units.h"
#include "model/sheet.h"
#include "xlsx/worksheet_grid.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

void WriteSheetProperties(XmlWriter& xml, const Sheet& sheet) {
    const SheetGrid& grid = sheet.grid();
    const bool outline = !grid.summaryBelow || !grid.summaryRight;  // else both sides as readers assume
    // sheetPr is left out entirely when it would be empty.
    if (!outline && !HasTabColorOrFit(sheet)) return;
    xml.Open("sheetPr");
    // The order inside sheetPr is tab colour first, outlinePr next and pageSetUpPr last.
    WriteTabColor(xml, sheet);
    if (outline) {
        xml.Open("outlinePr");
        // Only a false side is written, because readers take an absent side as true.
        if (!grid.summaryBelow) xml.AttrBool("summaryBelow", false);
        if (!grid.summaryRight) xml.AttrBool("summaryRight", false);
        xml.Close();
    }
    WritePageSetUpProperties(xml, sheet);
    xml.Close();
}

void WriteSheetFormat(XmlWriter& xml, const Sheet& sheet) {
    const SheetGrid& grid = sheet.grid();
    // The outline depths are the maximum levels over all row records and column spans. Rows at
    // levels 1 and 3 with columns at 2 give outlineLevelRow=3 and outlineLevelCol=2, and a depth
    // of 0 is left out.
    uint8_t rowLevels = 0;
    for (const RowRecord& record : grid.rows.records())
        rowLevels = std::max(rowLevels, record.attributes.outlineLevel);
    uint8_t colLevels = 0;
    for (const ColumnSpan& span : grid.columns.spans())
        colLevels = std::max(colLevels, span.attributes.outlineLevel);

    xml.Open("sheetFormatPr");
    // defaultColWidth is written only when the grid holds its own value; otherwise readers derive
    // it from the font.
    if (grid.defaultColWidth)
        xml.AttrDouble("defaultColWidth", FileColumnWidth(*grid.defaultColWidth, sheet.DigitPixels()));
    const double height = sheet.DefaultRowHeight();
    xml.AttrDouble("defaultRowHeight", height);
    // A default height other than the default font's must be marked, or readers recompute it.
    if (height != DefaultRowHeight(sheet.book().styles().FontAt(0))) xml.AttrBool("customHeight", true);
    if (rowLevels > 0) xml.Attr("outlineLevelRow", int{rowLevels});
    if (colLevels > 0) xml.Attr("outlineLevelCol", int{colLevels});
    xml.Close();
}

void WriteColumns(XmlWriter& xml, const Sheet& sheet) {
    const auto& spans = sheet.grid().columns.spans();
    if (spans.empty()) return;
    const int digit = sheet.DigitPixels();
    // Spans without a set width are written with this default width, in file units.
    const double defaultWidth = FileColumnWidth(sheet.DefaultColWidth(), digit);
    xml.Open("cols");
    for (const ColumnSpan& span : spans) {
        const ColumnAttributes& column = span.attributes;
        // A width to be fitted was fitted before writing began; should one remain, it is written as the
        // default width.
        const bool customWidth = column.widthKind == WidthKind::Set;
        xml.Open("col");
        // Stored spans count from 0, file columns from 1. Widening to int64_t keeps the +1 from
        // wrapping.
        xml.Attr("min", int64_t{span.first} + 1);
        xml.Attr("max", int64_t{span.last} + 1);
        xml.AttrDouble("width", customWidth ? FileColumnWidth(column.width, digit) : defaultWidth);
        // Format 0 is omitted, which the reader's fallback for an absent style also gives.
        if (column.format != 0) xml.Attr("style", column.format);
        if (column.hidden) xml.AttrBool("hidden", true);
        // customWidth marks a set width, so a reader keeps it even when it equals the default.
        if (customWidth) xml.AttrBool("customWidth", true);
        if (column.outlineLevel > 0) xml.Attr("outlineLevel", int{column.outlineLevel});
        if (column.collapsed) xml.AttrBool("collapsed", true);
        xml.Close();
    }
    xml.Close();
}

void WriteMergedRanges(XmlWriter& xml, const Sheet& sheet) {
    const MergedRanges& merges = sheet.grid().merges;
    if (merges.size() == 0) return;
    xml.Open("mergeCells");
    // count equals the number of mergeCell children written below.
    xml.Attr("count", static_cast<int64_t>(merges.size()));
    for (const CellRange& range : merges.ranges()) {
        xml.Open("mergeCell");
        // The ref is always written as "first:last", even for a single cell, for example "B2:B2".
        xml.Attr("ref",
                 FormatCellRef(static_cast<int32_t>(range.rowFirst), static_cast<int32_t>(range.colFirst)) +
                     ":" +
                     FormatCellRef(static_cast<int32_t>(range.rowLast), static_cast<int32_t>(range.colLast)));
        xml.Close();
    }
    xml.Close();
}

}  // namespace kit::xlsx

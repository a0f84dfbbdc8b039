/*
 * Puts a partly loaded sheet back together for saving. DropLoadedRows trims a sheet's full content
 * down to what lies outside the loaded rows, which gives the skipped part. ContentToSave later
 * lays that skipped part around the sheet's current content. Before merging, it checks that the
 * current content stays inside the loaded rows, or, for a skipped sheet, is still blank. A failed
 * check raises FileError through Refuse instead of producing a merged sheet.
 */
#include "model/skipped_content.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/cell_loader.h"
#include "model/file_error.h"
#include "model/message_text.h"

namespace kit {

namespace {

// True when row falls outside the closed span first..last; first == last marks a single row.
bool Outside(uint32_t row, uint32_t first, uint32_t last) {
    return row < first || row > last;
}

// The message is the sheet's name in quotes, then the reason, then the advice; the function never
// returns.
[[noreturn]] void Refuse(const Sheet& sheet, const char* why) {
    throw FileError("sheet \"" + MessageText(sheet.name()) + "\" " + why +
                    ": load the whole file to change it, or save under another name");
}

// Whether anything of the shown content lies outside rows first..last.
bool ReachesOutside(const SheetContent& shown, uint32_t first, uint32_t last) {
    // Only the first and last rows are tested, since the rows are taken to be in ascending order.
    const auto& rows = shown.cells.rows();
    if (!rows.empty() && (rows.front().row < first || rows.back().row > last)) return true;
    for (const auto& [key, comment] : shown.cells.comments())
        if (Outside(KeyRow(key), first, last)) return true;
    for (const RowRecord& record : shown.grid.rows.records())
        if (Outside(record.row, first, last)) return true;
    return false;
}

}  // namespace

void DropLoadedRows(SheetContent& content, uint32_t first, uint32_t last) {
    // The column span 0..UINT32_MAX covers every column of the loaded rows.
    content.cells.EraseRange(first, last, 0, UINT32_MAX);
    RowRecords rows;
    for (const RowRecord& record : content.grid.rows.records())
        if (Outside(record.row, first, last)) rows.Append(record);
    content.grid.rows = std::move(rows);
    std::vector<CellRange> merges;
    // A merge is kept only when it lies wholly above or below the loaded rows, so one that
    // straddles an edge goes too.
    for (const CellRange& range : content.grid.merges.ranges())
        if (range.rowLast < first || range.rowFirst > last) merges.push_back(range);
    content.grid.merges.AssignDroppingOverlaps(std::move(merges));
}

SheetContent ContentToSave(const Sheet& sheet, const SkippedContent& skipped) {
    const SheetContent& shown = sheet.content();
    // A skipped sheet must still be as blank as it was shown: no cells, no comments, and a grid
    // equal to a default SheetGrid.
    if (skipped.wholeSheet) {
        if (!shown.cells.rows().empty() || !shown.cells.comments().empty() || !(shown.grid == SheetGrid{}))
            Refuse(sheet, "was not loaded (a partial load skipped it) and has been changed since");
        return skipped.content;
    }
    if (ReachesOutside(shown, skipped.firstRow, skipped.lastRow))
        Refuse(sheet, "was loaded in part and has been changed outside the rows that were loaded");

    // The skipped rows go around the shown ones; everything sheet-wide is as shown.
    SheetContent merged = shown;
    // Each skipped cell goes through the loader with its formula text, if it has one; Finish must
    // follow the last Add.
    CellLoader cells(merged.cells);
    for (const RowCells& rowCells : skipped.content.cells.rows()) {
        for (const Cell& cell : rowCells.cells) {
            std::optional<std::u16string> formula;
            if (const std::u16string* text = skipped.content.cells.Formula(rowCells.row, cell.col))
                formula = *text;
            cells.Add(rowCells.row, cell.col, cell, std::move(formula));
        }
    }
    cells.Finish();
    for (const auto& [key, comment] : skipped.content.cells.comments())
        merged.cells.SetComment(KeyRow(key), KeyCol(key), comment);

    std::vector<RowRecord> records = shown.grid.rows.records();
    const auto& skippedRecords = skipped.content.grid.rows.records();
    records.insert(records.end(), skippedRecords.begin(), skippedRecords.end());
    // The sort is stable, so records for the same row keep shown ones ahead of skipped ones, and
    // the Append calls below see rows in ascending order.
    std::stable_sort(records.begin(), records.end(),
                     [](const RowRecord& a, const RowRecord& b) { return a.row < b.row; });
    RowRecords rows;
    for (const RowRecord& record : records) rows.Append(record);
    merged.grid.rows = std::move(rows);

    std::vector<CellRange> merges = shown.grid.merges.ranges();
    const auto& skippedMerges = skipped.content.grid.merges.ranges();
    merges.insert(merges.end(), skippedMerges.begin(), skippedMerges.end());
    // Shown and skipped merges are assigned as one list, which AssignDroppingOverlaps filters.
    merged.grid.merges.AssignDroppingOverlaps(std::move(merges));
    return merged;
}

}  // namespace kit

// Clearing a range of cells, and inserting and removing rows and columns: everything on the sheet that
// is tied to a row or column moves with it, and the formulas of the whole workbook follow.
#include <algorithm>
#include <optional>
#include <string>

#include "model/book.h"
#include "model/sheet.h"

namespace kit {

// Only content_.cells changes here; the outcome, success or the reason for failure, is reported
// through the book.
void Sheet::Clear(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
    if (!Usable()) return;
    const GridLimits limits = book_->limits();
    // The grid description is built once because both refusals below end with it.
    const std::string grid = std::string(" the ") + FileKindName(book_->fileKind()) + " grid: rows 0-" +
                             std::to_string(limits.rows - 1) + ", columns 0-" +
                             std::to_string(limits.columns - 1);
    // The start must lie inside the grid, but the end is checked only for order, so an end past
    // the grid is accepted.
    if (rowFirst < 0 || colFirst < 0 || static_cast<uint32_t>(rowFirst) >= limits.rows ||
        static_cast<uint32_t>(colFirst) >= limits.columns) {
        book_->Fail("the range to clear starts at row " + std::to_string(rowFirst) + ", column " +
                    std::to_string(colFirst) + ", outside" + grid);
        return;
    }
    // Since rowFirst and colFirst are already known to be non-negative, this also rejects a
    // negative rowLast or colLast, which keeps the unsigned casts below meaningful.
    if (rowLast < rowFirst || colLast < colFirst) {
        book_->Fail("the range to clear, rows " + std::to_string(rowFirst) + "-" + std::to_string(rowLast) +
                    " and columns " + std::to_string(colFirst) + "-" + std::to_string(colLast) +
                    ", is inverted: a first row or column comes after the last");
        return;
    }
    // A range reaching past the grid clears up to its edge, so the XLSX grid's bounds clear any sheet.
    const uint32_t lastRow = std::min(static_cast<uint32_t>(rowLast), limits.rows - 1);
    const uint32_t lastCol = std::min(static_cast<uint32_t>(colLast), limits.columns - 1);
    content_.cells.EraseRange(static_cast<uint32_t>(rowFirst), lastRow, static_cast<uint32_t>(colFirst),
                              lastCol);
    book_->Ok();
}

namespace {

// The furthest row or column that an insertion at `at` moves: of cells, comments and merged ranges.
std::optional<uint32_t> FurthestMoved(const SheetContent& content, bool rows, uint32_t at) {
    // A last used row or column in front of `at` is dropped, because only lines at or past `at`
    // count here.
    std::optional<uint32_t> furthest =
        rows ? content.cells.LastRowWithContent() : content.cells.LastColWithContent();
    if (furthest && *furthest < at) furthest.reset();
    for (const CellRange& range : content.grid.merges.ranges()) {
        const uint32_t end = rows ? range.rowLast : range.colLast;
        // A merged range counts when it ends at or past `at`, even if it starts before it.
        // value_or(0) covers the case where no cell counted.
        if (end >= at) furthest = std::max(furthest.value_or(0), end);
    }
    return furthest;
}

}  // namespace

// The four insert and remove calls share this. rows selects rows or columns, and first..last is an
// inclusive block whose bounds CheckRows or CheckCols verify against the grid.
bool Sheet::EditGrid(bool rows, int32_t first, int32_t last, bool insert, bool updateNamedRanges) {
    if (!Usable() || !(rows ? CheckRows(first, last) : CheckCols(first, last))) return false;
    const uint32_t limit = rows ? book_->limits().rows : book_->limits().columns;
    const auto at = static_cast<uint32_t>(first);
    // Example: first 3 and last 5 give count 3, and signedCount below is +3 for an insertion or -3
    // for a removal.
    const uint32_t count = static_cast<uint32_t>(last - first) + 1;
    const char* what = rows ? "row" : "column";
    if (insert) {
        const std::optional<uint32_t> furthest = FurthestMoved(content_, rows, at);
        // The furthest moved line lands at furthest + count, which must stay at or below limit -
        // 1. With limit 100 and furthest 97, a count of 3 reaches 100 and is refused, while a
        // count of 2 reaches 99 and passes. Removal has no such check.
        if (furthest && *furthest + count >= limit)
            return book_->Fail("inserting " + std::to_string(count) + " " + what + (count == 1 ? "" : "s") +
                               " at " + what + " " + std::to_string(first) + " would push what " + what +
                               " " + std::to_string(*furthest) + " holds past the last " + what + " of the " +
                               FileKindName(book_->fileKind()) + " grid (" + std::to_string(limit - 1) + ")");
    }
    const int32_t signedCount = insert ? static_cast<int32_t>(count) : -static_cast<int32_t>(count);
    // Both of these run while the sheet still has its old rows and columns. The picture ends
    // captured here are handed to MovePictures only after the structure has changed.
    book_->ShiftFormulas(*this, rows, first, signedCount);
    const std::vector<GridPoint> pictureEnds = PictureEnds(rows);

    const auto lastIndex = static_cast<uint32_t>(last);
    SheetGrid& grid = content_.grid;
    // Cells, row or column records and merged ranges all get the same edit. Insertion passes
    // count, and removal passes the inclusive last index.
    if (rows && insert) {
        content_.cells.InsertRows(at, count);
        grid.rows.Insert(at, count, limit);
        grid.merges.InsertRows(at, count);
    } else if (rows) {
        content_.cells.RemoveRows(at, lastIndex);
        grid.rows.Remove(at, lastIndex);
        grid.merges.RemoveRows(at, lastIndex);
    } else if (insert) {
        content_.cells.InsertCols(at, count);
        grid.columns.Insert(at, count, limit);
        grid.merges.InsertCols(at, count);
    } else {
        content_.cells.RemoveCols(at, lastIndex);
        grid.columns.Remove(at, lastIndex);
        grid.merges.RemoveCols(at, lastIndex);
    }
    MovePictures(rows, at, signedCount, pictureEnds);
    // Only the page breaks of the edited direction are shifted; the other list is left alone.
    ShiftPageBreaks(rows ? content_.page.rowBreaks : content_.page.colBreaks, first, signedCount, limit);
    // Hyperlinks and tables belong to the cells they cover.
    if (insert) {
        content_.hyperlinks.Insert(rows, at, count, limit);
        content_.tables.Insert(rows, at, count, limit);
    } else {
        content_.hyperlinks.Remove(rows, at, lastIndex);
        content_.tables.Remove(rows, at, lastIndex);
    }
    // When updateNamedRanges is false, the book-wide references are not shifted, although formulas
    // were already shifted above.
    if (updateNamedRanges) book_->ShiftBookReferences(*this, rows, first, signedCount);
    // Filters receive the whole edit in one LineEdit, which carries the inclusive last index for
    // both insertion and removal.
    MoveFilters(LineEdit{rows, insert, at, lastIndex, limit});
    book_->Ok();
    return true;
}

bool Sheet::InsertRow(int32_t rowFirst, int32_t rowLast, bool updateNamedRanges) {
    return EditGrid(true, rowFirst, rowLast, true, updateNamedRanges);
}

bool Sheet::InsertCol(int32_t colFirst, int32_t colLast, bool updateNamedRanges) {
    return EditGrid(false, colFirst, colLast, true, updateNamedRanges);
}

bool Sheet::RemoveRow(int32_t rowFirst, int32_t rowLast, bool updateNamedRanges) {
    return EditGrid(true, rowFirst, rowLast, false, updateNamedRanges);
}

bool Sheet::RemoveCol(int32_t colFirst, int32_t colLast, bool updateNamedRanges) {
    return EditGrid(false, colFirst, colLast, false, updateNamedRanges);
}

}  // namespace kit

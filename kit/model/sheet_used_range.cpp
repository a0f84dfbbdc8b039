// The sheet's used range and the area that automatic column widths measure.
#include <algorithm>
#include <string>

#include "model/book.h"
#include "model/sheet.h"

namespace kit {

// The used range counts every cell of the store, blank cells that only carry a format included, as
// spreadsheet programs do; comments on empty cells and row or column records do not count.
int32_t Sheet::FirstRow() {
    if (!Usable()) return 0;
    book_->Ok();
    const auto& rows = content_.cells.rows();
    return rows.empty() ? 0 : static_cast<int32_t>(rows.front().row);
}

int32_t Sheet::LastRow() {
    if (!Usable()) return 0;
    book_->Ok();
    const auto& rows = content_.cells.rows();
    return rows.empty() ? 0 : static_cast<int32_t>(rows.back().row) + 1;
}

int32_t Sheet::FirstCol() {
    if (!Usable()) return 0;
    book_->Ok();
    const auto& rows = content_.cells.rows();
    if (rows.empty()) return 0;
    uint32_t first = UINT32_MAX;
    for (const RowCells& row : rows) first = std::min<uint32_t>(first, row.cells.front().col);
    return static_cast<int32_t>(first);
}

int32_t Sheet::LastCol() {
    if (!Usable()) return 0;
    book_->Ok();
    uint32_t end = 0;
    for (const RowCells& row : content_.cells.rows())
        end = std::max<uint32_t>(end, row.cells.back().col + 1u);
    return static_cast<int32_t>(end);
}

void Sheet::SetAutoFitArea(int32_t rowFirst, int32_t colFirst, int32_t rowLast, int32_t colLast) {
    if (!Usable()) return;
    // -1 for a last row or column stands for the last used one; anything else is checked as a range.
    if (!CheckRows(rowFirst, rowLast == -1 ? rowFirst : rowLast) ||
        !CheckCols(colFirst, colLast == -1 ? colFirst : colLast))
        return;
    content_.grid.autoFitArea = AutoFitArea{rowFirst, colFirst, rowLast, colLast};
    book_->Ok();
}

}  // namespace kit

/*
 * Converts between a comment box's size in pixels and the cell corners and offsets of its client
 * anchor. GridPixels is built once per sheet. It keeps a running sum of column widths, plus the
 * default row height and a sparse list of the rows that differ from it. Edge lookups and position
 * lookups therefore need no table per row. AnchorForComment places a box and turns its pixel
 * corners into cells through ColumnAt and RowAt. CommentSize measures an anchor back into pixels
 * on the same grid.
 */
#include "xls/comment_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/grid_units.h"
#include "model/sheet.h"

namespace kit::xls {

namespace {

constexpr int64_t kGapRight = 15;  // pixels between the cell and the box
constexpr int64_t kRaise = 10;     // pixels the box starts above the cell

// At 96 pixels and 72 points per inch, rounded to nearest: 15 points give 20 pixels.
int64_t PointsToPixels(double points) {
    return std::llround(points * 96.0 / 72.0);
}

}  // namespace

GridPixels::GridPixels(const Sheet& sheet) : columnX_(kColumns + 1) {
    const SheetGrid& grid = sheet.grid();
    const int digit = sheet.DigitPixels();
    const auto widthPixels = [&](double chars) {
        return std::llround(FileColumnWidth(chars, digit) * digit);
    };
    const int64_t defaultColumn = widthPixels(sheet.DefaultColWidth());
    for (uint32_t c = 0; c < kColumns; ++c) {
        const ColumnAttributes column = grid.columns.At(c);
        int64_t pixels = column.widthKind == WidthKind::Set ? widthPixels(column.width) : defaultColumn;
        if (column.hidden) pixels = 0;
        columnX_[c + 1] = columnX_[c] + pixels;
    }
    rowPixels_ = PointsToPixels(sheet.DefaultRowHeight());
    int64_t extra = 0;
    // Only rows whose pixel height differs from the default are stored. The break assumes the
    // records come in ascending row order.
    for (const RowRecord& record : grid.rows.records()) {
        if (record.row >= kRows) break;
        const RowAttributes& row = record.attributes;
        const int64_t pixels = row.hidden ? 0 : row.customHeight ? PointsToPixels(row.height) : rowPixels_;
        if (pixels == rowPixels_) continue;
        rows_.push_back(record.row);
        rowPixelsOf_.push_back(pixels);
        // extraBefore_ keeps the summed difference from the default of the stored rows before this
        // one.
        extraBefore_.push_back(extra);
        extra += pixels - rowPixels_;
    }
}

int64_t GridPixels::ColumnX(uint32_t col) const {
    return columnX_[std::min(col, kColumns)];
}

int64_t GridPixels::RowY(uint32_t row) const {
    row = std::min(row, kRows);
    // The rows of another height before `row` add their difference to the default.
    const size_t before =
        static_cast<size_t>(std::lower_bound(rows_.begin(), rows_.end(), row) - rows_.begin());
    // The last stored row before `row` adds its own difference on top. Take a default of 20, row 3
    // at 40 pixels and row 5 hidden: rows_ is [3, 5], extraBefore_ is [0, 20], and RowY(6) = 120 +
    // 20 + 0 - 20 = 120, which is 20+20+20+40+20+0.
    const int64_t extra = before == 0 ? 0 : extraBefore_[before - 1] + rowPixelsOf_[before - 1] - rowPixels_;
    return int64_t{row} * rowPixels_ + extra;
}

uint32_t GridPixels::ColumnAt(int64_t x) const {
    // The last column that starts at or before x and has a width.
    uint32_t col =
        static_cast<uint32_t>(std::upper_bound(columnX_.begin(), columnX_.end() - 1, x) - columnX_.begin());
    // upper_bound looks at the first kColumns edges only. An x at or past the grid's width gives
    // column 255 before the step back, and an x below 0 gives column 0.
    col = col == 0 ? 0 : col - 1;
    while (col > 0 && ColumnPixels(col) == 0) --col;
    return col;
}

uint32_t GridPixels::RowAt(int64_t y) const {
    uint32_t low = 0, high = kRows;  // RowY(low) <= y < RowY(high) once narrowed
    // Binary search on RowY. A negative y stays at row 0; a y at or past Height() ends at kRows -
    // 1 before hidden rows are stepped over.
    while (high - low > 1) {
        const uint32_t mid = low + (high - low) / 2;
        if (RowY(mid) <= y)
            low = mid;
        else
            high = mid;
    }
    while (low > 0 && RowPixels(low) == 0) --low;
    return low;
}

namespace {

// The column offset is truncated and capped at 1023: 16 pixels into a 64-pixel column give 256. A
// hidden column gets offset 0.
void ToColumn(const GridPixels& grid, int64_t x, uint16_t* col, uint16_t* dx) {
    const uint32_t c = grid.ColumnAt(x);
    const int64_t pixels = grid.ColumnPixels(c);
    *col = static_cast<uint16_t>(c);
    *dx = pixels == 0
              ? 0
              : static_cast<uint16_t>(std::clamp<int64_t>((x - grid.ColumnX(c)) * 1024 / pixels, 0, 1023));
}

// The row offset rounds to nearest: 5 pixels into a 20-pixel row give (1280 + 10) / 20 = 64.
void ToRow(const GridPixels& grid, int64_t y, uint16_t* row, uint16_t* dy) {
    const uint32_t r = grid.RowAt(y);
    const int64_t pixels = grid.RowPixels(r);
    *row = static_cast<uint16_t>(r);
    *dy = pixels == 0 ? 0
                      : static_cast<uint16_t>(
                            std::clamp<int64_t>(((y - grid.RowY(r)) * 256 + pixels / 2) / pixels, 0, 255));
}

// This is the inverse of ToColumn, with rounding. dx is capped at 1024, so a larger offset reads
// as the column's full width.
int64_t ColumnX(const GridPixels& grid, uint16_t col, uint16_t dx) {
    return grid.ColumnX(col) + (std::min<int64_t>(dx, 1024) * grid.ColumnPixels(col) + 512) / 1024;
}

int64_t RowY(const GridPixels& grid, uint16_t row, uint16_t dy) {
    return grid.RowY(row) + (std::min<int64_t>(dy, 256) * grid.RowPixels(row) + 128) / 256;
}

}  // namespace

CommentAnchor AnchorForComment(uint32_t row, uint32_t col, int32_t width, int32_t height,
                               const GridPixels& grid) {
    // A zero or negative size becomes 1 pixel, and no side may reach the grid's full extent.
    const int64_t w = std::clamp<int64_t>(width, 1, std::max<int64_t>(1, grid.Width() - 1));
    const int64_t h = std::clamp<int64_t>(height, 1, std::max<int64_t>(1, grid.Height() - 1));
    // The left edge goes 15 pixels right of the cell's right edge. It is moved left when the box
    // would pass the grid's last pixel.
    const int64_t x =
        std::clamp<int64_t>(grid.ColumnX(col + 1) + kGapRight, 0, std::max<int64_t>(0, grid.Width() - 1 - w));
    const int64_t y =
        std::clamp<int64_t>(grid.RowY(row) - kRaise, 0, std::max<int64_t>(0, grid.Height() - 1 - h));
    CommentAnchor a;
    ToColumn(grid, x, &a.colLeft, &a.dxLeft);
    ToColumn(grid, x + w, &a.colRight, &a.dxRight);
    ToRow(grid, y, &a.rowTop, &a.dyTop);
    ToRow(grid, y + h, &a.rowBottom, &a.dyBottom);
    return a;
}

// Each side is at least 1 pixel, even when the anchor's corners coincide or are reversed.
void CommentSize(const CommentAnchor& a, const GridPixels& grid, int32_t* width, int32_t* height) {
    *width = static_cast<int32_t>(
        std::max<int64_t>(1, ColumnX(grid, a.colRight, a.dxRight) - ColumnX(grid, a.colLeft, a.dxLeft)));
    *height = static_cast<int32_t>(
        std::max<int64_t>(1, RowY(grid, a.rowBottom, a.dyBottom) - RowY(grid, a.rowTop, a.dyTop)));
}

}  // namespace kit::xls

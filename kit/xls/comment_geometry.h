// Where a comment's box lies on the sheet: the cell corners and offsets that the drawing's client
// anchor holds, from and to the box's size in pixels. Column and row sizes in pixels come from the
// sheet's real column widths and row heights (hidden ones are 0 pixels wide); offsets are 1/1024 of a
// column and 1/256 of a row.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
class Sheet;
}

namespace kit::xls {

struct CommentAnchor {
    uint16_t colLeft = 0;
    uint16_t dxLeft = 0;
    uint16_t rowTop = 0;
    uint16_t dyTop = 0;
    uint16_t colRight = 0;
    uint16_t dxRight = 0;
    uint16_t rowBottom = 0;
    uint16_t dyBottom = 0;
};

// The pixel positions of a sheet's columns and rows at 96 DPI, worked out once per sheet.
class GridPixels {
  public:
    explicit GridPixels(const Sheet& sheet);

    int64_t ColumnX(uint32_t col) const;  // left edge; col may be one past the last column
    int64_t RowY(uint32_t row) const;     // top edge; row may be one past the last row
    int64_t ColumnPixels(uint32_t col) const { return ColumnX(col + 1) - ColumnX(col); }
    int64_t RowPixels(uint32_t row) const { return RowY(row + 1) - RowY(row); }
    int64_t Width() const { return ColumnX(kColumns); }
    int64_t Height() const { return RowY(kRows); }
    // The column and row holding a position (the last one that starts at or before it and is not empty).
    uint32_t ColumnAt(int64_t x) const;
    uint32_t RowAt(int64_t y) const;

    static constexpr uint32_t kColumns = 256;
    static constexpr uint32_t kRows = 65536;

  private:
    std::vector<int64_t> columnX_;  // kColumns + 1 left edges
    int64_t rowPixels_ = 0;         // a row of the default height
    // Rows of another height, in row order, and the pixels they add up to before each of them
    // against rows of the default height.
    std::vector<uint32_t> rows_;
    std::vector<int64_t> rowPixelsOf_;
    std::vector<int64_t> extraBefore_;
};

// The box of a comment on cell (row, col) of width x height pixels: right of the cell and a little above
// it, as spreadsheet programs place it, kept inside the XLS grid.
CommentAnchor AnchorForComment(uint32_t row, uint32_t col, int32_t width, int32_t height,
                               const GridPixels& grid);
// The box's size in pixels.
void CommentSize(const CommentAnchor& anchor, const GridPixels& grid, int32_t* width, int32_t* height);

}  // namespace kit::xls

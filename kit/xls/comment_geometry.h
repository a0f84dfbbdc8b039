// Where a comment's box lies on the sheet: the cell corners and offsets that the drawing's client
// anchor holds, from and to the box's size in pixels. Columns count 64 pixels and rows 17 pixels (the
// default width and height of a sheet in Arial 10); offsets are 1/1024 of a column and 1/256 of a row.
#pragma once

#include <cstdint>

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

// The box of a comment on cell (row, col) of width x height pixels: right of the cell and a little above
// it, as spreadsheet programs place it, kept inside the XLS grid.
CommentAnchor AnchorForComment(uint32_t row, uint32_t col, int32_t width, int32_t height);
// The box's size in pixels.
void CommentSize(const CommentAnchor& anchor, int32_t* width, int32_t* height);

}  // namespace kit::xls

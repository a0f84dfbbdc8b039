#include "xls/comment_geometry.h"

#include <algorithm>

namespace kit::xls {

namespace {

constexpr int64_t kColumnPixels = 64;
constexpr int64_t kRowPixels = 17;
constexpr int64_t kColumns = 256;
constexpr int64_t kRows = 65536;
constexpr int64_t kGapRight = 15;  // pixels between the cell and the box
constexpr int64_t kRaise = 10;     // pixels the box starts above the cell

void ToColumn(int64_t x, uint16_t* col, uint16_t* dx) {
    const int64_t c = std::clamp<int64_t>(x / kColumnPixels, 0, kColumns - 1);
    *col = static_cast<uint16_t>(c);
    *dx = static_cast<uint16_t>(std::min<int64_t>(1023, (x - c * kColumnPixels) * 1024 / kColumnPixels));
}

void ToRow(int64_t y, uint16_t* row, uint16_t* dy) {
    const int64_t r = std::clamp<int64_t>(y / kRowPixels, 0, kRows - 1);
    *row = static_cast<uint16_t>(r);
    *dy = static_cast<uint16_t>(
        std::min<int64_t>(255, ((y - r * kRowPixels) * 256 + kRowPixels / 2) / kRowPixels));
}

int64_t ColumnX(uint16_t col, uint16_t dx) {
    return col * kColumnPixels + (std::min<int64_t>(dx, 1024) * kColumnPixels + 512) / 1024;
}

int64_t RowY(uint16_t row, uint16_t dy) {
    return row * kRowPixels + (std::min<int64_t>(dy, 256) * kRowPixels + 128) / 256;
}

}  // namespace

CommentAnchor AnchorForComment(uint32_t row, uint32_t col, int32_t width, int32_t height) {
    const int64_t w = std::clamp<int64_t>(width, 1, kColumns * kColumnPixels - 1);
    const int64_t h = std::clamp<int64_t>(height, 1, kRows * kRowPixels - 1);
    const int64_t x = std::clamp<int64_t>((int64_t{col} + 1) * kColumnPixels + kGapRight, 0,
                                          kColumns * kColumnPixels - 1 - w);
    const int64_t y = std::clamp<int64_t>(int64_t{row} * kRowPixels - kRaise, 0, kRows * kRowPixels - 1 - h);
    CommentAnchor a;
    ToColumn(x, &a.colLeft, &a.dxLeft);
    ToColumn(x + w, &a.colRight, &a.dxRight);
    ToRow(y, &a.rowTop, &a.dyTop);
    ToRow(y + h, &a.rowBottom, &a.dyBottom);
    return a;
}

void CommentSize(const CommentAnchor& a, int32_t* width, int32_t* height) {
    *width = static_cast<int32_t>(
        std::max<int64_t>(1, ColumnX(a.colRight, a.dxRight) - ColumnX(a.colLeft, a.dxLeft)));
    *height =
        static_cast<int32_t>(std::max<int64_t>(1, RowY(a.rowBottom, a.dyBottom) - RowY(a.rowTop, a.dyTop)));
}

}  // namespace kit::xls

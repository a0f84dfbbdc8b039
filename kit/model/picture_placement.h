// A picture placed on a sheet: which workbook picture, the cell its top left corner is anchored to with
// offsets in pixels, its size in pixels, and how it follows its cells when rows or columns are
// inserted or removed (kit::Position).
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

struct PicturePlacement {
    int32_t pictureId = 0;
    uint32_t row = 0;
    uint32_t col = 0;
    int32_t offsetX = 0;  // pixels right of the anchor cell's left edge
    int32_t offsetY = 0;  // pixels below the anchor cell's top edge
    int32_t width = 0;    // pixels
    int32_t height = 0;   // pixels
    kit::Position position = kit::Position::MoveAndSize;

    friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// A point on one axis of the grid: a row or column and a pixel offset into it.
struct GridPoint {
    uint32_t index = 0;
    int64_t offset = 0;

    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// Where a run of `length` pixels that starts `offset` pixels into cell `start` ends, given the cells'
// pixel sizes (`pixels(index)`): the cell the end falls in and the offset into it. An end that falls on
// a cell's edge lies at offset 0 of the next cell; the walk stops at the grid's last cell (`limit` - 1).
template <class Pixels>
GridPoint EndPoint(uint32_t start, int64_t offset, int64_t length, uint32_t limit, const Pixels& pixels) {
    GridPoint point{start, offset + length};
    while (point.index + 1 < limit) {
        const int64_t size = pixels(point.index);
        if (point.offset < size) break;
        point.offset -= size;
        ++point.index;
    }
    return point;
}

// The pixels from point `from` to point `to` (to at or after from).
template <class Pixels>
int64_t Distance(GridPoint from, GridPoint to, const Pixels& pixels) {
    int64_t length = to.offset - from.offset;
    for (uint32_t index = from.index; index < to.index; ++index) length += pixels(index);
    return length;
}

// Where a point on the edited axis goes when `count` rows or columns are inserted before `first`
// (count > 0) or -count of them removed from `first` (count < 0). A point in the removed cells goes to
// the start of the cell that follows them. A point at offset 0 of cell `first` stays for an insertion
// when `isEnd`: the run ended above the inserted cells.
GridPoint ShiftPoint(GridPoint point, uint32_t first, int32_t count, bool isEnd);

}  // namespace kit

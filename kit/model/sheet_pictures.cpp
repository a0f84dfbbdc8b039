// Pictures placed on a sheet: placing them at a cell with a scale or a size, reading a placement back
// with the cells it covers, and moving placements with inserted and removed rows and columns.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/book.h"
#include "model/grid_units.h"
#include "model/sheet.h"

namespace kit {

namespace {

// The largest value an int32_t holds. Placement sizes are stored as int32_t, so every computed
// size is bounded by this.
constexpr int64_t kMaxPixels = std::numeric_limits<int32_t>::max();

// Forces a 64-bit pixel length into 0..kMaxPixels before the narrowing cast, so a negative
// distance becomes 0 and an oversized one saturates instead of wrapping.
int32_t ClampPixels(int64_t pixels) {
    return static_cast<int32_t>(std::clamp<int64_t>(pixels, 0, kMaxPixels));
}

}  // namespace

// A hidden column is 0 pixels wide. Otherwise the set or default width in characters goes through
// FileColumnWidth and the rounding below. For example, a file width of 9.140625 with a 7-pixel
// digit gives (2340 + 18) / 256 * 7 = 64.48, truncated to 64.
int64_t Sheet::ColumnPixels(uint32_t col) const {
    const ColumnAttributes column = content_.grid.columns.At(col);
    if (column.hidden) return 0;
    const double chars = column.widthKind == WidthKind::Set ? column.width : DefaultColWidth();
    // As spreadsheet programs draw a column: its stored width (with padding) in whole pixels.
    const int digit = DigitPixels();
    const double fileWidth = FileColumnWidth(chars, digit);
    return static_cast<int64_t>(std::trunc((256 * fileWidth + std::trunc(128.0 / digit)) / 256 * digit));
}

// A hidden row is 0 pixels tall. Otherwise its custom or default height in points is converted at
// 96 pixels per 72 points and rounded, so 15 points becomes 20 pixels.
int64_t Sheet::RowPixels(uint32_t row) const {
    const RowAttributes attributes = content_.grid.rows.At(row);
    if (attributes.hidden) return 0;
    const double points = attributes.customHeight ? attributes.height : DefaultRowHeight();
    return std::llround(points * 96 / 72);
}

// Counts the placements on this sheet, not the pictures in the workbook. The same picture id can
// be placed any number of times, since nothing here rejects repeats.
int32_t Sheet::PictureSize() {
    if (!Usable()) return 0;
    book_->Ok();
    return static_cast<int32_t>(content_.pictures.size());
}

// Returns the workbook picture id of the placement at `index`, or -1 on failure. The outputs
// describe where it sits: start cell, end cell, size and offsets.
int32_t Sheet::GetPicture(int32_t index, int32_t* rowTop, int32_t* colLeft, int32_t* rowBottom,
                          int32_t* colRight, int32_t* width, int32_t* height, int32_t* offsetX,
                          int32_t* offsetY) {
    // Every non-null output is zeroed first, so each failure path below leaves callers with zeros
    // rather than stale values.
    for (int32_t* out : {rowTop, colLeft, rowBottom, colRight, width, height, offsetX, offsetY})
        if (out) *out = 0;
    if (!Usable()) return -1;
    if (index < 0 || static_cast<size_t>(index) >= content_.pictures.size()) {
        book_->Fail("invalid picture placement index " + std::to_string(index) + ": the sheet shows " +
                    std::to_string(content_.pictures.size()) + " picture" +
                    (content_.pictures.size() == 1 ? "" : "s"));
        return -1;
    }
    const PicturePlacement& placed = content_.pictures[static_cast<size_t>(index)];
    const GridLimits limits = book_->limits();
    // The far column and row are worked out on every call from the stored start, offset and size
    // against the current column widths and row heights. Resizing cells can therefore change the
    // reported end cell while the stored placement stays the same.
    const GridPoint right = EndPoint(placed.col, placed.offsetX, placed.width, limits.columns,
                                     [this](uint32_t col) { return ColumnPixels(col); });
    const GridPoint bottom = EndPoint(placed.row, placed.offsetY, placed.height, limits.rows,
                                      [this](uint32_t row) { return RowPixels(row); });
    if (rowTop) *rowTop = static_cast<int32_t>(placed.row);
    if (colLeft) *colLeft = static_cast<int32_t>(placed.col);
    if (rowBottom) *rowBottom = static_cast<int32_t>(bottom.index);
    if (colRight) *colRight = static_cast<int32_t>(right.index);
    if (width) *width = placed.width;
    if (height) *height = placed.height;
    if (offsetX) *offsetX = placed.offsetX;
    if (offsetY) *offsetY = placed.offsetY;
    book_->Ok();
    // This is the picture id from the placement, not `index`.
    return placed.pictureId;
}

namespace {

// The checks SetPicture and SetPicture2 share; false with the message set.
bool CheckPlacement(Book& book, int32_t pictureId, int32_t offsetX, int32_t offsetY, kit::Position position) {
    if (!book.pictures().Find(pictureId))
        return book.Fail("invalid picture id " + std::to_string(pictureId) + ": the workbook has " +
                         std::to_string(book.pictures().count()) + " picture" +
                         (book.pictures().count() == 1 ? "" : "s"));
    if (offsetX < 0 || offsetY < 0)
        return book.Fail("a picture's offsets must be 0 or more pixels; " + std::to_string(offsetX) + ", " +
                         std::to_string(offsetY) + " were given");
    // Position is compared through its integer value, so any cast value outside 0..2 is refused.
    const auto value = static_cast<int32_t>(position);
    if (value < static_cast<int32_t>(kit::Position::MoveAndSize) ||
        value > static_cast<int32_t>(kit::Position::Absolute))
        return book.Fail("invalid picture position " + std::to_string(value) +
                         ": 0 moves and sizes with cells, 1 only moves, 2 is absolute");
    return true;
}

}  // namespace

// Appends a placement whose size is the picture's natural size times `scale`, rounded to whole
// pixels.
void Sheet::SetPicture(int32_t row, int32_t col, int32_t pictureId, double scale, int32_t offsetX,
                       int32_t offsetY, kit::Position position) {
    if (!Usable() || !CheckCell(row, col) || !CheckPlacement(*book_, pictureId, offsetX, offsetY, position))
        return;
    // Written as !(scale >= 0) so that NaN, which compares false, is refused together with
    // negatives. A scale of 0 is accepted and gives a 0 x 0 placement.
    if (!(scale >= 0) || std::isinf(scale)) {
        book_->Fail("a picture's scale must be a number of 0 or more (1.0 keeps its size); " +
                    std::to_string(scale) + " was given");
        return;
    }
    // CheckPlacement has already found this id, so the lookup here does not return null.
    const PixelSize natural = book_->pictures().Find(pictureId)->info.size;
    // For example, a 640 x 480 picture at 0.5 becomes 320 x 240, and a 3-pixel side at 0.25 rounds
    // 0.75 up to 1.
    const double width = std::round(natural.width * scale), height = std::round(natural.height * scale);
    // The check is done on the doubles before the cast, so the int32_t conversion below is always
    // in range.
    if (width > kMaxPixels || height > kMaxPixels) {
        book_->Fail("scaling the picture by " + std::to_string(scale) + " makes it larger than " +
                    std::to_string(kMaxPixels) + " pixels");
        return;
    }
    // New placements go at the end, so earlier placement indexes stay valid and the new one takes
    // index size - 1.
    content_.pictures.push_back(
        PicturePlacement{pictureId, static_cast<uint32_t>(row), static_cast<uint32_t>(col), offsetX, offsetY,
                         static_cast<int32_t>(width), static_cast<int32_t>(height), position});
    book_->Ok();
}

// Each side is taken separately: -1 means the picture's natural length on that side. Width -1 with
// height 100 keeps the natural width and makes it 100 tall, without keeping the aspect ratio.
void Sheet::SetPicture2(int32_t row, int32_t col, int32_t pictureId, int32_t width, int32_t height,
                        int32_t offsetX, int32_t offsetY, kit::Position position) {
    if (!Usable() || !CheckCell(row, col) || !CheckPlacement(*book_, pictureId, offsetX, offsetY, position))
        return;
    // A side of 0 is allowed; anything below -1 is refused.
    if (width < -1 || height < -1) {
        book_->Fail("a picture's width and height must be 0 or more pixels, or -1 for its own size; " +
                    std::to_string(width) + " x " + std::to_string(height) + " was given");
        return;
    }
    const PixelSize natural = book_->pictures().Find(pictureId)->info.size;
    content_.pictures.push_back(PicturePlacement{
        pictureId, static_cast<uint32_t>(row), static_cast<uint32_t>(col), offsetX, offsetY,
        width == -1 ? natural.width : width, height == -1 ? natural.height : height, position});
    book_->Ok();
}

// Gives one far end per placement, in the same order as content_.pictures, measured on the grid as
// it is now. MovePictures pairs these with placements by index.
std::vector<GridPoint> Sheet::PictureEnds(bool rows) const {
    std::vector<GridPoint> ends;
    ends.reserve(content_.pictures.size());
    const GridLimits limits = book_->limits();
    for (const PicturePlacement& placed : content_.pictures) {
        if (rows)
            ends.push_back(EndPoint(placed.row, placed.offsetY, placed.height, limits.rows,
                                    [this](uint32_t row) { return RowPixels(row); }));
        else
            ends.push_back(EndPoint(placed.col, placed.offsetX, placed.width, limits.columns,
                                    [this](uint32_t col) { return ColumnPixels(col); }));
    }
    return ends;
}

void Sheet::MovePictures(bool rows, uint32_t first, int32_t count, const std::vector<GridPoint>& ends) {
    const uint32_t last = (rows ? book_->limits().rows : book_->limits().columns) - 1;
    // Stops at the shorter of the two vectors, so placements without a matching end are left
    // untouched.
    for (size_t i = 0; i < content_.pictures.size() && i < ends.size(); ++i) {
        PicturePlacement& placed = content_.pictures[i];
        // Absolute placements never move with rows or columns.
        if (placed.position == kit::Position::Absolute) continue;
        // References to the row or the column fields let one body handle both directions.
        uint32_t& index = rows ? placed.row : placed.col;
        int32_t& offset = rows ? placed.offsetY : placed.offsetX;
        GridPoint start = ShiftPoint(GridPoint{index, offset}, first, count, false);
        // A start shifted past the sheet's last row or column is held at that last line.
        start.index = std::min(start.index, last);
        index = start.index;
        offset = static_cast<int32_t>(start.offset);
        // Placements that only move keep their stored size.
        if (placed.position != kit::Position::MoveAndSize) continue;
        // Moving and sizing with the cells: the far end moves with its own cell, and the size becomes
        // the distance between the two ends on the edited grid.
        GridPoint end = ShiftPoint(ends[i], first, count, true);
        end.index = std::min(end.index, last);
        // If the end lands before the start, the length is 0, which gives a zero size.
        const int64_t length =
            end.index < start.index
                ? 0
                : (rows ? Distance(start, end, [this](uint32_t row) { return RowPixels(row); })
                        : Distance(start, end, [this](uint32_t col) { return ColumnPixels(col); }));
        (rows ? placed.height : placed.width) = ClampPixels(length);
    }
}

}  // namespace kit

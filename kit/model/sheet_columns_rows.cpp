// Column widths and row heights with their formats and hidden state, and the sheet's checks of row and
// column ranges.
#include <cmath>
#include <cstdio>
#include <string>

#include "model/book.h"
#include "model/char_widths.h"
#include "model/grid_units.h"
#include "model/sheet.h"

namespace kit {

namespace {

// Formats a number for error messages with %g, so 300.5 prints as "300.5" and 10000000 as "1e+07".
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

// Accepts first..last only when it is not inverted and lies inside 0..limit-1, and otherwise
// returns what the book's Fail gives. A single index gets its own wording, so -1..-1 reads "row -1
// is outside the ..." while 5..3 reads as inverted.
bool Sheet::CheckSpan(int32_t first, int32_t last, uint32_t limit, const char* what) {
    const std::string grid = std::string(" grid: ") + what + "s 0-" + std::to_string(limit - 1);
    const std::string kind = FileKindName(book_->fileKind());
    if (first == last && (first < 0 || static_cast<uint32_t>(first) >= limit))
        return book_->Fail(std::string(what) + " " + std::to_string(first) + " is outside the " + kind +
                           grid);
    if (last < first)
        return book_->Fail(std::string(what) + "s " + std::to_string(first) + "-" + std::to_string(last) +
                           " are inverted: the first comes after the last");
    // Only reached with first <= last, so once first is non-negative last is too, and the unsigned
    // cast of last is exact.
    if (first < 0 || static_cast<uint32_t>(last) >= limit)
        return book_->Fail(std::string(what) + "s " + std::to_string(first) + "-" + std::to_string(last) +
                           " reach outside the " + kind + grid);
    return true;
}

bool Sheet::CheckRows(int32_t first, int32_t last) {
    return CheckSpan(first, last, book_->limits().rows, "row");
}

bool Sheet::CheckCols(int32_t first, int32_t last) {
    return CheckSpan(first, last, book_->limits().columns, "column");
}

// A null format means each line keeps its existing format: keep is set, index stays 0 and the call
// succeeds without asking the book. Otherwise the result is the book's resolution of the format
// into index.
bool Sheet::ResolveOptionalFormat(IFormatT* format, bool* keep, uint32_t* index) {
    *keep = format == nullptr;
    *index = 0;
    return *keep || book_->ResolveFormat(format, "format", index);
}

int Sheet::DigitPixels() const {
    return MaxDigitWidthPixels(book_->styles().FontAt(0));
}

// A width stored on the sheet wins; otherwise the width is derived from the base column width and
// the widest digit, in pixels, of the book's first font.
double Sheet::DefaultColWidth() const {
    if (content_.grid.defaultColWidth) return *content_.grid.defaultColWidth;
    return DefaultColumnWidth(kDefaultBaseColumnWidth, DigitPixels());
}

double Sheet::DefaultRowHeight() const {
    if (content_.grid.defaultRowHeight) return *content_.grid.defaultRowHeight;
    return kit::DefaultRowHeight(book_->styles().FontAt(0));
}

// Returns 0 when the sheet is unusable or the column is out of range, -1 for a column set to fit
// its cells, and the sheet default for a column never given a width.
double Sheet::ColWidth(int32_t col) {
    if (!Usable() || !CheckCols(col, col)) return 0;
    const ColumnAttributes column = content_.grid.columns.At(static_cast<uint32_t>(col));
    book_->Ok();
    switch (column.widthKind) {
        case WidthKind::Set:
            return column.width;
        case WidthKind::Auto:
            return -1;  // fitted when the book is saved
        case WidthKind::Default:
            break;
    }
    return DefaultColWidth();
}

double Sheet::RowHeight(int32_t row) {
    if (!Usable() || !CheckRows(row, row)) return 0;
    const RowAttributes attributes = content_.grid.rows.At(static_cast<uint32_t>(row));
    book_->Ok();
    // Only rows whose height was set carry customHeight; every other row reports the sheet's
    // default height.
    return attributes.customHeight ? attributes.height : DefaultRowHeight();
}

bool Sheet::SetCol(int32_t colFirst, int32_t colLast, double width, IFormatT* format, bool hidden) {
    if (!Usable() || !CheckCols(colFirst, colLast)) return false;
    // Exactly -1 selects fitting; NaN fails the range test below, because every comparison with it
    // is false.
    const bool automatic = width == -1;
    if (!automatic && !(width >= 0 && width <= kMaxColumnWidth))
        return book_->Fail("a column width must be 0-255 characters, or -1 to fit the column to its cells; " +
                           Number(width) + " was given");
    bool keepFormat = false;
    uint32_t formatIndex = 0;
    if (!ResolveOptionalFormat(format, &keepFormat, &formatIndex)) return false;
    // The change covers every column from colFirst to colLast inclusive. Width kind, width and
    // hidden are overwritten on each one, and the format only when one was passed. An automatic
    // width stores 0, because ColWidth reads the kind first.
    content_.grid.columns.Update(static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast),
                                 [&](ColumnAttributes& column) {
                                     column.widthKind = automatic ? WidthKind::Auto : WidthKind::Set;
                                     column.width = automatic ? 0 : width;
                                     if (!keepFormat) column.format = formatIndex;
                                     column.hidden = hidden;
                                 });
    book_->Ok();
    return true;
}

bool Sheet::SetRow(int32_t row, double height, IFormatT* format, bool hidden) {
    if (!Usable() || !CheckRows(row, row)) return false;
    // Written as a negated test so that NaN is rejected too.
    if (!(height >= 0 && height <= kMaxRowHeight))
        return book_->Fail("a row height must be 0-409 points; " + Number(height) + " was given");
    bool keepFormat = false;
    uint32_t formatIndex = 0;
    if (!ResolveOptionalFormat(format, &keepFormat, &formatIndex)) return false;
    content_.grid.rows.UpdateOne(static_cast<uint32_t>(row), [&](RowAttributes& attributes) {
        attributes.height = height;
        // customHeight is set even for height 0, so RowHeight then returns the stored height
        // rather than the default.
        attributes.customHeight = true;
        if (!keepFormat) attributes.format = formatIndex;
        attributes.hidden = hidden;
    });
    book_->Ok();
    return true;
}

bool Sheet::RowHidden(int32_t row) {
    // false comes back both for a visible row and for a failed check; only the book's state tells
    // them apart.
    if (!Usable() || !CheckRows(row, row)) return false;
    book_->Ok();
    return content_.grid.rows.At(static_cast<uint32_t>(row)).hidden;
}

bool Sheet::SetRowHidden(int32_t row, bool hidden) {
    if (!Usable() || !CheckRows(row, row)) return false;
    content_.grid.rows.UpdateOne(static_cast<uint32_t>(row),
                                 [&](RowAttributes& attributes) { attributes.hidden = hidden; });
    book_->Ok();
    return true;
}

bool Sheet::ColHidden(int32_t col) {
    if (!Usable() || !CheckCols(col, col)) return false;
    book_->Ok();
    return content_.grid.columns.At(static_cast<uint32_t>(col)).hidden;
}

bool Sheet::SetColHidden(int32_t col, bool hidden) {
    if (!Usable() || !CheckCols(col, col)) return false;
    const auto column = static_cast<uint32_t>(col);
    // The column is updated as a one-column span, through the same range update that SetCol uses.
    content_.grid.columns.Update(column, column,
                                 [&](ColumnAttributes& attributes) { attributes.hidden = hidden; });
    book_->Ok();
    return true;
}

}  // namespace kit

// The print area and the rows and columns repeated on every printed page.
#include "model/book.h"
#include "model/sheet.h"

namespace kit {

void Sheet::SetPrintRepeatRows(int32_t rowFirst, int32_t rowLast) {
    if (!Usable() || !CheckRows(rowFirst, rowLast)) return;
    content_.printRanges.repeatRows =
        LineSpan{static_cast<uint32_t>(rowFirst), static_cast<uint32_t>(rowLast)};
    book_->Ok();
}

void Sheet::SetPrintRepeatCols(int32_t colFirst, int32_t colLast) {
    if (!Usable() || !CheckCols(colFirst, colLast)) return;
    content_.printRanges.repeatCols =
        LineSpan{static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast)};
    book_->Ok();
}

void Sheet::SetPrintArea(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
    if (!Usable() || !CheckRows(rowFirst, rowLast) || !CheckCols(colFirst, colLast)) return;
    content_.printRanges.area = CellRange{static_cast<uint32_t>(rowFirst), static_cast<uint32_t>(rowLast),
                                          static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast)};
    book_->Ok();
}

void Sheet::ClearPrintRepeats() {
    if (!Usable()) return;
    content_.printRanges.repeatRows.reset();
    content_.printRanges.repeatCols.reset();
    book_->Ok();
}

void Sheet::ClearPrintArea() {
    if (!Usable()) return;
    content_.printRanges.area.reset();
    book_->Ok();
}

namespace {

bool GiveSpan(const std::optional<LineSpan>& span, int32_t* first, int32_t* last) {
    if (first) *first = span ? static_cast<int32_t>(span->first) : 0;
    if (last) *last = span ? static_cast<int32_t>(span->last) : 0;
    return span.has_value();
}

}  // namespace

bool Sheet::PrintRepeatRows(int32_t* rowFirst, int32_t* rowLast) {
    if (!Usable()) return GiveSpan(std::nullopt, rowFirst, rowLast);
    book_->Ok();
    return GiveSpan(content_.printRanges.repeatRows, rowFirst, rowLast);
}

bool Sheet::PrintRepeatCols(int32_t* colFirst, int32_t* colLast) {
    if (!Usable()) return GiveSpan(std::nullopt, colFirst, colLast);
    book_->Ok();
    return GiveSpan(content_.printRanges.repeatCols, colFirst, colLast);
}

bool Sheet::PrintArea(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) {
    const std::optional<CellRange>& area = content_.printRanges.area;
    const bool usable = Usable();
    const bool set = usable && area.has_value();
    if (rowFirst) *rowFirst = set ? static_cast<int32_t>(area->rowFirst) : 0;
    if (rowLast) *rowLast = set ? static_cast<int32_t>(area->rowLast) : 0;
    if (colFirst) *colFirst = set ? static_cast<int32_t>(area->colFirst) : 0;
    if (colLast) *colLast = set ? static_cast<int32_t>(area->colLast) : 0;
    if (usable) book_->Ok();
    return set;
}

}  // namespace kit

// The print area and the rows and columns repeated on every printed page, kept as the reserved names
// Print_Area and Print_Titles of the sheet in the workbook's defined names.
#include "model/book.h"
#include "model/print_names.h"
#include "model/sheet.h"

namespace kit {

namespace {

// Writes the span, or zeros when there is none, into each non-null output and reports whether a
// span exists. It is also called with nullopt when the sheet is unusable, so the outputs are
// always written.
bool GiveSpan(const std::optional<LineSpan>& span, int32_t* first, int32_t* last) {
    if (first) *first = span ? static_cast<int32_t>(span->first) : 0;
    if (last) *last = span ? static_cast<int32_t>(span->last) : 0;
    return span.has_value();
}

}  // namespace

// The current ranges are read first because repeated rows and columns are stored together. Setting
// the rows this way keeps any repeated columns already in place.
void Sheet::SetPrintRepeatRows(int32_t rowFirst, int32_t rowLast) {
    if (!Usable() || !CheckRows(rowFirst, rowLast)) return;
    SheetPrintRanges ranges = PrintRangesOf(book_->names(), *this, book_->limits());
    ranges.repeatRows = LineSpan{static_cast<uint32_t>(rowFirst), static_cast<uint32_t>(rowLast)};
    StorePrintTitles(book_->names(), *this, name_, ranges);
    book_->Ok();
}

void Sheet::SetPrintRepeatCols(int32_t colFirst, int32_t colLast) {
    if (!Usable() || !CheckCols(colFirst, colLast)) return;
    SheetPrintRanges ranges = PrintRangesOf(book_->names(), *this, book_->limits());
    ranges.repeatCols = LineSpan{static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast)};
    StorePrintTitles(book_->names(), *this, name_, ranges);
    book_->Ok();
}

// Starts from empty ranges because only the area is passed to StorePrintArea. Any repeated rows
// and columns are left as they are.
void Sheet::SetPrintArea(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
    if (!Usable() || !CheckRows(rowFirst, rowLast) || !CheckCols(colFirst, colLast)) return;
    SheetPrintRanges ranges;
    ranges.area = CellRange{static_cast<uint32_t>(rowFirst), static_cast<uint32_t>(rowLast),
                            static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast)};
    StorePrintArea(book_->names(), *this, name_, ranges);
    book_->Ok();
}

// Repeated rows and columns share the one reserved name, so this clears both at once.
void Sheet::ClearPrintRepeats() {
    if (!Usable()) return;
    book_->names().RemoveReserved(*this, ReservedName::PrintTitles);
    book_->Ok();
}

void Sheet::ClearPrintArea() {
    if (!Usable()) return;
    book_->names().RemoveReserved(*this, ReservedName::PrintArea);
    book_->Ok();
}

bool Sheet::PrintRepeatRows(int32_t* rowFirst, int32_t* rowLast) {
    if (!Usable()) return GiveSpan(std::nullopt, rowFirst, rowLast);
    const SheetPrintRanges ranges = PrintRangesOf(book_->names(), *this, book_->limits());
    book_->Ok();
    return GiveSpan(ranges.repeatRows, rowFirst, rowLast);
}

bool Sheet::PrintRepeatCols(int32_t* colFirst, int32_t* colLast) {
    if (!Usable()) return GiveSpan(std::nullopt, colFirst, colLast);
    const SheetPrintRanges ranges = PrintRangesOf(book_->names(), *this, book_->limits());
    book_->Ok();
    return GiveSpan(ranges.repeatCols, colFirst, colLast);
}

// Outputs are zeroed when the sheet is unusable or has no print area. Ok is only called when
// usable, so the message set by Usable is kept.
bool Sheet::PrintArea(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) {
    const bool usable = Usable();
    std::optional<CellRange> area;
    if (usable) area = PrintRangesOf(book_->names(), *this, book_->limits()).area;
    const bool set = area.has_value();
    if (rowFirst) *rowFirst = set ? static_cast<int32_t>(area->rowFirst) : 0;
    if (rowLast) *rowLast = set ? static_cast<int32_t>(area->rowLast) : 0;
    if (colFirst) *colFirst = set ? static_cast<int32_t>(area->colFirst) : 0;
    if (colLast) *colLast = set ? static_cast<int32_t>(area->colLast) : 0;
    if (usable) book_->Ok();
    return set;
}

}  // namespace kit

// The sheet's checks shared by every operation, and the operations on a cell as a whole: its type,
// its format, whether it shows a date, and copying it.
#include "model/sheet.h"

#include <optional>
#include <string>

#include "model/book.h"
#include "model/format.h"
#include "model/message_text.h"

namespace kit {

Sheet::Sheet(Book& book, std::u16string name, kit::SheetType type)
    : book_(&book), name_(std::move(name)), type_(type) {}

Sheet::~Sheet() = default;

// A detached sheet refuses with a message built from its quoted name and the reason, e.g. sheet
// "Data" was deleted from its workbook; the result is what Book::Fail returns.
bool Sheet::Usable() {
    if (!detachedReason_) return true;
    return book_->Fail("sheet \"" + MessageText(name_) + "\" " + detachedReason_);
}

// The sign tests come first, so a negative index is refused before the unsigned cast. The message
// gives the last valid indexes: a grid of 65536 rows reads rows 0-65535.
bool Sheet::CheckCell(int32_t row, int32_t col) {
    const GridLimits limits = book_->limits();
    if (row >= 0 && col >= 0 && static_cast<uint32_t>(row) < limits.rows &&
        static_cast<uint32_t>(col) < limits.columns)
        return true;
    return book_->Fail("cell (row " + std::to_string(row) + ", column " + std::to_string(col) +
                       ") is outside the " + FileKindName(book_->fileKind()) + " grid: rows 0-" +
                       std::to_string(limits.rows - 1) + ", columns 0-" + std::to_string(limits.columns - 1));
}

// Success with *cell null means a valid but empty position; the cell store is reached only after
// both checks pass.
bool Sheet::Locate(int32_t row, int32_t col, Cell** cell) {
    if (!Usable() || !CheckCell(row, col)) return false;
    *cell = content_.cells.Find(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    return true;
}

namespace {

// Phrases that complete "cell X ..." in WrongKind's message; the return after the switch covers a
// kind outside the listed values.
const char* Holding(const Cell* cell) {
    if (!cell) return "is empty";
    switch (cell->kind) {
        case CellKind::Blank:
            return "is blank";
        case CellKind::Number:
            return "holds a number";
        case CellKind::String:
            return "holds a string";
        case CellKind::Boolean:
            return "holds a boolean";
        case CellKind::Error:
            return "holds an error value";
    }
    return "holds an unknown value";
}

}  // namespace

// The casts assume the position passed CheckCell. The message reads, for example, cell LABEL holds
// a string, not a number.
bool Sheet::WrongKind(int32_t row, int32_t col, const Cell* cell, const char* wanted) {
    return book_->Fail("cell " + CellLabel(static_cast<uint32_t>(row), static_cast<uint32_t>(col)) + " " +
                       Holding(cell) + ", not " + wanted);
}

uint32_t Sheet::FormatIndexOf(const Cell* cell) const {
    // A cell's index is valid by construction; the test keeps a damaged index from reaching the tables.
    if (!cell || cell->format >= book_->styles().FormatCount()) return 0;
    return cell->format;
}

void Sheet::GiveFormat(IFormatT** format, const Cell* cell) {
    // The format out-parameter is optional; a null pointer skips the lookup.
    if (format) *format = book_->FormatObject(FormatIndexOf(cell));
}

// With a format, its resolved index goes into target->format and a failed resolve refuses the
// write; without one, keepFormat defers the old format's lookup to StoreCell.
bool Sheet::PrepareWrite(int32_t row, int32_t col, IFormatT* format, Target* target) {
    if (!Usable() || !CheckCell(row, col)) return false;
    target->row = static_cast<uint32_t>(row);
    target->col = static_cast<uint32_t>(col);
    if (format) return book_->ResolveFormat(format, "format", &target->format);
    target->keepFormat = true;
    return true;
}

void Sheet::StoreCell(const Target& target, Cell cell) {
    if (!target.keepFormat) {
        cell.format = target.format;
        content_.cells.Put(target.row, target.col, cell);
        return;
    }
    // The store keeps the old cell's format only below the format count, as FormatIndexOf does.
    const size_t formatCount = book_->styles().FormatCount();
    // Passing the count, clamped to UINT32_MAX, lets the store apply that bound in the same lookup
    // that places the cell.
    content_.cells.PutKeepingFormat(
        target.row, target.col, cell,
        formatCount < UINT32_MAX ? static_cast<uint32_t>(formatCount) : UINT32_MAX);
}

uint32_t Sheet::TargetFormat(const Target& target) const {
    return target.keepFormat ? FormatIndexOf(content_.cells.Find(target.row, target.col)) : target.format;
}

kit::CellType Sheet::CellType(int32_t row, int32_t col) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return kit::CellType::Empty;
    // Ok is reached only after Locate succeeds; every refusal returns earlier with Locate's
    // message set.
    book_->Ok();
    // No stored cell reads as Empty; a stored cell without a value, such as one given only a
    // format, reads as Blank.
    if (!cell) return kit::CellType::Empty;
    switch (cell->kind) {
        case CellKind::Blank:
            return kit::CellType::Blank;
        case CellKind::Number:
            return kit::CellType::Number;
        case CellKind::String:
            return kit::CellType::String;
        case CellKind::Boolean:
            return kit::CellType::Boolean;
        case CellKind::Error:
            return kit::CellType::Error;
    }
    return kit::CellType::Empty;
}

bool Sheet::IsFormula(int32_t row, int32_t col) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return false;
    book_->Ok();
    return cell && cell->HasFormula();
}

bool Sheet::IsDate(int32_t row, int32_t col) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return false;
    // Only a number can count as a date: text, booleans or blanks with a date format give false.
    const bool isDate =
        cell && cell->kind == CellKind::Number && book_->styles().IsDateFormat(FormatIndexOf(cell));
    book_->Ok();
    return isDate;
}

IFormatT* Sheet::CellFormat(int32_t row, int32_t col) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return nullptr;
    IFormatT* format = book_->FormatObject(FormatIndexOf(cell));
    book_->Ok();
    return format;
}

void Sheet::SetCellFormat(int32_t row, int32_t col, IFormatT* format) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return;
    uint32_t index = 0;  // no format: back to the default format
    // A format that fails to resolve leaves the cell untouched.
    if (format && !book_->ResolveFormat(format, "format", &index)) return;
    // Resetting an empty cell to format 0 stores nothing, so the position stays empty.
    if (cell) {
        cell->format = index;
    } else if (index != 0) {
        // A formatted empty cell becomes a blank cell, as in spreadsheet programs.
        content_.cells.Put(static_cast<uint32_t>(row), static_cast<uint32_t>(col), Cell::Blank(index));
    }
    book_->Ok();
}

bool Sheet::CopyCell(int32_t rowSrc, int32_t colSrc, int32_t rowDst, int32_t colDst) {
    Cell* source = nullptr;
    // The source is checked by Locate, which also checks that the sheet is usable; the destination
    // only by CheckCell.
    if (!Locate(rowSrc, colSrc, &source) || !CheckCell(rowDst, colDst)) return false;
    if (!source)
        return book_->Fail("cell " + CellLabel(static_cast<uint32_t>(rowSrc), static_cast<uint32_t>(colSrc)) +
                           " is empty: there is nothing to copy");
    const auto dstRow = static_cast<uint32_t>(rowDst);
    const auto dstCol = static_cast<uint32_t>(colDst);
    const Cell copy = *source;  // the store may move cells when the destination is inserted
    if (copy.HasFormula()) {
        // The formula text is fetched from the store by the source position and written with the
        // copy; when none is found an empty string is written.
        std::optional<std::u16string> formula =
            content_.cells.FormulaText(static_cast<uint32_t>(rowSrc), static_cast<uint32_t>(colSrc));
        content_.cells.PutFormula(dstRow, dstCol, copy, formula ? std::move(*formula) : std::u16string());
    } else {
        content_.cells.Put(dstRow, dstCol, copy);
    }
    book_->Ok();
    return true;
}

}  // namespace kit

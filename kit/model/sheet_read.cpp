// Reading cell values. A read of a value the cell does not hold is refused with a message that says
// what the cell holds; a cell without a formula or without an error value is no failure.
#include <string>

#include "model/book.h"
#include "model/sheet.h"

namespace kit {

// Returns the book-kept copy of the cell's text, or null on failure. A missing cell or one of
// another kind fails with a message saying what the cell holds.
const char16_t* Sheet::ReadStr(int32_t row, int32_t col, IFormatT** format) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return nullptr;
    if (!cell || cell->kind != CellKind::String) {
        WrongKind(row, col, cell, "a string");
        return nullptr;
    }
    const SharedStrings& strings = book_->strings();
    // The cell stores an index into the shared string table. An index past the table's end fails
    // instead of being read.
    if (cell->value.string >= strings.Count()) {
        book_->Fail("the string of the cell is missing from the workbook's string table");
        return nullptr;
    }
    GiveFormat(format, cell);
    const char16_t* text = book_->KeepText(strings.At(cell->value.string));
    book_->Ok();
    return text;
}

double Sheet::ReadNum(int32_t row, int32_t col, IFormatT** format) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return 0.0;
    if (!cell || cell->kind != CellKind::Number) {
        WrongKind(row, col, cell, "a number");
        return 0.0;
    }
    GiveFormat(format, cell);
    book_->Ok();
    return cell->value.number;
}

bool Sheet::ReadBool(int32_t row, int32_t col, IFormatT** format) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return false;
    // WrongKind's result is returned as the false value.
    if (!cell || cell->kind != CellKind::Boolean) return WrongKind(row, col, cell, "a boolean");
    GiveFormat(format, cell);
    book_->Ok();
    return cell->value.boolean;
}

// True only for a stored blank cell without a formula. A missing cell gives false without failing,
// because Ok is still called.
bool Sheet::ReadBlank(int32_t row, int32_t col, IFormatT** format) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return false;
    GiveFormat(format, cell);
    book_->Ok();
    return cell && cell->kind == CellKind::Blank && !cell->HasFormula();
}

// A cell without a formula, including a missing cell, returns null with Ok, not a failure.
const char16_t* Sheet::ReadFormula(int32_t row, int32_t col, IFormatT** format) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return nullptr;
    GiveFormat(format, cell);
    std::optional<std::u16string> formula;
    if (cell && cell->HasFormula())
        formula = content_.cells.FormulaText(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    const char16_t* text = formula ? book_->KeepText(*formula) : nullptr;
    book_->Ok();
    return text;
}

// Ok is called before the kind is checked, so a missing or non-error cell returns NoError as a
// success.
kit::ErrorType Sheet::ReadError(int32_t row, int32_t col) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return kit::ErrorType::NoError;
    book_->Ok();
    if (!cell || cell->kind != CellKind::Error) return kit::ErrorType::NoError;
    return static_cast<kit::ErrorType>(cell->value.error);
}

}  // namespace kit

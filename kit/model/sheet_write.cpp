// Writing cell values. Every check runs before the cell changes, so a refused write leaves the cell as
// it was. A write without a format keeps the format the cell had.
#include <cmath>
#include <string>
#include <string_view>

#include "formula/formula.h"
#include "model/book.h"
#include "model/message_text.h"
#include "model/sheet.h"

namespace kit {

namespace {

// Accepts exactly the seven enumerators that name a cell error; NoError, and any other integer
// cast to ErrorType, falls through to false.
bool IsErrorValue(kit::ErrorType error) {
    switch (error) {
        case ErrorType::Null:
        case ErrorType::Div0:
        case ErrorType::Value:
        case ErrorType::Ref:
        case ErrorType::Name:
        case ErrorType::Num:
        case ErrorType::NA:
            return true;
        case ErrorType::NoError:
            return false;
    }
    return false;
}

// Shared by WriteBool and WriteError; the rejected value is printed as its integer, so a caller
// passing a raw number sees what arrived.
std::string UnknownErrorMessage(kit::ErrorType error) {
    return "error type " + std::to_string(static_cast<int32_t>(error)) +
           " is not an error value: use 0 (#NULL!), 7 (#DIV/0!), 15 (#VALUE!), 23 (#REF!), 29 (#NAME?), "
           "36 (#NUM!) or 42 (#N/A)";
}

// Callers go on only when this returns true; infinity and NaN are handed to the book's Fail with a
// message.
bool FiniteOrFail(Book& book, double value) {
    if (std::isfinite(value)) return true;
    return book.Fail("the number is not finite (infinity or not-a-number): a cell holds only finite numbers");
}

}  // namespace

// Length counts UTF-16 units, so a character outside the Basic Multilingual Plane counts twice;
// what names the value in each message, as in "no text given".
bool Sheet::CheckCellText(const char16_t* value, const char* what) {
    if (!value) return book_->Fail(std::string("no ") + what + " given");
    const size_t length = std::u16string_view(value).size();
    if (length <= kMaxCellTextLength) return true;
    return book_->Fail(std::string("the ") + what + " has " + std::to_string(length) +
                       " characters; a cell holds at most 32767");
}

// A formula is kept only when it parses for the book's grid, so a file never receives one that other
// programs cannot read; the refusal is the parser's message, which says what is wrong and where.
bool Sheet::CheckFormulaText(const Target& target, const char16_t* expr, std::u16string* formula) {
    // The length limit and the parse both see the text after one leading "=" is dropped, so
    // "=SUM(A1)" is checked as "SUM(A1)" and a lone "=" is refused as empty.
    if (!expr) return book_->Fail("no formula given");
    std::u16string_view text(expr);
    if (!text.empty() && text.front() == u'=') text.remove_prefix(1);  // kept without its leading "="
    if (text.empty()) return book_->Fail("the formula is empty");
    if (text.size() > kMaxFormulaLength)
        return book_->Fail("cell " + CellLabel(target.row, target.col) + ": the formula has " +
                           std::to_string(text.size()) + " characters; a cell's formula holds at most 8192");
    // The parser gets the book's row and column counts and its reference style, so it judges the
    // text as this book reads it; a returned message means refusal.
    const GridLimits grid = book_->limits();
    if (auto why = formula::CheckFormula(text, static_cast<int32_t>(grid.rows),
                                         static_cast<int32_t>(grid.columns), book_->RefR1C1()))
        return book_->Fail(std::move(*why));
    if (!book_->RefR1C1()) {
        formula->assign(text);
        return true;
    }
    // The book keeps every formula in the A1 style, as files hold them and loaded formulas come back, so
    // an R1C1 text is placed at its own cell now.
    try {
        *formula = formula::R1C1ToA1(text, static_cast<int32_t>(target.row), static_cast<int32_t>(target.col),
                                     static_cast<int32_t>(grid.rows), static_cast<int32_t>(grid.columns));
    } catch (const formula::FormulaError& e) {
        // When conversion throws, *formula is never assigned and the exception's text becomes the
        // refusal.
        return book_->Fail(e.what());
    }
    return true;
}

// The type argument must be CellType::String and is checked after PrepareWrite; the text is
// interned only once every check has passed, so a refused call adds nothing to the book's strings.
bool Sheet::WriteStr(int32_t row, int32_t col, const char16_t* value, IFormatT* format, kit::CellType type) {
    Target target;
    if (!PrepareWrite(row, col, format, &target)) return false;
    if (type != kit::CellType::String)
        return book_->Fail("WriteStr writes string cells only (cell type 2), not cell type " +
                           std::to_string(static_cast<int32_t>(type)));
    if (!CheckCellText(value, "text")) return false;
    const uint32_t index = book_->strings().Intern(value);
    StoreCell(target, Cell::String(index, 0));
    // Success is reported to the book before returning true, as in every writer here.
    book_->Ok();
    return true;
}

bool Sheet::WriteNum(int32_t row, int32_t col, double value, IFormatT* format) {
    Target target;
    // The || short-circuits, so a bad position or format is reported before a non-finite value.
    if (!PrepareWrite(row, col, format, &target) || !FiniteOrFail(*book_, value)) return false;
    StoreCell(target, Cell::Number(value, 0));
    book_->Ok();
    return true;
}

bool Sheet::WriteBool(int32_t row, int32_t col, bool value, IFormatT* format, kit::ErrorType error) {
    Target target;
    if (!PrepareWrite(row, col, format, &target)) return false;
    // NoError means a boolean write; any valid error code writes an error cell instead and value
    // is ignored, so passing ErrorType::Div0 stores #DIV/0! whatever value is.
    if (error != ErrorType::NoError && !IsErrorValue(error)) return book_->Fail(UnknownErrorMessage(error));
    StoreCell(target, error == ErrorType::NoError ? Cell::Boolean(value, 0)
                                                  : Cell::Error(static_cast<int32_t>(error), 0));
    book_->Ok();
    return true;
}

bool Sheet::WriteBlank(int32_t row, int32_t col, IFormatT* format) {
    Target target;
    if (!PrepareWrite(row, col, format, &target)) return false;
    StoreCell(target, Cell::Blank(0));
    book_->Ok();
    return true;
}

// Returns nothing, so a caller learns of a refusal only through the book; unlike WriteBool,
// NoError is refused here since it names no error.
void Sheet::WriteError(int32_t row, int32_t col, kit::ErrorType error, IFormatT* format) {
    Target target;
    if (!PrepareWrite(row, col, format, &target)) return;
    if (!IsErrorValue(error)) {
        book_->Fail(UnknownErrorMessage(error));
        return;
    }
    StoreCell(target, Cell::Error(static_cast<int32_t>(error), 0));
    book_->Ok();
}

// Shared by the formula writers: the caller builds the cached result, whose format is then
// replaced by the target's before the cell and its A1 formula text are stored together.
bool Sheet::WriteFormulaCell(int32_t row, int32_t col, const char16_t* expr, Cell cached, IFormatT* format) {
    Target target;
    std::u16string formula;
    if (!PrepareWrite(row, col, format, &target) || !CheckFormulaText(target, expr, &formula)) return false;
    cached.format = TargetFormat(target);
    content_.cells.PutFormula(target.row, target.col, cached, std::move(formula));
    book_->Ok();
    return true;
}

bool Sheet::WriteFormula(int32_t row, int32_t col, const char16_t* expr, IFormatT* format) {
    Cell cached = Cell::Number(0.0, 0);
    // The cached number 0 carries kNoCachedValue, marking that the formula has no computed result
    // yet.
    cached.flags = Cell::kNoCachedValue;
    return WriteFormulaCell(row, col, expr, cached, format);
}

bool Sheet::WriteFormulaNum(int32_t row, int32_t col, const char16_t* expr, double value, IFormatT* format) {
    // The cached number is checked before the cell is located, so a non-finite value is refused
    // even when the position is also bad.
    if (!FiniteOrFail(*book_, value)) return false;
    return WriteFormulaCell(row, col, expr, Cell::Number(value, 0), format);
}

bool Sheet::WriteFormulaStr(int32_t row, int32_t col, const char16_t* expr, const char16_t* value,
                            IFormatT* format) {
    // The cached text is checked first and interned last, after the formula parses, so a refused
    // write adds no string; the target's format goes straight into the String cell.
    if (!CheckCellText(value, "formula's text value")) return false;
    Target target;
    std::u16string formula;
    if (!PrepareWrite(row, col, format, &target) || !CheckFormulaText(target, expr, &formula)) return false;
    const uint32_t index = book_->strings().Intern(value);
    content_.cells.PutFormula(target.row, target.col, Cell::String(index, TargetFormat(target)),
                              std::move(formula));
    book_->Ok();
    return true;
}

bool Sheet::WriteFormulaBool(int32_t row, int32_t col, const char16_t* expr, bool value, IFormatT* format) {
    return WriteFormulaCell(row, col, expr, Cell::Boolean(value, 0), format);
}

}  // namespace kit

#include "xlsx/worksheet_stream.h"

#include <algorithm>

#include "model/book.h"
#include "model/cell.h"
#include "model/sheet.h"

namespace kit::xlsx {

bool WritesSharedString(const Cell& cell) {
    return cell.kind == CellKind::String && !cell.HasFormula();
}

bool BookWritesSharedStrings(const Book& book) {
    // Every string cell's text is in the book's table, so an empty table means no string cells.
    if (book.strings().Count() == 0) return false;
    for (const auto& sheet : book.sheets()) {
        for (const RowCells& row : sheet->cells().rows()) {
            if (std::any_of(row.cells.begin(), row.cells.end(), WritesSharedString)) return true;
        }
    }
    return false;
}

}  // namespace kit::xlsx

// The XLS (BIFF8) codec's entry points: a whole .xls file (a compound file holding the Workbook stream
// and the summary information streams) to and from a workbook of the XLS kind.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kit {
class Book;
}

namespace kit::xls {

struct ReadOptions {
    // -1: every sheet; otherwise only that sheet gets its cells (the others keep their names and types).
    int32_t sheetIndex = -1;
    // Rows first..last (counted from 0, inclusive) of the sheets read; -1 for no bound.
    int32_t firstRow = -1;
    int32_t lastRow = -1;
    // Only the sheet names and types (and the workbook settings): no cells, strings or styles.
    bool infoOnly = false;
};

// Fills `into`, a new workbook of the XLS kind, from the file's bytes. Raises XlsError with a message
// for the user when the bytes are not a readable BIFF8 workbook ("the workbook is encrypted", "file is
// not an XLS workbook: ...", "BIFF5 workbooks (Excel 5.0/95) are not supported", "the XLS file is
// damaged: ...") or the sheet index names no sheet; never trusts sizes, counts or offsets in the file.
void ReadWorkbook(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into);

// The whole .xls file. Raises XlsError when the workbook cannot be written as XLS (a formula the file
// format cannot hold, more texts than it can count).
std::vector<uint8_t> WriteWorkbook(const Book& book);

}  // namespace kit::xls

// The XLS (BIFF8) codec's entry points: a whole .xls file (a compound file holding the Workbook stream
// and the summary information streams) to and from a workbook of the XLS kind.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/read_options.h"

namespace kit {
class Book;
}

namespace kit::xls {

// What a load reads: every sheet or one, a range of rows, or only the sheet list (the model's options).
using kit::ReadOptions;

// Fills `into`, a new workbook of the XLS kind, from the file's bytes. Raises XlsError with a message
// for the user when the bytes are not a readable BIFF8 workbook ("the workbook is encrypted", "file is
// not an XLS workbook: ...", "BIFF5 workbooks (Excel 5.0/95) are not supported", "the XLS file is
// damaged: ...") or the sheet index names no sheet; never trusts sizes, counts or offsets in the file.
void ReadWorkbook(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into);

// The whole .xls file. Raises XlsError when the workbook cannot be written as XLS (a formula the file
// format cannot hold, more texts than it can count).
std::vector<uint8_t> WriteWorkbook(const Book& book);

}  // namespace kit::xls

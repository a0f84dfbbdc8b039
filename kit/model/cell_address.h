// A1 cell addresses, both ways: "$B$3" to row 2, column 1 with both parts absolute, and back. The
// workbook's grid bounds them (XFD1048576 for XLSX, IV65536 for XLS). Column letters may be lower case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/file_kind.h"

namespace kit {

struct CellAddress {
    int32_t row = 0;
    int32_t col = 0;
    bool rowRelative = true;  // no "$" before the row number
    bool colRelative = true;  // no "$" before the column letters
};

// Reads one cell address of the grid; false with *why set for an empty text, a row 0, a cell past the
// grid, characters after the address, a sheet prefix or anything else that is not one cell.
bool ParseCellAddress(std::u16string_view text, GridLimits grid, CellAddress* address, std::string* why);

// The A1 text of a cell of the grid ("$" before each absolute part); the caller checks the bounds.
std::u16string FormatCellAddress(const CellAddress& address);

}  // namespace kit

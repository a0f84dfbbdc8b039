// Reads an XLSX package into a workbook: finds the workbook part through the package relationships,
// then its sheets, shared strings, styles and each sheet's comments through theirs.
#pragma once

#include <cstdint>
#include <span>

namespace kit {
class Book;
}

namespace kit::xlsx {

struct ReadOptions {
    // -1: every sheet; otherwise only that sheet gets its cells (the others keep their names and types).
    int32_t sheetIndex = -1;
    // Rows first..last (counted from 0, inclusive) of the sheets read; -1 for no bound.
    int32_t firstRow = -1;
    int32_t lastRow = -1;
    // Only the sheet names and types: no cells, strings or styles.
    bool infoOnly = false;
};

// Fills `into`, a new workbook, from the package bytes. Raises PackageError with a message for the user
// when the bytes are not a readable package (or the sheet index names no sheet); never trusts sizes,
// counts or names in the package.
void ReadPackage(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into);

}  // namespace kit::xlsx

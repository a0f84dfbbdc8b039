// Reads an XLSX package into a workbook: finds the workbook part through the package relationships,
// then its sheets, shared strings, styles and each sheet's comments through theirs.
#pragma once

#include <cstdint>
#include <span>

#include "model/read_options.h"

namespace kit {
class Book;
}

namespace kit::xlsx {

// Fills `into`, a new workbook, from the package bytes. Raises PackageError with a message for the user
// when the bytes are not a readable package (or the sheet index names no sheet); never trusts sizes,
// counts or names in the package.
void ReadPackage(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into);

}  // namespace kit::xlsx

// Writes a whole workbook as an XLSX package: every part in a fixed order, so the same workbook always
// gives the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
class Book;
}

namespace kit::xlsx {

// Raises PackageError (or std::bad_alloc) when the package cannot be built. Columns waiting for an
// automatic width get it first (Book::ResolveAutoFitWidths), which is why the book is not const.
std::vector<uint8_t> WritePackage(Book& book);

}  // namespace kit::xlsx

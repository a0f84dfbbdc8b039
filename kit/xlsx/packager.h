// Writes a whole workbook as an XLSX package. Each part's writer fills its part; the package builder
// names the parts and numbers their relationships in the order they are added, so the same workbook
// always gives the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
class Book;
}

namespace kit::xlsx {

// Raises PackageError (or std::bad_alloc) when the package cannot be built.
std::vector<uint8_t> WritePackage(const Book& book);

}  // namespace kit::xlsx

// Writes a whole workbook as an XLSX package. Each part's writer fills its part; the package builder
// names the parts and numbers their relationships in the order they are added, so the same workbook
// always gives the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "model/byte_sink.h"

namespace kit {
class Book;
}

namespace kit::xlsx {

// Writes the package to `out` as it is made: each worksheet's XML is compressed in pieces as it is
// written, so a save holds the book and a few MB besides. Raises PackageError (or std::bad_alloc) when
// the package cannot be built, and whatever `out` raises.
void WritePackage(const Book& book, kit::ByteSink& out);
// The same package in memory.
std::vector<uint8_t> WritePackage(const Book& book);

}  // namespace kit::xlsx

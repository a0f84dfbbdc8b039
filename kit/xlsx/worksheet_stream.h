// What a worksheet written in pieces needs: the size of the pieces, and which cells use the shared
// strings part, so that part and its relationship can be named before any sheet is written.
#pragma once

#include <cstddef>

namespace kit {
class Book;
struct Cell;
}  // namespace kit

namespace kit::xlsx {

// The rows of a sheet reach the package in pieces of about this size.
inline constexpr size_t kWorksheetPieceSize = size_t{1} << 20;

// Whether the cell's value is written as an index into the shared strings: a string without a formula.
bool WritesSharedString(const Cell& cell);
// Whether any cell of any sheet of the book does so, that is, whether saving the book gives a shared
// strings part.
bool BookWritesSharedStrings(const Book& book);

}  // namespace kit::xlsx

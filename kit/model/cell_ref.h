// A1-style cell references: "B3" <-> row 2, column 1 (both counted from 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The largest grid of a workbook file: 1,048,576 rows and 16,384 columns.
inline constexpr int32_t kMaxRows = 1048576;
inline constexpr int32_t kMaxCols = 16384;

struct CellRef {
    int32_t row = 0;
    int32_t col = 0;
    bool operator==(const CellRef&) const = default;
};

// Parses "A1", "$A$1" or "xfd1048576" (letters in either case); nullopt when the text is not a
// reference inside the grid.
std::optional<CellRef> ParseCellRef(std::string_view text);
// Parses the column letters alone ("A" -> 0); nullopt when outside the grid.
std::optional<int32_t> ParseColumnLetters(std::string_view letters);

std::string ColumnLetters(int32_t col);
std::string FormatCellRef(int32_t row, int32_t col);
std::string FormatCellRef(const CellRef& ref);

// Writes the reference of (row, col) at `out`, which must have room for kMaxCellRefText bytes, and
// returns its end: the writers' way to name a cell without building a string.
inline constexpr size_t kMaxCellRefText = 24;
char* WriteCellRef(char* out, int32_t row, int32_t col);

}  // namespace kit

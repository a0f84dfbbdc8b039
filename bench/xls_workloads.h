// The XLS workloads, shared by our codec's benchmarks and the xlwt/xlrd peer: one million numbers in
// 10,000 rows of 100 columns (the XLS grid has 256 columns, so the XLSX shape of 10 columns by 100,000
// rows would not fit it), and the hundred thousand distinct strings of the XLSX benchmarks. Also the
// file steps of our codec: a workbook to an .xls file and back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "kit_book.h"

namespace kit {
class Book;
}

namespace hqbench {

inline constexpr int32_t kXlsNumberRows = 10000;
inline constexpr int32_t kXlsNumberCols = 100;
inline constexpr int64_t kXlsNumberCells = int64_t{kXlsNumberRows} * kXlsNumberCols;

// The number at a cell of the XLS grid, the same rule as NumberAt over 100 columns (bench/xls_peer.py
// computes the same value).
inline double XlsNumberAt(int32_t row, int32_t col) {
    return (row * kXlsNumberCols + col) * 1.25 + 0.5;
}

// Which workload a benchmark runs; the names are what the peer program takes on its command line.
enum class XlsWorkload { Numbers, Strings };

struct XlsWorkloadShape {
    const char* name;       // "numbers" or "strings"
    const char16_t* sheet;  // the sheet's name
    int32_t rows;
    int32_t cols;
    int64_t items;  // cells written or read by one pass
};

XlsWorkloadShape ShapeOf(XlsWorkload workload);

// The strings of the strings workload, in cell order (made once).
const std::vector<std::u16string>& XlsStrings();

// A new XLS workbook with one sheet holding the workload; null sheet when the kit refused a step (its
// message is in the book).
BookWithSheet NewXlsBookWith(XlsWorkload workload);

// Whether the first sheet of a loaded book holds the workload: every cell at a spread of positions, the
// last cell included.
bool XlsSheetMatches(kit::ISheetT& sheet, XlsWorkload workload);

// The whole file: the codec's bytes of `book`, written to `path`. Raises std::runtime_error when the
// codec refuses or the file cannot be written.
void SaveXlsFile(kit::IBookT& book, const std::filesystem::path& path);

// A new XLS workbook filled by the codec from the file at `path`. Raises std::runtime_error when the
// file cannot be read or the codec refuses it.
BookPtr LoadXlsFile(const std::filesystem::path& path);

}  // namespace hqbench

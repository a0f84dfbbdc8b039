// The two file formats a workbook can have, and the cell grid each allows.
#pragma once

#include <cstdint>

namespace kit {

enum class FileKind { Xls, Xlsx };

struct GridLimits {
    uint32_t rows;     // valid rows are 0 to rows - 1
    uint32_t columns;  // valid columns are 0 to columns - 1
};

constexpr GridLimits LimitsOf(FileKind kind) {
    return kind == FileKind::Xls ? GridLimits{65536, 256} : GridLimits{1048576, 16384};
}

constexpr const char* FileKindName(FileKind kind) {
    return kind == FileKind::Xls ? "XLS" : "XLSX";
}

// Longest text a cell or a comment can hold, in UTF-16 units.
inline constexpr uint32_t kMaxCellTextLength = 32767;
// Longest formula text, in UTF-16 units.
inline constexpr uint32_t kMaxFormulaLength = 8192;
// Longest sheet name, in UTF-16 units.
inline constexpr uint32_t kMaxSheetNameLength = 31;

}  // namespace kit

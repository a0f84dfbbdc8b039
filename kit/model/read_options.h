// What a load reads of a workbook file: every sheet or one, a range of rows, or only the sheet list.
#pragma once

#include <cstdint>

namespace kit {

struct ReadOptions {
    // -1: every sheet; otherwise only that sheet gets its cells (the others keep their names and types).
    int32_t sheetIndex = -1;
    // Rows first..last (counted from 0, inclusive) of the sheets read; -1 for no bound.
    int32_t firstRow = -1;
    int32_t lastRow = -1;
    // Only the sheet names and types: no cells, strings or styles.
    bool infoOnly = false;
};

}  // namespace kit

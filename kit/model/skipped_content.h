// What a partial load read from the file without showing it: the content of a sheet it skipped, or of
// the rows outside the rows it loaded. A save writes it back, so a workbook loaded in part and saved
// over its file keeps everything the file held.
#pragma once

#include <cstdint>

#include "model/sheet.h"

namespace kit {

struct SkippedContent {
    SheetContent content;
    // The whole sheet was skipped; otherwise only the rows outside firstRow..lastRow.
    bool wholeSheet = true;
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
};

// Drops the cells, formulas, comments, row records and merged ranges that reach into rows
// first..last, leaving what a load of those rows skipped.
void DropLoadedRows(SheetContent& content, uint32_t first, uint32_t last);

// The content a save writes for a sheet with skipped content: the skipped sheet as the file held it,
// or the loaded rows together with the skipped ones. Raises FileError, naming the sheet and why, when
// the sheet was changed where the two cannot be put together again (cells written into a skipped
// sheet, or outside the rows a partial load read).
SheetContent ContentToSave(const Sheet& sheet, const SkippedContent& skipped);

}  // namespace kit

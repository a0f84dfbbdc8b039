// A worksheet's substream: BOF, the INDEX of its row blocks, calculation settings (with the reference
// style), DIMENSIONS, the cells in blocks of 32 rows (ROW records, cell records, DBCELL), the comments,
// WINDOW2 and EOF.
#pragma once

#include <cstdint>
#include <functional>

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;
class SharedStringTableBuilder;
struct DrawingIds;

// Writes the FORMULA record (and STRING record) of the formula cell at (row, col) with cell XF `xf`.
using FormulaCellWriter = std::function<void(uint32_t row, uint32_t col, uint16_t xf, RecordWriter& out)>;

struct SheetWriteContext {
    const SharedStringTableBuilder& strings;
    const DrawingIds& drawing;
    const FormulaCellWriter& formulas;
    bool selected = false;  // the workbook's active sheet
    bool r1c1 = false;
    // Writes the sheet's DVAL and DV records (validation_records.h); none when empty.
    std::function<void(RecordWriter& out)> validations;
};

void WriteSheet(const Sheet& sheet, const SheetWriteContext& context, RecordWriter& out);

}  // namespace kit::xls

// The workbook globals substream: BOF, the interface and protection records, WINDOW1 (the active
// sheet), DATEMODE, PRECISION, fonts, number formats, XFs, styles, BOUNDSHEET records, the drawing group,
// the SST with its EXTSST, and EOF.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kit {
class Book;
}

namespace kit::xls {

class RecordWriter;
class SharedStringTableBuilder;
struct DrawingPlan;

struct GlobalsWriteContext {
    const SharedStringTableBuilder& strings;
    const DrawingPlan& drawings;
    // Writes the SUPBOOK, EXTERNSHEET and NAME records the formulas need (nothing when they need none).
    std::function<void(RecordWriter&)> writeLinks;
};

// Writes the globals; gives the offsets of the BOUNDSHEET fields that must receive each sheet's BOF
// offset.
std::vector<size_t> WriteGlobals(const Book& book, const GlobalsWriteContext& context, RecordWriter& out);

}  // namespace kit::xls

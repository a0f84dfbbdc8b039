// Writes the Workbook stream: the globals first, then each sheet's substream, with every BOUNDSHEET
// record pointing at its sheet's BOF. Texts and formulas are gathered before the globals are written,
// because the globals hold the string table and the sheet references that the cells use.
#include <utility>

#include "model/book.h"
#include "model/sheet.h"
#include "xls/byte_writer.h"
#include "xls/cfb_writer.h"
#include "xls/drawing_group.h"
#include "xls/formula_cells.h"
#include "xls/globals_writer.h"
#include "xls/property_sets.h"
#include "xls/record_writer.h"
#include "xls/shared_string_table.h"
#include "xls/sheet_writer.h"
#include "xls/validation_records.h"
#include "xls/xls_codec.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

// Spreadsheet programs read a Workbook stream from the main sectors only when it has at least the
// mini stream's cutoff in bytes; a shorter one is padded after its last EOF.
constexpr size_t kMinWorkbookStream = 4096;

SharedStringTableBuilder CollectStrings(const Book& book) {
    SharedStringTableBuilder strings(book.strings().Count());
    for (const auto& sheet : book.sheets()) {
        for (const RowCells& row : sheet->cells().rows()) {
            for (const Cell& cell : row.cells) {
                if (cell.kind == CellKind::String && !cell.HasFormula()) strings.Use(cell.value.string);
            }
        }
    }
    return strings;
}

}  // namespace

std::vector<uint8_t> WriteWorkbook(const Book& book) {
    const SharedStringTableBuilder strings = CollectStrings(book);
    const DrawingPlan drawings = PlanDrawings(book);
    FormulaCells formulas(book);
    const ValidationRecords validations(book, formulas.links());

    std::vector<uint8_t> stream;
    stream.reserve(1 << 16);
    RecordWriter out(stream);
    GlobalsWriteContext globals{strings, drawings, [&](RecordWriter& w) { formulas.WriteLinks(w); }};
    const std::vector<size_t> offsetFields = WriteGlobals(book, globals, out);
    for (size_t i = 0; i < book.sheets().size(); ++i) {
        const Sheet& sheet = *book.sheets()[i];
        out.bytes().PatchU32(offsetFields[i], static_cast<uint32_t>(out.position()));
        const FormulaCellWriter writeFormula = [&](uint32_t row, uint32_t col, uint16_t xf, RecordWriter& w) {
            formulas.Write(i, row, col, xf, w);
        };
        SheetWriteContext context{strings,
                                  drawings.sheets[i],
                                  writeFormula,
                                  static_cast<int32_t>(i) == book.activeSheetIndex(),
                                  book.settings().refR1C1,
                                  [&](RecordWriter& w) { validations.Write(i, w); }};
        WriteSheet(sheet, context, out);
    }
    if (stream.size() < kMinWorkbookStream) stream.resize(kMinWorkbookStream, 0);

    const std::vector<uint8_t> summary = SummaryInformationStream();
    const std::vector<uint8_t> documentSummary = DocumentSummaryInformationStream();
    const StreamToWrite streams[] = {{u"Workbook", stream},
                                     {kSummaryInformationName, summary},
                                     {kDocumentSummaryInformationName, documentSummary}};
    return WriteCompoundFile(streams);
}

}  // namespace kit::xls

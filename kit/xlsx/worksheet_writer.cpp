#include "xlsx/table_part.h"
#include "xlsx/worksheet_part.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "model/book.h"
#include "model/cell_ref.h"
#include "model/sheet.h"
#include "model/text_codec.h"
#include "xlsx/cell_errors.h"
#include "xlsx/number_text.h"
#include "xlsx/package_error.h"
#include "xlsx/rich_text.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/worksheet_filter.h"
#include "xlsx/worksheet_formulas.h"
#include "xlsx/worksheet_grid.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/worksheet_stream.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

// Writes a sheet as a worksheet part, in pieces: what comes before the rows, the rows in pieces of
// about kWorksheetPieceSize bytes, and what comes after them.

namespace {

// Room for a piece and the row that takes it past the piece size, so a piece is not copied as it grows.
constexpr size_t kPieceRoom = kWorksheetPieceSize + (kWorksheetPieceSize >> 3);

void WriteDimension(XmlWriter& xml, const CellStore& cells) {
    const auto& rows = cells.rows();
    std::string ref = "A1";
    if (!rows.empty()) {
        uint32_t firstCol = UINT32_MAX, lastCol = 0;
        for (const RowCells& row : rows) {
            firstCol = std::min<uint32_t>(firstCol, row.cells.front().col);
            lastCol = std::max<uint32_t>(lastCol, row.cells.back().col);
        }
        std::string first =
            FormatCellRef(static_cast<int32_t>(rows.front().row), static_cast<int32_t>(firstCol));
        std::string last =
            FormatCellRef(static_cast<int32_t>(rows.back().row), static_cast<int32_t>(lastCol));
        ref = first == last ? first : first + ":" + last;
    }
    xml.Open("dimension");
    xml.Attr("ref", ref);
    xml.Close();
}

// The markup of one cell is put together in a buffer on the stack and reaches the part in one append:
// the start tag with its reference, style and type and, for numbers and shared strings, the value and
// the end tag. Only texts (formulas, a formula's string value, error names) go through the writer's
// escaping, in between.
class CellMarkup {
  public:
    // The longest piece between two flushes: a start tag with every attribute, then a value and the
    // end tag.
    static constexpr size_t kCapacity = 64 + kMaxCellRefText + kMaxIntText + kMaxDoubleText;

    void Add(std::string_view text) {
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    void AddRef(uint32_t row, uint32_t col) {
        end_ = WriteCellRef(end_, static_cast<int32_t>(row), static_cast<int32_t>(col));
    }
    void AddInt(int64_t value) { end_ = WriteInt(end_, value); }
    void AddDouble(double value) { end_ = WriteDouble(end_, value); }
    // A cell's number: the same text as AddDouble, with a quick way for whole numbers and short decimals.
    void AddNumber(double value) { end_ = WriteNumberText(end_, value); }
    // Hands what was put together to the writer and starts over.
    void FlushTo(XmlWriter& xml) {
        xml.Raw(std::string_view(buffer_, static_cast<size_t>(end_ - buffer_)));
        end_ = buffer_;
    }

  private:
    char buffer_[kCapacity];
    char* end_ = buffer_;
};

const char* TypeAttribute(const Cell& cell, bool hasFormula) {
    switch (cell.kind) {
        case CellKind::String:
            return hasFormula ? " t=\"str\"" : " t=\"s\"";
        case CellKind::Boolean:
            return " t=\"b\"";
        case CellKind::Error:
            return " t=\"e\"";
        case CellKind::Number:
        case CellKind::Blank:
            break;
    }
    return "";
}

void WriteCell(XmlWriter& xml, const Sheet& sheet, uint32_t row, const Cell& cell,
               SharedStringsCollector& strings, const FormulaElementWriter& formulas) {
    const bool formula = cell.HasFormula();
    const bool cached = !formula || (cell.flags & Cell::kNoCachedValue) == 0;
    const bool hasValue = cached && cell.kind != CellKind::Blank;

    CellMarkup markup;
    markup.Add("<c r=\"");
    markup.AddRef(row, cell.col);
    markup.Add("\"");
    if (cell.format != 0) {
        markup.Add(" s=\"");
        markup.AddInt(cell.format);
        markup.Add("\"");
    }
    markup.Add(TypeAttribute(cell, formula));
    if (!formula && !hasValue) {
        markup.Add("/>");
        markup.FlushTo(xml);
        return;
    }
    markup.Add(">");
    if (formula) {
        markup.FlushTo(xml);
        formulas.Write(xml, row, cell.col);
    }
    if (hasValue) {
        markup.Add("<v>");
        switch (cell.kind) {
            case CellKind::Number:
                markup.AddNumber(cell.value.number);
                break;
            case CellKind::String:
                if (WritesSharedString(cell)) {
                    markup.AddInt(strings.Use(cell.value.string));
                } else {
                    markup.FlushTo(xml);
                    xml.Text(sheet.book().strings().At(cell.value.string));
                }
                break;
            case CellKind::Boolean:
                markup.Add(cell.value.boolean ? "1" : "0");
                break;
            case CellKind::Error:
                markup.FlushTo(xml);
                xml.Text(ErrorText(cell.value.error));
                break;
            case CellKind::Blank:
                break;
        }
        markup.Add("</v>");
    }
    markup.Add("</c>");
    markup.FlushTo(xml);
}

// A row's start tag with its attributes, its cells (none for a row that carries only attributes) and its
// end tag.
void WriteRow(XmlWriter& xml, const Sheet& sheet, uint32_t row, const std::vector<Cell>* cells,
              const RowAttributes& attributes, SharedStringsCollector& strings,
              const FormulaElementWriter& formulas) {
    CellMarkup markup;
    markup.Add("<row r=\"");
    markup.AddInt(int64_t{row} + 1);
    markup.Add("\"");
    if (attributes.format != 0) {
        markup.Add(" s=\"");
        markup.AddInt(attributes.format);
        markup.Add("\" customFormat=\"1\"");
    }
    markup.FlushTo(xml);
    if (attributes.customHeight) {
        markup.Add(" ht=\"");
        markup.AddDouble(attributes.height);
        markup.Add("\" customHeight=\"1\"");
    }
    if (attributes.hidden) markup.Add(" hidden=\"1\"");
    if (attributes.outlineLevel > 0) {
        markup.Add(" outlineLevel=\"");
        markup.AddInt(attributes.outlineLevel);
        markup.Add("\"");
    }
    if (attributes.collapsed) markup.Add(" collapsed=\"1\"");
    const bool empty = !cells || cells->empty();
    markup.Add(empty ? "/>" : ">");
    markup.FlushTo(xml);
    if (empty) return;
    for (const Cell& cell : *cells) WriteCell(xml, sheet, row, cell, strings, formulas);
    xml.Raw("</row>");
}

// The rows in order: those holding cells and those carrying only attributes, each once. They are
// written into `xml` and handed to `out` whenever about a piece's worth has gathered; `xml` is left
// with the rest.
void WriteSheetData(XmlWriter& xml, const Sheet& sheet, SharedStringsCollector& strings,
                    const PartPieces& out) {
    const FormulaElementWriter formulas(sheet.cells());
    const auto& rows = sheet.cells().rows();
    const auto& records = sheet.grid().rows.records();
    auto row = rows.begin();
    auto record = records.begin();
    const RowAttributes plain;
    while (row != rows.end() || record != records.end()) {
        const bool takeRow = row != rows.end() && (record == records.end() || row->row <= record->row);
        const bool takeRecord = record != records.end() && (row == rows.end() || record->row <= row->row);
        const uint32_t number = takeRow ? row->row : record->row;
        WriteRow(xml, sheet, number, takeRow ? &row->cells : nullptr, takeRecord ? record->attributes : plain,
                 strings, formulas);
        if (takeRow) ++row;
        if (takeRecord) ++record;
        if (xml.str().size() >= kWorksheetPieceSize) {
            out(xml.str());
            xml.Take();
            xml.Reserve(kPieceRoom);
        }
    }
}

bool HasRows(const Sheet& sheet) {
    return !sheet.cells().rows().empty() || !sheet.grid().rows.records().empty();
}

}  // namespace

void WriteWorksheet(const Sheet& sheet, const WorksheetWriteContext& context, const PartPieces& out) {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("worksheet");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    xml.Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    WriteSheetProperties(xml, sheet);
    WriteDimension(xml, sheet.cells());
    WriteSheetViews(xml, sheet, context.selected);
    WriteSheetFormat(xml, sheet);
    WriteColumns(xml, sheet);
    // The rows and what follows them go through a writer of their own, which takes over the open
    // worksheet and sheetData elements; their end tags are written by hand.
    const bool hasRows = HasRows(sheet);
    xml.Open("sheetData");
    if (hasRows) {
        xml.Raw("");  // ends the start tag
    } else {
        xml.Close();
    }
    out(xml.str());

    XmlWriter rest;
    if (hasRows) {
        rest.Reserve(kPieceRoom);
        WriteSheetData(rest, sheet, context.strings, out);
        rest.Raw("</sheetData>");
    }
    WriteSheetProtection(rest, sheet);
    WriteAutoFilter(rest, sheet);
    WriteMergedRanges(rest, sheet);
    WriteDataValidations(rest, sheet);
    WriteHyperlinks(rest, sheet, context.hyperlinkIds);
    WritePageSetup(rest, sheet);
    WriteIgnoredErrors(rest, sheet);
    if (!context.drawingId.empty()) {
        rest.Open("drawing");
        rest.Attr("r:id", context.drawingId);
        rest.Close();
    }
    if (!context.legacyDrawingId.empty()) {
        rest.Open("legacyDrawing");
        rest.Attr("r:id", context.legacyDrawingId);
        rest.Close();
    }
    WriteTableParts(rest, context.tableIds);
    rest.Raw("</worksheet>");
    out(rest.str());
}

std::string WriteWorksheet(const Sheet& sheet, const WorksheetWriteContext& context) {
    std::string part;
    WriteWorksheet(sheet, context, [&](std::string_view piece) { part += piece; });
    return part;
}

// ---- Reading ----

}  // namespace kit::xlsx

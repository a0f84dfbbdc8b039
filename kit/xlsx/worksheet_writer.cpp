#include "xlsx/worksheet_part.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/cell_errors.h"
#include "xlsx/cell_ref.h"
#include "xlsx/formula_shift.h"
#include "xlsx/package_error.h"
#include "xlsx/rich_text.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/text_codec.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

// Writes a sheet as a worksheet part.

namespace {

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

void WriteCell(XmlWriter& xml, const Sheet& sheet, uint32_t row, const Cell& cell,
               SharedStringsCollector& strings) {
    const CellStore& cells = sheet.cells();
    const std::u16string* formula = cell.HasFormula() ? cells.Formula(row, cell.col) : nullptr;
    xml.Open("c");
    xml.Attr("r", FormatCellRef(static_cast<int32_t>(row), cell.col));
    if (cell.format != 0) xml.Attr("s", cell.format);
    switch (cell.kind) {
        case CellKind::String:
            xml.Attr("t", formula ? "str" : "s");
            break;
        case CellKind::Boolean:
            xml.Attr("t", "b");
            break;
        case CellKind::Error:
            xml.Attr("t", "e");
            break;
        case CellKind::Number:
        case CellKind::Blank:
            break;
    }
    if (formula) xml.Element("f", *formula);
    bool cached = !formula || (cell.flags & Cell::kNoCachedValue) == 0;
    if (cached) {
        switch (cell.kind) {
            case CellKind::Blank:
                break;
            case CellKind::Number:
                xml.Open("v");
                xml.TextDouble(cell.value.number);
                xml.Close();
                break;
            case CellKind::String:
                if (formula) {
                    xml.Element("v", sheet.book().strings().At(cell.value.string));
                } else {
                    xml.Open("v");
                    xml.TextInt(strings.Use(cell.value.string));
                    xml.Close();
                }
                break;
            case CellKind::Boolean:
                xml.Element("v", cell.value.boolean ? "1" : "0");
                break;
            case CellKind::Error:
                xml.Element("v", ErrorText(cell.value.error));
                break;
        }
    }
    xml.Close();
}

}  // namespace

std::string WriteWorksheet(const Sheet& sheet, const WorksheetWriteContext& context) {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("worksheet");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    xml.Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    WriteDimension(xml, sheet.cells());
    xml.Open("sheetViews");
    xml.Open("sheetView");
    if (context.selected) xml.Attr("tabSelected", "1");
    xml.Attr("workbookViewId", "0");
    xml.Close();
    xml.Close();
    xml.Open("sheetFormatPr");
    xml.Attr("defaultRowHeight", "15");
    xml.Close();
    xml.Open("sheetData");
    for (const RowCells& row : sheet.cells().rows()) {
        xml.Open("row");
        xml.Attr("r", static_cast<int64_t>(row.row) + 1);
        for (const Cell& cell : row.cells) WriteCell(xml, sheet, row.row, cell, context.strings);
        xml.Close();
    }
    xml.Close();
    xml.Open("pageMargins");
    xml.Attr("left", "0.7");
    xml.Attr("right", "0.7");
    xml.Attr("top", "0.75");
    xml.Attr("bottom", "0.75");
    xml.Attr("header", "0.3");
    xml.Attr("footer", "0.3");
    xml.Close();
    if (!context.legacyDrawingId.empty()) {
        xml.Open("legacyDrawing");
        xml.Attr("r:id", context.legacyDrawingId);
        xml.Close();
    }
    xml.Close();
    return xml.Take();
}

// ---- Reading ----

}  // namespace kit::xlsx

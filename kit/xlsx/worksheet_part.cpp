/*
 * Writes a sheet's cells as worksheet XML and reads worksheet XML back into a sheet's cell store.
 * WriteWorksheet emits, in order, the dimension, one sheet view, a sheetFormatPr, the sheetData
 * rows with each cell written by WriteCell, fixed page margins and an optional legacyDrawing link.
 * ReadWorksheet parses the part and hands its root to a WorksheetReader. The reader walks rows and
 * cells in document order, works out each position, keeps only rows inside the context's range,
 * and appends every cell and its formula to the store. Shared-string lookups are cached in the
 * caller's context, and shared formulas resolve only after their master cell has been read.
 */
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

// ---- Writing ----

namespace {

// The reference is the bounding box of all stored cells. It relies on rows being ascending, each
// holding at least one cell in ascending column order, because only front and back are read.
void WriteDimension(XmlWriter& xml, const CellStore& cells) {
    const auto& rows = cells.rows();
    // A sheet without cells is written as "A1".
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
        // A one-cell box is written as a single reference, for example "B3"; a larger one is
        // written as "B3:D9".
        ref = first == last ? first : first + ":" + last;
    }
    xml.Open("dimension");
    xml.Attr("ref", ref);
    xml.Close();
}

void WriteCell(XmlWriter& xml, const Sheet& sheet, uint32_t row, const Cell& cell,
               SharedStringsCollector& strings) {
    const CellStore& cells = sheet.cells();
    // For a cell that has no formula this stays null, and the cell is written with no f element.
    const std::u16string* formula = cell.HasFormula() ? cells.Formula(row, cell.col) : nullptr;
    xml.Open("c");
    xml.Attr("r", FormatCellRef(static_cast<int32_t>(row), cell.col));
    if (cell.format != 0) xml.Attr("s", cell.format);
    switch (cell.kind) {
        case CellKind::String:
            // A formula's string result carries its text inline with t="str", while a plain string
            // goes through the shared strings table with t="s".
            xml.Attr("t", formula ? "str" : "s");
            break;
        case CellKind::Boolean:
            xml.Attr("t", "b");
            break;
        case CellKind::Error:
            xml.Attr("t", "e");
            break;
        // Numbers and blanks carry no t attribute, which readers take as numeric.
        case CellKind::Number:
        case CellKind::Blank:
            break;
    }
    if (formula) xml.Element("f", *formula);
    // Every non-formula cell gets a value, and a formula cell gets one unless the reader found
    // none in the file (kNoCachedValue).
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
                    // The collector returns this string's index in the shared strings part written
                    // alongside this sheet.
                    xml.TextInt(strings.Use(cell.value.string));
                    xml.Close();
                }
                break;
            case CellKind::Boolean:
                // A blank cell still produces a c element, so its format survives.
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
    // Only the selected sheet is marked tabSelected.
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
        // Row numbers are written from 1; widening to int64_t keeps the +1 from wrapping.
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
    // The legacyDrawing link is written only when the caller supplies a relationship id.
    if (!context.legacyDrawingId.empty()) {
        xml.Open("legacyDrawing");
        xml.Attr("r:id", context.legacyDrawingId);
        xml.Close();
    }
    xml.Close();
    return xml.Take();
}

// ---- Reading ----

namespace {

// The master cell of a shared formula: its position and its unshifted text.
struct SharedFormula {
    int32_t row;
    int32_t col;
    std::string text;
};

class WorksheetReader {
  public:
    WorksheetReader(std::string_view partName, Sheet& sheet, WorksheetReadContext& context)
        : partName_(NameForMessage(partName)), sheet_(sheet), context_(context) {}

    // A row without r follows the previous one. Because row starts at -1, an unnumbered first row
    // is row 0, and r="5" followed by an unnumbered row gives rows 4 and 5.
    void Read(const pugi::xml_node& worksheet) {
        pugi::xml_node sheetData = Child(worksheet, "sheetData");
        int32_t row = -1;
        for (pugi::xml_node rowNode : Children(sheetData, "row")) {
            if (auto r = AttrInt(rowNode, "r")) {
                // Explicit row numbers must lie in 1..kMaxRows.
                if (*r < 1 || *r > kMaxRows) Fail("a row number is outside the grid");
                row = static_cast<int32_t>(*r - 1);
            } else {
                if (row + 1 >= kMaxRows) Fail("a row number is outside the grid");
                ++row;
            }
            ReadRow(rowNode, row);
        }
    }

  private:
    // Every failure names the part and ends reading through ThrowNotPackage.
    [[noreturn]] void Fail(const std::string& why) { ThrowNotPackage("part " + partName_ + ": " + why); }

    void ReadRow(const pugi::xml_node& rowNode, int32_t row) {
        // Columns restart with each row. A cell without r takes the column after the previous
        // cell, and the first such cell is column 0.
        int32_t col = -1;
        for (pugi::xml_node cellNode : Children(rowNode, "c")) {
            int32_t cellRow = row;
            if (pugi::xml_attribute ref = Attribute(cellNode, "r")) {
                auto parsed = ParseCellRef(ref.value());
                if (!parsed) Fail("a cell reference is not valid");
                // Spreadsheet programs go by the cell's own reference, also when it names another row.
                cellRow = parsed->row;
                col = parsed->col;
            } else {
                if (col + 1 >= kMaxCols) Fail("a cell lies outside the grid");
                ++col;
            }
            // A cell outside firstRow..lastRow is skipped, but it still advanced col, so later
            // unnumbered cells keep their places.
            if (cellRow >= context_.firstRow && cellRow <= context_.lastRow) ReadCell(cellNode, cellRow, col);
        }
    }

    uint32_t FormatOf(const pugi::xml_node& cellNode) {
        auto s = AttrInt(cellNode, "s");
        // An absent, negative or unknown style index falls back to format 0.
        if (!s || *s < 0 || static_cast<uint64_t>(*s) >= context_.xfMap.size()) return 0;
        return context_.xfMap[static_cast<size_t>(*s)];
    }

    // Shared-string indexes are interned on first use. The cache is grown lazily with UINT32_MAX
    // meaning "not yet interned", so two cells with s=3 intern string 3 once. An index outside the
    // part's strings fails the read.
    uint32_t BookStringIndex(int64_t fileIndex) {
        if (fileIndex < 0 || static_cast<uint64_t>(fileIndex) >= context_.strings.size()) {
            Fail("a cell refers to a shared string that does not exist");
        }
        auto index = static_cast<size_t>(fileIndex);
        if (context_.stringIndexes.size() < context_.strings.size()) {
            context_.stringIndexes.resize(context_.strings.size(), UINT32_MAX);
        }
        uint32_t& mapped = context_.stringIndexes[index];
        if (mapped == UINT32_MAX) mapped = context_.book.strings().Intern(context_.strings[index]);
        return mapped;
    }

    double Number(std::string_view text) {
        auto value = ParseDouble(text);
        if (!value) Fail("a cell value is not a number");
        return *value;
    }

    // The formula of a cell, as a text without "=", or nullopt.
    std::optional<std::string> Formula(const pugi::xml_node& f, int32_t row, int32_t col) {
        // A cell without an f element has no formula.
        if (!f) return std::nullopt;
        std::string_view type = Attribute(f, "t").value();
        std::string text = f.text().get();
        // A data-table formula is dropped, and the cell keeps only its value.
        if (type == "dataTable") return std::nullopt;
        if (type == "shared") {
            // The first cell of a shared formula holds its text; the others name it by si and shift it.
            auto si = AttrInt(f, "si");
            // A shared cell with its own text becomes the master for its si, replacing any earlier
            // one. Other members shift that text by their offset: a master "A1+1" at B2 read from
            // B4 becomes ShiftFormula(text, 2, 0).
            if (!text.empty()) {
                if (si) shared_[*si] = SharedFormula{row, col, text};
                return text;
            }
            if (!si) return std::nullopt;
            auto master = shared_.find(*si);
            // A member with no si, or one whose master has not been read yet, gets no formula and
            // keeps only its value.
            if (master == shared_.end()) return std::nullopt;
            return ShiftFormula(master->second.text, row - master->second.row, col - master->second.col);
        }
        // An ordinary f with empty text counts as no formula.
        if (text.empty()) return std::nullopt;
        return text;
    }

    void ReadCell(const pugi::xml_node& cellNode, int32_t row, int32_t col) {
        std::string_view type = Attribute(cellNode, "t").value();
        uint32_t format = FormatOf(cellNode);
        pugi::xml_node v = Child(cellNode, "v");
        std::optional<std::string> formula = Formula(Child(cellNode, "f"), row, col);
        std::string_view value = v.text().get();

        Cell cell = Cell::Blank(format);
        // A t="s" cell without v stays blank.
        if (type == "s") {
            if (v) {
                auto index = ParseInt(value);
                if (!index) Fail("a shared string index is not a number");
                cell = Cell::String(BookStringIndex(*index), format);
            }
        } else if (type == "str") {
            // A t="str" cell with a formula becomes a string cell even without v, so the
            // zero-valued fallback below does not apply to it.
            if (v || formula) cell = Cell::String(context_.book.strings().Intern(DecodeText(value)), format);
        } else if (type == "inlineStr") {
            pugi::xml_node is = Child(cellNode, "is");
            // Inline rich text in is takes precedence, and v is used only when is is absent.
            if (is)
                cell = Cell::String(context_.book.strings().Intern(PlainText(is)), format);
            else if (v)
                cell = Cell::String(context_.book.strings().Intern(DecodeText(value)), format);
        } else if (type == "b") {
            // Any non-zero number is true; a text that is not a number fails the read.
            if (v) cell = Cell::Boolean(Number(value) != 0, format);
        } else if (type == "e") {
            if (v) {
                auto error = ParseErrorText(value);
                // An error text that cannot be parsed is stored as NA.
                cell = Cell::Error(static_cast<int32_t>(error.value_or(kit::ErrorType::NA)), format);
            }
        } else if (type == "d") {
            if (v) cell = DateCell(value, format);
        } else {
            // An empty or missing v leaves the cell blank.
            if (v && !std::string_view(value).empty()) cell = Cell::Number(Number(value), format);
        }
        if (formula && cell.kind == CellKind::Blank && !v) {
            // A formula without a cached value reads as 0 until a program calculates it.
            cell = Cell::Number(0, format);
            cell.flags |= Cell::kNoCachedValue;
        }
        // The formula is stored in the cell store after the cell is appended, as decoded text and
        // without "=".
        if (formula) cell.flags |= Cell::kFormula;
        auto urow = static_cast<uint32_t>(row), ucol = static_cast<uint32_t>(col);
        sheet_.cells().Append(urow, ucol, cell);
        if (formula) sheet_.cells().SetFormula(urow, ucol, DecodeText(*formula));
    }

    // An ISO 8601 date and time ("2024-02-29T13:45:00"), as some writers store dates, becomes the serial
    // number of the workbook's date system; a text that is no such date stays a text.
    Cell DateCell(std::string_view text, uint32_t format) {
        DateParts parts;
        // A date alone, such as "2024-02-29", matches 3 fields, and the time fields keep their
        // DateParts values. Fewer than 3 fields, or a date PackDate rejects, falls through to
        // text.
        int matched = std::sscanf(std::string(text).c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &parts.year,
                                  &parts.month, &parts.day, &parts.hour, &parts.minute, &parts.second);
        if (matched >= 3) {
            std::string error;
            if (auto serial = PackDate(context_.dateSystem, parts, &error))
                return Cell::Number(*serial, format);
        }
        return Cell::String(context_.book.strings().Intern(DecodeText(text)), format);
    }

    std::string partName_;
    Sheet& sheet_;
    WorksheetReadContext& context_;
    // Shared formula masters by si, collected only within this part.
    std::map<int64_t, SharedFormula> shared_;
};

}  // namespace

void ReadWorksheet(const std::string& xml, std::string_view partName, Sheet& sheet,
                   WorksheetReadContext& context) {
    pugi::xml_document doc;
    ParsePart(xml, partName, doc);
    // A new reader for each part keeps shared formula masters from carrying over to another part.
    WorksheetReader(partName, sheet, context).Read(RootElement(doc));
}

}  // namespace kit::xlsx

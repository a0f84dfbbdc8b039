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

namespace {

struct SharedFormula {
    int32_t row;
    int32_t col;
    std::string text;
};

class WorksheetReader {
  public:
    WorksheetReader(std::string_view partName, Sheet& sheet, WorksheetReadContext& context)
        : partName_(NameForMessage(partName)), sheet_(sheet), context_(context) {}

    void Read(const pugi::xml_node& worksheet) {
        pugi::xml_node sheetData = Child(worksheet, "sheetData");
        int32_t row = -1;
        for (pugi::xml_node rowNode : Children(sheetData, "row")) {
            if (auto r = AttrInt(rowNode, "r")) {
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
    [[noreturn]] void Fail(const std::string& why) { ThrowNotPackage("part " + partName_ + ": " + why); }

    void ReadRow(const pugi::xml_node& rowNode, int32_t row) {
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
            if (cellRow >= context_.firstRow && cellRow <= context_.lastRow) ReadCell(cellNode, cellRow, col);
        }
    }

    uint32_t FormatOf(const pugi::xml_node& cellNode) {
        auto s = AttrInt(cellNode, "s");
        if (!s || *s < 0 || static_cast<uint64_t>(*s) >= context_.xfMap.size()) return 0;
        return context_.xfMap[static_cast<size_t>(*s)];
    }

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
        if (!f) return std::nullopt;
        std::string_view type = Attribute(f, "t").value();
        std::string text = f.text().get();
        if (type == "dataTable") return std::nullopt;
        if (type == "shared") {
            // The first cell of a shared formula holds its text; the others name it by si and shift it.
            auto si = AttrInt(f, "si");
            if (!text.empty()) {
                if (si) shared_[*si] = SharedFormula{row, col, text};
                return text;
            }
            if (!si) return std::nullopt;
            auto master = shared_.find(*si);
            if (master == shared_.end()) return std::nullopt;
            return ShiftFormula(master->second.text, row - master->second.row, col - master->second.col);
        }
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
        if (type == "s") {
            if (v) {
                auto index = ParseInt(value);
                if (!index) Fail("a shared string index is not a number");
                cell = Cell::String(BookStringIndex(*index), format);
            }
        } else if (type == "str") {
            if (v || formula) cell = Cell::String(context_.book.strings().Intern(DecodeText(value)), format);
        } else if (type == "inlineStr") {
            pugi::xml_node is = Child(cellNode, "is");
            if (is)
                cell = Cell::String(context_.book.strings().Intern(PlainText(is)), format);
            else if (v)
                cell = Cell::String(context_.book.strings().Intern(DecodeText(value)), format);
        } else if (type == "b") {
            if (v) cell = Cell::Boolean(Number(value) != 0, format);
        } else if (type == "e") {
            if (v) {
                auto error = ParseErrorText(value);
                cell = Cell::Error(static_cast<int32_t>(error.value_or(kit::ErrorType::NA)), format);
            }
        } else if (type == "d") {
            if (v) cell = DateCell(value, format);
        } else {
            if (v && !std::string_view(value).empty()) cell = Cell::Number(Number(value), format);
        }
        if (formula && cell.kind == CellKind::Blank && !v) {
            // A formula without a cached value reads as 0 until a program calculates it.
            cell = Cell::Number(0, format);
            cell.flags |= Cell::kNoCachedValue;
        }
        if (formula) cell.flags |= Cell::kFormula;
        auto urow = static_cast<uint32_t>(row), ucol = static_cast<uint32_t>(col);
        sheet_.cells().Append(urow, ucol, cell);
        if (formula) sheet_.cells().SetFormula(urow, ucol, DecodeText(*formula));
    }

    // An ISO 8601 date and time ("2024-02-29T13:45:00"), as some writers store dates, becomes the serial
    // number of the workbook's date system; a text that is no such date stays a text.
    Cell DateCell(std::string_view text, uint32_t format) {
        DateParts parts;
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
    std::map<int64_t, SharedFormula> shared_;
};

}  // namespace

void ReadWorksheet(const std::string& xml, std::string_view partName, Sheet& sheet,
                   WorksheetReadContext& context) {
    pugi::xml_document doc;
    ParsePart(xml, partName, doc);
    WorksheetReader(partName, sheet, context).Read(RootElement(doc));
}

}  // namespace kit::xlsx

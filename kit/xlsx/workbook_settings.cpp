#include "xlsx/workbook_settings.h"

#include <pugixml.hpp>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {
namespace {

constexpr std::string_view kWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr std::string_view kTemplateType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";

// The calculation engine version written in calcPr; spreadsheet programs recalculate files whose
// version is older than their own.
constexpr int kCalcId = 124519;

// Whether some formula of the workbook carries no cached value: readers that show cached values would see
// an empty cell, so the file then asks programs to calculate everything on load.
bool SomeFormulaLacksValue(const Book& book) {
    for (const auto& sheet : book.sheets()) {
        for (const RowCells& row : sheet->cells().rows()) {
            for (const Cell& cell : row.cells) {
                if (cell.HasFormula() && (cell.flags & Cell::kNoCachedValue) != 0) return true;
            }
        }
    }
    return false;
}

}  // namespace

std::string_view WorkbookContentType(const Book& book) {
    return book.settings().isTemplate ? kTemplateType : kWorkbookType;
}

bool IsTemplateContentType(std::string_view contentType) {
    return contentType == kTemplateType;
}

void WriteWorkbookProperties(const Book& book, XmlWriter& out) {
    out.Open("workbookPr");
    if (book.settings().date1904) out.Attr("date1904", "1");
    out.Close();
}

void WriteCalculationProperties(const Book& book, XmlWriter& out) {
    out.Open("calcPr");
    out.Attr("calcId", kCalcId);
    if (book.settings().refR1C1) out.Attr("refMode", "R1C1");
    if (SomeFormulaLacksValue(book)) out.Attr("fullCalcOnLoad", "1");
    out.Close();
}

void ReadWorkbookSettings(const pugi::xml_node& workbook, Book& book) {
    BookSettings& settings = book.settings();
    settings.date1904 = AttrBool(Child(workbook, "workbookPr"), "date1904", false);
    settings.refR1C1 = Attribute(Child(workbook, "calcPr"), "refMode").value() == std::string_view("R1C1");
}

}  // namespace kit::xlsx

// What a row or column edit of one sheet changes elsewhere in the workbook: the formulas of every
// sheet, and (when asked) the workbook's own references.
#include <string>
#include <utility>
#include <vector>

#include "formula/formula.h"
#include "model/book.h"
#include "model/print_names.h"
#include "model/sheet.h"

namespace kit {

void Book::ShiftFormulas(const Sheet& sheet, bool rows, int32_t first, int32_t count) {
    const GridLimits grid = limits();
    const formula::GridEdit edit{sheet.name(),
                                 rows ? formula::GridAxis::Rows : formula::GridAxis::Cols,
                                 first,
                                 count,
                                 static_cast<int32_t>(grid.rows),
                                 static_cast<int32_t>(grid.columns)};
    // Every new text is made before any is stored, so running out of memory changes no formula.
    std::vector<std::pair<std::u16string*, std::u16string>> changed;
    for (const auto& each : sheets_) {
        for (auto& [key, text] : each->cells().formulaTexts()) {
            std::u16string edited = formula::ApplyGridEdit(text, each->name(), edit);
            if (edited != text) changed.emplace_back(&text, std::move(edited));
        }
    }
    for (auto& [text, edited] : changed) *text = std::move(edited);
    for (const auto& each : sheets_) ShiftValidationFormulas(each->content().filters, each->name(), edit);
}

// Defined names, the reserved ones (print areas and titles, filter ranges) included. The print area and
// titles of the edited sheet follow its lines as the page setup moves them: what loses all its lines
// goes, rather than turning into an error reference.
void Book::ShiftBookReferences(const Sheet& sheet, bool rows, int32_t first, int32_t count) {
    const GridLimits grid = limits();
    const formula::GridEdit edit{sheet.name(),
                                 rows ? formula::GridAxis::Rows : formula::GridAxis::Cols,
                                 first,
                                 count,
                                 static_cast<int32_t>(grid.rows),
                                 static_cast<int32_t>(grid.columns)};
    const bool hasArea = names_.FindReserved(sheet, ReservedName::PrintArea) != nullptr;
    const bool hasTitles = names_.FindReserved(sheet, ReservedName::PrintTitles) != nullptr;
    SheetPrintRanges print = PrintRangesOf(names_, sheet, grid);
    const bool areaUnderstood = print.area.has_value();
    const bool titlesUnderstood = print.repeatRows || print.repeatCols;
    ShiftPrintRanges(print, rows, first, count, rows ? grid.rows : grid.columns);
    names_.ApplyGridEdit(edit);
    if (hasArea && areaUnderstood) StorePrintArea(names_, sheet, sheet.name(), print);
    if (hasTitles && titlesUnderstood) StorePrintTitles(names_, sheet, sheet.name(), print);
}

}  // namespace kit

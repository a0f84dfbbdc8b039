// Renaming a sheet: the sheet prefixes that name it follow.
#include "formula/formula_error.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/reference_edits.h"
#include "formula/sheet_names.h"
#include "formula/tree_walk.h"

namespace kit::formula {

std::u16string RenameSheet(std::u16string_view text, std::u16string_view oldName,
                           std::u16string_view newName) {
    // Renaming to the same name, or from an empty one, is a no-op.
    if (oldName == newName || oldName.empty()) return std::u16string(text);
    Formula formula;
    try {
        formula = Parse(text, ParseOptions{});
    } catch (const FormulaError&) {
        // A text that does not parse is returned as given.
        return std::u16string(text);
    }
    bool changed = false;
    ForEachNode(formula.root, [&](Node& node) {
        // Only prefixed nodes that name this workbook take part; external references are skipped.
        if (!node.sheet || !node.sheet->book.empty()) return;
        SheetRef& sheet = *node.sheet;
        bool renamed = false;
        if (SameSheetName(sheet.first, oldName)) {
            sheet.first = std::u16string(newName);
            renamed = true;
        }
        // Each end of a 3-D range is checked separately, so renaming Sheet3 in Sheet1:Sheet3!
        // changes only the last name.
        if (!sheet.last.empty() && SameSheetName(sheet.last, oldName)) {
            sheet.last = std::u16string(newName);
            renamed = true;
        }
        if (!renamed) return;
        // Only the prefix is respelled, quoted if the new name needs it; the reference body keeps
        // its text.
        node.prefixText = FormatSheetPrefix(sheet);
        changed = true;
    });
    return changed ? Print(formula) : std::u16string(text);
}

}  // namespace kit::formula

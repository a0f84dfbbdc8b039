// Edits of the references in a formula, through its syntax tree: only references change, never text
// inside strings or table references, and everything else keeps its spelling and whitespace.
//
// A text that does not parse comes back unchanged from every edit: a formula read from a file stays
// as its writer made it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit::formula {

enum class GridAxis { Rows, Cols };

struct GridEdit {
    std::u16string_view sheet;  // the sheet whose rows or columns change
    GridAxis axis;
    int32_t first;               // first row/col inserted or removed
    int32_t count;               // > 0: insert `count` before `first`; < 0: remove -count starting at `first`
    int32_t rowLimit, colLimit;  // the grid: 1048576/16384 or 65536/256
};

// The formula `text`, which stands on sheet `hostSheet`, after the edit: references at or past the point
// move, references into removed rows/cols become #REF!, ranges spanning the point grow or shrink, absolute
// and relative parts both shift. References to other sheets change only when they point at the edited
// sheet; a 3-D range (Sheet1:Sheet3!A1) changes when either end is the edited sheet. References into other
// workbooks never change. A cell pushed past the grid's end becomes #REF!; a range's far end stops at the
// grid's last row or column.
std::u16string ApplyGridEdit(std::u16string_view text, std::u16string_view hostSheet, const GridEdit& edit);

// A formula moved by (rowDelta, colDelta): relative parts shift, absolute stay; a reference with a part
// pushed off the grid becomes #REF! (shared formulas use this to derive each cell's own text from the
// anchor's).
std::u16string ShiftRelative(std::u16string_view text, int32_t rowDelta, int32_t colDelta, int32_t rowLimit,
                             int32_t colLimit);

// Sheet renames: references (and sheet-scoped names) to oldName become newName, quoted when the new name
// needs quotes. References into other workbooks keep their sheet names.
std::u16string RenameSheet(std::u16string_view text, std::u16string_view oldName,
                           std::u16string_view newName);

// Parse check: empty optional when fine, else the message ("formula: missing closing parenthesis at 10").
// r1c1: the text uses the R1C1 reference style, as a workbook in that style takes its formulas.
std::optional<std::string> CheckFormula(std::u16string_view text, int32_t rowLimit, int32_t colLimit,
                                        bool r1c1 = false);

// An R1C1 text as the A1 text of the formula standing at (hostRow, hostCol): relative parts, offsets
// from that cell in R1C1, become positions. Throws FormulaError when the text does not parse or a
// relative reference leaves the grid.
std::u16string R1C1ToA1(std::u16string_view text, int32_t hostRow, int32_t hostCol, int32_t rowLimit,
                        int32_t colLimit);

}  // namespace kit::formula

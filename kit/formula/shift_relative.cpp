// Moving a formula to another cell: its relative references move with it.
#include "formula/formula_error.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/reference_edits.h"
#include "formula/reference_text.h"
#include "formula/tree_walk.h"

namespace kit::formula {

namespace {

// False when the part leaves the grid.
bool ShiftPart(RefPart& part, int32_t delta, int32_t limit) {
    // Absolute parts never move. The 64-bit sum lets the check see the true value; for example,
    // index 2 with delta -3 gives -1, so the function returns false.
    if (part.absolute) return true;
    int64_t moved = static_cast<int64_t>(part.index) + delta;
    if (moved < 0 || moved >= limit) return false;
    part.index = static_cast<int32_t>(moved);
    return true;
}

// Each shape shifts only the parts it uses. After one part fails, the && stops, leaving later
// parts unshifted, but the caller then deletes the whole reference.
bool ShiftReference(Reference& ref, int32_t rowDelta, int32_t colDelta, int32_t rowLimit, int32_t colLimit) {
    switch (ref.shape) {
        case RefShape::Cell:
            return ShiftPart(ref.row1, rowDelta, rowLimit) && ShiftPart(ref.col1, colDelta, colLimit);
        case RefShape::Area:
            return ShiftPart(ref.row1, rowDelta, rowLimit) && ShiftPart(ref.col1, colDelta, colLimit) &&
                   ShiftPart(ref.row2, rowDelta, rowLimit) && ShiftPart(ref.col2, colDelta, colLimit);
        case RefShape::Rows:
            return ShiftPart(ref.row1, rowDelta, rowLimit) && ShiftPart(ref.row2, rowDelta, rowLimit);
        case RefShape::Columns:
            return ShiftPart(ref.col1, colDelta, colLimit) && ShiftPart(ref.col2, colDelta, colLimit);
        case RefShape::Deleted:
            break;
    }
    // A deleted reference has nothing to move and counts as success.
    return true;
}

}  // namespace

std::u16string ShiftRelative(std::u16string_view text, int32_t rowDelta, int32_t colDelta, int32_t rowLimit,
                             int32_t colLimit) {
    // Zero deltas return the text without parsing.
    if (rowDelta == 0 && colDelta == 0) return std::u16string(text);
    Formula formula;
    try {
        // A text that does not parse comes back unchanged.
        formula = Parse(text, ParseOptions{GridLimits{rowLimit, colLimit}, ReferenceStyle::A1});
    } catch (const FormulaError&) {
        return std::u16string(text);
    }
    bool changed = false;
    ForEachNode(formula.root, [&](Node& node) {
        if (node.kind != NodeKind::Reference || node.ref.shape == RefShape::Deleted) return;
        // The shift works on a copy so that the result can be compared with the original.
        Reference moved = node.ref;
        if (!ShiftReference(moved, rowDelta, colDelta, rowLimit, colLimit)) {
            // Any part leaving the grid turns the whole reference into #REF!, keeping its sheet
            // prefix. Example: A1 moved by (-1, 0).
            moved.shape = RefShape::Deleted;
        } else if (moved == node.ref) {
            return;
        }
        node.ref = moved;
        node.text = FormatReferenceBody(node.ref);
        changed = true;
    });
    // With nothing respelled, the input itself is returned.
    return changed ? Print(formula) : std::u16string(text);
}

}  // namespace kit::formula

// Inserting and removing rows or columns: the references of a formula follow the cells they point at.
#include <utility>

#include "formula/formula_error.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/reference_edits.h"
#include "formula/reference_text.h"
#include "formula/sheet_names.h"
#include "formula/tree_walk.h"

namespace kit::formula {

namespace {

enum class EditResult { Unchanged, Changed, Deleted };

// One position (a cell's row or column): it moves when at or past the point, and is gone when removed.
EditResult EditPosition(RefPart& part, const GridEdit& edit, int32_t limit) {
    // The arithmetic is done in 64 bits so that an index plus a large count cannot overflow
    // int32_t.
    int64_t value = part.index;
    if (value < edit.first) return EditResult::Unchanged;
    // Take insertion with first = 4 and count = 2: index 5 becomes 7 and index 3 stays. A position
    // pushed to the limit or past it has fallen off the grid.
    if (edit.count > 0) {
        value += edit.count;
        if (value >= limit) return EditResult::Deleted;
    } else {
        // Take removal with first = 4 and count = -2: indexes 4 and 5 are deleted, and index 6
        // becomes 4.
        int64_t removed = -static_cast<int64_t>(edit.count);
        if (value < edit.first + removed) return EditResult::Deleted;
        value -= removed;
    }
    part.index = static_cast<int32_t>(value);
    return EditResult::Changed;
}

// A span of positions (an area's rows or columns, whole rows, whole columns): each end moves as a position
// does; a span that loses only some of its positions shrinks, one that contains the point grows.
EditResult EditSpan(RefPart& low, RefPart& high, const GridEdit& edit, int32_t limit) {
    RefPart lo = low, hi = high;
    // The ends are ordered on copies, so an unchanged span written high to low keeps its order,
    // while a changed one is written back low to high.
    if (lo.index > hi.index) std::swap(lo, hi);
    int64_t start = lo.index, end = hi.index;
    if (edit.count > 0) {
        if (start >= edit.first) start += edit.count;
        if (end >= edit.first) end += edit.count;
        if (start >= limit) return EditResult::Deleted;
        // An inserted block that pushes the far end off the grid clips the span to the last
        // position; it is deleted only when its near end goes off too.
        if (end >= limit) end = limit - 1;
    } else {
        int64_t removed = -static_cast<int64_t>(edit.count);
        int64_t last = edit.first + removed - 1;
        if (start >= edit.first && end <= last) return EditResult::Deleted;
        // Take a removal of 4..6 (first = 4, count = -3). The span 2..8 becomes 2..5, and the span
        // 5..9 becomes 4..6: an end inside the removed block lands on its edge.
        start = start < edit.first ? start : (start > last ? start - removed : edit.first);
        end = end < edit.first ? end : (end > last ? end - removed : edit.first - 1);
    }
    if (start == lo.index && end == hi.index) return EditResult::Unchanged;
    lo.index = static_cast<int32_t>(start);
    hi.index = static_cast<int32_t>(end);
    low = lo;
    high = hi;
    return EditResult::Changed;
}

EditResult EditReference(Reference& ref, const GridEdit& edit) {
    bool rows = edit.axis == GridAxis::Rows;
    int32_t limit = rows ? edit.rowLimit : edit.colLimit;
    switch (ref.shape) {
        case RefShape::Cell:
            // A single cell is edited only along the edit's axis; its other part stays as it is.
            return EditPosition(rows ? ref.row1 : ref.col1, edit, limit);
        case RefShape::Area:
            return rows ? EditSpan(ref.row1, ref.row2, edit, limit)
                        : EditSpan(ref.col1, ref.col2, edit, limit);
        case RefShape::Rows:
            return rows ? EditSpan(ref.row1, ref.row2, edit, limit) : EditResult::Unchanged;
        case RefShape::Columns:
            return rows ? EditResult::Unchanged : EditSpan(ref.col1, ref.col2, edit, limit);
        // A reference already deleted has no positions left to move.
        case RefShape::Deleted:
            break;
    }
    return EditResult::Unchanged;
}

// A rewritten area names its top left corner first.
void NormalizeArea(Reference& ref) {
    if (ref.shape != RefShape::Area) return;
    // EditSpan orders only the axis it edits, so the other axis of the area is ordered here too.
    if (ref.row1.index > ref.row2.index) std::swap(ref.row1, ref.row2);
    if (ref.col1.index > ref.col2.index) std::swap(ref.col1, ref.col2);
}

bool PointsAtEditedSheet(const Node& node, std::u16string_view hostSheet, std::u16string_view editedSheet) {
    // A reference without a sheet part points at the sheet that holds the formula.
    if (!node.sheet) return SameSheetName(hostSheet, editedSheet);
    const SheetRef& sheet = *node.sheet;
    // A reference into another book never follows an edit of this one.
    if (!sheet.book.empty()) return false;
    // For a sheet range, only its two named ends are compared with the edited sheet.
    return SameSheetName(sheet.first, editedSheet) ||
           (!sheet.last.empty() && SameSheetName(sheet.last, editedSheet));
}

}  // namespace

std::u16string ApplyGridEdit(std::u16string_view text, std::u16string_view hostSheet, const GridEdit& edit) {
    // No rows or columns to move, or a negative start, leaves the text as given.
    if (edit.count == 0 || edit.first < 0) return std::u16string(text);
    Formula formula;
    try {
        // Parsing uses the edit's own grid limits so that references near the edge read the same
        // way the edit measures them. A formula that does not parse comes back unchanged.
        formula = Parse(text, ParseOptions{GridLimits{edit.rowLimit, edit.colLimit}, ReferenceStyle::A1});
    } catch (const FormulaError&) {
        return std::u16string(text);
    }
    bool changed = false;
    ForEachNode(formula.root, [&](Node& node) {
        if (node.kind != NodeKind::Reference || !PointsAtEditedSheet(node, hostSheet, edit.sheet)) return;
        switch (EditReference(node.ref, edit)) {
            case EditResult::Unchanged:
                return;
            case EditResult::Deleted:
                node.ref.shape = RefShape::Deleted;
                break;
            case EditResult::Changed:
                NormalizeArea(node.ref);
                break;
        }
        // Only the reference body is printed anew; node.sheet is left as it was.
        node.text = FormatReferenceBody(node.ref);
        changed = true;
    });
    return changed ? Print(formula) : std::u16string(text);
}

}  // namespace kit::formula

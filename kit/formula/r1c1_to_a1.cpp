// R1C1 formula text turned into A1 text at the formula's own cell, so that the workbook keeps every formula
// in one style, whatever style it was written in.
#include "formula/formula_error.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/reference_edits.h"
#include "formula/reference_text.h"
#include "formula/tree_walk.h"

namespace kit::formula {

namespace {

// Absolute parts already hold positions and stay as they are. A relative part holds an offset and
// becomes host + offset. The sum is computed in 64 bits, so the range check sees the true value.
// Example: an offset of -1 at host row 0 gives -1 and throws.
void Place(RefPart& part, int32_t host, int32_t limit, const Node& node) {
    if (part.absolute) return;
    const int64_t placed = static_cast<int64_t>(part.index) + host;
    if (placed < 0 || placed >= limit)
        throw FormulaError("reference " + Utf8FromUtf16(node.text) + " leaves the grid", node.position);
    part.index = static_cast<int32_t>(placed);
}

}  // namespace

std::u16string R1C1ToA1(std::u16string_view text, int32_t hostRow, int32_t hostCol, int32_t rowLimit,
                        int32_t colLimit) {
    // Parse errors are not caught here: they propagate to the caller as FormulaError.
    Formula formula = Parse(text, ParseOptions{GridLimits{rowLimit, colLimit}, ReferenceStyle::R1C1});
    ForEachNode(formula.root, [&](Node& node) {
        if (node.kind != NodeKind::Reference || !node.ref.relativeOffsets) return;
        Reference& ref = node.ref;
        // Row references have no columns to place, column references no rows, and deleted
        // references nothing.
        const bool rows = ref.shape != RefShape::Columns && ref.shape != RefShape::Deleted;
        const bool cols = ref.shape != RefShape::Rows && ref.shape != RefShape::Deleted;
        if (rows) Place(ref.row1, hostRow, rowLimit, node);
        if (cols) Place(ref.col1, hostCol, colLimit, node);
        // A single cell uses only the first row and column, so the second pair is placed only for
        // areas and whole rows or columns.
        if (rows && ref.shape != RefShape::Cell) Place(ref.row2, hostRow, rowLimit, node);
        if (cols && ref.shape != RefShape::Cell) Place(ref.col2, hostCol, colLimit, node);
        // Clearing the flag marks the parts as positions. The body is respelled in A1, while the
        // sheet prefix keeps its spelling.
        ref.relativeOffsets = false;
        node.text = FormatReferenceBody(ref);
    });
    return Print(formula);
}

}  // namespace kit::formula

// Formulas that stand for more than one cell. A shared formula is kept once, as the text of its anchor
// cell; every other cell of the group derives its own text by moving the anchor's relative references
// by its distance from the anchor. An array formula is one text whose result fills a range; the anchor
// (the range's first cell) holds it.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

struct SharedFormula {
    uint32_t anchorRow = 0;
    uint32_t anchorCol = 0;
    uint32_t rowLast = 0;  // the group's range, as the file gave it: anchor to (rowLast, colLast)
    uint32_t colLast = 0;
    std::u16string text;   // the anchor's formula, without "="
    int32_t rowLimit = 0;  // the grid the derived texts are made for
    int32_t colLimit = 0;

    friend bool operator==(const SharedFormula&, const SharedFormula&) = default;
};

// The range an array formula's result fills: from its anchor to (rowLast, colLast).
struct ArrayRange {
    uint32_t rowLast = 0;
    uint32_t colLast = 0;

    friend bool operator==(const ArrayRange&, const ArrayRange&) = default;
};

}  // namespace kit

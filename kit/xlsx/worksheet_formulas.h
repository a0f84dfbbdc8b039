// The <f> element of each formula cell of a worksheet part: ordinary formulas, array formulas with their
// range, and shared formulas written back as shared while their group's anchor is unchanged (else each
// member gets its own text). Function names newer than the format's first version take the file's
// "_xlfn." prefix here, so the model keeps the plain names.
#pragma once

#include <cstdint>
#include <vector>

#include "model/cell_store.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

class FormulaElementWriter {
  public:
    explicit FormulaElementWriter(const CellStore& cells);

    // Writes the <f> of the formula cell at (row, col); nothing when the store has no formula there.
    void Write(XmlWriter& xml, uint32_t row, uint32_t col) const;

  private:
    void WriteText(XmlWriter& xml, std::u16string_view text) const;

    const CellStore& cells_;
    std::vector<int64_t> sharedIndex_;  // the part's si of each intact group; -1 for a broken one
};

}  // namespace kit::xlsx

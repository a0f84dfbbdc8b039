// The <f> element of each formula cell of a worksheet part: ordinary formulas, array formulas with their
// range, and shared formulas written back as shared while their group's anchor is unchanged (else each
// member gets its own text). Function names newer than the format's first version take the file's
// "_xlfn." prefix here, so the model keeps the plain names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The formula with the file's prefix before each function name that needs one (the names
// formula::AddFunctionPrefixes changes, found in one pass over the text without parsing it: names in
// strings, quoted sheet names and brackets are left alone); nothing when no name needs a prefix.
std::optional<std::u16string> WithFilePrefixes(std::u16string_view text);

}  // namespace kit::xlsx

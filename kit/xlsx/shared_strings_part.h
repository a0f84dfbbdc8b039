// The shared strings part (xl/sharedStrings.xml): the texts of string cells, referred to by index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class SharedStrings;
}

namespace kit::xlsx {

// Collects the texts that the written cells use, in the order of first use, so the part holds no
// texts that no cell needs and the same workbook always gives the same part.
class SharedStringsCollector {
  public:
    explicit SharedStringsCollector(const SharedStrings& strings) : strings_(strings) {}
    // The index in the written part of the workbook's text `modelIndex`.
    uint32_t Use(uint32_t modelIndex);
    bool empty() const { return order_.empty(); }
    // The whole part.
    std::string Write() const;

  private:
    const SharedStrings& strings_;
    std::vector<uint32_t> fileIndex_;  // by model index; kUnused until first use
    std::vector<uint32_t> order_;      // model indexes in file order
    uint64_t uses_ = 0;
};

// Where the texts of a shared strings part went in the workbook's table: the part's text i is the
// table's text first + i.
struct SharedStringsRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

// Appends the texts of the part to `strings` in the part's order, as they stand: equal texts are not
// merged, so no lookup is needed while they go in. Rich text (runs of formatted text) gives its plain
// text; phonetic guides are left out. The part is read as a stream; the room reserved for the texts
// follows the count the part declares, bounded by what a part of its size can hold.
SharedStringsRange ReadSharedStrings(std::string_view xml, std::string_view partName, SharedStrings& strings);

}  // namespace kit::xlsx

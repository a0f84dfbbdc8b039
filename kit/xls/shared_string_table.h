// The SST record (every text of the workbook's string cells once, in the order the cells first use them)
// with its EXTSST index, and their reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
class SharedStrings;
}

namespace kit::xls {

class RecordWriter;
struct Record;

class SharedStringTableBuilder {
  public:
    // bookStrings: the number of texts in the workbook's string table.
    explicit SharedStringTableBuilder(size_t bookStrings) : sstIndex_(bookStrings, kNone) {}

    // Counts one use of the workbook's text `bookIndex`; gives its SST index.
    uint32_t Use(uint32_t bookIndex);
    uint32_t IndexOf(uint32_t bookIndex) const { return sstIndex_[bookIndex]; }
    bool empty() const { return order_.empty(); }

    // The SST and EXTSST records.
    void Write(const SharedStrings& strings, RecordWriter& out) const;

  private:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    std::vector<uint32_t> sstIndex_;  // by workbook text index
    std::vector<uint32_t> order_;     // workbook text indexes in SST order
    uint32_t uses_ = 0;
};

// The texts of an SST record (formatting runs and phonetic data skipped). Raises XlsError when the
// record holds fewer texts than it claims or a text runs past it.
std::vector<std::u16string> ReadSharedStringTable(const Record& record);

}  // namespace kit::xls

// The row records of a sheet: height, format, hidden state and outline of single rows, in row order.
// A row without a record has every attribute at its default; a record whose attributes all return to
// their defaults is dropped.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

struct RowAttributes {
    double height = 0;  // points, when customHeight is set
    bool customHeight = false;
    bool hidden = false;
    bool collapsed = false;
    uint8_t outlineLevel = 0;  // 0-7
    uint32_t format = 0;       // index into the book's format table; 0 is the default format

    bool IsPlain() const { return *this == RowAttributes{}; }
    friend bool operator==(const RowAttributes&, const RowAttributes&) = default;
};

struct RowRecord {
    uint32_t row = 0;
    RowAttributes attributes;

    friend bool operator==(const RowRecord&, const RowRecord&) = default;
};

class RowRecords {
  public:
    // The attributes of a row (the defaults when it has no record).
    RowAttributes At(uint32_t row) const;

    // Changes the attributes of every row first..last (first <= last) with change(RowAttributes&), in
    // one pass over the records.
    template <typename Change>
    void Update(uint32_t first, uint32_t last, Change&& change) {
        std::vector<RowRecord> changed;
        changed.reserve(records_.size() + (last - first + 1));
        auto it = records_.begin();
        for (; it != records_.end() && it->row < first; ++it) changed.push_back(*it);
        for (uint64_t row = first; row <= last; ++row) {
            RowRecord record{static_cast<uint32_t>(row), {}};
            if (it != records_.end() && it->row == row) record = *it++;
            change(record.attributes);
            if (!record.attributes.IsPlain()) changed.push_back(record);
        }
        for (; it != records_.end(); ++it) changed.push_back(*it);
        records_ = std::move(changed);
    }
    // Update of one row, without copying the other records.
    template <typename Change>
    void UpdateOne(uint32_t row, Change&& change) {
        auto it = Lower(row);
        if (it != records_.end() && it->row == row) {
            change(it->attributes);
            if (it->attributes.IsPlain()) records_.erase(it);
            return;
        }
        RowRecord record{row, {}};
        change(record.attributes);
        if (!record.attributes.IsPlain()) records_.insert(it, record);
    }

    // Moves the rows from `at` on down by `count`; records that pass row `limit` - 1 are dropped.
    void Insert(uint32_t at, uint32_t count, uint32_t limit);
    // Drops the records of rows first..last and moves those after them up.
    void Remove(uint32_t first, uint32_t last);

    // Records in row order. Readers append theirs in order (Append ignores plain records and rows that
    // do not come after the last one).
    const std::vector<RowRecord>& records() const { return records_; }
    void Append(const RowRecord& record);
    // Drops the records outside first..last (a partial load).
    void KeepOnly(uint32_t first, uint32_t last);

    friend bool operator==(const RowRecords&, const RowRecords&) = default;

  private:
    std::vector<RowRecord>::iterator Lower(uint32_t row);

    std::vector<RowRecord> records_;
};

}  // namespace kit

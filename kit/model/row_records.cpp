/*
 * Keeps a sheet's row records in a vector sorted by row, with at most one record per row and none
 * whose attributes are all defaults, so every lookup is a binary search. Lower finds the first
 * record at or after a row for Insert, Remove and the header's UpdateOne. At repeats that search
 * because Lower is not const. Append lets a reader build the vector in file order without sorting.
 */
#include "model/row_records.h"

#include <algorithm>

namespace kit {

std::vector<RowRecord>::iterator RowRecords::Lower(uint32_t row) {
    return std::lower_bound(records_.begin(), records_.end(), row,
                            [](const RowRecord& record, uint32_t r) { return record.row < r; });
}

RowAttributes RowRecords::At(uint32_t row) const {
    auto it = std::lower_bound(records_.begin(), records_.end(), row,
                               [](const RowRecord& record, uint32_t r) { return record.row < r; });
    if (it != records_.end() && it->row == row) return it->attributes;
    return {};
}

void RowRecords::Insert(uint32_t at, uint32_t count, uint32_t limit) {
    for (auto it = Lower(at); it != records_.end(); ++it) it->row += count;
    std::erase_if(records_, [&](const RowRecord& record) { return record.row >= limit; });
}

void RowRecords::Remove(uint32_t first, uint32_t last) {
    const uint32_t count = last - first + 1;
    auto begin = Lower(first);
    auto end =
        std::find_if(begin, records_.end(), [&](const RowRecord& record) { return record.row > last; });
    // Rows after the removed ones shift before the erase, which would invalidate `end`. Example:
    // rows 2, 5, 8 with 4..6 removed leave rows 2, 5.
    for (auto it = end; it != records_.end(); ++it) it->row -= count;
    records_.erase(begin, end);
}

void RowRecords::Append(const RowRecord& record) {
    if (record.attributes.IsPlain()) return;
    if (!records_.empty() && records_.back().row >= record.row) return;
    records_.push_back(record);
}

void RowRecords::KeepOnly(uint32_t first, uint32_t last) {
    std::erase_if(records_, [&](const RowRecord& record) { return record.row < first || record.row > last; });
}

}  // namespace kit

// The SORT record of a sheet's auto-filter: its sort column, named by the first cell of that column in
// the rows below the filter's header row, and whether it sorts descending. The record comes before the
// auto-filter's FILTERMODE and AUTOFILTERINFO records.
#pragma once

#include <cstdint>
#include <optional>

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;
struct Record;

// Writes the record when the sheet's auto-filter has a range and a sort column.
void WriteSortRecord(const Sheet& sheet, RecordWriter& out);

// The first key of a SORT record: the sheet column it names and its order.
struct SortKey {
    uint32_t column = 0;
    bool descending = false;

    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// The record's first key; nullopt for a record that sorts columns rather than rows, has no first key,
// or whose key is cut short or is not a cell reference in the grid.
std::optional<SortKey> ReadSortRecord(const Record& record);

}  // namespace kit::xls

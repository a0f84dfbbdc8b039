// Tables under row and column edits.
#include "model/tables.h"

#include <algorithm>
#include <string>

#include "model/range_shift.h"

namespace kit {

namespace {

bool HasColumnNamed(const Table& table, const std::u16string& name) {
    for (const TableColumn& column : table.columns)
        if (column.name == name) return true;
    return false;
}

// "ColumnN" with the smallest N no column of the table has.
std::u16string FreeColumnName(const Table& table) {
    // Starts from the column count plus one, so a table with three columns tries "Column4" first
    // and counts up past any name already taken.
    for (size_t n = table.columns.size() + 1;; ++n) {
        std::u16string name = u"Column";
        // The digits are ASCII, so each one widens to char16_t unchanged.
        for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
        if (!HasColumnNamed(table, name)) return name;
    }
}

void ShiftFilter(Table& table, bool rows, bool insert, uint32_t a, uint32_t b, uint32_t limit) {
    if (!table.autoFilter) return;
    CellRange& f = *table.autoFilter;
    // These are references into the filter range, so the shift writes the row or the column bounds
    // in place.
    uint32_t& lo = rows ? f.rowFirst : f.colFirst;
    uint32_t& hi = rows ? f.rowLast : f.colLast;
    const bool kept = insert ? InsertIntoSpan(lo, hi, a, b, limit) : RemoveFromSpan(lo, hi, a, b);
    // A filter that the shift empties is dropped, while the table itself may stay.
    if (!kept) table.autoFilter.reset();
}

}  // namespace

void Tables::Insert(bool rows, uint32_t at, uint32_t count, uint32_t limit) {
    std::erase_if(tables_, [&](Table& table) {
        CellRange& r = table.range;
        if (rows) {
            ShiftFilter(table, true, true, at, count, limit);
            return !InsertIntoSpan(r.rowFirst, r.rowLast, at, count, limit);
        }
        // The bounds from before the shift are needed to tell whether the insertion fell inside
        // the table.
        const uint32_t oldFirst = r.colFirst;
        const uint32_t oldLast = r.colLast;
        ShiftFilter(table, false, true, at, count, limit);
        if (!InsertIntoSpan(r.colFirst, r.colLast, at, count, limit)) return true;
        // Inserting at the first column only moves the table; new table columns appear only for an
        // insertion after the first column and up to the last.
        if (at > oldFirst && at <= oldLast) {
            // Example: for a table starting at column 2, an insertion at column 5 puts the new
            // columns at position 3; the min keeps the position within the list.
            const size_t position = std::min<size_t>(at - oldFirst, table.columns.size());
            // The loop adds no more columns than the new width holds, in case the shift clipped
            // the table at limit. Each FreeColumnName call sees the names just added, so they stay
            // distinct.
            for (uint32_t i = 0; i < count && i <= r.colLast - r.colFirst; ++i) {
                const TableColumn added{FreeColumnName(table), u"", u""};
                table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(position + i),
                                     added);
            }
        }
        // Columns pushed off the grid leave the table with them.
        const size_t width = r.colLast - r.colFirst + 1;
        if (table.columns.size() > width) table.columns.resize(width);
        return false;
    });
}

void Tables::Remove(bool rows, uint32_t first, uint32_t last) {
    std::erase_if(tables_, [&](Table& table) {
        CellRange& r = table.range;
        if (rows) {
            ShiftFilter(table, true, false, first, last, 0);
            return !RemoveFromSpan(r.rowFirst, r.rowLast, first, last);
        }
        const uint32_t oldFirst = r.colFirst;
        ShiftFilter(table, false, false, first, last, 0);
        if (!RemoveFromSpan(r.colFirst, r.colLast, first, last)) return true;
        // The table columns of the removed sheet columns go.
        std::vector<TableColumn> kept;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            // Table column i sits on sheet column oldFirst + i; the 64-bit sum cannot wrap.
            const uint64_t col = static_cast<uint64_t>(oldFirst) + i;
            if (col < first || col > last) kept.push_back(table.columns[i]);
        }
        table.columns = std::move(kept);
        return false;
    });
}

}  // namespace kit

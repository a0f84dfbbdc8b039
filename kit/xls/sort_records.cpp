/*
 * Writes and reads the SORT record that goes with a sheet's auto-filter. The writer names the sort
 * column by an absolute cell reference that lies in that column. The reader keeps only that
 * reference's column and the first key's direction, so the row written has no effect when the
 * record is read back.
 */
#include "xls/sort_records.h"

#include <string>

#include "model/cell_ref.h"
#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

constexpr uint16_t kSortColumns = 0x0001;  // sorts columns left to right instead of rows
constexpr uint16_t kFirstKeyDescending = 0x0002;
constexpr uint32_t kLastColumn = 0xFF;
// Flags (2), the three keys' character counts (3).
constexpr size_t kFixedSize = 5;

}  // namespace

void WriteSortRecord(const Sheet& sheet, RecordWriter& out) {
    const std::optional<AutoFilterData>& filter = sheet.content().filters.autoFilter;
    if (!filter || !filter->hasRange || !filter->sort.set) return;
    const CellRange& range = filter->range;
    // The first row below the header, unless the range is one row high. For A1:D10 with sort
    // column index 2, the key becomes $C$2.
    const uint32_t row = range.rowLast > range.rowFirst ? range.rowFirst + 1 : range.rowFirst;
    const uint32_t column = range.colFirst + static_cast<uint32_t>(filter->sort.columnIndex);
    const std::string key = "$" + ColumnLetters(static_cast<int32_t>(column)) + "$" + std::to_string(row + 1);
    out.Begin(rec::kSort);
    ByteWriter& b = out.bytes();
    b.U16(filter->sort.descending ? kFirstKeyDescending : 0);
    // Character count of the first key; the second and third keys are left empty with a count of
    // zero.
    b.U8(static_cast<uint8_t>(key.size()));
    b.U8(0);
    b.U8(0);
    b.U8(0);  // 8-bit characters
    for (char c : key) b.U8(static_cast<uint8_t>(c));
    b.U8(0);
    out.End();
}

std::optional<SortKey> ReadSortRecord(const Record& record) {
    const std::span<const uint8_t> d = record.data;
    // Needs the five fixed bytes plus the string's flag byte. Each key character must lie in 1 to
    // 0x7F, and the column must be at most 0xFF.
    if (d.size() < kFixedSize + 1) return std::nullopt;
    const uint16_t flags = LoadU16(d.data());
    const size_t count = d[2];
    if ((flags & kSortColumns) != 0 || count == 0) return std::nullopt;
    const bool highByte = (d[kFixedSize] & 0x01) != 0;
    const size_t width = highByte ? 2 : 1;
    if (d.size() < kFixedSize + 1 + count * width) return std::nullopt;
    std::string key;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* p = d.data() + kFixedSize + 1 + k * width;
        const uint16_t c = highByte ? LoadU16(p) : *p;
        if (c == 0 || c > 0x7F) return std::nullopt;
        key.push_back(static_cast<char>(c));
    }
    const std::optional<CellRef> cell = ParseCellRef(key);
    if (!cell || static_cast<uint32_t>(cell->col) > kLastColumn) return std::nullopt;
    return SortKey{static_cast<uint32_t>(cell->col), (flags & kFirstKeyDescending) != 0};
}

}  // namespace kit::xls

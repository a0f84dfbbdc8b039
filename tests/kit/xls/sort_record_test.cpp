// The sort state of an XLS sheet's auto-filter: the SORT record our writer puts before the filter's
// records, read back into the sort column and order, and SORT records that do not name a column of the
// filter left out.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/sheet.h"
#include "xls/byte_writer.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/sort_records.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// Casts to the model Sheet to reach the auto-filter data that the ISheetT interface does not
// return.
SheetFilters& FiltersOf(ISheetT* sheet) {
    return static_cast<Sheet*>(sheet)->content().filters;
}

// The rows and columns bound the filter range. columnIndex counts from colFirst, so colFirst 4
// with index 5 is column 9, the range's last column.
struct SortCase {
    const char* what;
    int32_t rowFirst, rowLast, colFirst, colLast;
    int32_t columnIndex;
    bool descending;
};

// The cases cover both orders, ranges away from A1, grid edges (colLast 255, rowLast 65535) and a
// range of one row.
const SortCase kSorts[] = {
    {"first column ascending", 0, 5, 0, 3, 0, false},
    {"first column descending", 0, 5, 0, 3, 0, true},
    {"a middle column of a range away from A1", 3, 40, 2, 6, 2, true},
    {"the last column", 1, 9, 4, 9, 5, false},
    {"the last column of the grid", 0, 3, 250, 255, 5, true},
    {"a range of the header row alone", 7, 7, 1, 3, 1, true},
    {"rows down to the grid's last", 100, 65535, 0, 1, 1, false},
};

TEST(XlsSortState, ColumnAndOrderRoundTripWithTheFilter) {
    BookPtr book = NewXlsBook();
    for (size_t i = 0; i < std::size(kSorts); ++i) {
        const SortCase& c = kSorts[i];
        ISheetT* sheet =
            book->AddSheet((u"S" + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str(), nullptr);
        sheet->WriteNum(c.rowFirst, c.colFirst, 1, nullptr);
        sheet->AutoFilter()->SetRef(c.rowFirst, c.rowLast, c.colFirst, c.colLast);
        // SetSort reports whether it took the column, and every case here must be taken.
        ASSERT_TRUE(sheet->AutoFilter()->SetSort(c.columnIndex, c.descending)) << c.what;
    }
    // A filtered sheet without a sort shows the reader does not invent one.
    ISheetT* unsorted = book->AddSheet(u"Unsorted", nullptr);
    unsorted->AutoFilter()->SetRef(0, 4, 0, 2);

    BookPtr loaded = RoundTrip(book.get());
    for (size_t i = 0; i < std::size(kSorts); ++i) {
        const SortCase& c = kSorts[i];
        const std::optional<AutoFilterData>& read =
            FiltersOf(loaded->GetSheet(static_cast<int32_t>(i))).autoFilter;
        ASSERT_TRUE(read.has_value()) << c.what;
        // The range read back must match the range the writer's model held.
        EXPECT_EQ(read->range, FiltersOf(book->GetSheet(static_cast<int32_t>(i))).autoFilter->range)
            << c.what;
        // The SortState fields are: set, then the column index relative to the filter, then
        // descending.
        EXPECT_EQ(read->sort, (SortState{true, c.columnIndex, c.descending})) << c.what;
    }
    // The Unsorted sheet was added last, so its index equals the number of sort cases.
    const std::optional<AutoFilterData>& plain = FiltersOf(loaded->GetSheet(std::size(kSorts))).autoFilter;
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->sort.set);
}

// The record's bytes, and its place before FILTERMODE and AUTOFILTERINFO.
TEST(XlsSortState, RecordHasTheFormatsLayoutAndComesBeforeTheFilter) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    // Rows 2-9 and columns B-E. Sort index 2 is column 1 + 2 = 3, which is D; row 2 is the header,
    // so the first data row is zero-based 3, which is "4" in the key.
    sheet->AutoFilter()->SetRef(2, 9, 1, 4);
    ASSERT_TRUE(sheet->AutoFilter()->SetSort(2, true));
    std::vector<uint8_t> stream;
    RecordWriter out(stream);
    // Writes the SORT record alone into its own stream, so its bytes can be compared exactly.
    WriteSortRecord(*static_cast<Sheet*>(sheet), out);
    const std::vector<uint8_t> expected = {
        0x90, 0x00, 11,  0,    // SORT, 11 bytes
        0x02, 0x00,            // rows top to bottom, first key descending
        4,    0,    0,         // first key of 4 characters, no second or third key
        0,                     // 8-bit characters
        '$',  'D',  '$', '4',  // the first data cell of the sort column: D4
        0,                     // reserved
    };
    EXPECT_EQ(stream, expected);

    const std::vector<uint8_t> saved = Save(book.get());
    // The SORT header is searched for as it is written with this filter's flags, and the
    // AUTOFILTERINFO header as it is saved for this four-column filter.
    const uint8_t sortHeader[] = {0x90, 0x00, 11, 0, 0x02, 0x00};
    const uint8_t infoHeader[] = {0x9D, 0x00, 2, 0, 4, 0};
    const auto sortAt = std::search(saved.begin(), saved.end(), std::begin(sortHeader), std::end(sortHeader));
    const auto infoAt = std::search(saved.begin(), saved.end(), std::begin(infoHeader), std::end(infoHeader));
    ASSERT_NE(sortAt, saved.end());
    ASSERT_NE(infoAt, saved.end());
    // The first match of each header is compared, so SORT must come earlier in the saved file.
    EXPECT_LT(sortAt, infoAt);
}

// Builds SORT record data: the flags, the first key's length, two zero lengths for the other keys,
// the 16-bit flag, the key's characters and a reserved byte. `keep` truncates the result; for the
// 8-bit "$C$2" (11 bytes), keep 8 leaves only "$C".
std::vector<uint8_t> SortData(uint16_t flags, const std::u16string& key, bool highByte,
                              size_t keep = SIZE_MAX) {
    std::vector<uint8_t> data;
    ByteWriter b(data);
    b.U16(flags);
    b.U8(static_cast<uint8_t>(key.size()));
    b.U8(0);
    b.U8(0);
    b.U8(highByte ? 1 : 0);
    for (char16_t c : key) {
        if (highByte)
            b.U16(c);
        else
            b.U8(static_cast<uint8_t>(c));
    }
    b.U8(0);
    if (keep < data.size()) data.resize(keep);
    return data;
}

// `key` is the column and order ReadSortRecord should return, or nullopt when the record must be
// ignored.
struct ReadCase {
    const char* what;
    std::vector<uint8_t> data;
    std::optional<SortKey> key;
};

// For example, "$C$2" with flags 0x0002 yields column C, index 2, descending. "IV10" yields 255,
// the last XLS column, while "IW1" is one past it and refused; flags 0x0001 (left to right) are
// refused too.
const ReadCase kReads[] = {
    {"an 8-bit key", SortData(0x0002, u"$C$2", false), SortKey{2, true}},
    {"a 16-bit key without dollars", SortData(0x0000, u"IV10", true), SortKey{255, false}},
    {"empty", {}, std::nullopt},
    {"only the flags", {0x02, 0x00}, std::nullopt},
    {"no first key", SortData(0x0002, u"", false), std::nullopt},
    {"a key cut short", SortData(0x0002, u"$C$2", false, 8), std::nullopt},
    {"a 16-bit key cut inside a character", SortData(0x0002, u"$C$2", true, 12), std::nullopt},
    {"columns sorted left to right", SortData(0x0001, u"$C$2", false), std::nullopt},
    {"a key that is no reference", SortData(0x0000, u"Price", false), std::nullopt},
    {"a column past the XLS grid", SortData(0x0000, u"IW1", false), std::nullopt},
    {"a character past ASCII", SortData(0x0000, u"C\u00e92", true), std::nullopt},
};

TEST(XlsSortState, KeysThatDoNotNameAColumnAreLeftOut) {
    for (const ReadCase& c : kReads) {
        Record record;
        record.type = rec::kSort;
        record.data = c.data;
        // ReadSortRecord takes only a Record, so these cases check parsing without a sheet or
        // filter.
        EXPECT_EQ(ReadSortRecord(record), c.key) << c.what;
    }
}

// A SORT record naming a column outside the filter's range leaves the filter without a sort column.
TEST(XlsSortState, AKeyOutsideTheFilterLeavesItUnsorted) {
    // The unchanged file must read back sorted, which shows that the edit alone empties the sort.
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside);
        BookPtr book = NewXlsBook();
        ISheetT* sheet = book->AddSheet(u"Data", nullptr);
        // Columns B-D with sort index 1, so the written key is column C and the first data row
        // below header row 0, that is "$C$2".
        sheet->AutoFilter()->SetRef(0, 6, 1, 3);
        ASSERT_TRUE(sheet->AutoFilter()->SetSort(1, false));
        std::vector<uint8_t> saved = Save(book.get());
        const uint8_t key[] = {'$', 'C', '$', '2'};
        const auto at = std::search(saved.begin(), saved.end(), std::begin(key), std::end(key));
        ASSERT_NE(at, saved.end());
        // at[1] is the 'C'; changing it to 'H' names column 7, outside B-D.
        if (outside) at[1] = 'H';
        BookPtr loaded = Load(saved);
        const std::optional<AutoFilterData>& read = FiltersOf(loaded->GetSheet(0)).autoFilter;
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->sort, outside ? SortState{} : (SortState{true, 1, false}));
    }
}

}  // namespace
}  // namespace kit::xls::testing

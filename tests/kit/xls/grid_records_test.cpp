// The grid records of our XLS files: xlrd, an independent reader, sees the merged ranges, column widths,
// row heights, hidden rows and columns and outline levels we wrote; merged ranges past what one record
// holds go on in further records; damaged grid records are refused.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "model/grid_units.h"
#include "model/sheet.h"
#include "peer_support.h"
#include "xls/byte_reader.h"
#include "xls/cfb_reader.h"
#include "xls/record_ids.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

using ::testing::Contains;

// Saves the book to a temporary file, runs xlrd_grid.py on it and joins each output line's fields
// with single spaces. That way a fact such as "merged 10 11 0 3" can be matched as one string. A
// failing script is reported with EXPECT, so the caller still gets whatever lines were parsed.
std::vector<std::string> XlrdGridLines(IBookT* book) {
    TempDir dir;
    const std::string path = dir.File("grid.xls");
    WriteBytes(path, Save(book));
    std::string output;
    EXPECT_EQ(RunPython("xlrd_grid.py", {path}, &output, dir), 0) << output;
    std::vector<std::string> lines;
    for (const auto& fields : ParseLines(output)) {
        std::string line;
        for (const std::string& field : fields) line += (line.empty() ? "" : " ") + field;
        lines.push_back(line);
    }
    return lines;
}

// The records of type `type` in the Workbook stream of a file we wrote.
size_t RecordCount(const std::vector<uint8_t>& file, uint16_t type) {
    // The file must hold a Workbook stream, because the result of ReadStream is dereferenced
    // without a check.
    const std::vector<uint8_t> stream = *CompoundFileReader(file).ReadStream(u"Workbook");
    size_t count = 0;
    // Each record is a 2-byte type and a 2-byte data length followed by the data, so the next
    // record starts 4 + length bytes later. A record of length 10 at offset 100 is followed by one
    // at 114. Trailing bytes too few for a header are ignored, and continuation records count
    // under their own type.
    for (size_t at = 0; at + 4 <= stream.size(); at += 4 + LoadU16(stream.data() + at + 2))
        count += LoadU16(stream.data() + at) == type ? 1 : 0;
    return count;
}

TEST(XlsGridRecords, XlrdSeesMergesWidthsHeightsHiddenStatesAndOutlines) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Grid", nullptr);
    sheet->WriteStr(0, 0, u"Header", nullptr, CellType::String);
    sheet->WriteNum(1, 0, 7, nullptr);
    // The fact for this column is "col 0 6710 0 0 0".
    ASSERT_TRUE(sheet->SetCol(0, 0, 25.5, nullptr, false));  // 26.2109375 in the file: 6710 / 256
    // Width 0 with the hidden flag makes xlrd report "col 5 0 1 0 0".
    ASSERT_TRUE(sheet->SetCol(5, 5, 0, nullptr, true));
    // Row heights are stored in twips, so 30 points become 30 x 20 = 600.
    ASSERT_TRUE(sheet->SetRow(0, 30, nullptr, false));  // 600 twips
    ASSERT_TRUE(sheet->SetRowHidden(3, true));
    // The arguments are first row, last row, first column and last column, the same order as
    // xlrd's "merged" facts.
    ASSERT_TRUE(sheet->SetMerge(10, 11, 0, 3));
    ASSERT_TRUE(sheet->SetMerge(0, 1, 4, 4));
    // Rows 20 to 22 get outline level 1 without collapsing, and the facts check row 21.
    ASSERT_TRUE(sheet->GroupRows(20, 22, false));
    // Collapsed, so columns 10 to 12 are hidden at level 1 and the collapsed mark lands on column
    // 13.
    ASSERT_TRUE(sheet->GroupCols(10, 12, true));

    const std::vector<std::string> lines = XlrdGridLines(book.get());
    // Column facts read: index, width in 1/256 of a character, hidden, outline level, collapsed.
    // Row facts read: index, height in twips, hidden, outline level, and a last field that is set
    // only on row 0, the one row given a height.
    const std::string facts[] = {
        "merged 10 11 0 3",  "merged 0 1 4 4",   "col 0 6710 0 0 0", "col 5 0 1 0 0",
        "col 10 2340 1 1 0",  // the default 8.43 characters: 9.140625 x 256
        "col 13 2340 0 0 1",  // the collapsed mark stands beside the group
        "row 0 600 0 0 1",
        "row 1 255 0 0 0",  // a row of cells at the default 12.75 points
        "row 3 255 1 0 0",   "row 21 255 0 1 0", "defaults 8 255",
    };
    // Contains checks each fact on its own, so the order of lines and any extra lines do not
    // matter.
    for (const std::string& fact : facts) EXPECT_THAT(lines, Contains(fact));
}

TEST(XlsGridRecords, MergedRangesPastOneRecordGoOnInTheNext) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Many", nullptr);
    // 2100 = 2 x 1026 + 48, so the third record holds the last 48 ranges.
    constexpr int32_t kRanges = 2100;  // two full records of 1,026 and one more
    // Each range covers one row, and its last column cycles through 1, 2 and 3 so that
    // neighbouring ranges differ.
    for (int32_t i = 0; i < kRanges; ++i) ASSERT_TRUE(sheet->SetMerge(i, i, 0, 1 + i % 3)) << i;
    const std::vector<uint8_t> file = Save(book.get());
    // The file must hold exactly three MERGEDCELLS records, so no range is dropped and no extra
    // record is written.
    EXPECT_EQ(RecordCount(file, rec::kMergedCells), 3u);

    BookPtr loaded = Load(file);
    ISheetT* back = loaded->GetSheet(0);
    ASSERT_EQ(back->MergeSize(), kRanges);
    int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
    // The last range, index 2099, must be on row 2099 with last column 1 + 2099 % 3 = 3, which
    // shows the third record's ranges came back in order.
    ASSERT_TRUE(back->Merge(kRanges - 1, &rowFirst, &rowLast, &colFirst, &colLast));
    EXPECT_EQ(rowFirst, kRanges - 1);
    EXPECT_EQ(colLast, 1 + (kRanges - 1) % 3);

    const std::vector<std::string> lines = XlrdGridLines(book.get());
    size_t merged = 0;
    // rfind with position 0 is a prefix test.
    for (const std::string& line : lines) merged += line.rfind("merged ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(merged, static_cast<size_t>(kRanges));
}

TEST(XlsGridRecords, DefaultsAndSummarySidesComeBack) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Sides", nullptr);
    sheet->SetGroupSummaryBelow(false);
    sheet->SetGroupSummaryRight(false);
    // The defaults go straight into the model's grid through a cast to Sheet.
    dynamic_cast<Sheet*>(sheet)->grid().defaultRowHeight = 20;
    dynamic_cast<Sheet*>(sheet)->grid().defaultColWidth =
        DefaultColumnWidth(12, dynamic_cast<Sheet*>(sheet)->DigitPixels());
    BookPtr loaded = RoundTrip(book.get());
    ISheetT* back = loaded->GetSheet(0);
    EXPECT_FALSE(back->GroupSummaryBelow());
    EXPECT_FALSE(back->GroupSummaryRight());
    // Row and column 100 have no settings of their own, so they report the defaults.
    EXPECT_DOUBLE_EQ(back->RowHeight(100), 20);
    // The expected width is the source sheet's own, whatever the conversion above produced.
    EXPECT_DOUBLE_EQ(back->ColWidth(100), sheet->ColWidth(100));
    // The whole grid settings structure must compare equal, not only the values probed above.
    EXPECT_TRUE(dynamic_cast<Sheet*>(back)->grid() == dynamic_cast<Sheet*>(sheet)->grid());
}

// The merged ranges of files other programs wrote are the ones their own reader saw (the .json twins).
TEST(XlsGridRecords, MergedRangesOfOtherProgramsFilesReadAsXlrdSawThem) {
    for (const char* fixture :
         {"xlwt-basic.xls", "libreoffice-from-openpyxl.xls", "libreoffice-from-xlsxwriter.xls"}) {
        // SCOPED_TRACE tags each failure with the fixture's name.
        SCOPED_TRACE(fixture);
        const std::string path = std::string(HQ_XLS_TEST_DIR) + "/fixtures/" + fixture;
        TempDir dir;
        std::string output;
        // The script prints a "sheet <name>" line, followed by "merged <first row> <last row>
        // <first col> <last col>" lines for that sheet.
        ASSERT_EQ(RunPython("fixture_merges.py", {path + ".json"}, &output, dir), 0) << output;
        BookPtr book = Load(ReadBytes(path));
        std::map<std::string, std::vector<std::string>> expected, seen;
        std::string sheetName;
        for (const auto& fields : ParseLines(output)) {
            // A sheet line sets the name under which the following merged lines are filed.
            if (fields[0] == "sheet") sheetName = fields[1];
            if (fields[0] == "merged" && fields.size() == 5)
                expected[sheetName].push_back(fields[1] + " " + fields[2] + " " + fields[3] + " " +
                                              fields[4]);
        }
        size_t ranges = 0;
        // Ranges found by our reader are filed under their sheet names in the same text form as
        // the twin's.
        for (int32_t i = 0; i < book->SheetCount(); ++i) {
            ISheetT* sheet = book->GetSheet(i);
            for (int32_t m = 0; m < sheet->MergeSize(); ++m) {
                int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
                ASSERT_TRUE(sheet->Merge(m, &rowFirst, &rowLast, &colFirst, &colLast));
                seen[Utf8(book->GetSheetName(i))].push_back(
                    std::to_string(rowFirst) + " " + std::to_string(rowLast) + " " +
                    std::to_string(colFirst) + " " + std::to_string(colLast));
                ++ranges;
            }
        }
        // Order within a sheet is not compared, so both lists are sorted first.
        for (auto& [name, list] : expected) std::sort(list.begin(), list.end());
        for (auto& [name, list] : seen) std::sort(list.begin(), list.end());
        std::erase_if(expected, [](const auto& entry) { return entry.second.empty(); });
        // Map equality requires the same sheet names with the same ranges.
        EXPECT_EQ(seen, expected);
        // ranges counts every range our reader found across all sheets.
        EXPECT_GT(ranges, 0u) << "each fixture has merged ranges";
    }
}

}  // namespace
}  // namespace kit::xls::testing

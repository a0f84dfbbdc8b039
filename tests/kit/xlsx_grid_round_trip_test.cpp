// The grid of a sheet through our XLSX writer and reader (and the XLS ones where the feature is the same):
// widths, heights, formats and hidden states of columns and rows, merged ranges in their order, outline
// levels with collapsed marks, summary sides and defaults; the elements stand in the schema's order, rows
// that carry only attributes are written, and damaged or odd grid markup from other writers is read as
// spreadsheet programs read it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "kit/format.h"
#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Bounds = std::array<int32_t, 4>;

// Copies the saved buffer so that later saves or loads on the same book cannot change what the
// test holds.
std::vector<uint8_t> SaveBytes(IBookT* book) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    return std::vector<uint8_t>(data, data + size);
}

// The workbook kinds the grid goes through, with what differs between them.
struct GridKind {
    const char* name;
    IBookT* (*create)();
    // The height a row without one reads as, which differs between the two formats because their
    // default fonts differ.
    double defaultRowHeight;  // of the default font: Calibri 11 (XLSX) or Arial 10 (XLS)
};

const GridKind kGridKinds[] = {
    {"Xlsx", CreateXmlBook, 15},
    {"Xls", CreateXlsBook, 12.75},
};

// first and last are zero-based rows for a partial load, and -1 loads all. create picks the
// workbook kind, XLSX unless given.
BookPtr LoadBytes(const std::vector<uint8_t>& bytes, int32_t first = -1, int32_t last = -1,
                  IBookT* (*create)() = CreateXmlBook) {
    BookPtr book(create());
    EXPECT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, first, last))
        << book->ErrorMessage();
    return book;
}

// number is the 1-based worksheet part; a missing part gives an empty string.
std::string SheetXml(const std::vector<uint8_t>& bytes, int number = 1) {
    ZipReader zip(bytes);
    return zip.Read("xl/worksheets/sheet" + std::to_string(number) + ".xml").value_or("");
}

// The local names of the worksheet's child elements, in order.
std::vector<std::string> TopLevelElements(const std::string& xml) {
    // Depth counts open elements, so the worksheet root's children sit at depth 1. Closing tags
    // lower it, self-closing ones never raise it, and the <?xml …?> declaration is skipped. For
    // "<worksheet><cols><col/></cols></worksheet>" only "cols" is recorded.
    std::vector<std::string> names;
    int depth = 0;
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        if (xml[at + 1] == '?') continue;
        const size_t end = xml.find('>', at);
        const bool closing = xml[at + 1] == '/';
        const bool selfClosing = xml[end - 1] == '/';
        if (closing) {
            --depth;
            continue;
        }
        if (depth == 1) {
            // A name ends at the first space, slash or '>', so attributes and namespace
            // declarations are left out.
            const size_t nameEnd = xml.find_first_of(" />", at + 1);
            names.push_back(xml.substr(at + 1, nameEnd - at - 1));
        }
        if (!selfClosing) ++depth;
    }
    return names;
}

Bounds MergeAt(ISheetT* sheet, int32_t index) {
    // The bounds start at -1, so a failed Merge call shows up as -1 values in the comparison as
    // well as in the expectation.
    Bounds b{-1, -1, -1, -1};
    EXPECT_TRUE(sheet->Merge(index, &b[0], &b[1], &b[2], &b[3]));
    return b;
}

const SheetGrid& GridOf(ISheetT* sheet) {
    return dynamic_cast<Sheet*>(sheet)->grid();
}

// Everything of the grid on one sheet, and a second sheet with the other summary sides.
void FillGrid(IBookT* book) {
    ISheetT* sheet = book->AddSheet(u"Grid", nullptr);
    IFormatT* percent = book->AddFormat(nullptr);
    percent->SetNumFormat(static_cast<int32_t>(NumFormat::Percent));
    sheet->WriteStr(0, 0, u"Header", nullptr, CellType::String);
    sheet->WriteNum(4, 2, 0.5, nullptr);
    ASSERT_TRUE(sheet->SetCol(0, 0, 25.5, nullptr, false));
    ASSERT_TRUE(sheet->SetCol(1, 3, 12, percent, false));
    ASSERT_TRUE(sheet->SetCol(5, 5, 0, nullptr, true));
    ASSERT_TRUE(sheet->SetColHidden(7, true));
    ASSERT_TRUE(sheet->SetRow(0, 30, nullptr, false));
    ASSERT_TRUE(sheet->SetRow(2, 18.75, percent, false));  // a row with attributes and no cells
    ASSERT_TRUE(sheet->SetRowHidden(3, true));
    ASSERT_TRUE(sheet->SetMerge(10, 11, 0, 3));
    ASSERT_TRUE(sheet->SetMerge(0, 1, 4, 4));
    // Rows 20–29 get level 1 and rows 22–24 level 2, collapsed, so 22–24 are hidden and the
    // collapsed mark lands on row 25, the row below, since the summary is below. Columns 10–12 are
    // likewise hidden, with the mark on 13.
    ASSERT_TRUE(sheet->GroupRows(20, 29, false));
    ASSERT_TRUE(sheet->GroupRows(22, 24, true));
    ASSERT_TRUE(sheet->GroupCols(10, 12, true));

    ISheetT* other = book->AddSheet(u"Sides", nullptr);
    other->SetGroupSummaryBelow(false);
    other->SetGroupSummaryRight(false);
    // With summaries above and to the left, the collapsed marks land before the groups: on row 4
    // and column 1.
    ASSERT_TRUE(other->GroupRows(5, 6, true));
    ASSERT_TRUE(other->GroupCols(2, 3, true));
}

// The grid through our writer and reader of each format.
class GridRoundTrip : public ::testing::TestWithParam<GridKind> {
  protected:
    BookPtr NewBook() const { return BookPtr(GetParam().create()); }
    BookPtr Load(const std::vector<uint8_t>& bytes, int32_t first = -1, int32_t last = -1) const {
        return LoadBytes(bytes, first, last, GetParam().create);
    }
    double DefaultHeight() const { return GetParam().defaultRowHeight; }
};

// The name generator labels the two instances Xlsx and Xls in test output.
INSTANTIATE_TEST_SUITE_P(BothFormats, GridRoundTrip, ::testing::ValuesIn(kGridKinds),
                         [](const ::testing::TestParamInfo<GridKind>& info) { return info.param.name; });

TEST_P(GridRoundTrip, EverythingComesBackThroughOurWriterAndReader) {
    BookPtr book = NewBook();
    FillGrid(book.get());
    BookPtr loaded = Load(SaveBytes(book.get()));
    ISheetT* sheet = loaded->GetSheet(0);
    ASSERT_NE(sheet, nullptr);

    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), 25.5);
    for (int32_t col = 1; col <= 3; ++col) EXPECT_DOUBLE_EQ(sheet->ColWidth(col), 12) << col;
    // Column 4 was never set and reads the default 8.43. Hidden column 7 also keeps the default
    // width, unlike column 5, which was set to width 0 and hidden.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(4), 8.43);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(5), 0);
    EXPECT_TRUE(sheet->ColHidden(5));
    EXPECT_TRUE(sheet->ColHidden(7));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(7), 8.43);
    EXPECT_FALSE(sheet->ColHidden(6));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(0), 30);
    EXPECT_DOUBLE_EQ(sheet->RowHeight(1), DefaultHeight());
    EXPECT_DOUBLE_EQ(sheet->RowHeight(2), 18.75);
    EXPECT_TRUE(sheet->RowHidden(3));
    // Hiding row 3 did not give it a height, so it keeps the format's default.
    EXPECT_DOUBLE_EQ(sheet->RowHeight(3), DefaultHeight());

    // The formats of the column and the row are the percent format.
    const SheetGrid& grid = GridOf(sheet);
    const uint32_t columnFormat = grid.columns.At(2).format;
    ASSERT_NE(columnFormat, 0u);
    EXPECT_EQ(loaded->Format(static_cast<int32_t>(columnFormat))->NumFormat(),
              static_cast<int32_t>(NumFormat::Percent));
    // The column and the row were given the same format, so after the load they share one index.
    EXPECT_EQ(grid.rows.At(2).format, columnFormat);

    EXPECT_EQ(sheet->MergeSize(), 2);
    EXPECT_EQ(MergeAt(sheet, 0), (Bounds{10, 11, 0, 3}));
    EXPECT_EQ(MergeAt(sheet, 1), (Bounds{0, 1, 4, 4}));

    EXPECT_EQ(grid.rows.At(20).outlineLevel, 1);
    EXPECT_EQ(grid.rows.At(23).outlineLevel, 2);
    EXPECT_TRUE(sheet->RowHidden(23));
    EXPECT_FALSE(sheet->RowHidden(21));
    EXPECT_TRUE(grid.rows.At(25).collapsed);
    EXPECT_EQ(grid.columns.At(11).outlineLevel, 1);
    EXPECT_TRUE(sheet->ColHidden(11));
    EXPECT_TRUE(grid.columns.At(13).collapsed);
    EXPECT_TRUE(sheet->GroupSummaryBelow());
    EXPECT_TRUE(sheet->GroupSummaryRight());

    ISheetT* sides = loaded->GetSheet(1);
    EXPECT_FALSE(sides->GroupSummaryBelow());
    EXPECT_FALSE(sides->GroupSummaryRight());
    EXPECT_TRUE(GridOf(sides).rows.At(4).collapsed);
    EXPECT_TRUE(GridOf(sides).columns.At(1).collapsed);

    // The whole grid is as it was: a second round changes nothing.
    EXPECT_TRUE(dynamic_cast<Sheet*>(book->GetSheet(0))->grid() == grid);
    EXPECT_TRUE(dynamic_cast<Sheet*>(book->GetSheet(1))->grid() == GridOf(sides));
}

// XLSX only: the worksheet's children must come in schema order. Sides has a sheetPr only because
// its summary sides differ, and mergeCells appears only on the sheet with merges.
TEST(XlsxGrid, ElementsStandInTheSchemasOrderAndRowsWithOnlyAttributesAreWritten) {
    BookPtr book = NewXlsxBook();
    FillGrid(book.get());
    const std::vector<uint8_t> bytes = SaveBytes(book.get());
    const std::string grid = SheetXml(bytes, 1);
    const std::string sides = SheetXml(bytes, 2);
    EXPECT_THAT(TopLevelElements(grid), ElementsAre("dimension", "sheetViews", "sheetFormatPr", "cols",
                                                    "sheetData", "mergeCells", "pageMargins"));
    EXPECT_THAT(TopLevelElements(sides), ElementsAre("sheetPr", "dimension", "sheetViews", "sheetFormatPr",
                                                     "cols", "sheetData", "pageMargins"));

    EXPECT_THAT(
        grid,
        HasSubstr("<sheetFormatPr defaultRowHeight=\"15\" outlineLevelRow=\"2\" outlineLevelCol=\"1\"/>"));
    // 25.5 characters at 7 pixels a digit is 178.5 pixels, plus 5 of padding makes 183.5. Over 7
    // that is 26.2143, truncated to 1/256 it is 6710/256 = 26.2109375. The default 8.43 becomes
    // 9.140625 the same way.
    EXPECT_THAT(grid, HasSubstr("<col min=\"1\" max=\"1\" width=\"26.2109375\" customWidth=\"1\"/>"));
    EXPECT_THAT(grid, HasSubstr("<col min=\"8\" max=\"8\" width=\"9.140625\" hidden=\"1\"/>"));
    EXPECT_THAT(grid,
                ::testing::MatchesRegex(".*<row r=\"3\" s=\"[1-9][0-9]*\" customFormat=\"1\" ht=\"18.75\" "
                                        "customHeight=\"1\"/>.*"));
    EXPECT_THAT(grid, HasSubstr("<row r=\"4\" hidden=\"1\"/>"));
    // Zero-based row 23 is inside the collapsed level-2 group, so it is hidden. Row 25 carries the
    // collapsed mark at level 1, and on Sides row 4 carries it at level 0, with no outlineLevel
    // attribute.
    EXPECT_THAT(grid, HasSubstr("<row r=\"24\" hidden=\"1\" outlineLevel=\"2\"/>"));
    EXPECT_THAT(grid, HasSubstr("<row r=\"26\" outlineLevel=\"1\" collapsed=\"1\"/>"));
    EXPECT_THAT(grid,
                HasSubstr("<mergeCells count=\"2\"><mergeCell ref=\"A11:D12\"/><mergeCell ref=\"E1:E2\"/>"
                          "</mergeCells>"));
    EXPECT_THAT(sides, HasSubstr("<sheetPr><outlinePr summaryBelow=\"0\" summaryRight=\"0\"/></sheetPr>"));
    EXPECT_THAT(sides, HasSubstr("<row r=\"5\" collapsed=\"1\"/>"));
}

TEST_P(GridRoundTrip, AutomaticWidthsAreResolvedBeforeWriting) {
    BookPtr book = NewBook();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    sheet->WriteStr(0, 0, u"A heading of some width", nullptr, CellType::String);
    // A width of -1 asks for a width fitted to the contents, which the save resolves, so the
    // original sheet then reads a width wider than the default.
    ASSERT_TRUE(sheet->SetCol(0, 0, -1, nullptr, false));
    const std::vector<uint8_t> bytes = SaveBytes(book.get());
    const double width = sheet->ColWidth(0);
    EXPECT_GT(width, 8.43);
    BookPtr loaded = Load(bytes);
    EXPECT_DOUBLE_EQ(loaded->GetSheet(0)->ColWidth(0), width);
    // After resolving, the column holds a fixed width, so saving again yields identical bytes.
    EXPECT_EQ(SaveBytes(book.get()), bytes) << "a resolved width saves the same again";
}

TEST_P(GridRoundTrip, APartialLoadKeepsTheRowsAndMergedRangesOfItsRows) {
    BookPtr book = NewBook();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    // Row heights are 20 plus the row number, so row 5 reads 25 and row 10 reads 30.
    for (int32_t row = 0; row < 20; ++row) ASSERT_TRUE(sheet->SetRow(row, 20 + row, nullptr, false));
    ASSERT_TRUE(sheet->SetMerge(0, 1, 0, 1));
    ASSERT_TRUE(sheet->SetMerge(4, 6, 0, 1));
    ASSERT_TRUE(sheet->SetMerge(9, 12, 0, 1));
    ASSERT_TRUE(sheet->SetCol(2, 2, 33, nullptr, false));
    // Rows 5–10 load. Rows just outside return to the default height, and the column width does
    // not depend on the row range.
    BookPtr part = Load(SaveBytes(book.get()), 5, 10);
    ISheetT* loaded = part->GetSheet(0);
    EXPECT_DOUBLE_EQ(loaded->RowHeight(4), DefaultHeight());
    EXPECT_DOUBLE_EQ(loaded->RowHeight(5), 25);
    EXPECT_DOUBLE_EQ(loaded->RowHeight(10), 30);
    EXPECT_DOUBLE_EQ(loaded->RowHeight(11), DefaultHeight());
    EXPECT_DOUBLE_EQ(loaded->ColWidth(2), 33);
    EXPECT_EQ(loaded->MergeSize(), 2);
    // The merge on rows 0–1 lies wholly outside and is dropped. The ones on 4–6 and 9–12 touch the
    // loaded rows and are kept whole, bounds that reach outside included.
    EXPECT_EQ(MergeAt(loaded, 0), (Bounds{4, 6, 0, 1}));
    EXPECT_EQ(MergeAt(loaded, 1), (Bounds{9, 12, 0, 1}));
}

// A package around one worksheet part of our own making.
std::vector<uint8_t> PackageWithSheet(const std::string& worksheetInner) {
    // The worksheet part is replaced by a bare worksheet in the main namespace around the given
    // markup, while every other part stays as our writer made it.
    BookPtr book = NewXlsxBook();
    book->AddSheet(u"S", nullptr);
    const std::vector<uint8_t> bytes = SaveBytes(book.get());
    ZipReader zip(bytes);
    std::vector<ZipEntry> entries;
    for (const std::string& name : zip.Names()) {
        std::string data = *zip.Read(name);
        if (name == "xl/worksheets/sheet1.xml")
            data = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                   worksheetInner + "</worksheet>";
        entries.push_back({name, data});
    }
    return WriteZip(entries);
}

TEST(XlsxGrid, GridMarkupOfOtherWritersReadsAsSpreadsheetProgramsReadIt) {
    const std::vector<uint8_t> bytes = PackageWithSheet(
        "<sheetPr><outlinePr summaryBelow=\"false\"/></sheetPr>"
        "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"20\"/>"
        "<cols><col min=\"3\" max=\"2\" width=\"40\"/>"  // inverted: left out
        "<col min=\"5\" max=\"20000\" width=\"9\" customWidth=\"true\" outlineLevel=\"12\"/>"  // clipped,
                                                                                               // level 7
        "<col min=\"6\" max=\"6\" width=\"50\" customWidth=\"1\"/></cols>"  // overlaps: left out
        "<sheetData><row r=\"2\" ht=\"40\"/>"                               // not custom: fitted again
        "<row r=\"3\" ht=\"33\" customHeight=\"1\" s=\"99\"/>"              // style without customFormat
        "<row r=\"4\" hidden=\"true\" outlineLevel=\"-2\"/></sheetData>"
        "<mergeCells><mergeCell ref=\"C3:A1\"/><mergeCell ref=\"B2:D4\"/><mergeCell "
        "ref=\"F6\"/></mergeCells>");
    BookPtr book = LoadBytes(bytes);
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->GroupSummaryBelow());
    EXPECT_TRUE(sheet->GroupSummaryRight());
    // Base width 10 of a 7-pixel digit: 75 pixels with padding, 80 as a multiple of 8: 10.71 characters.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), 10.71);
    // No row sets a custom height, so zero-based row 0 takes defaultRowHeight 20.
    EXPECT_DOUBLE_EQ(sheet->RowHeight(0), 20);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(2), 10.71);
    // The range min 5 .. max 20000 is cut to the last column, index 16383. Its width 9 includes
    // padding: 9 × 7 = 63 pixels, less 5 is 58, over 7 is 8.29 characters.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(4), 8.29);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(16383), 8.29);
    // Column index 5 lies inside the clipped range, whose level 12 is limited to 7. The
    // overlapping single-column entry is ignored.
    EXPECT_EQ(GridOf(sheet).columns.At(5).outlineLevel, 7);
    EXPECT_DOUBLE_EQ(sheet->RowHeight(1), 20);
    EXPECT_DOUBLE_EQ(sheet->RowHeight(2), 33);
    // The row's style 99 is ignored without customFormat, so the row has no format. The negative
    // outline level on the next row reads as 0.
    EXPECT_EQ(GridOf(sheet).rows.At(2).format, 0u);
    EXPECT_TRUE(sheet->RowHidden(3));
    EXPECT_EQ(GridOf(sheet).rows.At(3).outlineLevel, 0);
    EXPECT_EQ(sheet->MergeSize(), 2) << "the overlapping B2:D4 gives way to the earlier A1:C3";
    // The reversed reference C3:A1 is put in order as A1:C3, and the single-cell F6 is kept as a
    // one-cell range.
    EXPECT_EQ(MergeAt(sheet, 0), (Bounds{0, 2, 0, 2}));
    EXPECT_EQ(MergeAt(sheet, 1), (Bounds{5, 5, 5, 5}));
}

TEST(XlsxGrid, AMergedRangeThatIsNoRangeRefusesTheLoad) {
    // XFE is one column past the last, row 0 does not exist, an empty reference names nothing, and
    // three parts make no range: each must refuse the whole load.
    for (const char* ref : {"A1:XFE2", "A0:B2", "", "A1:B2:C3"}) {
        SCOPED_TRACE(ref);
        const std::vector<uint8_t> bytes = PackageWithSheet(
            std::string("<sheetData/><mergeCells><mergeCell ref=\"") + ref + "\"/></mergeCells>");
        BookPtr book = NewXlsxBook();
        EXPECT_FALSE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1));
        EXPECT_THAT(std::string(book->ErrorMessage()), HasSubstr("a merged range is not a range of cells"));
    }
}

}  // namespace
}  // namespace kit::xlsx::testing

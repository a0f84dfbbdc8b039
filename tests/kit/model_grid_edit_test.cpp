// Clearing ranges and inserting and removing rows and columns: what moves with the rows and columns
// (cells, formulas of every sheet, row and column records, merged ranges, comments), what is refused,
// and the used range.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "kit/format.h"
#include "model/sheet.h"
#include "model_test_support.h"

namespace kit {
namespace {

using testing::BookPtr;
using ::testing::HasSubstr;
using testing::Message;
using testing::NewXls;
using testing::NewXlsx;
using testing::Text;

enum class Edit { InsertRows, RemoveRows, InsertCols, RemoveCols };

// Forwards an inclusive first..last range to the matching sheet edit, always passing true as the
// last argument, and returns the sheet's result. The closing false is reached only for a value
// outside the four enumerators.
bool Apply(ISheetT* sheet, Edit edit, int32_t first, int32_t last) {
    switch (edit) {
        case Edit::InsertRows:
            return sheet->InsertRow(first, last, true);
        case Edit::RemoveRows:
            return sheet->RemoveRow(first, last, true);
        case Edit::InsertCols:
            return sheet->InsertCol(first, last, true);
        case Edit::RemoveCols:
            return sheet->RemoveCol(first, last, true);
    }
    return false;
}

// A formula on the edited sheet "Data" or on "Report", before and after an edit of "Data".
TEST(ModelGridEdit, FormulasOfEverySheetFollowTheCellsTheyName) {
    // Each case names the sheet that holds the formula, its text before the edit, the edit applied
    // to "Data" with its inclusive range, and the text expected after it.
    struct Case {
        const char16_t* sheet;
        const char16_t* before;
        Edit edit;
        int32_t first;
        int32_t last;
        const char16_t* after;
    };
    // Worked rows, with 0-based rows where row 4 is A5. Inserting rows 4-5 inside A1:A10 grows it
    // by two to A12. Removing rows 4-6 turns A5 into #REF! and pulls A9 up three rows to A6.
    // Absolute $B$3 moves like a relative reference. A reference on "Report" to its own cells
    // stays put. Quoted sheet names keep their quotes, and the text literal "A5" is not rewritten.
    const Case cases[] = {
        {u"Data", u"SUM(A1:A10)", Edit::InsertRows, 4, 5, u"SUM(A1:A12)"},
        {u"Data", u"A5*2", Edit::InsertRows, 0, 0, u"A6*2"},
        {u"Data", u"$B$3+B2", Edit::InsertRows, 2, 2, u"$B$4+B2"},
        {u"Data", u"A5", Edit::RemoveRows, 4, 4, u"#REF!"},
        {u"Data", u"A5+A9", Edit::RemoveRows, 4, 6, u"#REF!+A6"},
        {u"Data", u"SUM(A3:A10)", Edit::RemoveRows, 4, 5, u"SUM(A3:A8)"},
        {u"Data", u"C1+D1", Edit::InsertCols, 2, 3, u"E1+F1"},
        {u"Data", u"C1+D1", Edit::RemoveCols, 2, 2, u"#REF!+C1"},
        {u"Data", u"Report!A5+A5", Edit::InsertRows, 0, 0, u"Report!A5+A6"},
        {u"Report", u"Data!A5+A5", Edit::InsertRows, 0, 0, u"Data!A6+A5"},
        {u"Report", u"SUM(Data!B2:D2)", Edit::RemoveCols, 2, 2, u"SUM(Data!B2:C2)"},
        {u"Report", u"'Data'!A5", Edit::RemoveRows, 4, 4, u"'Data'!#REF!"},
        {u"Report", u"\"A5\"&Data!A5", Edit::InsertRows, 1, 1, u"\"A5\"&Data!A6"},
    };
    // Every case gets a fresh book so edits never pile up, and the trace prints the case's index
    // in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        BookPtr book = NewXlsx();
        ISheetT* data = book->AddSheet(u"Data", nullptr);
        ISheetT* report = book->AddSheet(u"Report", nullptr);
        ISheetT* host = std::u16string(c.sheet) == u"Data" ? data : report;
        // The formula stands far right and below, so no edit of these cases moves or removes its cell.
        ASSERT_TRUE(host->WriteFormula(100, 100, c.before, nullptr));
        // The book's message is streamed on failure so a refused edit says why.
        ASSERT_TRUE(Apply(data, c.edit, c.first, c.last)) << Message(*book);
        // Only a formula on "Data" has its own cell shifted. On "Report" it stays at (100, 100).
        const bool moved = host == data;
        // The cell shifts by the number of rows edited, last - first + 1. For example, InsertRows
        // 4-5 puts it at row 102 and RemoveRows 4-6 at row 97. Columns work the same way.
        const int32_t row = moved && c.edit == Edit::InsertRows   ? 100 + (c.last - c.first + 1)
                            : moved && c.edit == Edit::RemoveRows ? 100 - (c.last - c.first + 1)
                                                                  : 100;
        const int32_t col = moved && c.edit == Edit::InsertCols   ? 100 + (c.last - c.first + 1)
                            : moved && c.edit == Edit::RemoveCols ? 100 - (c.last - c.first + 1)
                                                                  : 100;
        EXPECT_EQ(Text(host->ReadFormula(row, col, nullptr)), c.after);
    }
}

// Each test gets a fresh XLSX book with one sheet "Data". grid() reaches the concrete Sheet's row
// and column records, which the interface does not expose.
class GridEditTest : public ::testing::Test {
  protected:
    const SheetGrid& grid() const { return dynamic_cast<Sheet*>(sheet)->grid(); }

    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
};

// Inserting rows 3-4 adds two rows. Row 3's cells, comment and record (height 30, hidden) land on
// row 5. A comment on an empty cell moves too, from row 5 to 7. The merge over rows 2-4 grows to
// 2-6, and the one on row 6 moves to 8.
TEST_F(GridEditTest, InsertedRowsMoveCellsRecordsMergesAndComments) {
    sheet->WriteNum(1, 0, 1, nullptr);
    sheet->WriteNum(3, 0, 3, nullptr);
    sheet->WriteStr(3, 2, u"three", nullptr, CellType::String);
    sheet->WriteComment(3, 2, u"note", u"Ann", 129, 75);
    sheet->WriteComment(5, 5, u"on an empty cell", u"", 129, 75);
    ASSERT_TRUE(sheet->SetRow(3, 30, nullptr, true));
    ASSERT_TRUE(sheet->SetRow(1, 11, nullptr, false));
    ASSERT_TRUE(sheet->SetMerge(2, 4, 0, 1));  // runs across the insertion: grows
    ASSERT_TRUE(sheet->SetMerge(6, 6, 0, 3));  // below it: moves

    ASSERT_TRUE(sheet->InsertRow(3, 4, true)) << Message(*book);
    // A successful edit leaves the book's message at "ok".
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_EQ(sheet->ReadNum(1, 0, nullptr), 1);
    EXPECT_EQ(sheet->CellType(3, 0), CellType::Empty);
    EXPECT_EQ(sheet->ReadNum(5, 0, nullptr), 3);
    EXPECT_EQ(Text(sheet->ReadStr(5, 2, nullptr)), u"three");
    EXPECT_EQ(Text(sheet->ReadComment(5, 2)), u"note");
    EXPECT_EQ(Text(sheet->ReadComment(7, 5)), u"on an empty cell");
    EXPECT_EQ(sheet->ReadComment(3, 2), nullptr);
    EXPECT_DOUBLE_EQ(sheet->RowHeight(5), 30);
    EXPECT_TRUE(sheet->RowHidden(5));
    // The inserted row has no record, so it reports the default height and is not hidden.
    EXPECT_DOUBLE_EQ(sheet->RowHeight(3), 15);
    EXPECT_FALSE(sheet->RowHidden(3));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(1), 11);
    std::array<int32_t, 4> b{};
    // Merge reads ranges by index, in the order they were made.
    ASSERT_TRUE(sheet->Merge(0, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b, (std::array<int32_t, 4>{2, 6, 0, 1}));
    ASSERT_TRUE(sheet->Merge(1, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b, (std::array<int32_t, 4>{8, 8, 0, 3}));
}

// Removing rows 2-4 takes three rows. Row 5's value lands on row 2 and row 7's on row 4. The
// formula at (7,2) moves to row 4, and its reference B8 follows to B5. The comment on row 3 goes
// and the one on row 6 lands on row 3. The merge inside rows 3-4 is dropped, and the one over rows
// 1-5 keeps rows 1-2. The group over rows 5-6 becomes rows 2-3.
TEST_F(GridEditTest, RemovedRowsTakeTheirCellsAndTheRestMovesUp) {
    for (int32_t row = 0; row < 8; ++row) sheet->WriteNum(row, 1, row, nullptr);
    sheet->WriteFormula(7, 2, u"B8*2", nullptr);
    sheet->WriteComment(3, 1, u"goes", u"", 129, 75);
    sheet->WriteComment(6, 1, u"stays", u"", 129, 75);
    ASSERT_TRUE(sheet->SetRow(2, 40, nullptr, false));
    ASSERT_TRUE(sheet->SetRow(6, 50, nullptr, false));
    ASSERT_TRUE(sheet->SetMerge(3, 4, 3, 4));  // inside the removed rows: goes
    ASSERT_TRUE(sheet->SetMerge(1, 5, 5, 5));  // loses three rows
    ASSERT_TRUE(sheet->GroupRows(5, 6, false));

    ASSERT_TRUE(sheet->RemoveRow(2, 4, false)) << Message(*book);
    EXPECT_EQ(sheet->ReadNum(1, 1, nullptr), 1);
    EXPECT_EQ(sheet->ReadNum(2, 1, nullptr), 5);
    EXPECT_EQ(sheet->ReadNum(4, 1, nullptr), 7);
    EXPECT_EQ(sheet->CellType(5, 1), CellType::Empty);
    EXPECT_EQ(Text(sheet->ReadFormula(4, 2, nullptr)), u"B5*2");
    EXPECT_EQ(Text(sheet->ReadComment(3, 1)), u"stays");
    EXPECT_EQ(sheet->CellType(5, 2), CellType::Empty);
    // Row 2's record (height 40) was removed with the row, so the new row 2 is the old row 5 with
    // no record.
    EXPECT_DOUBLE_EQ(sheet->RowHeight(2), 15) << "row 2's record went with it";
    EXPECT_DOUBLE_EQ(sheet->RowHeight(3), 50);
    EXPECT_EQ(grid().rows.At(2).outlineLevel, 1);
    EXPECT_EQ(grid().rows.At(3).outlineLevel, 1);
    EXPECT_EQ(sheet->MergeSize(), 1);
    std::array<int32_t, 4> b{};
    ASSERT_TRUE(sheet->Merge(0, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b, (std::array<int32_t, 4>{1, 2, 5, 5}));
    // The last used row is 4, and LastRow reports one past it, as the used-range test shows.
    EXPECT_EQ(sheet->LastRow(), 5);
}

// Inserting columns 1-2 shifts every column from 1 on by two. The cell at column 3 goes to 5, the
// cell and comment at column 5 go to 7, and the width record for columns 3-5 becomes 5-7. Removing
// columns 5-6 then takes the cell at (0,5). It pulls column 7 back to 5 and shrinks the width
// record to column 5 alone. The merge's columns go from 2-4 to 4-6 and then to 4-4.
TEST_F(GridEditTest, ColumnsMoveWithTheirRecords) {
    sheet->WriteNum(0, 0, 10, nullptr);
    sheet->WriteNum(0, 3, 13, nullptr);
    sheet->WriteNum(2, 5, 25, nullptr);
    sheet->WriteComment(2, 5, u"F3", u"", 129, 75);
    ASSERT_TRUE(sheet->SetCol(3, 5, 20, nullptr, false));
    ASSERT_TRUE(sheet->SetCol(6, 6, 30, nullptr, true));
    ASSERT_TRUE(sheet->SetMerge(4, 5, 2, 4));

    ASSERT_TRUE(sheet->InsertCol(1, 2, true));
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 10);
    EXPECT_EQ(sheet->ReadNum(0, 5, nullptr), 13);
    EXPECT_EQ(sheet->ReadNum(2, 7, nullptr), 25);
    EXPECT_EQ(Text(sheet->ReadComment(2, 7)), u"F3");
    // Column 4 was column 2 before the insertion and has no record, so it shows the default width
    // of 8.43.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(4), 8.43);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(5), 20);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(7), 20);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(8), 30);
    EXPECT_TRUE(sheet->ColHidden(8));

    ASSERT_TRUE(sheet->RemoveCol(5, 6, true));
    EXPECT_EQ(sheet->CellType(0, 5), CellType::Empty);
    EXPECT_EQ(sheet->ReadNum(2, 5, nullptr), 25);
    EXPECT_EQ(Text(sheet->ReadComment(2, 5)), u"F3");
    EXPECT_DOUBLE_EQ(sheet->ColWidth(5), 20);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(6), 30);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(7), 8.43);
    std::array<int32_t, 4> b{};
    ASSERT_TRUE(sheet->Merge(0, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b, (std::array<int32_t, 4>{4, 5, 4, 4}));
    // The last used column is 5, from the cell at (2,5), so LastCol reports 6.
    EXPECT_EQ(sheet->LastCol(), 6);
}

TEST_F(GridEditTest, AnInsertionThatWouldPushContentOffTheGridIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(ISheetT*)> fill;
        Edit edit;
        int32_t first;
        int32_t last;
        const char* message;
    };
    // Each case puts content where the insertion would push it past the grid's last row (1048575)
    // or column (16383). For example, a comment on row 1048574 with two rows inserted would land
    // on row 1048576.
    const Case cases[] = {
        {"a cell in the last row", [](ISheetT* s) { s->WriteNum(1048575, 0, 1, nullptr); }, Edit::InsertRows,
         0, 0,
         "inserting 1 row at row 0 would push what row 1048575 holds past the last row of the XLSX grid "
         "(1048575)"},
        {"a comment near the end", [](ISheetT* s) { s->WriteComment(1048574, 0, u"c", u"", 129, 75); },
         Edit::InsertRows, 5, 6, "inserting 2 rows at row 5 would push what row 1048574 holds"},
        {"a merged range in the last columns", [](ISheetT* s) { s->SetMerge(0, 1, 16382, 16383); },
         Edit::InsertCols, 16382, 16382, "would push what column 16383 holds past the last column"},
        {"a cell in the last column",
         [](ISheetT* s) { s->WriteStr(7, 16383, u"x", nullptr, CellType::String); }, Edit::InsertCols, 0, 0,
         "past the last column of the XLSX grid (16383)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookPtr b = NewXlsx();
        ISheetT* s = b->AddSheet(u"S", nullptr);
        // The formula gives the refusal something to rewrite, so the comparison below also shows
        // its references were left alone.
        s->WriteFormula(0, 1, u"B2+C3", nullptr);
        c.fill(s);
        // The cell store and grid are copied by value, so the comparisons show that a refused
        // insertion changes neither cells nor records.
        const CellStore before = dynamic_cast<Sheet*>(s)->cells();
        const SheetGrid gridBefore = dynamic_cast<Sheet*>(s)->grid();
        EXPECT_FALSE(Apply(s, c.edit, c.first, c.last));
        EXPECT_THAT(Message(*b), HasSubstr(c.message));
        EXPECT_TRUE(dynamic_cast<Sheet*>(s)->cells() == before);
        EXPECT_TRUE(dynamic_cast<Sheet*>(s)->grid() == gridBefore);
    }
    // Content before the insertion point does not move, so the same sheet takes an insertion after it.
    sheet->WriteNum(1048575, 0, 1, nullptr);
    sheet->WriteNum(5, 0, 1, nullptr);
    EXPECT_FALSE(sheet->InsertRow(2, 2, true));
    // Removing the last row deletes the cell that blocked the insertion.
    sheet->RemoveRow(1048575, 1048575, true);
    EXPECT_TRUE(sheet->InsertRow(2, 2, true)) << Message(*book);
    // The value on row 5 sits after the insertion point and moves down by one.
    EXPECT_EQ(sheet->ReadNum(6, 0, nullptr), 1);
}

// Row and column records are not a reason to refuse. The part pushed past the grid is simply cut
// off. The record on the last row vanishes. The width record for columns 16000-16383 becomes
// 16100-16383 after 100 columns are inserted at 0.
TEST_F(GridEditTest, RowAndColumnRecordsPushedPastTheGridAreDropped) {
    ASSERT_TRUE(sheet->SetRow(1048575, 30, nullptr, false));
    ASSERT_TRUE(sheet->SetCol(16000, 16383, 12, nullptr, false));
    ASSERT_TRUE(sheet->InsertRow(0, 0, true));
    ASSERT_TRUE(sheet->InsertCol(0, 99, true));
    EXPECT_TRUE(grid().rows.records().empty());
    EXPECT_DOUBLE_EQ(sheet->ColWidth(16099), 8.43);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(16100), 12);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(16383), 12);
}

// Ranges are checked before anything changes. The message names the format's grid: XLSX has
// columns 0-16383, XLS has rows 0-65535 and columns 0-255. A one-row range says "is outside", a
// wider one says "reach outside".
TEST_F(GridEditTest, BadRangesAreRefused) {
    EXPECT_FALSE(sheet->InsertRow(5, 4, true));
    EXPECT_EQ(Message(*book), "rows 5-4 are inverted: the first comes after the last");
    EXPECT_FALSE(sheet->RemoveCol(-1, 3, true));
    EXPECT_EQ(Message(*book), "columns -1-3 reach outside the XLSX grid: columns 0-16383");
    BookPtr xls = NewXls();
    ISheetT* s = xls->AddSheet(u"S", nullptr);
    EXPECT_FALSE(s->RemoveRow(65536, 65536, true));
    EXPECT_EQ(Message(*xls), "row 65536 is outside the XLS grid: rows 0-65535");
    EXPECT_FALSE(s->InsertCol(0, 256, true));
    EXPECT_EQ(Message(*xls), "columns 0-256 reach outside the XLS grid: columns 0-255");
}

// The range cleared is rows 1-2 and columns 1-2 of a 4x4 block of formatted numbers. The cells
// around it, such as (1,0), (2,3) and (3,3), must keep their values. The comment at (0,0) must
// stay.
TEST_F(GridEditTest, ClearRemovesValuesFormulasFormatsAndCommentsOfTheRangeOnly) {
    IFormatT* format = book->AddFormat(nullptr);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 4; ++col) sheet->WriteNum(row, col, row * 10 + col, format);
    sheet->WriteFormula(1, 1, u"A1", nullptr);
    sheet->WriteComment(1, 2, u"goes", u"", 129, 75);
    sheet->WriteComment(0, 0, u"stays", u"", 129, 75);
    ASSERT_TRUE(sheet->SetMerge(1, 2, 1, 2));
    sheet->Clear(1, 2, 1, 2);
    EXPECT_EQ(Message(*book), "ok");
    for (int32_t row = 1; row <= 2; ++row)
        for (int32_t col = 1; col <= 2; ++col)
            EXPECT_EQ(sheet->CellType(row, col), CellType::Empty) << row << col;
    EXPECT_FALSE(sheet->IsFormula(1, 1));
    EXPECT_EQ(sheet->ReadComment(1, 2), nullptr);
    EXPECT_EQ(Text(sheet->ReadComment(0, 0)), u"stays");
    EXPECT_EQ(sheet->ReadNum(1, 0, nullptr), 10);
    EXPECT_EQ(sheet->ReadNum(3, 3, nullptr), 33);
    EXPECT_EQ(sheet->ReadNum(2, 3, nullptr), 23);
    EXPECT_EQ(sheet->MergeSize(), 1) << "clearing cells keeps the merged ranges";
}

// The end of a clear may run to the XLSX bounds even on an XLS sheet, which clears the whole
// sheet, including the cell at (65535,255) and the comment. The start must lie inside the XLS
// grid, and the range must not be inverted. Each refused clear leaves the cell at (3,3) alone.
TEST(ModelGridClear, TheXlsxGridsBoundsClearAWholeXlsSheetAndBadStartsAreRefused) {
    BookPtr book = NewXls();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    sheet->WriteNum(65535, 255, 1, nullptr);
    sheet->WriteNum(0, 0, 1, nullptr);
    sheet->WriteComment(300, 20, u"c", u"", 129, 75);
    sheet->Clear(0, 1048575, 0, 16383);
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_EQ(sheet->CellType(65535, 255), CellType::Empty);
    EXPECT_EQ(sheet->CellType(0, 0), CellType::Empty);
    EXPECT_EQ(sheet->ReadComment(300, 20), nullptr);

    sheet->WriteNum(3, 3, 1, nullptr);
    sheet->Clear(65536, 1048575, 0, 16383);
    EXPECT_EQ(Message(*book),
              "the range to clear starts at row 65536, column 0, outside the XLS grid: rows 0-65535, columns "
              "0-255");
    sheet->Clear(0, 10, -1, 10);
    EXPECT_THAT(Message(*book), HasSubstr("starts at row 0, column -1, outside the XLS grid"));
    sheet->Clear(5, 4, 0, 10);
    EXPECT_EQ(Message(*book),
              "the range to clear, rows 5-4 and columns 0-10, is inverted: a first row or column comes after "
              "the last");
    EXPECT_EQ(sheet->ReadNum(3, 3, nullptr), 1);
}

// The used range is FirstRow, LastRow, FirstCol and LastCol, with both last values one past the
// last used index. An empty sheet gives all zeros, and comments, row records and column records
// never widen it. A single cell at (4,7) gives {4,5,7,8}. A cell in the grid's last row and column
// gives 1048576 and 16384, one past the grid.
TEST(ModelGridUsedRange, CountsEveryCellFormattedBlanksIncludedButNotCommentsOrRecords) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    const auto range = [&] {
        return std::array<int32_t, 4>{sheet->FirstRow(), sheet->LastRow(), sheet->FirstCol(),
                                      sheet->LastCol()};
    };
    EXPECT_EQ(range(), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Message(*book), "ok");
    sheet->WriteComment(50, 50, u"c", u"", 129, 75);
    sheet->SetRow(80, 30, nullptr, false);
    sheet->SetCol(90, 90, 30, nullptr, false);
    EXPECT_EQ(range(), (std::array<int32_t, 4>{0, 0, 0, 0}));
    sheet->WriteNum(4, 7, 1, nullptr);
    EXPECT_EQ(range(), (std::array<int32_t, 4>{4, 5, 7, 8}));
    sheet->WriteNum(9, 2, 1, nullptr);
    EXPECT_EQ(range(), (std::array<int32_t, 4>{4, 10, 2, 8}));
    sheet->WriteBlank(2, 11, book->AddFormat(nullptr));
    EXPECT_EQ(range(), (std::array<int32_t, 4>{2, 10, 2, 12}));
    sheet->WriteNum(1048575, 16383, 1, nullptr);
    EXPECT_EQ(range(), (std::array<int32_t, 4>{2, 1048576, 2, 16384}));
}

// The arguments run first row, first column, last row, last column, and -1 leaves an end open. The
// area is a reference into the grid, so it shows each later call. Each refusal keeps the last
// accepted area, {1,1,9,3}. Calling (0,0,-2,5) is refused as inverted because -2 is not an open
// end and comes before row 0.
TEST(ModelGridAutoFitArea, OpenEndsAreMinusOneAndBadAreasAreRefused) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    const AutoFitArea& area = dynamic_cast<Sheet*>(sheet)->grid().autoFitArea;
    EXPECT_EQ(area, (AutoFitArea{0, 0, -1, -1}));
    sheet->SetAutoFitArea(5, 2, -1, -1);
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_EQ(area, (AutoFitArea{5, 2, -1, -1}));
    sheet->SetAutoFitArea(1, 1, 9, 3);
    EXPECT_EQ(area, (AutoFitArea{1, 1, 9, 3}));

    sheet->SetAutoFitArea(4, 0, 3, -1);
    EXPECT_EQ(Message(*book), "rows 4-3 are inverted: the first comes after the last");
    sheet->SetAutoFitArea(0, -1, -1, -1);
    EXPECT_EQ(Message(*book), "column -1 is outside the XLSX grid: columns 0-16383");
    sheet->SetAutoFitArea(0, 0, -2, 5);
    EXPECT_THAT(Message(*book), HasSubstr("inverted"));
    EXPECT_EQ(area, (AutoFitArea{1, 1, 9, 3}));
}

}  // namespace
}  // namespace kit

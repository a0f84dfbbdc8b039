// Column widths and row heights of a sheet: the defaults of each format and default font, widths and
// heights with their formats and hidden state, and the refusals that leave everything as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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

// Unset widths and heights read as the defaults of the book's default font: Calibri 11 for XLSX,
// Arial 10 for XLS. This holds at near and far rows and columns alike, and reading them leaves the
// message ok.
TEST(ModelGridSizes, UnsetWidthsAndHeightsReadAsTheDefaultsOfTheBooksDefaultFont) {
    struct Case {
        const char* name;
        BookPtr book;
        double width;
        double height;
    };
    Case cases[] = {{"XLSX, Calibri 11", NewXlsx(), 8.43, 15}, {"XLS, Arial 10", NewXls(), 8.43, 12.75}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ISheetT* sheet = c.book->AddSheet(u"S", nullptr);
        EXPECT_DOUBLE_EQ(sheet->ColWidth(0), c.width);
        EXPECT_DOUBLE_EQ(sheet->ColWidth(200), c.width);
        EXPECT_DOUBLE_EQ(sheet->RowHeight(0), c.height);
        EXPECT_DOUBLE_EQ(sheet->RowHeight(60000), c.height);
        EXPECT_EQ(Message(*c.book), "ok");
    }
}

TEST(ModelGridSizes, TheDefaultRowHeightFollowsTheDefaultFont) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    // Changing the default font after the sheet exists changes its unset row heights: Arial 10
    // gives 12.75, and Calibri 20 more than 15.
    book->SetDefaultFont(u"Arial", 10);
    EXPECT_DOUBLE_EQ(sheet->RowHeight(3), 12.75);
    book->SetDefaultFont(u"Calibri", 20);
    EXPECT_GT(sheet->RowHeight(3), 15);
    // Eight 14-pixel digits with their padding, made up to a multiple of 8 pixels: 120 pixels.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(3), 8.21);
}

class GridSizesTest : public ::testing::Test {
  protected:
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Sizes", nullptr);
};

// The width, format and hidden state go to each of columns 2-5. Columns 1 and 6 keep the default
// width and stay visible.
TEST_F(GridSizesTest, SetColGivesEveryColumnOfTheRangeItsWidthFormatAndHiddenState) {
    IFormatT* format = book->AddFormat(nullptr);
    ASSERT_TRUE(sheet->SetCol(2, 5, 20.5, format, true)) << Message(*book);
    EXPECT_EQ(Message(*book), "ok");
    for (int32_t col = 2; col <= 5; ++col) {
        EXPECT_DOUBLE_EQ(sheet->ColWidth(col), 20.5) << col;
        EXPECT_TRUE(sheet->ColHidden(col)) << col;
    }
    EXPECT_DOUBLE_EQ(sheet->ColWidth(1), 8.43);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(6), 8.43);
    EXPECT_FALSE(sheet->ColHidden(6));

    // A second call over part of the range changes that part only.
    ASSERT_TRUE(sheet->SetCol(4, 4, 0, nullptr, false));
    // Width 0 does not hide a column. Hidden is a flag of its own, cleared here by the false
    // argument.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(4), 0);
    EXPECT_FALSE(sheet->ColHidden(4));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(3), 20.5);
    EXPECT_TRUE(sheet->ColHidden(5));
}

TEST_F(GridSizesTest, SetRowGivesHeightAndHiddenState) {
    // Height 0 and the hidden flag are separate too. The untouched row 8 keeps the XLSX default of
    // 15, and the last row, 1048575, takes the largest height, 409.
    ASSERT_TRUE(sheet->SetRow(7, 30.25, nullptr, false));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(7), 30.25);
    EXPECT_FALSE(sheet->RowHidden(7));
    ASSERT_TRUE(sheet->SetRow(7, 0, nullptr, true));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(7), 0);
    EXPECT_TRUE(sheet->RowHidden(7));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(8), 15);
    ASSERT_TRUE(sheet->SetRow(1048575, 409, nullptr, false))
        << "the last row of the grid, the tallest height";
    EXPECT_DOUBLE_EQ(sheet->RowHeight(1048575), 409);
}

// SetRowHidden and SetColHidden change only the flag, so the sizes set before come back unchanged
// when shown again. A row never sized reads its default height while hidden.
TEST_F(GridSizesTest, HiddenStatesOfSingleRowsAndColumnsKeepTheirSizes) {
    ASSERT_TRUE(sheet->SetRow(3, 22, nullptr, false));
    ASSERT_TRUE(sheet->SetCol(3, 3, 14, nullptr, false));
    ASSERT_TRUE(sheet->SetRowHidden(3, true));
    ASSERT_TRUE(sheet->SetColHidden(3, true));
    EXPECT_TRUE(sheet->RowHidden(3));
    EXPECT_TRUE(sheet->ColHidden(3));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(3), 22);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(3), 14);
    ASSERT_TRUE(sheet->SetRowHidden(3, false));
    ASSERT_TRUE(sheet->SetColHidden(3, false));
    EXPECT_FALSE(sheet->RowHidden(3));
    EXPECT_FALSE(sheet->ColHidden(3));
    ASSERT_TRUE(sheet->SetRowHidden(9, true)) << "a row nobody sized can be hidden too";
    EXPECT_TRUE(sheet->RowHidden(9));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(9), 15);
}

// -1 is stored and read back as given; the width is worked out only when the book is saved.
TEST_F(GridSizesTest, AWidthOfMinusOneWaitsForTheSave) {
    ASSERT_TRUE(sheet->SetCol(0, 1, -1, nullptr, false)) << Message(*book);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), -1);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(1), -1);
}

TEST_F(GridSizesTest, ANullFormatKeepsTheFormatAndTheDefaultFormatRemovesIt) {
    IFormatT* format = book->AddFormat(nullptr);
    // The grid stores formats as indexes into the book's format list, and the newest format is the
    // last one, at FormatSize() - 1.
    const SheetGrid& grid = dynamic_cast<Sheet*>(sheet)->grid();
    const uint32_t index = static_cast<uint32_t>(book->FormatSize() - 1);
    ASSERT_TRUE(sheet->SetCol(0, 0, 10, format, false));
    ASSERT_TRUE(sheet->SetRow(0, 20, format, false));
    EXPECT_EQ(grid.columns.At(0).format, index);
    EXPECT_EQ(grid.rows.At(0).format, index);

    // A null format leaves the stored index as it was, while book->Format(0) sets it back to 0.
    // Widths and heights change either way.
    ASSERT_TRUE(sheet->SetCol(0, 0, 12, nullptr, false));
    ASSERT_TRUE(sheet->SetRow(0, 25, nullptr, false));
    EXPECT_EQ(grid.columns.At(0).format, index);
    EXPECT_EQ(grid.rows.At(0).format, index);

    ASSERT_TRUE(sheet->SetCol(0, 0, 12, book->Format(0), false));
    ASSERT_TRUE(sheet->SetRow(0, 25, book->Format(0), false));
    EXPECT_EQ(grid.columns.At(0).format, 0u);
    EXPECT_EQ(grid.rows.At(0).format, 0u);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), 12);
    EXPECT_DOUBLE_EQ(sheet->RowHeight(0), 25);
}

TEST_F(GridSizesTest, RefusalsSayWhyAndChangeNothing) {
    // Column 1 and row 1 get sizes and hidden flags first, so the checks after the loop show that
    // no refusal changed them.
    ASSERT_TRUE(sheet->SetCol(1, 1, 11, nullptr, true));
    ASSERT_TRUE(sheet->SetRow(1, 21, nullptr, true));
    BookPtr other = NewXlsx();
    // A format from a second book, which both SetCol and SetRow refuse.
    IFormatT* foreign = other->AddFormat(nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case {
        const char* name;
        std::function<bool()> call;
        const char* message;
    };
    // Widths run 0-255 and heights 0-409, each message naming the value given, NaN and infinity
    // included. XLSX columns run 0-16383 and rows 0-1048575. The last case shows that a read
    // outside the grid also fails and leaves a message.
    const Case cases[] = {
        {"negative width", [&] { return sheet->SetCol(1, 1, -2, nullptr, false); },
         "a column width must be 0-255 characters, or -1 to fit the column to its cells; -2 was given"},
        {"NaN width", [&] { return sheet->SetCol(1, 1, nan, nullptr, false); }, "nan was given"},
        {"infinite width", [&] { return sheet->SetCol(1, 1, inf, nullptr, false); }, "inf was given"},
        {"too wide", [&] { return sheet->SetCol(1, 1, 255.5, nullptr, false); }, "255.5 was given"},
        {"columns past the grid", [&] { return sheet->SetCol(16383, 16384, 5, nullptr, false); },
         "columns 16383-16384 reach outside the XLSX grid: columns 0-16383"},
        {"negative column", [&] { return sheet->SetCol(-1, -1, 5, nullptr, false); },
         "column -1 is outside the XLSX grid: columns 0-16383"},
        {"inverted columns", [&] { return sheet->SetCol(3, 1, 5, nullptr, false); },
         "columns 3-1 are inverted: the first comes after the last"},
        {"format of another book", [&] { return sheet->SetCol(1, 1, 5, foreign, false); },
         "the format belongs to another workbook"},
        {"negative height", [&] { return sheet->SetRow(1, -1, nullptr, false); },
         "a row height must be 0-409 points; -1 was given"},
        {"NaN height", [&] { return sheet->SetRow(1, nan, nullptr, false); }, "nan was given"},
        {"too tall", [&] { return sheet->SetRow(1, 409.5, nullptr, false); }, "409.5 was given"},
        {"row past the grid", [&] { return sheet->SetRow(1048576, 5, nullptr, false); },
         "row 1048576 is outside the XLSX grid: rows 0-1048575"},
        {"row format of another book", [&] { return sheet->SetRow(1, 5, foreign, false); },
         "the format belongs to another workbook"},
        {"hide a row past the grid", [&] { return sheet->SetRowHidden(-3, true); }, "row -3 is outside"},
        {"hide a column past the grid", [&] { return sheet->SetColHidden(16384, true); },
         "column 16384 is outside"},
        {"read a row past the grid", [&] { return sheet->RowHidden(1048576); }, "row 1048576 is outside"},
    };
    // Every call must return false and leave a message containing its text; HasSubstr allows the
    // longer full messages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call());
        EXPECT_THAT(Message(*book), HasSubstr(c.message));
    }
    EXPECT_DOUBLE_EQ(sheet->ColWidth(1), 11);
    EXPECT_TRUE(sheet->ColHidden(1));
    EXPECT_DOUBLE_EQ(sheet->RowHeight(1), 21);
    EXPECT_TRUE(sheet->RowHidden(1));
    // Reading the width of a column outside the grid gives 0 and leaves a message.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(16384), 0);
    EXPECT_THAT(Message(*book), HasSubstr("column 16384 is outside"));
}

// An XLS sheet's grid ends at column 255 and row 65535. One past either is refused, with the XLS
// limits in the message.
TEST(ModelGridSizes, XlsSheetsEndAtTheirSmallerGrid) {
    BookPtr book = NewXls();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    EXPECT_TRUE(sheet->SetCol(255, 255, 3, nullptr, false));
    EXPECT_FALSE(sheet->SetCol(255, 256, 3, nullptr, false));
    EXPECT_EQ(Message(*book), "columns 255-256 reach outside the XLS grid: columns 0-255");
    EXPECT_TRUE(sheet->SetRow(65535, 3, nullptr, false));
    EXPECT_FALSE(sheet->SetRow(65536, 3, nullptr, false));
    EXPECT_EQ(Message(*book), "row 65536 is outside the XLS grid: rows 0-65535");
}

// After its sheet is deleted, the kept pointer still takes calls. Each grid operation fails with a
// message naming the sheet as deleted.
TEST(ModelGridSizes, ADeletedSheetRefusesGridOperations) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Gone", nullptr);
    book->AddSheet(u"Stays", nullptr);
    ASSERT_TRUE(book->DelSheet(0));
    EXPECT_FALSE(sheet->SetCol(0, 0, 5, nullptr, false));
    EXPECT_THAT(Message(*book), HasSubstr("sheet \"Gone\" was deleted"));
    EXPECT_FALSE(sheet->SetMerge(0, 1, 0, 1));
    EXPECT_THAT(Message(*book), HasSubstr("was deleted"));
    EXPECT_FALSE(sheet->InsertRow(0, 0, true));
    EXPECT_THAT(Message(*book), HasSubstr("was deleted"));
}

// The copy takes widths, hidden flags, heights, merges, row groups and the summary setting.
// Grouping rows 5-6 with true leaves row 5 hidden in the copy.
TEST(ModelGridSizes, ACopiedSheetTakesTheGridAndKeepsItsOwn) {
    BookPtr book = NewXlsx();
    ISheetT* source = book->AddSheet(u"Source", nullptr);
    ASSERT_TRUE(source->SetCol(1, 1, 30, nullptr, true));
    ASSERT_TRUE(source->SetRow(2, 40, nullptr, false));
    ASSERT_TRUE(source->SetMerge(0, 1, 0, 1));
    ASSERT_TRUE(source->GroupRows(5, 6, true));
    source->SetGroupSummaryRight(false);
    ISheetT* copy = book->AddSheet(u"Copy", source);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->ColWidth(1), 30);
    EXPECT_TRUE(copy->ColHidden(1));
    EXPECT_DOUBLE_EQ(copy->RowHeight(2), 40);
    EXPECT_EQ(copy->MergeSize(), 1);
    EXPECT_TRUE(copy->RowHidden(5));
    EXPECT_FALSE(copy->GroupSummaryRight());

    // Changes to the copy leave the source as it was: its width stays 30 and its merge stays.
    ASSERT_TRUE(copy->SetCol(1, 1, 5, nullptr, false));
    ASSERT_TRUE(copy->DelMergeByIndex(0));
    EXPECT_DOUBLE_EQ(source->ColWidth(1), 30);
    EXPECT_EQ(source->MergeSize(), 1);
}

}  // namespace
}  // namespace kit

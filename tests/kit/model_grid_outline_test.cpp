// Outline groups of rows and columns: levels that deepen with each group up to 7, collapsed groups
// that hide their rows or columns and mark the summary next to them on the side the sheet says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/sheet.h"
#include "model_test_support.h"

namespace kit {
namespace {

using testing::BookPtr;
using ::testing::HasSubstr;
using testing::Message;
using testing::NewXls;
using testing::NewXlsx;

// Level and ColLevel read the outline level from the concrete grid's row and column records.
class OutlineTest : public ::testing::Test {
  protected:
    const SheetGrid& grid() const { return dynamic_cast<Sheet*>(sheet)->grid(); }
    int Level(uint32_t row) const { return grid().rows.At(row).outlineLevel; }
    int ColLevel(uint32_t col) const { return grid().columns.At(col).outlineLevel; }

    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Outline", nullptr);
};

// Both summary sides start below and right, and each setter changes only its own side.
TEST_F(OutlineTest, SummarySidesDefaultToBelowAndRightAndCanChange) {
    EXPECT_TRUE(sheet->GroupSummaryBelow());
    EXPECT_TRUE(sheet->GroupSummaryRight());
    sheet->SetGroupSummaryBelow(false);
    EXPECT_EQ(Message(*book), "ok");
    sheet->SetGroupSummaryRight(false);
    EXPECT_FALSE(sheet->GroupSummaryBelow());
    EXPECT_FALSE(sheet->GroupSummaryRight());
    sheet->SetGroupSummaryBelow(true);
    EXPECT_TRUE(sheet->GroupSummaryBelow());
    EXPECT_FALSE(sheet->GroupSummaryRight());
}

// Each group adds one level to every row it covers, so rows 4-5 in both groups reach 2. Rows
// outside every group stay at 0.
TEST_F(OutlineTest, NestedGroupsDeepenEachRowByOne) {
    ASSERT_TRUE(sheet->GroupRows(2, 9, false));
    ASSERT_TRUE(sheet->GroupRows(4, 5, false));
    EXPECT_EQ(Level(1), 0);
    EXPECT_EQ(Level(2), 1);
    EXPECT_EQ(Level(4), 2);
    EXPECT_EQ(Level(5), 2);
    EXPECT_EQ(Level(6), 1);
    EXPECT_EQ(Level(10), 0);
    EXPECT_FALSE(sheet->RowHidden(4)) << "an expanded group shows its rows";
    EXPECT_FALSE(grid().rows.At(10).collapsed);
}

// The summary row is the one just past the group on the chosen side. For rows 3-7 that is row 8
// when the summary is below, or row 2 when it is above. It is marked collapsed but stays visible
// and outside the group. The row on the other side is not marked.
TEST_F(OutlineTest, ACollapsedGroupHidesItsRowsAndMarksTheSummaryRow) {
    struct Case {
        bool below;
        uint32_t summary;
        uint32_t other;
    };
    for (Case c : {Case{true, 8, 2}, Case{false, 2, 8}}) {
        SCOPED_TRACE(c.below ? "summary below" : "summary above");
        BookPtr b = NewXlsx();
        ISheetT* s = b->AddSheet(u"S", nullptr);
        s->SetGroupSummaryBelow(c.below);
        ASSERT_TRUE(s->GroupRows(3, 7, true)) << Message(*b);
        for (int32_t row = 3; row <= 7; ++row) EXPECT_TRUE(s->RowHidden(row)) << row;
        const SheetGrid& g = dynamic_cast<Sheet*>(s)->grid();
        EXPECT_TRUE(g.rows.At(c.summary).collapsed);
        EXPECT_FALSE(s->RowHidden(static_cast<int32_t>(c.summary)));
        EXPECT_FALSE(g.rows.At(c.other).collapsed);
        EXPECT_EQ(g.rows.At(c.summary).outlineLevel, 0);
    }
}

// With the summary on the right, the group of columns 2-4 marks column 5. After switching to the
// left, the group of columns 10-11 marks column 9, and column 12 is not marked.
TEST_F(OutlineTest, ACollapsedGroupOfColumnsMarksTheSummaryColumnOnItsSide) {
    ASSERT_TRUE(sheet->GroupCols(2, 4, true));
    for (int32_t col = 2; col <= 4; ++col) {
        EXPECT_TRUE(sheet->ColHidden(col)) << col;
        EXPECT_EQ(ColLevel(static_cast<uint32_t>(col)), 1);
    }
    EXPECT_TRUE(grid().columns.At(5).collapsed);
    EXPECT_FALSE(grid().columns.At(1).collapsed);

    sheet->SetGroupSummaryRight(false);
    ASSERT_TRUE(sheet->GroupCols(10, 11, true));
    EXPECT_TRUE(grid().columns.At(9).collapsed);
    EXPECT_FALSE(grid().columns.At(12).collapsed);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(3), 8.43) << "grouping leaves widths alone";
}

// A group ending on the grid's last row with the summary below has no summary row to mark. Neither
// does a group starting at row 0 with the summary above, or a group ending on the last column.
// Each is still accepted and hides its rows or columns.
TEST_F(OutlineTest, AGroupAtTheEdgeOfTheGridHasNoSummaryToMark) {
    ASSERT_TRUE(sheet->GroupRows(1048570, 1048575, true));
    EXPECT_TRUE(sheet->RowHidden(1048575));
    sheet->SetGroupSummaryBelow(false);
    ASSERT_TRUE(sheet->GroupRows(0, 3, true));
    EXPECT_TRUE(sheet->RowHidden(0));
    ASSERT_TRUE(sheet->GroupCols(16380, 16383, true));
    EXPECT_EQ(Message(*book), "ok");
}

// Seven groups over rows 5-6 bring them to level 7. Grouping rows 0-5 would take row 5 to 8, so
// the whole call is refused and row 0 is neither grouped nor hidden. Rows 0-4 avoid the deep rows
// and group fine. Columns follow the same rule.
TEST_F(OutlineTest, AnEighthLevelIsRefusedAndNothingChanges) {
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(sheet->GroupRows(5, 6, false)) << i;
    EXPECT_EQ(Level(5), 7);
    EXPECT_FALSE(sheet->GroupRows(0, 5, true));
    EXPECT_EQ(Message(*book), "the rows are already grouped 7 levels deep, the most outlines allow");
    EXPECT_EQ(Level(0), 0);
    EXPECT_FALSE(sheet->RowHidden(0));
    EXPECT_EQ(Level(5), 7);
    ASSERT_TRUE(sheet->GroupRows(0, 4, false)) << "rows beside the deep ones still group";

    for (int i = 0; i < 7; ++i) ASSERT_TRUE(sheet->GroupCols(3, 3, false));
    EXPECT_FALSE(sheet->GroupCols(2, 3, false));
    EXPECT_EQ(Message(*book), "the columns are already grouped 7 levels deep, the most outlines allow");
    EXPECT_EQ(ColLevel(2), 0);
}

TEST_F(OutlineTest, RangesOutsideTheGridOrInvertedAreRefused) {
    EXPECT_FALSE(sheet->GroupRows(4, 2, true));
    EXPECT_EQ(Message(*book), "rows 4-2 are inverted: the first comes after the last");
    EXPECT_FALSE(sheet->GroupCols(0, 16384, true));
    EXPECT_THAT(Message(*book), HasSubstr("reach outside the XLSX grid"));
    BookPtr xls = NewXls();
    ISheetT* s = xls->AddSheet(u"S", nullptr);
    EXPECT_FALSE(s->GroupRows(65530, 65536, false));
    EXPECT_EQ(Message(*xls), "rows 65530-65536 reach outside the XLS grid: rows 0-65535");
    // This checks the fixture's sheet, whose two refused calls left it with no row records.
    EXPECT_TRUE(grid().rows.records().empty());
}

}  // namespace
}  // namespace kit

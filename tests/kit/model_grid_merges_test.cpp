// Merged ranges of a sheet: made, found by a cell and by index in the order they were made, deleted,
// and refused when they overlap or the cell or index names none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/merged_ranges.h"
#include "model_test_support.h"

namespace kit {
namespace {

using testing::BookPtr;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Message;
using testing::NewXls;
using testing::NewXlsx;

using Bounds = std::array<int32_t, 4>;  // rowFirst, rowLast, colFirst, colLast

// At and Holding start from -1s and flag the test if the lookup fails, so a failed lookup both
// fails the test and returns -1s.
class MergesTest : public ::testing::Test {
  protected:
    Bounds At(int32_t index) {
        Bounds b{-1, -1, -1, -1};
        EXPECT_TRUE(sheet->Merge(index, &b[0], &b[1], &b[2], &b[3])) << Message(*book);
        return b;
    }
    Bounds Holding(int32_t row, int32_t col) {
        Bounds b{-1, -1, -1, -1};
        EXPECT_TRUE(sheet->GetMerge(row, col, &b[0], &b[1], &b[2], &b[3])) << Message(*book);
        return b;
    }

    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Merges", nullptr);
};

// Indexes follow the order the ranges were made, not their place on the sheet. The range on rows
// 10-12 is index 0 though others lie above it. A range is found from any of its cells: corners and
// interior alike.
TEST_F(MergesTest, RangesAreFoundByAnyOfTheirCellsAndByIndexInTheOrderTheyWereMade) {
    ASSERT_TRUE(sheet->SetMerge(10, 12, 1, 3));
    ASSERT_TRUE(sheet->SetMerge(0, 1, 0, 0));
    ASSERT_TRUE(sheet->SetMerge(5, 5, 4, 9));
    EXPECT_EQ(sheet->MergeSize(), 3);
    EXPECT_EQ(At(0), (Bounds{10, 12, 1, 3}));
    EXPECT_EQ(At(1), (Bounds{0, 1, 0, 0}));
    EXPECT_EQ(At(2), (Bounds{5, 5, 4, 9}));
    EXPECT_EQ(Holding(10, 1), (Bounds{10, 12, 1, 3}));
    EXPECT_EQ(Holding(12, 3), (Bounds{10, 12, 1, 3}));
    EXPECT_EQ(Holding(11, 2), (Bounds{10, 12, 1, 3}));
    EXPECT_EQ(Holding(1, 0), (Bounds{0, 1, 0, 0}));
    EXPECT_EQ(Holding(5, 9), (Bounds{5, 5, 4, 9}));
    EXPECT_EQ(Message(*book), "ok");
}

// DelMerge deletes the range holding cell (2,1), which is index 1, so the range on row 4 takes
// index 1. The new range on rows 0-3 covers cells freed from the two deleted ranges.
TEST_F(MergesTest, DeletingMovesTheLaterIndexesDownByOne) {
    ASSERT_TRUE(sheet->SetMerge(0, 0, 0, 1));
    ASSERT_TRUE(sheet->SetMerge(2, 2, 0, 1));
    ASSERT_TRUE(sheet->SetMerge(4, 4, 0, 1));
    ASSERT_TRUE(sheet->SetMerge(6, 6, 0, 1));
    ASSERT_TRUE(sheet->DelMerge(2, 1));
    EXPECT_EQ(sheet->MergeSize(), 3);
    EXPECT_EQ(At(1), (Bounds{4, 4, 0, 1}));
    ASSERT_TRUE(sheet->DelMergeByIndex(0));
    EXPECT_EQ(sheet->MergeSize(), 2);
    EXPECT_EQ(At(0), (Bounds{4, 4, 0, 1}));
    EXPECT_EQ(At(1), (Bounds{6, 6, 0, 1}));
    // The freed cells can be merged again; the new range comes last.
    ASSERT_TRUE(sheet->SetMerge(0, 3, 0, 0));
    EXPECT_EQ(At(2), (Bounds{0, 3, 0, 0}));
}

// Cells in messages use A1 names: (5,2) is C6, and rows 2-4 by columns 2-4 is C3:E5. A failed
// lookup leaves the out values at their 7s. The index message gives the valid span, here 0 to 0
// for one range.
TEST_F(MergesTest, RefusalsSayWhyLeaveTheOutValuesAndChangeNothing) {
    ASSERT_TRUE(sheet->SetMerge(2, 4, 2, 4));
    Bounds b{7, 7, 7, 7};
    EXPECT_FALSE(sheet->GetMerge(5, 2, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(Message(*book), "cell C6 is in no merged range");
    EXPECT_EQ(b, (Bounds{7, 7, 7, 7}));
    EXPECT_FALSE(sheet->Merge(1, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(Message(*book), "invalid merged range index 1: the sheet's merged ranges are 0 to 0");
    EXPECT_FALSE(sheet->Merge(-1, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b, (Bounds{7, 7, 7, 7}));
    EXPECT_FALSE(sheet->DelMergeByIndex(1));
    EXPECT_THAT(Message(*book), HasSubstr("invalid merged range index 1"));
    EXPECT_FALSE(sheet->DelMerge(0, 0));
    EXPECT_EQ(Message(*book), "cell A1 is in no merged range: there is nothing to delete");

    struct Overlap {
        Bounds range;
        const char* message;
    };
    // The overlaps cover touching one corner, crossing the range, lying inside it, and matching it
    // exactly. A one-cell range is written without a colon, as D4.
    const Overlap overlaps[] = {
        {{4, 6, 4, 6}, "the range E5:G7 overlaps the merged range C3:E5; delete that one first"},
        {{0, 9, 3, 3}, "the range D1:D10 overlaps the merged range C3:E5"},
        {{3, 3, 3, 3}, "the range D4 overlaps the merged range C3:E5"},
        {{2, 4, 2, 4}, "the range C3:E5 overlaps the merged range C3:E5"},
    };
    for (const Overlap& o : overlaps) {
        EXPECT_FALSE(sheet->SetMerge(o.range[0], o.range[1], o.range[2], o.range[3]));
        EXPECT_THAT(Message(*book), HasSubstr(o.message));
    }
    EXPECT_FALSE(sheet->SetMerge(5, 2, 0, 1));
    EXPECT_EQ(Message(*book), "rows 5-2 are inverted: the first comes after the last");
    EXPECT_FALSE(sheet->SetMerge(0, 1, 16383, 16384));
    EXPECT_THAT(Message(*book), HasSubstr("reach outside the XLSX grid"));
    // The cell is checked against the grid even when every out pointer is null.
    EXPECT_FALSE(sheet->GetMerge(1048576, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_THAT(Message(*book), HasSubstr("outside the XLSX grid"));

    // After every refusal the one range is unchanged, and the successful At resets the message to
    // "ok".
    EXPECT_EQ(sheet->MergeSize(), 1);
    EXPECT_EQ(At(0), (Bounds{2, 4, 2, 4}));
    EXPECT_EQ(Message(*book), "ok");
}

TEST_F(MergesTest, AnEmptySheetSaysItHasNoRanges) {
    EXPECT_EQ(sheet->MergeSize(), 0);
    EXPECT_FALSE(sheet->Merge(0, nullptr, nullptr, nullptr, nullptr));
    // An empty sheet gets its own wording instead of a span of indexes.
    EXPECT_EQ(Message(*book), "invalid merged range index 0: the sheet has no merged ranges");
}

// Any out pointer may be null. Here only the last column is asked for.
TEST_F(MergesTest, OutValuesMayBeLeftOut) {
    ASSERT_TRUE(sheet->SetMerge(1, 2, 3, 4));
    int32_t colLast = 0;
    EXPECT_TRUE(sheet->GetMerge(2, 3, nullptr, nullptr, nullptr, &colLast));
    EXPECT_EQ(colLast, 4);
    EXPECT_TRUE(sheet->Merge(0, nullptr, nullptr, nullptr, nullptr));
}

// The XLS grid ends at row 65535 and column 255. A range on its last corner is accepted, and
// column 256 is refused.
TEST(ModelGridMerges, XlsSheetsMergeWithinTheirGrid) {
    BookPtr book = NewXls();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    EXPECT_TRUE(sheet->SetMerge(65534, 65535, 254, 255));
    EXPECT_FALSE(sheet->SetMerge(0, 1, 255, 256));
    EXPECT_EQ(Message(*book), "columns 255-256 reach outside the XLS grid: columns 0-255");
}

// Ranges a file gives: a range that overlaps one before it in file order is dropped, whatever order
// the rows come in, and the rest keep their file order.
TEST(MergedRanges, AFilesOverlappingRangesGiveWayToTheEarlierOnes) {
    // Each case gives a file's ranges in file order and the ones expected to survive. A range
    // sharing a cell with an earlier one is dropped, and the count returned is the number dropped.
    // In "earlier one ended above", rows 0-2 and 3-4 only touch, so both stay. In "later one
    // covers two earlier ones", the range after the dropped one is kept.
    struct Case {
        const char* name;
        std::vector<CellRange> file;
        std::vector<CellRange> kept;
    };
    const Case cases[] = {
        {"apart", {{0, 1, 0, 1}, {0, 1, 2, 3}, {2, 2, 0, 3}}, {{0, 1, 0, 1}, {0, 1, 2, 3}, {2, 2, 0, 3}}},
        {"later one below overlaps", {{0, 5, 0, 0}, {3, 3, 0, 2}}, {{0, 5, 0, 0}}},
        {"later one above overlaps", {{3, 3, 0, 2}, {0, 5, 2, 2}}, {{3, 3, 0, 2}}},
        {"later one starts in the same row", {{4, 4, 5, 9}, {4, 6, 1, 5}}, {{4, 4, 5, 9}}},
        {"later one covers two earlier ones",
         {{1, 1, 1, 1}, {3, 3, 3, 3}, {0, 9, 0, 9}, {20, 20, 0, 0}},
         {{1, 1, 1, 1}, {3, 3, 3, 3}, {20, 20, 0, 0}}},
        {"earlier one ended above", {{0, 2, 0, 5}, {3, 4, 0, 5}}, {{0, 2, 0, 5}, {3, 4, 0, 5}}},
        {"the same range twice", {{2, 3, 2, 3}, {2, 3, 2, 3}}, {{2, 3, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergedRanges ranges;
        const size_t dropped = ranges.AssignDroppingOverlaps(c.file);
        EXPECT_EQ(ranges.ranges(), c.kept);
        EXPECT_EQ(dropped, c.file.size() - c.kept.size());
    }
}

// The traced numbers show that InsertRows and InsertCols take a position and a count, while
// RemoveRows and RemoveCols take an inclusive first and last. Inserting 2 rows at 3 grows 2-4 to
// 2-6 and moves 6-7 to 8-9. Removing rows 5-8 trims 2-6 to 2-4 and leaves only row 9 of 8-9, which
// lands on row 5. A range whose rows or columns are all removed is dropped.
TEST(MergedRanges, RowAndColumnEditsMoveGrowShrinkAndDrop) {
    MergedRanges ranges;
    ranges.Add({2, 4, 0, 1});  // runs across row 3
    ranges.Add({6, 7, 0, 1});  // below
    ranges.Add({0, 0, 0, 1});  // above
    ranges.InsertRows(3, 2);
    EXPECT_THAT(ranges.ranges(),
                ElementsAre(CellRange{2, 6, 0, 1}, CellRange{8, 9, 0, 1}, CellRange{0, 0, 0, 1}));
    ranges.RemoveRows(5, 8);  // cuts the first, takes the top of the second
    EXPECT_THAT(ranges.ranges(),
                ElementsAre(CellRange{2, 4, 0, 1}, CellRange{5, 5, 0, 1}, CellRange{0, 0, 0, 1}));
    ranges.RemoveRows(0, 0);  // the third goes
    EXPECT_THAT(ranges.ranges(), ElementsAre(CellRange{1, 3, 0, 1}, CellRange{4, 4, 0, 1}));
    ranges.InsertCols(1, 3);
    EXPECT_THAT(ranges.ranges(), ElementsAre(CellRange{1, 3, 0, 4}, CellRange{4, 4, 0, 4}));
    ranges.InsertCols(0, 1);
    EXPECT_THAT(ranges.ranges(), ElementsAre(CellRange{1, 3, 1, 5}, CellRange{4, 4, 1, 5}));
    ranges.RemoveCols(0, 2);
    EXPECT_THAT(ranges.ranges(), ElementsAre(CellRange{1, 3, 0, 2}, CellRange{4, 4, 0, 2}));
    ranges.RemoveCols(0, 2);
    EXPECT_TRUE(ranges.ranges().empty());
}

}  // namespace
}  // namespace kit

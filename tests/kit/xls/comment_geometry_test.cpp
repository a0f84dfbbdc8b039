// Comment boxes are anchored on the sheet's real column widths and row heights: the box starts right of
// its cell however wide the cell's column is, rows of another height move it, hidden columns and rows
// take no room, and the size read back from the anchor is the size written.
#include "xls/comment_geometry.h"
#include "model/sheet.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

Sheet& SheetOf(ISheetT* sheet) {
    return *dynamic_cast<Sheet*>(sheet);
}

TEST(XlsCommentGeometry, PixelsFollowWidthsHeightsAndHiddenStates) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    ASSERT_TRUE(sheet->SetCol(0, 0, 30, nullptr, false));  // 30.7109375 in the file: 215 pixels of 7
    ASSERT_TRUE(sheet->SetCol(2, 2, 10, nullptr, true));   // hidden
    ASSERT_TRUE(sheet->SetRow(1, 30, nullptr, false));     // 40 pixels
    ASSERT_TRUE(sheet->SetRowHidden(3, true));
    const GridPixels grid(SheetOf(sheet));
    EXPECT_EQ(grid.ColumnPixels(0), 215);
    EXPECT_EQ(grid.ColumnPixels(1), 64);
    EXPECT_EQ(grid.ColumnPixels(2), 0);
    EXPECT_EQ(grid.ColumnX(4), 215 + 64 + 0 + 64);
    EXPECT_EQ(grid.RowPixels(0), 17);
    EXPECT_EQ(grid.RowPixels(1), 40);
    EXPECT_EQ(grid.RowPixels(3), 0);
    EXPECT_EQ(grid.RowY(5), 17 + 40 + 17 + 0 + 17);
    EXPECT_EQ(grid.RowY(GridPixels::kRows), int64_t{GridPixels::kRows - 2} * 17 + 40);
    EXPECT_EQ(grid.ColumnAt(215 + 64), 3u) << "a position at a hidden column lies in the next shown one";
    EXPECT_EQ(grid.RowAt(17 + 40 + 17), 4u);
}

TEST(XlsCommentGeometry, TheBoxStandsRightOfItsCellAndKeepsItsSize) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    ASSERT_TRUE(sheet->SetCol(0, 0, 30, nullptr, false));
    for (int32_t row = 0; row < 5; ++row) ASSERT_TRUE(sheet->SetRow(row, 30, nullptr, false));
    const GridPixels grid(SheetOf(sheet));

    const CommentAnchor a = AnchorForComment(5, 0, 200, 100, grid);
    // Left edge 215 + 15 = 230: column 1, 15 of its 64 pixels. Top edge 5 x 40 - 10 = 190: row 4,
    // 30 of its 40 pixels.
    EXPECT_EQ(a.colLeft, 1);
    EXPECT_EQ(a.dxLeft, 15 * 1024 / 64);
    EXPECT_EQ(a.rowTop, 4);
    EXPECT_EQ(a.dyTop, 30 * 256 / 40);
    int32_t width = 0, height = 0;
    CommentSize(a, grid, &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);

    // Through the file: the comment keeps its size on a sheet that is not sized by default.
    sheet->WriteComment(5, 0, u"note", u"me", 200, 100);
    BookPtr loaded = RoundTrip(book.get());
    const Comment* comment = SheetOf(loaded->GetSheet(0)).cells().CommentAt(5, 0);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->width, 200);
    EXPECT_EQ(comment->height, 100);
}

}  // namespace
}  // namespace kit::xls::testing

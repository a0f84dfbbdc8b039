// openpyxl, an independent reader, sees in a workbook we wrote the grid we set: column widths (as
// files store them: the width in characters plus 5 pixels of padding at 7 pixels a digit, to 1/256),
// row heights, hidden rows and columns, outline levels with collapsed marks, summary sides and merged
// ranges.
#include <gtest/gtest.h>

#include <string>

#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

TEST(XlsxGridOpenpyxlPeer, SeesTheGridWeWrote) {
    TempDir dir;
    BookPtr book = NewXlsxBook();
    ISheetT* sheet = book->AddSheet(u"Grid", nullptr);
    sheet->WriteStr(0, 0, u"Header", nullptr, CellType::String);
    ASSERT_TRUE(sheet->SetCol(0, 0, 25.5, nullptr, false));
    ASSERT_TRUE(sheet->SetCol(1, 3, 12, nullptr, false));
    ASSERT_TRUE(sheet->SetCol(5, 5, 0, nullptr, true));
    ASSERT_TRUE(sheet->SetColHidden(7, true));
    ASSERT_TRUE(sheet->SetRow(0, 30, nullptr, false));
    ASSERT_TRUE(sheet->SetRow(2, 18.75, nullptr, true));
    ASSERT_TRUE(sheet->SetMerge(10, 11, 0, 3));
    ASSERT_TRUE(sheet->SetMerge(0, 1, 4, 4));
    ASSERT_TRUE(sheet->GroupRows(20, 23, false));
    ASSERT_TRUE(sheet->GroupRows(21, 22, true));
    ASSERT_TRUE(sheet->GroupCols(10, 11, true));

    ISheetT* sides = book->AddSheet(u"Sides", nullptr);
    sides->SetGroupSummaryBelow(false);
    sides->SetGroupSummaryRight(false);
    ASSERT_TRUE(sides->GroupRows(5, 6, true));
    ASSERT_TRUE(sides->SetRow(9, 409, nullptr, false));

    const std::string file = dir.File("grid.xlsx");
    const std::u16string path = ToUtf16(file);
    ASSERT_TRUE(book->Save(path.c_str(), false)) << book->ErrorMessage();
    std::string output;
    ASSERT_EQ(RunPeerScript("grid_peer.py", {file}, &output, dir), 0) << output;

    const std::string expected =
        "summary\tGrid\t1\t1\n"
        "format\tGrid\t15.0\t2\t1\n"
        "col\tGrid\tA:A\t26.2109375\t0\t0\t0\n"
        "col\tGrid\tB:D\t12.7109375\t0\t0\t0\n"
        "col\tGrid\tF:F\t0.0\t1\t0\t0\n"
        "col\tGrid\tH:H\t9.140625\t1\t0\t0\n"  // columns nobody sized: the default width, 8.43
        "col\tGrid\tK:L\t9.140625\t1\t1\t0\n"
        "col\tGrid\tM:M\t9.140625\t0\t0\t1\n"
        "row\tGrid\t1\t30.0\t0\t0\t0\n"
        "row\tGrid\t3\t18.75\t1\t0\t0\n"
        "row\tGrid\t21\t-\t0\t1\t0\n"
        "row\tGrid\t22\t-\t1\t2\t0\n"
        "row\tGrid\t23\t-\t1\t2\t0\n"
        "row\tGrid\t24\t-\t0\t1\t1\n"
        "merge\tGrid\tA11:D12\n"
        "merge\tGrid\tE1:E2\n"
        "summary\tSides\t0\t0\n"
        "format\tSides\t15.0\t1\t0\n"
        "row\tSides\t5\t-\t0\t0\t1\n"
        "row\tSides\t6\t-\t1\t1\t0\n"
        "row\tSides\t7\t-\t1\t1\t0\n"
        "row\tSides\t10\t409.0\t0\t0\t0\n";
    EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace kit::xlsx::testing

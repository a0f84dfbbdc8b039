// Workbooks from other programs load with their column widths, row heights, hidden rows and columns,
// merged ranges, outline levels, collapsed marks, summary sides and default sizes. The fixtures come
// from openpyxl, XlsxWriter and LibreOffice (shared/fixtures), and from scripts/make-grid-fixture.py
// (XlsxWriter), which says what each of its sheets asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "kit/font.h"
#include "kit/format.h"
#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

using Bounds = std::array<int32_t, 4>;

// What one sheet of a fixture should load as. Rows and columns are zero-based, merges are first
// row, last row, first column, last column, and any row or column among the first 30 not listed as
// hidden or collapsed must be neither.
struct Expected {
    const char* fixture;
    int32_t sheet;
    std::vector<std::pair<int32_t, double>> widths;   // column, characters
    std::vector<std::pair<int32_t, double>> heights;  // row, points
    std::vector<int32_t> hiddenRows;
    std::vector<int32_t> hiddenCols;
    std::vector<Bounds> merges;                      // in file order
    std::vector<std::pair<int32_t, int>> rowLevels;  // row, outline level
    std::vector<std::pair<int32_t, int>> colLevels;
    std::vector<int32_t> collapsedRows;
    std::vector<int32_t> collapsedCols;
    // Both sides default to true, so the cases that leave them out expect the usual sides.
    bool summaryBelow = true;
    bool summaryRight = true;
};

// HQ_FIXTURES_DIR is given at build time. A failed load is recorded and the book still returned,
// so the caller's ASSERT on the sheet stops the case.
BookPtr LoadFixture(const std::string& name) {
    BookPtr book = NewXlsxBook();
    const std::u16string path = ToUtf16(std::string(HQ_FIXTURES_DIR) + "/" + name);
    EXPECT_TRUE(book->Load(path.c_str(), nullptr)) << name << ": " << book->ErrorMessage();
    return book;
}

// The first case covers both summary sides being false, and merges listed in file order rather
// than sorted. The second sheet checks row 500, beyond the 30-row scan below.
TEST(XlsxGridFixtures, OtherProgramsWorkbooksLoadWithTheirGrid) {
    const Expected cases[] = {
        {"xlsxwriter-grid.xlsx",
         0,
         {{0, 8.43}, {1, 30}, {2, 12}, {3, 12}, {4, 8.43}, {5, 10}, {7, 10}, {8, 8.43}},
         {{0, 15}, {1, 40}, {3, 15}, {12, 18}},
         {3, 5, 6, 7},
         {2, 3, 5, 6, 7},
         {{9, 11, 1, 3}, {1, 2, 5, 6}},
         {{4, 0}, {5, 2}, {7, 2}, {8, 0}},
         {{5, 1}, {7, 1}, {8, 0}},
         {4},
         {4},
         false,
         false},
        {"xlsxwriter-grid.xlsx", 1, {{0, 8.43}}, {{0, 20}, {1, 20}, {500, 20}}, {}, {}, {}, {}, {}, {}, {}},
        {"openpyxl-features.xlsx",
         0,
         {{0, 19.29}, {1, 8.43}},
         {{2, 30}, {3, 15}},
         {},
         {},
         {{7, 8, 0, 2}},
         {},
         {},
         {},
         {}},
        {"xlsxwriter-features.xlsx",
         0,
         {{0, 18}, {1, 8.43}},
         {{2, 25}, {1, 15}},
         {},
         {},
         {{0, 1, 4, 5}},
         {},
         {},
         {},
         {}},
        {"xlsxwriter-features.xlsx", 1, {}, {}, {}, {}, {}, {{2, 0}, {3, 1}, {4, 1}, {5, 0}}, {}, {}, {}},
        {"libreoffice-from-xlwt.xlsx",
         0,
         {{0, 19.28}, {1, 9.37}},
         {{1, 30}, {0, 12.75}},
         {},
         {},
         {{4, 5, 0, 2}},
         {},
         {},
         {},
         {}},
    };
    for (const Expected& e : cases) {
        // Each case runs in its own trace scope, so a failure names the fixture and sheet.
        SCOPED_TRACE(std::string(e.fixture) + " sheet " + std::to_string(e.sheet));
        BookPtr book = LoadFixture(e.fixture);
        ISheetT* sheet = book->GetSheet(e.sheet);
        ASSERT_NE(sheet, nullptr);
        const SheetGrid& grid = dynamic_cast<Sheet*>(sheet)->grid();
        for (auto [col, width] : e.widths) EXPECT_DOUBLE_EQ(sheet->ColWidth(col), width) << "column " << col;
        for (auto [row, height] : e.heights) EXPECT_DOUBLE_EQ(sheet->RowHeight(row), height) << "row " << row;
        // Only rows and columns 0–29 are scanned. Within them, the hidden and collapsed lists are
        // checked in both directions, so an extra hidden or collapsed entry fails as well as a
        // missing one.
        for (int32_t row = 0; row < 30; ++row) {
            const bool hidden =
                std::find(e.hiddenRows.begin(), e.hiddenRows.end(), row) != e.hiddenRows.end();
            EXPECT_EQ(sheet->RowHidden(row), hidden) << "row " << row;
            const bool collapsed =
                std::find(e.collapsedRows.begin(), e.collapsedRows.end(), row) != e.collapsedRows.end();
            EXPECT_EQ(grid.rows.At(static_cast<uint32_t>(row)).collapsed, collapsed) << "row " << row;
        }
        for (int32_t col = 0; col < 30; ++col) {
            const bool hidden =
                std::find(e.hiddenCols.begin(), e.hiddenCols.end(), col) != e.hiddenCols.end();
            EXPECT_EQ(sheet->ColHidden(col), hidden) << "column " << col;
            const bool collapsed =
                std::find(e.collapsedCols.begin(), e.collapsedCols.end(), col) != e.collapsedCols.end();
            EXPECT_EQ(grid.columns.At(static_cast<uint32_t>(col)).collapsed, collapsed) << "column " << col;
        }
        // The count is asserted before the loop, so a wrong count stops the case before Merge is
        // asked for a missing index.
        ASSERT_EQ(sheet->MergeSize(), static_cast<int32_t>(e.merges.size()));
        for (size_t i = 0; i < e.merges.size(); ++i) {
            Bounds b{};
            ASSERT_TRUE(sheet->Merge(static_cast<int32_t>(i), &b[0], &b[1], &b[2], &b[3]));
            EXPECT_EQ(b, e.merges[i]) << "merged range " << i;
        }
        // Outline levels are checked only where listed, including explicit zeros just outside a
        // group.
        for (auto [row, level] : e.rowLevels)
            EXPECT_EQ(grid.rows.At(static_cast<uint32_t>(row)).outlineLevel, level) << "row " << row;
        for (auto [col, level] : e.colLevels)
            EXPECT_EQ(grid.columns.At(static_cast<uint32_t>(col)).outlineLevel, level) << "column " << col;
        EXPECT_EQ(sheet->GroupSummaryBelow(), e.summaryBelow);
        EXPECT_EQ(sheet->GroupSummaryRight(), e.summaryRight);
    }
}

// Row 12 of the first fixture sheet carries a row format. The test checks that the format loaded
// with it points at a bold font, not merely that the index is nonzero.
TEST(XlsxGridFixtures, ARowFormatComesWithItsFont) {
    BookPtr book = LoadFixture("xlsxwriter-grid.xlsx");
    ISheetT* sheet = book->GetSheet(0);
    const uint32_t format = dynamic_cast<Sheet*>(sheet)->grid().rows.At(12).format;
    ASSERT_NE(format, 0u);
    EXPECT_TRUE(book->Format(static_cast<int32_t>(format))->Font()->Bold());
}

}  // namespace
}  // namespace kit::xlsx::testing

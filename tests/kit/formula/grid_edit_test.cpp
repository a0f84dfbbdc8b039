// Inserting and removing rows and columns: references follow their cells.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

using test::U8;

// One edit and its expected text. first is the zero-based row or column index where the edit
// starts. count is positive to insert and negative to remove that many rows or columns, and zero
// changes nothing.
struct EditCase {
    const char16_t* before;
    GridAxis axis;
    int32_t first;
    int32_t count;
    const char16_t* after;
};

// Edits of the sheet "Data"; the formulas stand on "Data" unless a case says otherwise.
void ExpectEdits(const std::vector<EditCase>& cases, std::u16string_view hostSheet,
                 GridLimits grid = kXlsxGrid) {
    for (const EditCase& c : cases) {
        // Every edit names the sheet Data and carries the grid's row and column counts, so a
        // reference pushed past the last row or column can be clipped or dropped.
        GridEdit edit{u"Data", c.axis, c.first, c.count, grid.rows, grid.cols};
        EXPECT_EQ(U8(ApplyGridEdit(c.before, hostSheet, edit)), U8(c.after))
            << U8(c.before) << (c.axis == GridAxis::Rows ? " rows " : " cols ") << c.first << " " << c.count;
    }
}

// Inserting 2 at index 4 moves every row from the fifth on down by 2: A5 becomes A7 and A4 stays.
// Dollar signs are kept. A range that spans the point grows at its end only. A reversed range such
// as B10:A3 comes back with its corners in order.
TEST(FormulaGridEdit, InsertedRowsMoveReferencesAtOrPastThePoint) {
    ExpectEdits(
        {
            {u"A1", GridAxis::Rows, 4, 2, u"A1"},
            {u"A4", GridAxis::Rows, 4, 2, u"A4"},
            {u"A5", GridAxis::Rows, 4, 2, u"A7"},
            {u"$A$5", GridAxis::Rows, 4, 2, u"$A$7"},
            {u"A$5+$B5", GridAxis::Rows, 4, 1, u"A$6+$B6"},
            {u"A3:B10", GridAxis::Rows, 4, 2, u"A3:B12"},  // spans the point: grows
            {u"A5:B10", GridAxis::Rows, 4, 2, u"A7:B12"},  // starts at the point: moves
            {u"A1:B4", GridAxis::Rows, 4, 2, u"A1:B4"},    // ends before the point
            {u"$A$3:$B$10", GridAxis::Rows, 4, 2, u"$A$3:$B$12"},
            {u"3:10", GridAxis::Rows, 4, 2, u"3:12"},
            {u"A:A", GridAxis::Rows, 4, 2, u"A:A"},
            {u"B10:A3", GridAxis::Rows, 4, 2, u"A3:B12"},
            {u"SUM(A1:A10)/A11", GridAxis::Rows, 0, 1, u"SUM(A2:A11)/A12"},
        },
        u"Data");
}

// Removing 2 at index 4 deletes rows 5 and 6. A cell in them becomes #REF!, and a cell below moves
// up by 2 (A7 to A5). A range loses only the rows it shares with the removed block, so A5:B10
// keeps rows 7 to 10 as A5:B8. It turns into #REF! only when all its rows go.
TEST(FormulaGridEdit, RemovedRowsDeleteOrShrinkReferences) {
    ExpectEdits(
        {
            {u"A1", GridAxis::Rows, 4, -2, u"A1"},
            {u"A5", GridAxis::Rows, 4, -2, u"#REF!"},
            {u"A6", GridAxis::Rows, 4, -2, u"#REF!"},
            {u"A7", GridAxis::Rows, 4, -2, u"A5"},
            {u"A3:B10", GridAxis::Rows, 4, -2, u"A3:B8"},  // loses two inner rows
            {u"A5:B10", GridAxis::Rows, 4, -2, u"A5:B8"},  // loses its first rows
            {u"A3:B6", GridAxis::Rows, 4, -2, u"A3:B4"},   // loses its last rows
            {u"A5:B6", GridAxis::Rows, 4, -2, u"#REF!"},   // lies inside the removed rows
            {u"A5:B5", GridAxis::Rows, 3, -4, u"#REF!"},
            {u"5:6", GridAxis::Rows, 4, -2, u"#REF!"},
            {u"2:9", GridAxis::Rows, 4, -2, u"2:7"},
            {u"A1+A5*A9", GridAxis::Rows, 4, -2, u"A1+#REF!*A7"},
            {u"SUM(A1:A10)", GridAxis::Rows, 0, -1, u"SUM(A1:A9)"},
        },
        u"Data");
}

// Columns follow the same rules, and letters carry into a second character (Z shifted one becomes
// AA). A whole-row reference like 1:1 ignores column edits. A row insertion below a range leaves
// that range alone.
TEST(FormulaGridEdit, ColumnsWorkAsRowsDo) {
    ExpectEdits(
        {
            {u"C1", GridAxis::Cols, 2, 1, u"D1"},
            {u"B1", GridAxis::Cols, 2, 1, u"B1"},
            {u"B1:D1", GridAxis::Cols, 2, 1, u"B1:E1"},
            {u"B:D", GridAxis::Cols, 2, 3, u"B:G"},
            {u"$Z$1", GridAxis::Cols, 0, 1, u"$AA$1"},
            {u"C1", GridAxis::Cols, 2, -1, u"#REF!"},
            {u"D1:E1", GridAxis::Cols, 2, -1, u"C1:D1"},
            {u"C:C", GridAxis::Cols, 2, -1, u"#REF!"},
            {u"1:1", GridAxis::Cols, 2, -1, u"1:1"},
            {u"A1:C3", GridAxis::Rows, 10, 5, u"A1:C3"},
        },
        u"Data");
}

// The host sheet decides what an unqualified reference means, so on Report, A5 is untouched.
// Qualified references match Data regardless of case or quotes. A 3-D span changes when Data is
// one of its ends and stays as written for First:Last. A removed cell keeps its sheet as
// Data!#REF!. Book-qualified references and defined names stay.
TEST(FormulaGridEdit, OtherSheetsChangeOnlyWhenTheyPointAtTheEditedSheet) {
    // A formula on "Report": unqualified references point at "Report", which the edit leaves alone.
    ExpectEdits(
        {
            {u"A5", GridAxis::Rows, 0, 1, u"A5"},
            {u"Data!A5", GridAxis::Rows, 0, 1, u"Data!A6"},
            {u"data!A5", GridAxis::Rows, 0, 1, u"data!A6"},
            {u"'Data'!A5+A5", GridAxis::Rows, 0, 1, u"'Data'!A6+A5"},
            {u"Other!A5", GridAxis::Rows, 0, 1, u"Other!A5"},
            {u"Data!A5", GridAxis::Rows, 4, -1, u"Data!#REF!"},
            {u"Data:Other!A5", GridAxis::Rows, 0, 1, u"Data:Other!A6"},
            {u"First:Data!A5:A9", GridAxis::Rows, 0, 1, u"First:Data!A6:A10"},
            {u"First:Last!A5", GridAxis::Rows, 0, 1, u"First:Last!A5"},
            {u"[1]Data!A5", GridAxis::Rows, 0, 1, u"[1]Data!A5"},
            {u"Data!Total", GridAxis::Rows, 0, 1, u"Data!Total"},
        },
        u"Report");
    // On "Data" itself, unqualified references change and references to other sheets stay.
    ExpectEdits(
        {
            {u"A5+Other!A5", GridAxis::Rows, 0, 1, u"A6+Other!A5"},
        },
        u"Data");
}

// Only reference tokens are rewritten. Strings, table columns, names, array constants, spacing and
// function-name case keep their text. A reference that moves is printed anew in upper case (a5
// becomes A6). One the edit does not reach (a1 with the edit at index 3) keeps its lowercase
// spelling.
TEST(FormulaGridEdit, ChangesNothingButReferences) {
    ExpectEdits(
        {
            {u"\"A5\"&A5", GridAxis::Rows, 0, 1, u"\"A5\"&A6"},
            {u"Table1[A5]+A5", GridAxis::Rows, 0, 1, u"Table1[A5]+A6"},
            {u"sum( a5 ,  $b$5 )", GridAxis::Rows, 0, 1, u"sum( A6 ,  $B$6 )"},
            {u"sum( a1 ,  $b$5 )", GridAxis::Rows, 3, 1, u"sum( a1 ,  $B$6 )"},
            {u"A5:A6 B5", GridAxis::Rows, 0, 1, u"A6:A7 B6"},
            {u"Total*2", GridAxis::Rows, 0, 1, u"Total*2"},
            {u"{1,2}*A5", GridAxis::Rows, 0, 1, u"{1,2}*A6"},
            {u"#REF!+A1", GridAxis::Rows, 0, 1, u"#REF!+A2"},
        },
        u"Data");
}

// On the smaller grid of 65536 rows, a cell pushed past the last row or column becomes #REF!. A
// range already ending on the last row stays clipped there. A range whose start is pushed off
// (A65530 moved by 10) becomes #REF!, while A65520:A65536 only loses its overflow.
TEST(FormulaGridEdit, GridEndStopsRangesAndDropsCells) {
    ExpectEdits(
        {
            {u"A65536", GridAxis::Rows, 0, 1, u"#REF!"},
            {u"A65535", GridAxis::Rows, 0, 1, u"A65536"},
            {u"A1:A65536", GridAxis::Rows, 5, 10, u"A1:A65536"},
            {u"A65530:A65536", GridAxis::Rows, 0, 10, u"#REF!"},
            {u"A65520:A65536", GridAxis::Rows, 0, 10, u"A65530:A65536"},
            {u"IV1", GridAxis::Cols, 0, 1, u"#REF!"},
            {u"A:IV", GridAxis::Cols, 3, 2, u"A:IV"},
        },
        u"Data", kXlsGrid);
}

// Text that does not parse comes back exactly as given instead of raising an error.
TEST(FormulaGridEdit, LeavesTextItCannotParse) {
    GridEdit edit{u"Data", GridAxis::Rows, 0, 1, kXlsxGrid.rows, kXlsxGrid.cols};
    for (const char16_t* text : {u"SUM(A1", u"A1+", u"\"A1"}) {
        EXPECT_EQ(U8(ApplyGridEdit(text, u"Data", edit)), U8(text));
    }
    // A count of zero returns the text untouched, so even the lowercase a5, which a real move
    // would reprint as upper case, stays.
    GridEdit nothing{u"Data", GridAxis::Rows, 0, 0, kXlsxGrid.rows, kXlsxGrid.cols};
    EXPECT_EQ(U8(ApplyGridEdit(u"a5", u"Data", nothing)), "a5");
}

}  // namespace
}  // namespace kit::formula

// Moving a formula: relative parts follow, absolute parts stay.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

using test::U8;

// Only parts without '$' move. Whole columns ignore the row offset (A:B by 7,1 gives B:C) and
// whole rows ignore the column offset. Example: $A1+A$1 by 2,3 gives $A3 (row 1+2, column fixed)
// and D$1 (column A+3, row fixed). Text in quotes and the bracketed part of Table1[A1] stay
// unchanged. Spacing is kept and lower-case references come out in upper case. A part pushed off
// the grid becomes #REF!, and so does a whole range with one end off. A sheet prefix stays in
// front of the #REF!.
TEST(FormulaShiftRelative, MovesRelativePartsOnly) {
    struct Case {
        const char16_t* before;
        int32_t rows, cols;
        const char16_t* after;
    } cases[] = {
        {u"A1", 1, 0, u"A2"},
        {u"A1", 0, 2, u"C1"},
        {u"$A$1", 5, 5, u"$A$1"},
        {u"$A1+A$1", 2, 3, u"$A3+D$1"},
        {u"SUM(A1:B2)", 1, 1, u"SUM(B2:C3)"},
        {u"SUM($A1:B$2)", 1, 1, u"SUM($A2:C$2)"},
        {u"A:B", 7, 1, u"B:C"},
        {u"1:2", 1, 7, u"2:3"},
        {u"$A:B", 0, 1, u"$A:C"},
        {u"Other!A1", 1, 0, u"Other!A2"},
        {u"'My Sheet'!B2", -1, -1, u"'My Sheet'!A1"},
        {u"\"A1\"&A1", 1, 0, u"\"A1\"&A2"},
        {u"Table1[A1]&A1", 1, 0, u"Table1[A1]&A2"},
        {u"A2", -1, 0, u"A1"},
        {u"A1", -1, 0, u"#REF!"},
        {u"Other!A1+B1", 0, -1, u"Other!#REF!+A1"},
        {u"A1:B2", -1, 0, u"#REF!"},
        {u"XFD1", 0, 1, u"#REF!"},
        {u"b2 + c3", 1, 1, u"C3 + D4"},
        {u"A1", 0, 0, u"A1"},
    };
    for (const Case& c : cases) {
        // The grid's limits are passed in, so the same case table could be checked against another
        // grid.
        EXPECT_EQ(U8(ShiftRelative(c.before, c.rows, c.cols, kXlsxGrid.rows, kXlsxGrid.cols)), U8(c.after))
            << U8(c.before) << " by " << c.rows << "," << c.cols;
    }
}

// The same move gives different answers on different grids: on kXlsGrid, IV is the last column and
// 65536 the last row, so one step past either is #REF!. The xlsx grid still has room for IW.
TEST(FormulaShiftRelative, UsesTheGridItIsGiven) {
    EXPECT_EQ(U8(ShiftRelative(u"IV1", 0, 1, kXlsGrid.rows, kXlsGrid.cols)), "#REF!");
    EXPECT_EQ(U8(ShiftRelative(u"IV1", 0, 1, kXlsxGrid.rows, kXlsxGrid.cols)), "IW1");
    EXPECT_EQ(U8(ShiftRelative(u"A65536", 1, 0, kXlsGrid.rows, kXlsGrid.cols)), "#REF!");
}

// An unclosed parenthesis makes the text unparseable, so it is returned as given rather than
// shifted.
TEST(FormulaShiftRelative, LeavesTextItCannotParse) {
    EXPECT_EQ(U8(ShiftRelative(u"SUM(A1", 1, 1, kXlsxGrid.rows, kXlsxGrid.cols)), "SUM(A1");
}

}  // namespace
}  // namespace kit::formula

namespace kit::formula {
namespace {

// An R1C1 text becomes the A1 text of its cell (here C3): offsets become positions, absolute parts stay
// absolute, texts, names and functions keep their spelling; a relative part that leaves the grid is refused.
TEST(FormulaR1C1ToA1, PlacesOffsetsAtTheFormulasCell) {
    // Each row is read at zero-based row 2 and column 2, which is C3. RC[-1] gives column 3-1, so
    // B3. R[-1]C gives row 3-1, so C2. A bare R2 becomes the whole absolute row $2:$2, and C[1]
    // the whole relative column D:D.
    const struct {
        const char16_t* r1c1;
        const char16_t* a1;
    } cases[] = {
        {u"R1C1+RC[-1]+R[-1]C", u"$A$1+B3+C2"},
        {u"SUM(R[-2]C:R[2]C)", u"SUM(C1:C5)"},
        {u"R1C[1]*R[1]C1", u"D$1*$A4"},
        {u"SUM(R2)+SUM(C[1])", u"SUM($2:$2)+SUM(D:D)"},
        {u"SUM(R[-1]:R[1])", u"SUM(2:4)"},
        {u"'Other sheet'!R[1]C[1]", u"'Other sheet'!D4"},
        {u"\"R1C1\"&Rate&ROUND(RC,2)", u"\"R1C1\"&Rate&ROUND(C3,2)"},
        {u"1+2", u"1+2"},
    };
    // The arguments are the formula cell's zero-based row and column, then the grid's row and
    // column counts.
    for (const auto& c : cases) EXPECT_EQ(R1C1ToA1(c.r1c1, 2, 2, 1048576, 16384), c.a1) << U8(c.r1c1);
    // Row index 2+65533 is 65535, the last of 65536 zero-based rows, so the result is C65536.
    EXPECT_EQ(R1C1ToA1(u"R[65533]C", 2, 2, 65536, 256), u"C65536");
    // R[-3]C and RC[-3] reach index -1. R[65534]C reaches index 65536, one past the last. A range
    // with one end outside refuses the whole formula.
    for (const char16_t* outside : {u"R[-3]C", u"RC[-3]", u"R[65534]C", u"SUM(R1C1:R[-5]C)"})
        EXPECT_THROW(R1C1ToA1(outside, 2, 2, 65536, 256), FormulaError) << U8(outside);
    // Unlike ShiftRelative, R1C1ToA1 throws on text it cannot parse instead of returning the text
    // as given.
    EXPECT_THROW(R1C1ToA1(u"SUM(", 2, 2, 65536, 256), FormulaError);
}

}  // namespace
}  // namespace kit::formula

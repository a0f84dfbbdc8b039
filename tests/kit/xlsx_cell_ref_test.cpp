// A1 references and the shifting of shared formulas.
#include <gtest/gtest.h>

#include <string>

#include "formula/formula.h"
#include "model/cell_ref.h"

namespace kit::xlsx {
namespace {

// Rows and columns come back zero-based: "A1" is row 0, column 0, and "XFD1048576" is the grid's
// last cell, row 1048575, column 16383. Dollar signs are read past and lower-case letters are
// accepted.
TEST(CellRef, ParsesWithinTheGrid) {
    struct Case {
        const char* text;
        int32_t row, col;
    } cases[] = {
        {"A1", 0, 0}, {"$B$3", 2, 1}, {"z26", 25, 25}, {"AA1", 0, 26}, {"XFD1048576", 1048575, 16383}};
    for (const Case& c : cases) {
        auto ref = ParseCellRef(c.text);
        ASSERT_TRUE(ref) << c.text;
        EXPECT_EQ(ref->row, c.row) << c.text;
        EXPECT_EQ(ref->col, c.col) << c.text;
        // The round trip compares parsed references, not text, so "$B$3" and "z26" pass whatever
        // spelling formatting gives them.
        EXPECT_EQ(ParseCellRef(FormatCellRef(*ref)), ref);
    }
}

// Column letters have no zero digit. 25 is "Z" and 26 is "AA". The 26 one-letter and 676
// two-letter columns end at 701, "ZZ", so 702 opens three letters. Rows print one-based, so row
// 99999 is "100000".
TEST(CellRef, FormatsLettersAndRowNumber) {
    struct Case {
        int32_t row, col;
        const char* text;
    } cases[] = {{0, 0, "A1"},
                 {2, 1, "B3"},
                 {0, 25, "Z1"},
                 {0, 26, "AA1"},
                 {9, 701, "ZZ10"},
                 {99999, 702, "AAA100000"},
                 {1048575, 16383, "XFD1048576"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCellRef(c.row, c.col), c.text);
        char buffer[kMaxCellRefText];
        // WriteCellRef returns the end of what it wrote. The text is the buffer up to that
        // pointer, and no terminator is relied on.
        EXPECT_EQ(std::string_view(buffer, static_cast<size_t>(WriteCellRef(buffer, c.row, c.col) - buffer)),
                  c.text);
    }
}

// Each is refused for its own reason: no digits or no letters, row 0, a leading zero, a column
// past XFD, a row past 1048576, four letters, trailing text, a sign, or a dollar with nothing
// after it.
TEST(CellRef, RefusesWhatIsNotAReferenceInTheGrid) {
    for (const char* text :
         {"", "A", "1", "A0", "A01", "XFE1", "A1048577", "AAAA1", "A1B", "A-1", "$", "A$"}) {
        EXPECT_FALSE(ParseCellRef(text)) << text;
    }
}

// Worked: "XFD" is 24·676 + 6·26 + 4 = 16384 counting columns from one, which is column 16383
// zero-based.
TEST(CellRef, ColumnLettersBothWays) {
    EXPECT_EQ(ColumnLetters(0), "A");
    EXPECT_EQ(ColumnLetters(25), "Z");
    EXPECT_EQ(ColumnLetters(26), "AA");
    EXPECT_EQ(ColumnLetters(701), "ZZ");
    EXPECT_EQ(ColumnLetters(702), "AAA");
    EXPECT_EQ(ColumnLetters(16383), "XFD");
    for (int32_t col : {0, 25, 26, 701, 702, 16383}) EXPECT_EQ(ParseColumnLetters(ColumnLetters(col)), col);
}

// Shared formulas derive each member's text from the anchor's with the formula layer's shift.
TEST(ShiftFormula, MovesRelativePartsOnly) {
    // Only parts without a dollar move. In "$B$2+B$2+$B2", shifted 3 rows and 3 columns, B$2
    // becomes E$2 and $B2 becomes $B5. Quoted text, function names such as LOG10, exponents, table
    // columns and names stay as they are.
    struct Case {
        const char* formula;
        int32_t rows, cols;
        const char* expected;
    } cases[] = {
        {"B2*C2", 1, 0, "B3*C3"},
        {"B2*C2", 0, 2, "D2*E2"},
        {"$B$2+B$2+$B2", 3, 3, "$B$2+E$2+$B5"},
        {"SUM(A1:B2)", 2, 1, "SUM(B3:C4)"},
        {"Sheet1!A1+'My sheet'!A1", 1, 0, "Sheet1!A2+'My sheet'!A2"},
        {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},
        {"LOG10(A1)+ATAN2(B1,C1)", 1, 0, "LOG10(A2)+ATAN2(B2,C2)"},
        {"SUM(A:B)+SUM(1:2)", 1, 1, "SUM(B:C)+SUM(2:3)"},
        {"1E5+A1*2.5E-3", 1, 0, "1E5+A2*2.5E-3"},
        {"Table1[Col A1]+A1", 1, 0, "Table1[Col A1]+A2"},
        {"A1-1", -1, 0, "#REF!-1"},
        {"XFD1+1", 0, 1, "#REF!+1"},
        {"TRUE+myName", 5, 5, "TRUE+myName"},
    };
    for (const Case& c : cases) {
        const std::string in = c.formula;
        // The last two arguments are the grid's row and column counts. A relative part pushed
        // outside them, such as A1 one row up or XFD1 one column right, becomes #REF!.
        const std::u16string shifted =
            formula::ShiftRelative(std::u16string(in.begin(), in.end()), c.rows, c.cols, 1048576, 16384);
        EXPECT_EQ(std::string(shifted.begin(), shifted.end()), c.expected) << c.formula;
    }
}

}  // namespace
}  // namespace kit::xlsx

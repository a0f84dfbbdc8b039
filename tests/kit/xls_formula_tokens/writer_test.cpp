// The token writer: the bytes BIFF8 lays down for a formula, what it refuses, and formulas of names,
// validations and R1C1 text.
#include <gtest/gtest.h>

#include "token_test_support.h"

namespace kit::xls {
namespace {

using test::Hex;
using test::TestContext;
using test::U8;

// This workbook has fewer sheets and names than the round-trip one. Only _xlfn.CONCAT is present,
// so CONCAT is written below while IFERROR is refused.
TestContext Workbook() {
    return TestContext({u"Data", u"My Sheet"}, {u"Total", u"_xlfn.CONCAT"});
}

// Each case fixes the exact bytes of the token list and of the extra data that follows it, both as
// hex from Hex. The same text can encode differently by use and host cell, so each case names
// both.
TEST(XlsFormulaTokensWriter, LaysDownTheBiffTokens) {
    struct Case {
        const char16_t* text;
        // Cell, Name or Validation. The Name and Validation rows below expect bytes that differ
        // from what a cell would get.
        FormulaUse use;
        // Zero-based row and column of the cell the formula belongs to; it matters to Validation
        // cases whose references are relative.
        int32_t hostRow, hostCol;
        const char* rgce;
        // Expected hex of the extra data; "" means no bytes, and only the array constant case
        // fills it.
        const char* extra;
    } cases[] = {
        {u"A1+1", FormulaUse::Cell, 0, 0, "44000000c01e010003", ""},
        {u"$A$1", FormulaUse::Cell, 5, 5, "4400000000", ""},
        {u"SUM(A1:B2)", FormulaUse::Cell, 0, 0,
         "250000010000c001c0420104"
         "00",
         ""},
        {u"ABS(-1)", FormulaUse::Cell, 0, 0, "1e010013411800", ""},
        {u"NOW()", FormulaUse::Cell, 0, 0, "19010000414a00", ""},
        {u"\"ab\"", FormulaUse::Cell, 0, 0, "1702006162", ""},
        {u"Data!B2", FormulaUse::Cell, 0, 0, "5a0000010001c0", ""},
        {u"0.5", FormulaUse::Cell, 0, 0, "1f000000000000e03f", ""},
        {u"65536", FormulaUse::Cell, 0, 0, "1f000000000000f040", ""},
        {u"TRUE", FormulaUse::Cell, 0, 0, "1d01", ""},
        {u"#N/A", FormulaUse::Cell, 0, 0, "1c2a", ""},
        {u"IF(A1,,2)", FormulaUse::Cell, 0, 0, "44000000c0161e020042030100", ""},
        {u" A1", FormulaUse::Cell, 0, 0, "1940000144000000c0", ""},
        {u"{1,2}", FormulaUse::Cell, 0, 0, "4000000000000000",
         "010000"
         "01000000000000f03f"
         "010000000000000040"},
        {u"Total*2", FormulaUse::Cell, 0, 0, "43010000001e020005", ""},
        {u"CONCAT(A1)", FormulaUse::Cell, 0, 0, "230200000024000000c04202ff00", ""},
        {u"INDEX(A1:C3,2,2)", FormulaUse::Cell, 0, 0, "250000020000c002c01e02001e020042031d00", ""},
        {u"SUMPRODUCT(A1:A3)", FormulaUse::Cell, 0, 0, "650000020000c000c04201e400", ""},
        {u"A:A", FormulaUse::Cell, 0, 0, "450000ffff00400040", ""},
        {u"2:2", FormulaUse::Cell, 0, 0,
         "450100010000"
         "80ff80",
         ""},
        {u"Data!$A$1:$B$2", FormulaUse::Name, 0, 0,
         "3b0000000001000000"
         "0100",
         ""},
        {u"$A$1:$A$3", FormulaUse::Validation, 2, 3, "250000020000000000", ""},
        {u"B3>A$1", FormulaUse::Validation, 2, 3, "4c0000fec04c0000fd400d", ""},
    };
    // A new context for each case keeps EXTERNSHEET indexes starting from zero, which the Data!
    // cases' expected bytes rely on.
    for (const Case& c : cases) {
        TestContext context = Workbook();
        try {
            EncodedFormula encoded = EncodeFormula(c.text, context, c.use, false, c.hostRow, c.hostCol);
            // Comparing whole hex strings catches any changed, missing or added byte. The text is
            // printed to identify the failing case.
            EXPECT_EQ(Hex(encoded.rgce), c.rgce) << U8(c.text);
            EXPECT_EQ(Hex(encoded.extra), c.extra) << U8(c.text);
        } catch (const FormulaError& error) {
            ADD_FAILURE() << U8(c.text) << ": " << error.what();
        }
    }
}

// Each case must throw FormulaError with this exact message. The number after "at" is a 1-based
// position in the text. For example, "1+_xlfn.NEWFUNC(1)" reports 3, where the function name
// starts. "SUM(A1" reports 7, one past its six characters. The long string in braces reports 2,
// the first character after the brace.
TEST(XlsFormulaTokensWriter, RefusesWhatXlsCannotHold) {
    // 256 characters between the quotes, one more than the 255 the message allows.
    std::u16string longText = u"\"" + std::u16string(256, u'x') + u"\"";
    std::u16string manyArguments = u"SUM(1";
    // The leading 1 plus 30 more makes 31 arguments, one past SUM's limit of 30.
    for (int i = 0; i < 30; ++i) manyArguments += u",1";
    manyArguments += u")";
    std::u16string wideArray = u"{1";
    // The leading 1 plus 256 more puts 257 values in one row.
    for (int i = 0; i < 256; ++i) wideArray += u",1";
    wideArray += u"}";
    struct Case {
        std::u16string text;
        const char* message;
    } cases[] = {
        {u"FOO(1)", "formula: unknown function FOO at 1"},
        {u"1+_xlfn.NEWFUNC(1)", "formula: unknown function _xlfn.NEWFUNC at 3"},
        {u"IW1", "formula: reference IW1 is outside the grid at 1"},
        {u"A65537", "formula: reference A65537 is outside the grid at 1"},
        {u"Table1[Col]", "formula: table references cannot be stored in XLS files at 1"},
        {u"[1]Data!A1", "formula: references to other workbooks cannot be stored in XLS files at 1"},
        {u"Nope!A1", "formula: unknown sheet Nope at 1"},
        {u"Data:Nope!A1", "formula: unknown sheet Data:Nope at 1"},
        {u"Missing*2", "formula: unknown name Missing at 1"},
        {longText, "formula: text longer than 255 characters at 1"},
        {u"{\"" + std::u16string(256, u'x') + u"\"}", "formula: text longer than 255 characters at 2"},
        {u"SUM()", "formula: SUM takes 1 to 30 arguments in XLS files at 1"},
        {u"ROUND(1)", "formula: ROUND takes 2 arguments in XLS files at 1"},
        {manyArguments, "formula: SUM takes 1 to 30 arguments in XLS files at 1"},
        {u"IFERROR(1,2)", "formula: function IFERROR cannot be stored in an XLS file at 1"},
        {u"EDATE(A1,1)", "formula: function EDATE cannot be stored in an XLS file at 1"},
        {u"1E+400", "formula: number 1E+400 is out of range at 1"},
        {wideArray, "formula: array constant too large at 1"},
        {u"SUM(A1", "formula: missing closing parenthesis at 7"},
    };
    for (const Case& c : cases) {
        TestContext context = Workbook();
        try {
            EncodeFormula(c.text, context, FormulaUse::Cell, false);
            // Reaching this line means nothing was thrown. The text is cut to 60 characters so
            // long cases stay readable in the output.
            ADD_FAILURE() << "accepted: " << U8(c.text).substr(0, 60);
        } catch (const FormulaError& error) {
            EXPECT_STREQ(error.what(), c.message) << U8(c.text).substr(0, 60);
        }
    }
}

// Name and validation formulas are decoded at the same host cell they were encoded at, and must
// give back the text. The last case sits at row 65535, column 255, the final cell of the grid,
// since IV65536 is accepted and IW1 and A65537 are refused.
TEST(XlsFormulaTokensWriter, NamesAndValidationsReadBackAtTheirCells) {
    struct Case {
        const char16_t* text;
        FormulaUse use;
        int32_t hostRow, hostCol;
    } cases[] = {
        {u"Data!$A$1:$B$9", FormulaUse::Name, 0, 0},
        {u"Data!B2", FormulaUse::Name, 0, 0},
        {u"'My Sheet'!$A:$A,Data!$1:$2", FormulaUse::Name, 0, 0},
        {u"$A$1:$A$3", FormulaUse::Validation, 5, 5},
        {u"B3>A$1", FormulaUse::Validation, 2, 3},
        {u"AND(C10>0,C10<$B$1)", FormulaUse::Validation, 9, 2},
        {u"A1:B2", FormulaUse::Validation, 65535, 255},
    };
    for (const Case& c : cases) {
        TestContext context = Workbook();
        // There is no try here; if FormulaError is thrown, googletest reports it as a failure of
        // the test.
        EncodedFormula encoded = EncodeFormula(c.text, context, c.use, false, c.hostRow, c.hostCol);
        EXPECT_EQ(U8(DecodeFormula(encoded.rgce, encoded.extra, context, c.hostRow, c.hostCol)), U8(c.text))
            << Hex(encoded.rgce);
    }
}

// With true, the text is R1C1 and is placed from the host cell, which is zero-based. At row 5,
// column 2 (C6), RC[1] is D6 and R1C1 is $A$1, while R[-1]:R[1] spans rows 5 to 7. At 1,1 (B2),
// R[-1]C[-1] is A1, and R1C keeps column B relative with row 1 absolute, giving B$1.
TEST(XlsFormulaTokensWriter, PlacesR1C1ReferencesFromTheirCell) {
    struct Case {
        const char16_t* text;
        int32_t hostRow, hostCol;
        const char16_t* a1;
    } cases[] = {
        {u"RC[1]+R1C1", 5, 2, u"D6+$A$1"},
        {u"SUM(R[-1]:R[1])", 5, 2, u"SUM(5:7)"},
        {u"SUM(C1:C[1])", 5, 2, u"SUM($A:D)"},
        {u"R[-1]C[-1]:R1C", 1, 1, u"A1:B$1"},
        {u"ROUND(Total,2)", 0, 0, u"ROUND(Total,2)"},
    };
    for (const Case& c : cases) {
        TestContext context = Workbook();
        EncodedFormula encoded = EncodeFormula(c.text, context, FormulaUse::Cell, true, c.hostRow, c.hostCol);
        EXPECT_EQ(U8(DecodeFormula(encoded.rgce, encoded.extra, context, c.hostRow, c.hostCol)), U8(c.a1))
            << U8(c.text);
    }
    // At row 0, R[-1] would point at row -1, so the writer must refuse it rather than wrap around.
    TestContext context = Workbook();
    try {
        EncodeFormula(u"R[-1]C", context, FormulaUse::Cell, true, 0, 0);
        ADD_FAILURE() << "accepted a reference above the first row";
    } catch (const FormulaError& error) {
        EXPECT_STREQ(error.what(), "formula: reference R[-1]C leaves the grid at 1");
    }
}

}  // namespace
}  // namespace kit::xls

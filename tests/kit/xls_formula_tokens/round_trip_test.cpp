// Formula text through BIFF8 tokens and back comes out as it went in.
#include <gtest/gtest.h>

#include "token_test_support.h"

namespace kit::xls {
namespace {

using test::Hex;
using test::TestContext;
using test::U8;

// The sheets give one plain name, one that needs quotes for its space and one that needs them for
// its apostrophe. The names cover the defined names the texts use, including the sheet-qualified
// Data!Local. The three _xlfn. entries sit beside the IFERROR, CONCAT and XLOOKUP texts below; the
// writer test, whose workbook lacks _xlfn.IFERROR, expects IFERROR to be refused.
TestContext Workbook() {
    return TestContext(
        {u"Data", u"My Sheet", u"Other", u"It's"},
        {u"Total", u"Rate", u"Data!Local", u"_xlfn.IFERROR", u"_xlfn.CONCAT", u"_xlfn.XLOOKUP"});
}

// Each text must encode and then decode to exactly the same string, so the writer and reader have
// to agree on spelling, case, quoting and spacing. 65535 and 65536 sit on either side of the
// largest unsigned 16-bit value. The quoted sheet names need their quotes back, and 'It''s' needs
// its doubled apostrophe. The last group checks that spaces and line breaks come back where they
// stood, because BIFF8 keeps them in the token list.
TEST(XlsFormulaTokens, TextSurvivesTokens) {
    const char16_t* texts[] = {
        // constants
        u"1",
        u"0",
        u"65535",
        u"65536",
        u"1.5",
        u"0.1",
        u"-1",
        u"1E+300",
        u"1.5E-07",
        u"123456789012",
        u"\"\"",
        u"\"text\"",
        u"\"say \"\"hi\"\"\"",
        u"\"€uro\"",
        u"TRUE",
        u"FALSE",
        u"#NULL!",
        u"#DIV/0!",
        u"#VALUE!",
        u"#REF!",
        u"#NAME?",
        u"#NUM!",
        u"#N/A",
        u"#GETTING_DATA",
        // operators
        u"1+2",
        u"1-2",
        u"2*3",
        u"6/3",
        u"2^3",
        u"\"a\"&\"b\"",
        u"1<2",
        u"1<=2",
        u"1=2",
        u"1>=2",
        u"1>2",
        u"1<>2",
        u"-A1",
        u"+A1",
        u"--A1",
        u"50%",
        u"A1%%",
        u"1+2*3",
        u"(1+2)*3",
        u"1-(2-3)",
        u"2^3^2",
        u"-2^2",
        u"-(2^2)",
        u"(A1)",
        u"((1))",
        u"1+2+3+4",
        u"1*2+3*4",
        u"A1&B1=C1",
        // references
        u"A1",
        u"$A$1",
        u"A$1",
        u"$A1",
        u"IV65536",
        u"A1:B2",
        u"$A$1:$B$2",
        u"A$1:$B2",
        u"A:A",
        u"$A:$C",
        u"1:1",
        u"$2:$5",
        u"Data!A1",
        u"Data!$A$1:$B$2",
        u"'My Sheet'!B2",
        u"'It''s'!C3",
        u"Data:Other!A1",
        u"'Data:My Sheet'!A1:B2",
        u"Data!A:B",
        u"Other!3:4",
        u"Data!#REF!",
        u"A1:B2 B1:C3",
        u"(A1,B1)",
        u"SUM((A1,B1:C2),D4)",
        u"A1:B2:C3",
        u"Data!A1:Data!B2",
        // names
        u"Total",
        u"Total*Rate",
        u"SUM(Total)",
        u"Data!Local",
        // functions
        u"PI()",
        u"NOW()",
        u"RAND()*10",
        u"ABS(-1)",
        u"ROUND(PI(),2)",
        u"SUM(A1:A10)",
        u"SUM(A1,B2,C3)",
        u"IF(A1>0,\"yes\",\"no\")",
        u"IF(A1,,2)",
        u"IF(A1,B1)",
        u"CHOOSE(2,A1,B1,C1)",
        u"VLOOKUP(A1,Data!$A:$B,2,FALSE)",
        u"INDEX(A1:C9,2,3)",
        u"INDEX(A1:C9,2,3):C9",
        u"OFFSET(A1,1,1)",
        u"SUMPRODUCT((A1:A3>1)*(B1:B3))",
        u"COUNTIF(A1:A3,\">1\")",
        u"HYPERLINK(\"https://example.net\")",
        u"TEXT(DATE(2024,1,31),\"yyyy-mm-dd\")",
        u"IFERROR(1/0,0)",
        u"CONCAT(A1,B1)",
        u"XLOOKUP(A1,B:B,C:C)",
        u"TRUE()",
        u"ISNA(NA())",
        u"SUM(A1:A3)/COUNT(A1:A3)",
        u"AND(A1,OR(B1,C1),NOT(D1))",
        // arrays
        u"{1,2;3,4}",
        u"SUM({1,2,3})",
        u"{\"a\",TRUE;#N/A,-1.5}",
        u"{1;2;3}",
        // whitespace BIFF8 keeps
        u" A1",
        u"A1 + B1",
        u"SUM( A1, B1 )",
        u"( 1 )",
        u"A1 %",
        u"- A1",
        u"A1\n+B1",
        u"A1  B1",
        u"IF(A1,, 2)",
        u"  SUM(A1)",
    };
    // A fresh context for each text means EXTERNSHEET entries created while encoding one formula
    // cannot shift the indexes seen by the next.
    for (const char16_t* text : texts) {
        TestContext context = Workbook();
        try {
            // The false selects A1 text rather than R1C1. The host cell is left at its default,
            // and decoding below uses 0,0.
            EncodedFormula encoded = EncodeFormula(text, context, FormulaUse::Cell, false);
            try {
                std::u16string decoded = DecodeFormula(encoded.rgce, encoded.extra, context, 0, 0);
                // On a mismatch the token bytes are printed in hex, so the faulty encoding can be
                // read off the failure.
                EXPECT_EQ(U8(decoded), U8(text)) << Hex(encoded.rgce);
            } catch (const FormulaError& error) {
                // The inner catch handles formulas that encode but cannot be read back, and it
                // prints their bytes. The outer catch handles texts the writer refused outright.
                ADD_FAILURE() << U8(text) << ": " << error.what() << " " << Hex(encoded.rgce);
            }
        } catch (const FormulaError& error) {
            ADD_FAILURE() << U8(text) << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace kit::xls

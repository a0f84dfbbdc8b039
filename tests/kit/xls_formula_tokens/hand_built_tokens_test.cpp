// Token lists that other writers make and our writer never does decode to the formulas they stand for.
#include <gtest/gtest.h>

#include "token_test_support.h"

namespace kit::xls {
namespace {

using test::Bytes;
using test::TestContext;
using test::U8;

// Entry 2 has empty text and carries external name 1 as EDATE, which the tNameX case expects. The
// names are Total and _xlfn.IFERROR, in that order, so the hidden-name case must come out as
// IFERROR with its prefix dropped.
TestContext Workbook() {
    TestContext context({u"Data", u"My Sheet"}, {u"Total", u"_xlfn.IFERROR"});
    context.SetEntry(0, u"Data");
    context.SetEntry(1, u"Data:My Sheet");
    context.SetEntry(2, u"");  // the add-in entry
    context.SetExternalName(2, 1, u"EDATE");
    return context;
}

TEST(XlsFormulaTokensHandBuilt, DecodeToTheirFormulas) {
    struct Case {
        const char* what;
        const char* rgce;
        const char* extra;
        // The host cell that relative tokens resolve against. The tRefN case is given host row 4,
        // column 3, and its expected text depends on that; from host 0,0, a tRefN offset wraps to
        // IV65536 rather than going below the first cell.
        int32_t hostRow, hostCol;
        // The expected text is our decoder's spelling. For example, it adds parentheses that the
        // token list implies only by its order ("1*(2+3)", "-(1+2)") and drops whitespace before
        // the equals sign.
        const char16_t* text;
    } cases[] = {
        {"tAttrSum", "250000020000c000c019100000", "", 0, 0, u"SUM(A1:A3)"},
        {"tAttrIf and tAttrSkip", "44000000c01e00000d19020a0017030079657319080c001702006e6f1908030042030100",
         "", 0, 0, u"IF(A1>0,\"yes\",\"no\")"},
        {"tAttrChoose", "1e02001904020006000f00180024000000c019080c0024000001c01908030042036400", "", 0, 0,
         u"CHOOSE(2,A1,B1)"},
        {"tAttrVolatile", "19010000414a00", "", 0, 0, u"NOW()"},
        {"tMemFunc", "290b0024000000c024000002c0101519100000", "", 0, 0, u"SUM((A1,C1))"},
        {"tMemArea and its rectangles before array data",
         "26000000000900"
         "250000010000000100"
         "4000000000000000"
         "03",
         "0100000001000000010000000001000000000000f03f", 0, 0, u"$A$1:$B$2+{1}"},
        {"tMemErr",
         "27170000000500240000"
         "00c0",
         "", 0, 0, u"A1"},
        {"tMemNoMem", "2800000000050024000000c0", "", 0, 0, u"A1"},
        {"tRefN from its cell", "4c0100fec0", "", 4, 3, u"B6"},
        {"tRefN wrapping round the grid", "4cffffffc0", "", 0, 0, u"IV65536"},
        {"tAreaN", "2dffff0000ffc00080", "", 2, 2, u"B2:$A3"},
        {"tRefErr", "2a00000000", "", 0, 0, u"#REF!"},
        {"tAreaErr", "2b0000000000000000", "", 0, 0, u"#REF!"},
        {"tRefErr3d", "3c000000000000", "", 0, 0, u"Data!#REF!"},
        {"tAreaErr3d", "3d01000000000000000000", "", 0, 0, u"'Data:My Sheet'!#REF!"},
        {"add-in function through tNameX", "3902000100000024000000c01e01004203ff00", "", 0, 0,
         u"EDATE(A1,1)"},
        {"newer function through a hidden name",
         "2302000000"
         "1e01001e000006"
         "1e00004203ff00",
         "", 0, 0, u"IFERROR(1/0,0)"},
        {"line breaks before an operand",
         "1e010019400102"
         "1e020003",
         "", 0, 0, u"1+\n\n2"},
        {"spaces before an opening parenthesis",
         "1e0100194002011"
         "5",
         "", 0, 0, u" (1)"},
        {"line break before a closing parenthesis",
         "1e0100194005011"
         "5",
         "", 0, 0, u"(1\n)"},
        {"line break before an opening parenthesis",
         "1e0100194003011"
         "5",
         "", 0, 0, u"\n(1)"},
        {"spaces before the equals sign", "194006011e0100", "", 0, 0, u"1"},
        {"16-bit string", "170201ac204100", "", 0, 0, u"\"€A\""},
        {"tNum", "1f000000000000e03f", "", 0, 0, u"0.5"},
        {"array of every value type", "4000000000000000",
         "0101000201000061"
         "040100000000000000"
         "102a00000000000000"
         "01000000000000f8bf",
         0, 0, u"{\"a\",TRUE;#N/A,-1.5}"},
        {"whole columns", "250000ffff00000200", "", 0, 0, u"$A:$C"},
        {"whole rows",
         "2504000600"
         "0080ff80",
         "", 0, 0, u"5:7"},
        {"tFunc", "1e0100411800", "", 0, 0, u"ABS(1)"},
        {"precedence without parentheses", "1e01001e02001e03000305", "", 0, 0, u"1*(2+3)"},
        {"sign of a sum without parentheses", "1e01001e02000313", "", 0, 0, u"-(1+2)"},
        {"union argument without parentheses",
         "24000000c024000002c010220104"
         "00",
         "", 0, 0, u"SUM((A1,C1))"},
        {"intersection",
         "250000010000c001c0"
         "250000020001c002c0"
         "0f",
         "", 0, 0, u"A1:B2 B1:C3"},
        {"one chain for one precedence", "1e01001e0200031e030004", "", 0, 0, u"1+2-3"},
        {"prompt bit of tFuncVar",
         "1e0100228104"
         "00",
         "", 0, 0, u"SUM(1)"},
        {"range of two references",
         "24000000c0240100"
         "01c011",
         "", 0, 0, u"A1:B2"},
    };
    // A fresh context for each case, so no case can depend on state left by another.
    for (const Case& c : cases) {
        TestContext context = Workbook();
        std::vector<uint8_t> rgce = Bytes(c.rgce);
        std::vector<uint8_t> extra = Bytes(c.extra);
        // A refusal is turned into a named failure, and the loop goes on with the remaining cases.
        try {
            EXPECT_EQ(U8(DecodeFormula(rgce, extra, context, c.hostRow, c.hostCol)), U8(c.text)) << c.what;
        } catch (const FormulaError& error) {
            ADD_FAILURE() << c.what << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace kit::xls

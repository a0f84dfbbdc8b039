// xlrd, an independent reader of BIFF8 formulas, reads our tokens as the formulas we wrote. (Its decompiler
// shows 3-D cells as areas, quotes error values, cannot show arrays, and drops parentheses around unions and
// around a right operand of equal precedence, 1-(2-3); the table keeps to what it reads faithfully. The
// LibreOffice tests cover the rest.)
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "formula_test_peers.h"
#include "libreoffice_fixture.h"
#include "token_test_support.h"

namespace kit::xls {
namespace {

using test::Hex;
using test::TestContext;
using test::U8;

TEST(XlsFormulaTokensXlrdPeer, ReadsOurTokensAsOurFormulas) {
    const char16_t* texts[] = {
        u"1+2*3",
        u"(1+2)*3",
        u"-A1%",
        u"A1&\"x\"",
        u"\"a\"\"b\"",
        u"TRUE",
        u"FALSE",
        u"A1<>B1",
        u"A1<=B1",
        u"A1>=B1",
        u"2^3^2",
        u"0.5",
        u"123456789",
        u"1E+300",
        u"$A$1+A$1+$A1",
        u"SUM(A1:B2,$C$3)",
        u"IF(A1>0,1,0)",
        u"IF(A1,,2)",
        u"ROUND(PI(),2)",
        u"Total*2",
        u"VLOOKUP(A1,B1:C9,2,FALSE)",
        u"A1:B2 B1:C3",
        u"NOW()",
        u"ISNA(NA())",
        u"CHOOSE(2,A1,B1,C1)",
        u"SUMPRODUCT((A1:A3>1)*(B1:B3))",
        u"INDEX(A1:C3,2,2)",
        u"COUNTIF(A1:A3,\">1\")",
        u"AND(A1,OR(B1,C1),NOT(D1))",
        u"IV65536",
        u"TEXT(DATE(2024,1,31),\"yyyy-mm-dd\")",
        u"HYPERLINK(\"https://example.net\",\"link\")",
    };
    TestContext context({u"Data"}, {u"Total"});
    std::string input;
    for (const char16_t* text : texts) {
        EncodedFormula encoded = EncodeFormula(text, context, FormulaUse::Cell, false);
        input += Hex(encoded.rgce) + "\tcell\n";
    }
    std::string path = testing::TempDir() + "xlrd_peer_input.txt";
    std::ofstream(path) << input;
    int status = 0;
    std::string output =
        formula::test::RunScript(std::string(HQ_XLS_FORMULA_TEST_DIR) + "/peers/xlrd_decompile.py",
                                 "Data --names Total --externsheet < '" + path + "'", &status);
    std::remove(path.c_str());
    ASSERT_EQ(status, 0) << output;
    std::istringstream lines(output);
    for (const char16_t* text : texts) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << output;
        EXPECT_EQ(test::Canonical(formula::test::U16(line)), test::Canonical(text))
            << U8(text) << " read as " << line;
    }
}

}  // namespace
}  // namespace kit::xls

// The writers' parse check gives the parser's outcome, also where it recognises plain formulas without
// building a syntax tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "formula/formula.h"

namespace kit::formula {
namespace {

// Widens each byte to one unit, which is correct only for ASCII text.
std::u16string U16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// What the full parser says of a text: nothing when it parses, else its message.
std::optional<std::string> ParserVerdict(const std::u16string& text, int32_t rows, int32_t cols) {
    // The parse result is discarded; only whether Parse throws FormulaError matters, and any other
    // exception propagates.
    try {
        Parse(text, ParseOptions{GridLimits{rows, cols}, ReferenceStyle::A1});
    } catch (const FormulaError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

TEST(CheckFormula, AgreesWithTheParser) {
    // Grid-edge references such as XFD1048576, A1048577 and XFE1 are included because the loop
    // below checks every text under two grid sizes.
    const char* texts[] = {
        // plain formulas
        "1",
        "A1",
        "-A1",
        "+-+1",
        "A1%",
        "A1%%",
        "(1)",
        "((1))",
        "-(-1)%",
        "SUM(A1,B2)",
        "F()",
        "IF(,,)",
        "IF(A1,,2)",
        "SUM(1,)",
        "SUM(,1)",
        "CONCAT(\"a\",\"b\")",
        "A1*-2",
        "2^-2",
        "1=1",
        "A1<>B1",
        "A1&B1",
        "SUM((1))",
        "Sheet1!A1+'My Sheet'!B2",
        "IF(A1>0,SUM(B1:B3),-1)",
        "XFD1048576",
        "#N/A",
        "TRUE",
        "myName*2",
        "Table1[Col]",
        "SUM(A1:B2)",
        "A:A",
        "1:3",
        "F(G(H(1)))",
        // outside the plain forms, decided by the parser
        "A1 B1",
        "(A1,B1)",
        "SUM((A1,B1))",
        "{1,2;3,4}",
        "A1:B2:C3",
        "A1~B1",
        " 1",
        "1 ",
        "SUM( 1 )",
        // refused
        "",
        "1+",
        "+",
        "(1",
        "1)",
        "()",
        "SUM(1",
        "SUM(1,",
        "SUM(-,1)",
        "F(1)(2)",
        "A1(",
        ")",
        "%",
        "1 2",
        "\"open",
        "SUM(A1:A1",
        "(,1)",
        "(1,)",
        "1,2",
        "A1048577",
        "XFE1",
        "#BAD!",
        "--",
        "1%(",
    };
    for (const char* text : texts) {
        const std::u16string formula = U16(text);
        // The texts are checked under a 1048576 by 16384 grid and a 65536 by 256 grid. Both the
        // outcome and any message text must match the parser exactly.
        EXPECT_EQ(CheckFormula(formula, 1048576, 16384), ParserVerdict(formula, 1048576, 16384)) << text;
        EXPECT_EQ(CheckFormula(formula, 65536, 256), ParserVerdict(formula, 65536, 256)) << text;
    }
}

TEST(CheckFormula, NestingFarBeyondThePlainFormsIsTheParsersToRefuse) {
    // Each depth builds three texts: nested parentheses, repeated minus signs and nested F calls.
    // Depth 2 gives "((1))", "--1" and "F(F(1))".
    for (int depth : {60, 70, 255, 256, 300}) {
        const std::u16string parens = std::u16string(depth, u'(') + u"1" + std::u16string(depth, u')');
        const std::u16string signs = std::u16string(depth, u'-') + u"1";
        std::u16string calls;
        for (int i = 0; i < depth; ++i) calls += u"F(";
        calls += u"1" + std::u16string(depth, u')');
        for (const std::u16string& text : {parens, signs, calls})
            EXPECT_EQ(CheckFormula(text, 1048576, 16384), ParserVerdict(text, 1048576, 16384)) << depth;
    }
}

}  // namespace
}  // namespace kit::formula

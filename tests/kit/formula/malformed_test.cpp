// Malformed formulas are refused with a message that says what is wrong and where.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

using test::U8;

// Each message names the fault and a position counted in characters from 1. Where input ends
// early, the position is one past the last character: SUM(A1,B2 has 9 characters, so 10. For an
// unclosed string, sheet quote or table bracket, it is the opening character, as A1&"x"" shows at
// 4 because the doubled quote keeps the string open.
TEST(FormulaRefusal, SaysWhatAndWhere) {
    struct Case {
        const char16_t* text;
        const char* message;
    } cases[] = {
        {u"", "formula: empty formula at 1"},
        {u"   ", "formula: empty formula at 1"},
        {u"SUM(A1,B2", "formula: missing closing parenthesis at 10"},
        {u"(1+2", "formula: missing closing parenthesis at 5"},
        {u"((1)", "formula: missing closing parenthesis at 5"},
        {u"(", "formula: missing closing parenthesis at 2"},
        {u"1+2)", "formula: closing parenthesis without opening parenthesis at 4"},
        {u"1+", "formula: missing operand at 3"},
        {u"1+*2", "formula: unexpected \"*\" at 3"},
        {u"*2", "formula: unexpected \"*\" at 1"},
        {u"=A1", "formula: unexpected \"=\" at 1"},
        {u"()", "formula: missing operand at 2"},
        {u"1 2", "formula: unexpected \"2\" at 3"},
        {u"A1 B1 1", "formula: unexpected \"1\" at 7"},
        {u"SUM(A1 B1 2)", "formula: unexpected \"2\" at 11"},
        {u"\"abc", "formula: missing closing quotation mark at 1"},
        {u"A1&\"x\"\"", "formula: missing closing quotation mark at 4"},
        {u"#FOO!", "formula: unknown error value at 1"},
        {u"1+#N/", "formula: unknown error value at 3"},
        {u"'My Sheet!A1", "formula: missing closing quote of sheet name at 1"},
        {u"'My Sheet'A1", "formula: missing \"!\" after quoted sheet name at 11"},
        {u"''!A1", "formula: empty sheet name at 1"},
        {u"Sheet1!", "formula: missing reference after sheet name at 8"},
        {u"Sheet1!+1", "formula: missing reference after sheet name at 8"},
        {u"[1]Sheet1 A1", "formula: missing \"!\" after sheet name at 10"},
        {u"Table1[Col", "formula: missing closing bracket at 7"},
        {u"XFE1", "formula: reference XFE1 is outside the grid at 1"},
        {u"A1048577", "formula: reference A1048577 is outside the grid at 1"},
        {u"A0", "formula: reference A0 is outside the grid at 1"},
        {u"SUM(A1:XFE2)", "formula: reference A1:XFE2 is outside the grid at 5"},
        {u"Sheet1!1:1048577", "formula: reference 1:1048577 is outside the grid at 8"},
        {u"$", "formula: invalid reference at 1"},
        {u"$Total", "formula: invalid reference at 1"},
        {u"A1@B1", "formula: unexpected character \"@\" at 3"},
        {u"A1\tB1", "formula: unexpected character \"\t\" at 3"},
        {u"{}", "formula: invalid array element at 2"},
        {u"{1,A1}", "formula: invalid array element at 4"},
        {u"{1,-A1}", "formula: invalid array element at 4"},
        {u"{1,2;3}", "formula: array rows have different lengths at 7"},
        {u"{1,2", "formula: missing closing brace at 5"},
        {u"{1,,2}", "formula: invalid array element at 4"},
        {u"{1 2}", "formula: unexpected \"2\" at 4"},
        {u"IF(A1;1)", "formula: unexpected \";\" at 6"},
        {u"SUM(1,", "formula: missing closing parenthesis at 7"},
        {u"1,", "formula: missing operand at 3"},
        {u"A1:", "formula: missing operand at 4"},
    };
    // Every case must throw FormulaError from Parse, and the whole what() text is compared.
    // CheckFormula with the larger grid must return that same text instead of throwing.
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << U8(c.text);
        } catch (const FormulaError& error) {
            EXPECT_STREQ(error.what(), c.message) << U8(c.text);
        }
        // The parse check gives the same message.
        EXPECT_EQ(CheckFormula(c.text, kXlsxGrid.rows, kXlsxGrid.cols),
                  std::optional<std::string>(c.message));
    }
}

// Accepted texts give nullopt on both grids. Every reference in them also lies inside the smaller
// grid, so the grid choice makes no difference here.
TEST(FormulaRefusal, CheckAcceptsWellFormedFormulas) {
    for (const char16_t* text : {u"1", u"SUM(A1:B2)*2", u"'My Sheet'!A1&\"x\"", u"IF(A1,,2)", u"{1,2;3,4}"}) {
        EXPECT_EQ(CheckFormula(text, kXlsxGrid.rows, kXlsxGrid.cols), std::nullopt) << U8(text);
        EXPECT_EQ(CheckFormula(text, kXlsGrid.rows, kXlsGrid.cols), std::nullopt) << U8(text);
    }
}

// IW is one column past IV, the last column of the smaller grid, so the same text is refused there
// at position 4 and accepted on the larger grid.
TEST(FormulaRefusal, CheckUsesTheGridItIsGiven) {
    EXPECT_EQ(CheckFormula(u"A1+IW1", kXlsGrid.rows, kXlsGrid.cols),
              std::optional<std::string>("formula: reference IW1 is outside the grid at 4"));
    EXPECT_EQ(CheckFormula(u"A1+IW1", kXlsxGrid.rows, kXlsxGrid.cols), std::nullopt);
}

// nested builds depth openers, the digit 1, then depth closers. kMaxNesting parentheses parse, and
// so do kMaxNesting minus one ABS calls. One parenthesis more, or 100000 levels of parentheses,
// calls, unary minus signs or percent signs, must each be refused with the nesting message.
TEST(FormulaRefusal, BoundsHowDeepFormulasNest) {
    auto nested = [](int depth, std::u16string_view open, std::u16string_view close) {
        std::u16string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += u"1";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    EXPECT_NO_THROW(Parse(nested(kMaxNesting, u"(", u")")));
    EXPECT_NO_THROW(Parse(nested(kMaxNesting - 1, u"ABS(", u")")));
    for (const std::u16string& deep :
         {nested(kMaxNesting + 1, u"(", u")"), nested(100000, u"(", u")"), nested(100000, u"ABS(", u")"),
          nested(100000, u"-", u""), nested(100000, u"", u"%")}) {
        try {
            Parse(deep);
            ADD_FAILURE() << "accepted nesting of " << deep.size() << " characters";
        } catch (const FormulaError& error) {
            EXPECT_NE(std::string(error.what()).find("nesting deeper than 255 levels"), std::string::npos)
                << error.what();
        }
    }
}

// 5000 additions give one flat operator node with 5001 children, not a tree as deep as the chain,
// so the nesting bound above does not apply to it. Print must also give the chain back unchanged.
TEST(FormulaRefusal, LongChainsOfOperatorsStayFlat) {
    std::u16string sum = u"A1";
    for (int i = 0; i < 5000; ++i) sum += u"+A1";
    Formula formula = Parse(sum);
    EXPECT_EQ(formula.root.children.size(), 5001u);
    EXPECT_EQ(Print(formula), sum);
}

}  // namespace
}  // namespace kit::formula

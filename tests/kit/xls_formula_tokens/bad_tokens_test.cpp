// Token lists that do not make a formula are refused with a message, and no list is read past its end.
#include <gtest/gtest.h>

#include "libreoffice_fixture.h"
#include "token_test_support.h"

namespace kit::xls {
namespace {

using test::Bytes;
using test::TestContext;
using test::U8;

// One sheet and one name, with EXTERNSHEET entry 0 pointing at Data. Name index 9 and entry 9 in
// the cases below therefore resolve to nothing.
TestContext Workbook() {
    TestContext context({u"Data"}, {u"Total"});
    context.SetEntry(0, u"Data");
    return context;
}

// The hex texts are turned into bytes and decoded for a formula in cell 0,0. Success returns
// "accepted: " plus the text; a FormulaError returns its message; any other exception escapes.
std::string Refusal(const std::string& rgce, const std::string& extra = "") {
    TestContext context = Workbook();
    std::vector<uint8_t> tokens = Bytes(rgce), data = Bytes(extra);
    try {
        std::u16string text = DecodeFormula(tokens, data, context, 0, 0);
        return "accepted: " + U8(text);
    } catch (const FormulaError& error) {
        return error.what();
    }
}

TEST(XlsFormulaTokensRefusal, SaysWhatIsWrongAndWhere) {
    // Positions in the messages are 1-based byte offsets into the list. For example, "240000" is
    // three bytes and ends inside a token, so it is reported at 4, one past its end;
    // "1e01001e0200" holds two 3-byte values and is reported at 7.
    struct Case {
        const char* what;
        const char* rgce;
        const char* extra;
        const char* message;
    } cases[] = {
        {"nothing", "", "", "formula: token list holds no value at 1"},
        {"a cut reference", "240000", "", "formula: token list ends inside a token at 4"},
        {"a cut string", "17050041", "", "formula: token list ends inside a token at 4"},
        {"an operator without operands", "03", "", "formula: token list misses an operand at 1"},
        {"two values", "1e01001e0200", "", "formula: token list leaves values unused at 7"},
        {"a shared formula", "0100000000", "",
         "formula: token list refers to a shared or array formula at 1"},
        {"an unknown token", "ff", "", "formula: token list holds an unknown token 0xFF at 1"},
        {"an unknown function", "21ffff", "", "formula: token list calls an unknown function 65535 at 1"},
        {"a function without arguments", "22010400", "", "formula: token list misses an operand at 1"},
        {"a variable function as tFunc", "1e0100210400", "",
         "formula: token list calls SUM without its argument count at 4"},
        {"a macro command",
         "1e0100220101"
         "80",
         "", "formula: token list calls a macro command at 4"},
        {"a named call without a name", "1e01004201ff00", "",
         "formula: token list calls a function without its name at 4"},
        {"an unknown error code", "1cff", "", "formula: token list holds an unknown error code 0xFF at 1"},
        {"an invalid number", "1f000000000000f87f", "", "formula: token list holds an invalid number at 1"},
        {"an unknown name", "2309000000", "", "formula: token list refers to an unknown name 9 at 1"},
        {"an unknown sheet entry", "3a0900000000c0", "",
         "formula: token list refers to an unknown sheet entry 9 at 1"},
        {"a column past the grid", "2400000001", "",
         "formula: token list refers to a column outside the grid at 1"},
        {"array data missing", "4000000000000000", "", "formula: array data ends inside a token at 1"},
        {"an unknown array value", "4000000000000000", "00000003",
         "formula: array data holds an unknown value type at 4"},
        {"a cut array string", "4000000000000000", "0000000205000041",
         "formula: array data ends inside a token at 8"},
        {"a cut choose table", "1e0100190405000100", "", "formula: token list ends inside a token at 8"},
        {"tMemArea without its rectangles", "2600000000000024000000c0", "",
         "formula: array data ends inside a token at 1"},
    };
    // `what` is printed with each failing case, since many cases share a message.
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.rgce, c.extra), c.message) << c.what;
}

TEST(XlsFormulaTokensRefusal, BoundsHowDeepListsNest) {
    // The 3-byte integer is followed by unary minuses, each nesting one level deeper than the one
    // before.
    std::string deep = "1e0100";
    for (int i = 0; i < 2000; ++i) deep += "13";  // unary minus upon unary minus
    // The limit is met at the 1024th minus, whose byte is 3 + 1024 = 1027.
    EXPECT_EQ(Refusal(deep), "formula: token list nests deeper than 1024 levels at 1027");
    std::string flat = "1e0100";
    // Each "1e010003" adds one to the running total. The list therefore stays one left-leaning
    // chain no deeper than two levels, and all 2000 additions are accepted.
    for (int i = 0; i < 2000; ++i) flat += "1e010003";  // 1+1+1+...: one chain
    // rfind with position 0 checks only that the text starts with the prefix.
    EXPECT_EQ(Refusal(flat).rfind("accepted: 1+1+1", 0), 0u);
}

// Every token list our writer and LibreOffice made, cut short or with one byte changed, decodes or is
// refused: never a read past the end (the sanitizer build watches) nor another exception.
TEST(XlsFormulaTokensRefusal, CutAndChangedListsAreReadSafely) {
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> lists;
    for (const auto& cell : test::LibreOfficeCells()) lists.emplace_back(cell.rgce, cell.extra);
    // The writer's context includes "_xlfn.CONCAT" among its names, so the CONCAT formula is
    // encoded through a name as well.
    TestContext writer({u"Data", u"My Sheet"}, {u"Total", u"_xlfn.CONCAT"});
    for (const char16_t* text :
         {u"IF(A1>0,\"yes\",SUM(Data!A1:B2,{1,\"x\";TRUE,#N/A}))", u"CONCAT(Total,-A1%)", u" ( A1 + B1 ) * 2",
          u"A1:B2 B1:C3", u"VLOOKUP(A1,'My Sheet'!$A:$B,2,FALSE)"}) {
        // Our own encodings join LibreOffice's lists, so both writers' token shapes get cut and
        // changed.
        EncodedFormula encoded = EncodeFormula(text, writer, FormulaUse::Cell, false);
        lists.emplace_back(encoded.rgce, encoded.extra);
    }
    test::LibreOfficeContext context;
    // Only FormulaError is swallowed, so a decode that throws anything else fails the test. Host
    // cell 3,3 gives relative tokens a cell to resolve against.
    auto decodeSafely = [&](const std::vector<uint8_t>& rgce, const std::vector<uint8_t>& extra) {
        try {
            DecodeFormula(rgce, extra, context, 3, 3);
        } catch (const FormulaError&) {
        }
    };
    for (const auto& [rgce, extra] : lists) {
        // Every proper prefix, from the empty list up to one byte short, is decoded with the extra
        // data left whole.
        for (size_t cut = 0; cut < rgce.size(); ++cut) {
            decodeSafely(std::vector<uint8_t>(rgce.begin(), rgce.begin() + static_cast<ptrdiff_t>(cut)),
                         extra);
        }
        // The same is done for the array data, with the token list kept whole.
        for (size_t cut = 0; cut < extra.size(); ++cut) {
            decodeSafely(rgce,
                         std::vector<uint8_t>(extra.begin(), extra.begin() + static_cast<ptrdiff_t>(cut)));
        }
        for (size_t at = 0; at < rgce.size(); ++at) {
            // A few replacement values are tried at each position.
            for (uint8_t value : {0x00, 0x01, 0x19, 0x22, 0x3b, 0x7f, 0xff}) {
                std::vector<uint8_t> changed = rgce;
                changed[at] = value;
                decodeSafely(changed, extra);
            }
        }
        for (size_t at = 0; at < extra.size(); ++at) {
            std::vector<uint8_t> changed = extra;
            // Each extra-data byte is set to 0xff in turn.
            changed[at] = 0xff;
            decodeSafely(rgce, changed);
        }
    }
}

}  // namespace
}  // namespace kit::xls

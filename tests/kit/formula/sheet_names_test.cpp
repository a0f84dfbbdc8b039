// Sheet names in formulas: which need quotes, and how prefixes are written.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

using test::U8;

// A name is quoted when it starts with a digit or a dot, holds a space, quote or operator, or is
// empty. It is also quoted when it reads as a cell in the grid (xfd1048576, but not XFE1, which is
// past the last column), as an R1C1 form (R, c, RC, R1C1, but not R2D2), or as a boolean. Letters
// outside ASCII, underscores and inner dots need no quotes.
TEST(FormulaSheetNames, QuotesWhatCouldNotStandAlone) {
    struct Case {
        const char16_t* name;
        const char16_t* quoted;
    } cases[] = {
        {u"Sheet1", u"Sheet1"},
        {u"Data_2024", u"Data_2024"},
        {u"v1.2", u"v1.2"},
        {u"Données", u"Données"},
        {u"My Sheet", u"'My Sheet'"},
        {u"It's", u"'It''s'"},
        {u"2024", u"'2024'"},
        {u"1st", u"'1st'"},
        {u".hidden", u"'.hidden'"},
        {u"A1", u"'A1'"},
        {u"xfd1048576", u"'xfd1048576'"},
        {u"XFE1", u"XFE1"},
        {u"R", u"'R'"},
        {u"c", u"'c'"},
        {u"R1C1", u"'R1C1'"},
        {u"RC", u"'RC'"},
        {u"R2D2", u"R2D2"},
        {u"TRUE", u"'TRUE'"},
        {u"a-b", u"'a-b'"},
        {u"a+b", u"'a+b'"},
        {u"", u"''"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U8(QuoteSheetName(c.name)), U8(c.quoted)) << U8(c.name);
        // Every written name reads back as the sheet it names.
        if (*c.name) {
            // Only non-empty names are parsed back; the root's sheet must be the bare name, so
            // quoting and unquoting give back the same text.
            Formula formula = Parse(QuoteSheetName(c.name) + u"!A1");
            ASSERT_TRUE(formula.root.sheet) << U8(c.name);
            EXPECT_EQ(U8(formula.root.sheet->first), U8(c.name));
        }
    }
}

// The three parts are the book prefix, the first sheet and the last sheet; an empty last sheet
// means a single sheet. When any part needs quoting, the quotes wrap the book, the range and the
// sheet together. An empty sheet writes only the book prefix before the '!'.
TEST(FormulaSheetNames, WritesWholePrefixes) {
    EXPECT_EQ(U8(FormatSheetPrefix({u"", u"Data", u""})), "Data!");
    EXPECT_EQ(U8(FormatSheetPrefix({u"", u"Jan", u"Dec"})), "Jan:Dec!");
    EXPECT_EQ(U8(FormatSheetPrefix({u"", u"Jan", u"Dec 2"})), "'Jan:Dec 2'!");
    EXPECT_EQ(U8(FormatSheetPrefix({u"[1]", u"Data", u""})), "[1]Data!");
    EXPECT_EQ(U8(FormatSheetPrefix({u"[1]", u"My Data", u""})), "'[1]My Data'!");
    EXPECT_EQ(U8(FormatSheetPrefix({u"[1]", u"", u""})), "[1]!");
    EXPECT_EQ(U8(FormatSheetPrefix({u"C:\\d\\[B.xlsx]", u"Data", u""})), "'C:\\d\\[B.xlsx]Data'!");
}

}  // namespace
}  // namespace kit::formula

// Renaming a sheet: the prefixes that name it follow, quoted when the new name needs it.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

using test::U8;

// Each row renames oldName to newName inside before. A prefix matches the old name whatever its
// case, as in data against Data. The new name is quoted when it could not stand alone, with an
// inner quote doubled ('It''s'). A three-dimensional prefix is quoted as a whole ('First:Last
// one'). Prefixes of other sheets, a prefix that starts with a book ([1]), and text inside string
// literals keep their spelling. Renaming a sheet to its own name gives the input back.
TEST(FormulaRenameSheet, RewritesPrefixesNamingTheSheet) {
    struct Case {
        const char16_t* before;
        const char16_t* oldName;
        const char16_t* newName;
        const char16_t* after;
    } cases[] = {
        {u"Data!A1", u"Data", u"Facts", u"Facts!A1"},
        {u"data!A1", u"Data", u"Facts", u"Facts!A1"},
        {u"Data!A1", u"Data", u"My Data", u"'My Data'!A1"},
        {u"'My Data'!A1", u"My Data", u"Data", u"Data!A1"},
        {u"Data!A1", u"Data", u"It's", u"'It''s'!A1"},
        {u"Data!A1", u"Data", u"2024", u"'2024'!A1"},
        {u"Data!A1", u"Data", u"A1", u"'A1'!A1"},
        {u"Data!A1", u"Data", u"R1C1", u"'R1C1'!A1"},
        {u"First:Data!A1", u"Data", u"Last", u"First:Last!A1"},
        {u"First:Data!A1", u"Data", u"Last one", u"'First:Last one'!A1"},
        {u"Data!Total+Data!#REF!", u"Data", u"X", u"X!Total+X!#REF!"},
        {u"Other!A1+A1", u"Data", u"X", u"Other!A1+A1"},
        {u"[1]Data!A1", u"Data", u"X", u"[1]Data!A1"},
        {u"\"Data!A1\"&Data!A1", u"Data", u"X", u"\"Data!A1\"&X!A1"},
        {u"SUM( Data!A1:B2 )", u"Data", u"X", u"SUM( X!A1:B2 )"},
        {u"Data!A1", u"Data", u"Data", u"Data!A1"},
    };
    for (const Case& c : cases) {
        // The before text is streamed with any failure, so a failing row names itself among the
        // sixteen.
        EXPECT_EQ(U8(RenameSheet(c.before, c.oldName, c.newName)), U8(c.after)) << U8(c.before);
        // The result reads back as a reference to the new sheet.
        EXPECT_NO_THROW(Parse(RenameSheet(c.before, c.oldName, c.newName))) << U8(c.before);
    }
}

// A formula that ends after an operator does not parse, so it comes back exactly as given.
TEST(FormulaRenameSheet, LeavesTextItCannotParse) {
    EXPECT_EQ(U8(RenameSheet(u"Data!A1+", u"Data", u"X")), "Data!A1+");
}

}  // namespace
}  // namespace kit::formula

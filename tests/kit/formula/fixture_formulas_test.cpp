// Formulas other programs wrote print back exactly after parsing: LibreOffice's (recorded by
// scripts/record-libreoffice-formulas) and those of the shared fixtures.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "formula_test_fixtures.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

using test::U16;
using test::U8;

void ExpectExactRoundTrip(const std::string& text, const std::string& where) {
    Formula formula;
    ASSERT_NO_THROW(formula = Parse(U16(text))) << where << ": " << text;
    EXPECT_EQ(U8(Print(formula)), text) << where;
}

TEST(FormulaFixtures, LibreOfficeFormulasPrintBackExactly) {
    auto rows = test::ReadFixture("libreoffice_formulas.tsv");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 6u);
        std::string where = row[0] + "!" + row[1] + "," + row[2];
        ExpectExactRoundTrip(row[4], where + " (xlsx)");
        ExpectExactRoundTrip(row[5], where + " (xls read back)");
    }
}

TEST(FormulaFixtures, SharedFixtureFormulasPrintBackExactly) {
    auto rows = test::ReadFixture("shared_fixture_formulas.tsv");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 4u);
        ExpectExactRoundTrip(row[3], row[0] + " " + row[1] + "!" + row[2]);
    }
}

TEST(FormulaFixtures, LibreOfficeSpellingsMeanWhatExcelsDo) {
    // LibreOffice writes the union operator as "~" and quotes each end of a 3-D range by itself.
    EXPECT_EQ(test::Structure(Parse(u"SUM((A1~C1))").root), test::Structure(Parse(u"SUM((A1,C1))").root));
    EXPECT_EQ(test::Structure(Parse(u"SUM(A1~C1)").root), "SUM((, A1 C1))");
    Formula mixed = Parse(u"SUM(Data:'My Sheet'!A1:A1)");
    const Node& ref = mixed.root.children[0];
    ASSERT_TRUE(ref.sheet);
    EXPECT_EQ(*ref.sheet, (SheetRef{u"", u"Data", u"My Sheet"}));
    EXPECT_EQ(Parse(u"'My Sheet':Data!A1").root.sheet, (SheetRef{u"", u"My Sheet", u"Data"}));
    EXPECT_EQ(Parse(u"'A b':'C d'!A1").root.sheet, (SheetRef{u"", u"A b", u"C d"}));
    // Edits write such prefixes the common way.
    EXPECT_EQ(U8(RenameSheet(u"SUM(Data:'My Sheet'!A1:A1)", u"Data", u"First")),
              "SUM('First:My Sheet'!A1:A1)");
    GridEdit edit{u"My Sheet", GridAxis::Rows, 0, 1, kXlsxGrid.rows, kXlsxGrid.cols};
    EXPECT_EQ(U8(ApplyGridEdit(u"SUM(Data:'My Sheet'!A1:A1)", u"Data", edit)), "SUM(Data:'My Sheet'!A2:A2)");
}

}  // namespace
}  // namespace kit::formula

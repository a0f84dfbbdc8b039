// ApplyFilter over one data sheet: which rows each filter leaves shown, in both book formats, and
// RemoveFilter showing them again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/autofilter.h"
#include "model/filter_apply.h"
#include "model_test_support.h"

namespace kit::testing {
namespace {

// Header row 0, data rows 1-8: a name, a region and an amount (row 5 holds a text amount).
void WriteData(ISheetT& sheet) {
    // The header fills row 0, so the data rows the tests inspect are rows 1 to 8.
    const char16_t* header[] = {u"Name", u"Region", u"Amount"};
    for (int32_t col = 0; col < 3; ++col) sheet.WriteStr(0, col, header[col], nullptr, CellType::String);
    struct Row {
        const char16_t* name;
        const char16_t* region;
        double amount;
    };
    const Row rows[] = {{u"Apple", u"North", 10},   {u"banana", u"South", 25},  {u"Cherry", nullptr, 5},
                        {u"Apricot", u"north", 40}, {u"Date", u"East", -1},     {nullptr, u"South", 15},
                        {u"Avocado", u"West", 40},  {u"Blueberry", u"North", 1}};
    int32_t row = 1;
    for (const Row& data : rows) {
        // A null name or region leaves that cell Empty: the region of row 3 and the name of row 6,
        // which the blank and not-equal filters below rely on.
        if (data.name) sheet.WriteStr(row, 0, data.name, nullptr, CellType::String);
        if (data.region) sheet.WriteStr(row, 1, data.region, nullptr, CellType::String);
        // A negative amount stands for a text amount, so row 5 holds "n/a" and is skipped by every
        // numeric filter.
        if (data.amount >= 0) {
            sheet.WriteNum(row, 2, data.amount, nullptr);
        } else {
            sheet.WriteStr(row, 2, u"n/a", nullptr, CellType::String);
        }
        ++row;
    }
}

// A filter case holds a label for the trace, a setup applied to the auto-filter, and the data rows
// expected to stay shown.
struct FilterCase {
    const char* what;
    std::function<void(IAutoFilterT&)> set;
    std::vector<int32_t> shown;
};

// The cases are built once, on the first call, and both format runs share them.
const std::vector<FilterCase>& Cases() {
    // Amounts in rows 1-8, leaving out row 5, are 10, 25, 5, 40, 15, 40 and 1: top 2 keeps both
    // 40s, top 3 adds 25, bottom 2 gives 1 and 5, and 50 percent of those seven numbers keeps
    // three rows.
    static const std::vector<FilterCase> cases = {
        {"values, ignoring case", [](IAutoFilterT& f) { f.Column(1)->AddFilter(u"North"); }, {1, 4, 8}},
        {"values with blanks",
         [](IAutoFilterT& f) {
             // Matching ignores case, so NORTH selects rows 1, 4 and 8, and the empty value adds
             // row 3, whose region was never written.
             f.Column(1)->AddFilter(u"NORTH");
             f.Column(1)->AddFilter(u"");
         },
         {1, 3, 4, 8}},
        {"a number value", [](IAutoFilterT& f) { f.Column(2)->AddFilter(u"40"); }, {4, 7}},
        {"top 2 keeps ties", [](IAutoFilterT& f) { f.Column(2)->SetTop10(2, true, false); }, {4, 7}},
        {"top 3", [](IAutoFilterT& f) { f.Column(2)->SetTop10(3, true, false); }, {2, 4, 7}},
        {"bottom 2", [](IAutoFilterT& f) { f.Column(2)->SetTop10(2, false, false); }, {3, 8}},
        {"top 50 percent of 7 numbers",
         [](IAutoFilterT& f) { f.Column(2)->SetTop10(50, true, true); },
         {2, 4, 7}},
        {"top 10 of texts", [](IAutoFilterT& f) { f.Column(0)->SetTop10(10, true, false); }, {}},
        {"wildcard *",
         [](IAutoFilterT& f) {
             // With the * wildcard and case ignored, Apple, Apricot and Avocado match, in rows 1,
             // 4 and 7.
             f.Column(0)->SetCustomFilter(Operator::Equal, u"a*", Operator::Equal, u"", false);
         },
         {1, 4, 7}},
        {"wildcard ?",
         [](IAutoFilterT& f) {
             f.Column(0)->SetCustomFilter(Operator::Equal, u"?pple", Operator::Equal, u"", false);
         },
         {1}},
        {"not equal with wildcards",
         [](IAutoFilterT& f) {
             // Only banana contains "an"; row 6, which has no name, still passes the not-equal
             // test.
             f.Column(0)->SetCustomFilter(Operator::NotEqual, u"*an*", Operator::Equal, u"", false);
         },
         {1, 3, 4, 5, 6, 7, 8}},
        {"numbers between, and",
         [](IAutoFilterT& f) {
             // Amounts above 10 and at most 40 are 25, 40, 15 and 40, in rows 2, 4, 6 and 7; the
             // text amount of row 5 never passes.
             f.Column(2)->SetCustomFilter(Operator::GreaterThan, u"10", Operator::LessThanOrEqual, u"40",
                                          true);
         },
         {2, 4, 6, 7}},
        {"numbers outside, or",
         [](IAutoFilterT& f) {
             f.Column(2)->SetCustomFilter(Operator::LessThan, u"5", Operator::GreaterThan, u"30", false);
         },
         {4, 7, 8}},
        {"texts after b",
         [](IAutoFilterT& f) {
             // Names greater than "b", ignoring case, are banana, Cherry, Date and Blueberry;
             // Apple and the unnamed row 6 fail.
             f.Column(0)->SetCustomFilter(Operator::GreaterThan, u"b", Operator::Equal, u"", false);
         },
         {2, 3, 5, 8}},
        {"equal to nothing finds blanks",
         [](IAutoFilterT& f) {
             // The empty operand matches only row 3's unwritten region, and because the operator
             // is "and", the region must also differ from "x".
             f.Column(1)->SetCustomFilter(Operator::Equal, u"", Operator::NotEqual, u"x", true);
         },
         {3}},
        {"two columns",
         [](IAutoFilterT& f) {
             // Filters on two columns must both pass: North gives rows 1, 4 and 8, and of these
             // only rows 1 and 4 have amounts above 5.
             f.Column(1)->AddFilter(u"North");
             f.Column(2)->SetCustomFilter(Operator::GreaterThan, u"5", Operator::Equal, u"", false);
         },
         {1, 4}},
        {"a cleared column lets all through",
         [](IAutoFilterT& f) {
             f.Column(1)->AddFilter(u"North");
             // Clear drops the column's values, so nothing is hidden.
             f.Column(1)->Clear();
         },
         {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    return cases;
}

class ApplyFilterTest : public ::testing::TestWithParam<bool> {
  protected:
    // The parameter picks the format: true gives XLSX, false gives XLS.
    BookPtr book = GetParam() ? NewXlsx() : NewXls();
};

TEST_P(ApplyFilterTest, ShowsTheRowsThatPassAndRemoveShowsAll) {
    for (const FilterCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Each case builds its sheet afresh and deletes it at the end, so the next AddSheet can
        // reuse the name Data.
        ISheetT* sheet = book->AddSheet(u"Data", nullptr);
        ASSERT_NE(sheet, nullptr);
        WriteData(*sheet);
        // The row is hidden up front so the later check can see whether the filter touches rows
        // beyond its data.
        sheet->SetRowHidden(20, true);
        IAutoFilterT* filter = sheet->AutoFilter();
        // The range reaches row 30, well past the last data row, 8.
        filter->SetRef(0, 30, 0, 2);
        c.set(*filter);
        ASSERT_EQ(Message(*book), "ok");
        sheet->ApplyFilter();
        ASSERT_EQ(Message(*book), "ok");
        std::vector<int32_t> shown;
        for (int32_t row = 1; row <= 8; ++row) {
            if (!sheet->RowHidden(row)) shown.push_back(row);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(sheet->RowHidden(0));
        EXPECT_TRUE(sheet->RowHidden(20));  // past the last cell: left alone

        // RemoveFilter shows every data row again.
        sheet->RemoveFilter();
        for (int32_t row = 1; row <= 8; ++row) EXPECT_FALSE(sheet->RowHidden(row)) << row;
        ASSERT_TRUE(book->DelSheet(0));
    }
}

TEST_P(ApplyFilterTest, WithoutAnAutoFilterIsRefused) {
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    sheet->ApplyFilter();
    EXPECT_EQ(Message(*book), "the sheet has no auto-filter range to apply");
    // Fetching the auto-filter and then removing it leaves the sheet without a range, so the
    // second ApplyFilter is refused with the same message.
    sheet->AutoFilter();
    sheet->RemoveFilter();
    sheet->ApplyFilter();
    EXPECT_EQ(Message(*book), "the sheet has no auto-filter range to apply");
}

// The name generator labels the two runs Xlsx and Xls.
INSTANTIATE_TEST_SUITE_P(BothFormats, ApplyFilterTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Xlsx" : "Xls"; });

// * matches any run of characters, including none, and ? matches exactly one; case is ignored, and
// the whole text must be used up, so "abc" does not match "abcd".
TEST(WildcardMatch, MatchesLikeSpreadsheetFilters) {
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        bool matches;
    };
    const Case cases[] = {{u"", u"", true},           {u"*", u"", true},       {u"a*c", u"ABBC", true},
                          {u"a*c", u"abcd", false},   {u"a?c", u"abc", true},  {u"a?c", u"ac", false},
                          {u"*b*b", u"abab", true},   {u"*x", u"abab", false}, {u"**", u"x", true},
                          {u"N?rth", u"north", true}, {u"abc", u"abcd", false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(WildcardMatch(cases[i].pattern, cases[i].text), cases[i].matches) << "case " << i;
    }
}

}  // namespace
}  // namespace kit::testing

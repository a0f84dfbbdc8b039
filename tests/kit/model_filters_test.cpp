// The sheet's auto-filter, filter columns, sort, data validations and ignored errors in the model,
// with the rule that replaced filter objects stay allocated and refuse every operation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/autofilter.h"
#include "model/book.h"
#include "model/sheet.h"
#include "model_test_support.h"

namespace kit::testing {
namespace {

// Each test gets a fresh XLSX book with one sheet. sheet and model are that same object, seen
// through the interface and through the model class, so a test can also check the stored filter
// data directly.
struct FilterFixture : ::testing::Test {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    Sheet& model = static_cast<Sheet&>(*sheet);

    // Sets the range of the sheet's single auto-filter and expects the message to read ok, so the
    // test that follows starts from an accepted range. The pointer returned is the same one
    // AutoFilter hands out.
    IAutoFilterT* FilterOver(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
        IAutoFilterT* filter = sheet->AutoFilter();
        filter->SetRef(rowFirst, rowLast, colFirst, colLast);
        EXPECT_EQ(Message(*book), "ok");
        return filter;
    }
};

// With cells at row 3 column 2 and row 7 column 4, the first auto-filter covers rows 3-7 and
// columns 2-4, the span of the written cells. Asking for it again gives back the same object.
TEST_F(FilterFixture, RangeColumnsAndSortRoundTheirValues) {
    sheet->WriteNum(3, 2, 1, nullptr);
    sheet->WriteNum(7, 4, 1, nullptr);
    IAutoFilterT* filter = sheet->AutoFilter();
    EXPECT_EQ(filter, sheet->AutoFilter());
    int32_t r1 = -1, r2 = -1, c1 = -1, c2 = -1;
    ASSERT_TRUE(filter->GetRef(&r1, &r2, &c1, &c2));
    EXPECT_EQ((std::vector<int32_t>{r1, r2, c1, c2}), (std::vector<int32_t>{3, 7, 2, 4}));
    EXPECT_EQ(Message(*book), "ok");
    filter->SetRef(2, 10, 1, 3);
    ASSERT_TRUE(filter->GetRef(&r1, &r2, &c1, &c2));
    EXPECT_EQ((std::vector<int32_t>{r1, r2, c1, c2}), (std::vector<int32_t>{2, 10, 1, 3}));
    // The sort range leaves out the first row of the filter range, so rows 2-10 sort as rows 3-10,
    // over the same columns.
    ASSERT_TRUE(filter->GetSortRange(&r1, &r2, &c1, &c2));
    EXPECT_EQ((std::vector<int32_t>{r1, r2, c1, c2}), (std::vector<int32_t>{3, 10, 1, 3}));

    // Column ids count from the range's first column, so on columns 1-3 the ids are 0-2. Asking
    // twice gives the same object. ColumnByIndex orders columns by id, not by when they were made,
    // so id 2, made first, sits at index 1.
    IFilterColumnT* third = filter->Column(2);
    IFilterColumnT* first = filter->Column(0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(filter->Column(2), third);
    EXPECT_EQ(filter->ColumnSize(), 2);
    EXPECT_EQ(filter->ColumnByIndex(0), first);
    EXPECT_EQ(filter->ColumnByIndex(1), third);
    EXPECT_EQ(third->Index(), 2);
    EXPECT_EQ(third->FilterType(), FilterType::NotSet);

    int32_t column = -1;
    bool descending = true;
    // A new filter has no sort, so GetSort fails. Column 1 lies inside the three columns and reads
    // back with its descending flag.
    EXPECT_FALSE(filter->GetSort(&column, &descending));
    EXPECT_TRUE(filter->SetSort(1, true));
    ASSERT_TRUE(filter->GetSort(&column, &descending));
    EXPECT_EQ(column, 1);
    EXPECT_TRUE(descending);
}

TEST_F(FilterFixture, ValueTop10AndCustomFiltersReplaceOneAnother) {
    // A repeated value is kept once and the empty string counts as a value of its own, so three
    // calls leave two filters. Filter past the end gives what Text shows as <null>.
    IFilterColumnT* column = FilterOver(0, 9, 0, 1)->Column(1);
    column->AddFilter(u"North");
    column->AddFilter(u"");
    column->AddFilter(u"North");
    EXPECT_EQ(column->FilterType(), FilterType::Value);
    EXPECT_EQ(column->FilterSize(), 2);
    EXPECT_EQ(Text(column->Filter(0)), u"North");
    EXPECT_EQ(Text(column->Filter(1)), u"");
    EXPECT_EQ(Text(column->Filter(2)), u"<null>");
    EXPECT_EQ(Message(*book), "ok");

    // Top 10 replaces the value list: the type changes and no values remain. The arguments ask for
    // the bottom 25 percent, read back as value 25, top false, percent true.
    column->SetTop10(25, false, true);
    EXPECT_EQ(column->FilterType(), FilterType::Top10);
    EXPECT_EQ(column->FilterSize(), 0);
    double value = 0;
    bool top = true, percent = false;
    ASSERT_TRUE(column->GetTop10(&value, &top, &percent));
    EXPECT_EQ(value, 25);
    EXPECT_FALSE(top);
    EXPECT_TRUE(percent);

    // A custom filter in turn replaces the top 10, which GetTop10 then reports as absent.
    column->SetCustomFilter(Operator::GreaterThan, u"10", Operator::NotEqual, u"4*", true);
    Operator op1{}, op2{};
    const char16_t *v1 = nullptr, *v2 = nullptr;
    bool andOp = false;
    ASSERT_TRUE(column->GetCustomFilter(&op1, &v1, &op2, &v2, &andOp));
    EXPECT_EQ(op1, Operator::GreaterThan);
    EXPECT_EQ(Text(v1), u"10");
    EXPECT_EQ(op2, Operator::NotEqual);
    EXPECT_EQ(Text(v2), u"4*");
    EXPECT_TRUE(andOp);
    EXPECT_FALSE(column->GetTop10(&value, &top, &percent));

    // An empty second value comes back as a null pointer, while its operator stays Equal.
    column->SetCustomFilter(Operator::LessThan, u"3", Operator::Equal, u"", false);
    ASSERT_TRUE(column->GetCustomFilter(&op1, &v1, &op2, &v2, &andOp));
    EXPECT_EQ(op2, Operator::Equal);
    EXPECT_EQ(v2, nullptr);

    // Clear returns the column to no filter and counts as a success, so the message stays ok.
    column->Clear();
    EXPECT_EQ(column->FilterType(), FilterType::NotSet);
    EXPECT_FALSE(column->GetCustomFilter(&op1, &v1, &op2, &v2, &andOp));
    EXPECT_EQ(Message(*book), "ok");
}

// Each refusal leaves a message and the filter as it was.
TEST_F(FilterFixture, RefusalsChangeNothing) {
    // A copy of the stored filter data, taken after one value was added. Every case below must
    // leave the model equal to it.
    IAutoFilterT* filter = FilterOver(0, 5, 2, 4);
    IFilterColumnT* column = filter->Column(1);
    column->AddFilter(u"kept");
    const AutoFilterData before = *model.content().filters.autoFilter;

    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The range covers columns 2-4, so valid ids are 0-2, and the only column made so far has id
    // 1, which leaves index 1 empty. Top 10 takes 1-500 items or 1-100 percent. The operator casts
    // produce values the messages call unknown.
    const std::vector<Case> cases = {
        {"inverted range", [&] { filter->SetRef(5, 1, 0, 0); }, "inverted"},
        {"range outside the grid", [&] { filter->SetRef(0, 2000000, 0, 0); }, "outside"},
        {"column id past the range", [&] { EXPECT_EQ(filter->Column(3), nullptr); },
         "outside the auto-filter"},
        {"negative column id", [&] { EXPECT_EQ(filter->Column(-1), nullptr); }, "outside the auto-filter"},
        {"column index past the end", [&] { EXPECT_EQ(filter->ColumnByIndex(1), nullptr); }, "index 1"},
        {"sort column past the range", [&] { EXPECT_FALSE(filter->SetSort(3, false)); }, "sort column"},
        {"top 10 of no items", [&] { column->SetTop10(0, true, false); }, "1-500"},
        {"top 10 past 500 items", [&] { column->SetTop10(501, true, false); }, "1-500"},
        {"top 10 past 100 percent", [&] { column->SetTop10(101, true, true); }, "1-100"},
        {"unknown first operator",
         [&] { column->SetCustomFilter(static_cast<Operator>(6), u"1", Operator::Equal, u"", false); },
         "unknown filter operator 6"},
        {"unknown second operator",
         [&] { column->SetCustomFilter(Operator::Equal, u"1", static_cast<Operator>(-1), u"2", false); },
         "unknown filter operator -1"},
    };
    // The cases share one filter and run in order. Each is compared with the same copy, so a
    // change by any one of them shows at once. The message needs only to contain the given text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_NE(Message(*book).find(c.message), std::string::npos) << Message(*book);
        EXPECT_EQ(*model.content().filters.autoFilter, before);
    }
}

// With no cells on the sheet, the new filter covers A1 alone, so only column id 0 exists.
TEST_F(FilterFixture, ANewFilterOnAnEmptySheetCoversA1) {
    int32_t r1 = -1, r2 = -1, c1 = -1, c2 = -1;
    ASSERT_TRUE(sheet->AutoFilter()->GetRef(&r1, &r2, &c1, &c2));
    EXPECT_EQ((std::vector<int32_t>{r1, r2, c1, c2}), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_NE(sheet->AutoFilter()->Column(0), nullptr);
    EXPECT_EQ(sheet->AutoFilter()->Column(1), nullptr);
}

// Objects that a removal, a move of the range or a load replaced stay usable as pointers and refuse.
TEST_F(FilterFixture, ReplacedObjectsRefuseEveryOperation) {
    IAutoFilterT* filter = FilterOver(0, 5, 0, 2);
    IFilterColumnT* column = filter->Column(1);
    column->AddFilter(u"x");

    // Widening the range to column 3 drops every filter column. The filter then reports none, the
    // kept column answers with an empty list, and the message says a column was dropped.
    filter->SetRef(0, 5, 0, 3);
    EXPECT_EQ(filter->ColumnSize(), 0);
    EXPECT_EQ(column->FilterSize(), 0);
    EXPECT_NE(Message(*book).find("filter column was dropped"), std::string::npos) << Message(*book);
    // Asking for id 1 again makes a new object with no filter, distinct from the dropped one.
    IFilterColumnT* fresh = filter->Column(1);
    EXPECT_NE(fresh, column);
    EXPECT_EQ(fresh->FilterType(), FilterType::NotSet);

    // The removal itself succeeds. Afterwards the old filter, and the column made after the move,
    // refuse with the same message, and the model holds no auto-filter.
    sheet->RemoveFilter();
    EXPECT_EQ(Message(*book), "ok");
    int32_t r1 = 0;
    EXPECT_FALSE(filter->GetRef(&r1, nullptr, nullptr, nullptr));
    EXPECT_EQ(Message(*book), "auto-filter was removed from its sheet");
    fresh->AddFilter(u"y");
    EXPECT_EQ(Message(*book), "auto-filter was removed from its sheet");
    EXPECT_FALSE(model.content().filters.autoFilter.has_value());

    // After a removal, AutoFilter makes a new object, not the removed one, with a range and no
    // columns.
    IAutoFilterT* again = sheet->AutoFilter();
    EXPECT_NE(again, filter);
    EXPECT_TRUE(again->GetRef(&r1, nullptr, nullptr, nullptr));
    EXPECT_EQ(again->ColumnSize(), 0);
    EXPECT_EQ(Message(*book), "ok");
}

// Loading the book's own saved bytes replaces its sheet. The filter and column taken before the
// load then refuse: ColumnSize gives 0, SetTop10 changes nothing, and each call leaves a message
// about the replacement.
TEST(FilterObjects, RefuseAfterTheirSheetIsReplacedByALoad) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    IAutoFilterT* filter = sheet->AutoFilter();
    filter->SetRef(0, 3, 0, 1);
    IFilterColumnT* column = filter->Column(0);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&data, &size));
    const std::vector<uint8_t> bytes(data, data + size);
    ASSERT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1));
    EXPECT_EQ(filter->ColumnSize(), 0);
    EXPECT_NE(Message(*book).find("replaced"), std::string::npos) << Message(*book);
    column->SetTop10(3, true, false);
    EXPECT_NE(Message(*book).find("replaced"), std::string::npos) << Message(*book);
    EXPECT_EQ(column->FilterType(), FilterType::NotSet);
}

// Seven types times eight operators give 56 rules, each with error style op % 3, that is 0, 1 or
// 2.
TEST_F(FilterFixture, DataValidationsKeepEveryTypeAndOperator) {
    for (int32_t type = 1; type <= 7; ++type) {
        for (int32_t op = 0; op <= 7; ++op) {
            sheet->AddDataValidation(static_cast<ValidationType>(type), static_cast<ValidationOp>(op), 0, 4,
                                     1, 1, u"=1", u"10", true, false, true, true, u"Title", u"Prompt",
                                     u"Error", u"Why", static_cast<ValidationErrStyle>(op % 3));
            ASSERT_EQ(Message(*book), "ok") << type << " " << op;
        }
    }
    const auto& rules = model.content().filters.validations;
    ASSERT_EQ(rules.size(), 56u);
    // A leading = is dropped, so =1 is stored as 1. The first rule has style 0, read as Stop. The
    // last, type 7, is Custom, with its second formula stored empty although 10 was given.
    EXPECT_EQ(rules[0].formula1, u"1");
    EXPECT_EQ(rules[0].formula2, u"10");
    EXPECT_EQ(rules[0].errorStyle, ValidationErrStyle::Stop);
    EXPECT_EQ(rules.back().type, ValidationType::Custom);
    EXPECT_EQ(rules.back().formula2, u"");

    // A plain comma list is stored as given and marked as a literal list. With this call's flags
    // the drop-down is marked hidden.
    sheet->AddDataValidation(ValidationType::List, ValidationOp::Between, 0, 0, 0, 0, u"a,b,c", u"", true,
                             true, false, false, u"", u"", u"", u"", ValidationErrStyle::Warning);
    EXPECT_EQ(rules.back().formula1, u"a,b,c");
    EXPECT_TRUE(rules.back().listLiteral);
    EXPECT_TRUE(rules.back().hideDropDown);
    // A list given as =$D$1:$D$4 loses its = and is not a literal list.
    sheet->AddDataValidation(ValidationType::List, ValidationOp::Between, 0, 0, 0, 0, u"=$D$1:$D$4", u"",
                             true, false, true, true, u"", u"", u"", u"", ValidationErrStyle::Stop);
    EXPECT_EQ(rules.back().formula1, u"$D$1:$D$4");
    EXPECT_FALSE(rules.back().listLiteral);
    // The double variant writes its bounds as text: 0.25 as 0.25 and 1e10 as 1e+10.
    sheet->AddDataValidationDouble(ValidationType::Decimal, ValidationOp::Between, 1, 2, 3, 4, 0.25, 1e10,
                                   true, false, true, true, u"", u"", u"", u"",
                                   ValidationErrStyle::Information);
    EXPECT_EQ(rules.back().formula1, u"0.25");
    EXPECT_EQ(rules.back().formula2, u"1e+10");

    sheet->RemoveDataValidations();
    EXPECT_TRUE(rules.empty());
}

// Each length is one past the limit its message names: 256 for 255, 33 for 32 and 256 for 255.
TEST_F(FilterFixture, DataValidationRefusalsAddNothing) {
    const std::u16string longList(256, u'x');
    const std::u16string longTitle(33, u't');
    const std::u16string longMessage(256, u'm');
    // Fields are plain integers cast to the enums at the call, so values outside the enums reach
    // the checks.
    struct Case {
        const char* what;
        int32_t type, op, rowFirst, rowLast, style;
        std::u16string value1, value2, title, message;
        const char* expected;
    };
    // Types run 1-7, operators 0-7 and error styles 0-2, as the previous test used them. Operator
    // 0 needs both values, and operator 2 with no first value is refused for that.
    const std::vector<Case> cases = {
        {"type 8", 8, 0, 0, 1, 0, u"1", u"2", u"", u"", "validation type 8"},
        {"type -1", -1, 0, 0, 1, 0, u"1", u"2", u"", u"", "validation type -1"},
        {"operator 8", 1, 8, 0, 1, 0, u"1", u"2", u"", u"", "validation operator 8"},
        {"error style 3", 1, 0, 0, 1, 3, u"1", u"2", u"", u"", "error style 3"},
        {"inverted rows", 1, 0, 5, 1, 0, u"1", u"2", u"", u"", "inverted"},
        {"row outside", 1, 0, -1, 1, 0, u"1", u"2", u"", u"", "outside"},
        {"list over 255", 3, 0, 0, 1, 0, longList, u"", u"", u"", "at most 255"},
        {"title over 32", 1, 0, 0, 1, 0, u"1", u"2", longTitle, u"", "at most 32"},
        {"message over 255", 1, 0, 0, 1, 0, u"1", u"2", u"", longMessage, "at most 255"},
        {"between without a second value", 1, 0, 0, 1, 0, u"1", u"", u"", u"", "second value"},
        {"whole number without a value", 1, 2, 0, 1, 0, u"", u"", u"", u"", "first value"},
    };
    // The rule list must stay empty after each case, so no refused call adds a rule.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->AddDataValidation(static_cast<ValidationType>(c.type), static_cast<ValidationOp>(c.op),
                                 c.rowFirst, c.rowLast, 0, 0, c.value1.c_str(), c.value2.c_str(), true, false,
                                 true, true, c.title.c_str(), c.message.c_str(), u"", u"",
                                 static_cast<ValidationErrStyle>(c.style));
        EXPECT_NE(Message(*book).find(c.expected), std::string::npos) << Message(*book);
        EXPECT_TRUE(model.content().filters.validations.empty());
    }
    // A list of exactly 255 characters is taken; so is one given in quotes.
    const std::u16string fits(255, u'y');
    // The 255-character list is taken, and so is the same list in quotes at 257 characters, so the
    // quotes do not count toward the limit.
    sheet->AddDataValidation(ValidationType::List, ValidationOp::Between, 0, 0, 0, 0, fits.c_str(), u"", true,
                             false, true, true, u"", u"", u"", u"", ValidationErrStyle::Stop);
    EXPECT_EQ(Message(*book), "ok");
    sheet->AddDataValidation(ValidationType::List, ValidationOp::Between, 0, 0, 0, 0,
                             (u"\"" + fits + u"\"").c_str(), u"", true, false, true, true, u"", u"", u"", u"",
                             ValidationErrStyle::Stop);
    EXPECT_EQ(Message(*book), "ok");
    // An infinite bound is refused with a message about finite values, leaving the two lists as
    // the only rules.
    sheet->AddDataValidationDouble(ValidationType::Whole, ValidationOp::Equal, 0, 0, 0, 0, 1.0 / 0.0, 0, true,
                                   false, true, true, u"", u"", u"", u"", ValidationErrStyle::Stop);
    EXPECT_NE(Message(*book).find("finite"), std::string::npos);
    EXPECT_EQ(model.content().filters.validations.size(), 2u);
}

TEST_F(FilterFixture, IgnoredErrorsTakeSumsOfTheFlags) {
    // The argument order differs from the stored range: (0, 0, 9, 2) is stored as CellRange{0, 9,
    // 0, 2}. NumberStoredAsText alone is stored as 4, and 1 + 32 + 128 as 161.
    EXPECT_TRUE(sheet->AddIgnoredError(0, 0, 9, 2, IgnoredError::NumberStoredAsText));
    EXPECT_TRUE(sheet->AddIgnoredError(1, 1, 1, 1, static_cast<IgnoredError>(1 + 32 + 128)));
    const auto& entries = model.content().filters.ignoredErrors;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].flags, 4);
    EXPECT_EQ(entries[0].range, (CellRange{0, 9, 0, 2}));
    EXPECT_EQ(entries[1].flags, 161);
    // 0, 256, -1 and 1024 are each refused with a message about the flags, and no entry is added.
    for (const int32_t flags : {0, 256, -1, 1024}) {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(sheet->AddIgnoredError(0, 0, 0, 0, static_cast<IgnoredError>(flags)));
        EXPECT_NE(Message(*book).find("ignored-error flags"), std::string::npos);
    }
    // (0, 3, 0, 1) is stored in the order {0, 0, 3, 1}. Its second pair runs backwards, so it is
    // refused as inverted.
    EXPECT_FALSE(sheet->AddIgnoredError(0, 3, 0, 1, IgnoredError::EvalError));
    EXPECT_NE(Message(*book).find("inverted"), std::string::npos);
    EXPECT_EQ(entries.size(), 2u);
}

// Adding a sheet with a source copies its filter and ignored errors. The copy's auto-filter is an
// object of its own, yet it holds the same column and the value a.
TEST(FilterCopies, ACopiedSheetTakesTheFiltersOver) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    sheet->AutoFilter()->SetRef(0, 4, 0, 1);
    sheet->AutoFilter()->Column(1)->AddFilter(u"a");
    ASSERT_TRUE(sheet->AddIgnoredError(0, 0, 0, 0, IgnoredError::EvalError));
    ISheetT* copy = book->AddSheet(u"Copy", sheet);
    ASSERT_NE(copy, nullptr);
    IAutoFilterT* filter = copy->AutoFilter();
    EXPECT_NE(filter, sheet->AutoFilter());
    EXPECT_EQ(filter->ColumnSize(), 1);
    EXPECT_EQ(Text(filter->ColumnByIndex(0)->Filter(0)), u"a");
    EXPECT_EQ(static_cast<Sheet*>(copy)->content().filters.ignoredErrors.size(), 1u);
}

}  // namespace
}  // namespace kit::testing

// The auto-filter, filter column, data validation and ignored-error functions through the host
// stand-in, on XLSX and XLS books: handles, value lists, defaults, refusals, and old handles refusing
// once their objects were replaced.
#include <string>
#include <vector>

#include "module_fixture.h"

namespace hqtest {
namespace {

// A fixture run once per format: the parameter true builds an XLSX book and false an XLS one, and
// each test gets a fresh book with one sheet named "Data".
class FilterFunctions : public ModuleTest, public ::testing::WithParamInterface<bool> {
  protected:
    // The base set-up runs before any book is made, so each test starts from the state that set-up
    // leaves.
    void SetUp() override {
        ModuleTest::SetUp();
        book_ = GetParam() ? NewXmlBook() : NewXlsBook();
        sheet_ = AddSheet(book_, "Data");
    }

    // An auto-filter handle over rows 0-8, columns 0-2.
    double FilterOverData() {
        const double filter = OkNumber("QT_Sheet_AutoFilter", {Num(sheet_)});
        // The bounds go rowFirst, rowLast, colFirst, colLast, so this filter spans three columns,
        // numbered 0-2 by QT_AutoFilter_Column.
        Ok("QT_AutoFilter_SetRef", {Num(filter), Num(0), Num(8), Num(0), Num(2)});
        return filter;
    }

    // The message is matched on a part only, so wording around the key phrase can change without
    // breaking the tests.
    void ExpectWorkbookError(const std::string& name, std::vector<fmx_Data> args, const std::string& part) {
        const LastErrorSeen seen = Fails(name, std::move(args));
        EXPECT_EQ(seen.code, 1) << name;
        EXPECT_NE(seen.message.find(part), std::string::npos) << name << ": " << seen.message;
    }

    double book_ = 0;
    double sheet_ = 0;
};

// Two calls give two different handles, yet a change made through one reads back through the
// other, so both reach the sheet's single filter.
TEST_P(FilterFunctions, AutoFilterHandlesReachOneFilter) {
    const double first = OkNumber("QT_Sheet_AutoFilter", {Num(sheet_)});
    const double second = OkNumber("QT_Sheet_AutoFilter", {Num(sheet_)});
    EXPECT_NE(first, second);
    // A fresh filter's list is the success flag followed by four zero bounds.
    EXPECT_EQ(OkText("QT_AutoFilter_GetRef", {Num(first)}), "1\r0\r0\r0\r0");
    Ok("QT_AutoFilter_SetRef", {Num(first), Num(1), Num(6), Num(2), Num(4)});
    EXPECT_EQ(OkText("QT_AutoFilter_GetRef", {Num(second)}), "1\r1\r6\r2\r4");
    // The sort range starts one row below the reference: a ref of rows 1-6 gives 2-6, with the
    // columns unchanged.
    EXPECT_EQ(OkText("QT_AutoFilter_GetSortRange", {Num(second)}), "1\r2\r6\r2\r4");
    // The first value reads 0 until a sort is set; the second argument of SetSort defaults to 0
    // and shows as the third value.
    EXPECT_EQ(OkText("QT_AutoFilter_GetSort", {Num(second)}), "0\r0\r0");
    EXPECT_EQ(OkNumber("QT_AutoFilter_SetSort", {Num(first), Num(2)}), 1);
    EXPECT_EQ(OkText("QT_AutoFilter_GetSort", {Num(second)}), "1\r2\r0");
    EXPECT_EQ(OkNumber("QT_AutoFilter_SetSort", {Num(first), Num(0), Num(1)}), 1);
    EXPECT_EQ(OkText("QT_AutoFilter_GetSort", {Num(first)}), "1\r0\r1");
    // The ref covers columns 2-4, so sort index 2 is accepted and 3 is refused.
    ExpectWorkbookError("QT_AutoFilter_SetSort", {Num(first), Num(3)}, "sort column 3");
    ExpectWorkbookError("QT_AutoFilter_SetRef", {Num(first), Num(6), Num(1), Num(0), Num(0)}, "inverted");
    // The refused inverted ref leaves the earlier bounds in place.
    EXPECT_EQ(OkText("QT_AutoFilter_GetRef", {Num(first)}), "1\r1\r6\r2\r4");
}

TEST_P(FilterFunctions, FilterColumnsTheirFiltersAndLists) {
    const double filter = FilterOverData();
    const double column = OkNumber("QT_AutoFilter_Column", {Num(filter), Num(1)});
    const double same = OkNumber("QT_AutoFilter_Column", {Num(filter), Num(1)});
    // Each call makes a new handle even for the same column; the checks below read through `same`
    // what was written through `column`.
    EXPECT_NE(column, same);
    // Type 7 is read before any filter is set, and Clear brings it back.
    EXPECT_EQ(OkNumber("QT_FilterColumn_FilterType", {Num(column)}), 7);
    Ok("QT_FilterColumn_AddFilter", {Num(column), Txt("North")});
    EXPECT_EQ(OkNumber("QT_FilterColumn_FilterType", {Num(same)}), 0);
    EXPECT_EQ(OkNumber("QT_FilterColumn_FilterSize", {Num(same)}), 1);
    EXPECT_EQ(OkText("QT_FilterColumn_Filter", {Num(same), Num(0)}), "North");
    // An index past the end of the value list succeeds without setting a result.
    EXPECT_TRUE(IsUntouched(Ok("QT_FilterColumn_Filter", {Num(same), Num(1)})));
    EXPECT_EQ(OkNumber("QT_FilterColumn_Index", {Num(same)}), 1);
    EXPECT_EQ(OkNumber("QT_AutoFilter_ColumnSize", {Num(filter)}), 1);
    // The index counts only the columns the filter holds, so index 0 gives filter column 1.
    const double byIndex = OkNumber("QT_AutoFilter_ColumnByIndex", {Num(filter), Num(0)});
    EXPECT_EQ(OkNumber("QT_FilterColumn_Index", {Num(byIndex)}), 1);

    EXPECT_EQ(OkText("QT_FilterColumn_GetTop10", {Num(column)}), "0\r0\r0");
    Ok("QT_FilterColumn_SetTop10", {Num(column), Num(3)});
    // With only the count given, the second value defaults to 1 and the third to 0.
    EXPECT_EQ(OkText("QT_FilterColumn_GetTop10", {Num(column)}), "3\r1\r0");
    Ok("QT_FilterColumn_SetTop10", {Num(column), Num(12.5), Num(0), Num(1)});
    EXPECT_EQ(OkText("QT_FilterColumn_GetTop10", {Num(column)}), "12.5\r0\r1");
    EXPECT_EQ(OkNumber("QT_FilterColumn_FilterType", {Num(column)}), 1);

    // The list is operator, value, operator, value, then a flag, empty until set.
    EXPECT_EQ(OkText("QT_FilterColumn_GetCustomFilter", {Num(column)}), "0\r\r0\r\r0");
    Ok("QT_FilterColumn_SetCustomFilter", {Num(column), Num(1), Txt("10")});
    EXPECT_EQ(OkText("QT_FilterColumn_GetCustomFilter", {Num(column)}), "1\r10\r0\r\r0");
    Ok("QT_FilterColumn_SetCustomFilter", {Num(column), Num(2), Txt("1"), Num(5), Txt("a*"), Num(1)});
    EXPECT_EQ(OkText("QT_FilterColumn_GetCustomFilter", {Num(column)}), "2\r1\r5\ra*\r1");
    EXPECT_EQ(OkNumber("QT_FilterColumn_FilterType", {Num(column)}), 2);
    Ok("QT_FilterColumn_Clear", {Num(column)});
    EXPECT_EQ(OkNumber("QT_FilterColumn_FilterType", {Num(column)}), 7);

    ExpectWorkbookError("QT_FilterColumn_SetCustomFilter", {Num(column), Num(6), Txt("1")}, "operator 6");
    // A count of 0 falls outside the accepted range 1-500.
    ExpectWorkbookError("QT_FilterColumn_SetTop10", {Num(column), Num(0)}, "1-500");
    // Column 3 is past the three columns 0-2 of the filter range.
    ExpectWorkbookError("QT_AutoFilter_Column", {Num(filter), Num(3)}, "outside the auto-filter");
    ExpectWorkbookError("QT_AutoFilter_ColumnByIndex", {Num(filter), Num(1)}, "index 1");
}

// After RemoveFilter, a new range or a load, the old handles answer with a message and nothing crashes.
TEST_P(FilterFunctions, OldHandlesRefuseOnceTheirObjectsAreReplaced) {
    double filter = FilterOverData();
    double column = OkNumber("QT_AutoFilter_Column", {Num(filter), Num(0)});
    // Widening the range to four columns makes the earlier column handle refuse, so a new one is
    // taken before the removal.
    Ok("QT_AutoFilter_SetRef", {Num(filter), Num(0), Num(8), Num(0), Num(3)});
    ExpectWorkbookError("QT_FilterColumn_AddFilter", {Num(column), Txt("x")}, "another range");
    column = OkNumber("QT_AutoFilter_Column", {Num(filter), Num(0)});

    Ok("QT_Sheet_RemoveFilter", {Num(sheet_)});
    ExpectWorkbookError("QT_AutoFilter_GetRef", {Num(filter)}, "auto-filter was removed from its sheet");
    ExpectWorkbookError("QT_AutoFilter_Column", {Num(filter), Num(0)}, "removed");
    ExpectWorkbookError("QT_FilterColumn_FilterType", {Num(column)}, "removed");
    ExpectWorkbookError("QT_FilterColumn_GetTop10", {Num(column)}, "removed");
    ExpectWorkbookError("QT_FilterColumn_Clear", {Num(column)}, "removed");

    // After the removal a new call gives an empty filter with zero bounds and no columns.
    const double fresh = OkNumber("QT_Sheet_AutoFilter", {Num(sheet_)});
    EXPECT_EQ(OkText("QT_AutoFilter_GetRef", {Num(fresh)}), "1\r0\r0\r0\r0");
    EXPECT_EQ(OkNumber("QT_AutoFilter_ColumnSize", {Num(fresh)}), 0);
}

TEST_P(FilterFunctions, DataValidationsAndIgnoredErrors) {
    // The second argument is the validation type; 9 is refused below.
    Ok("QT_Sheet_AddDataValidation",
       {Num(sheet_), Num(3), Num(0), Num(1), Num(5), Num(0), Num(0), Txt("a,b,c"), Txt(""), Num(1)});
    Ok("QT_Sheet_AddDataValidation",
       {Num(sheet_), Num(0), Num(0), Num(1), Num(5), Num(1), Num(1), Txt(""), Txt(""), Num(1), Num(0), Num(1),
        Num(1), Txt("Note"), Txt("Any value")});
    Ok("QT_Sheet_AddDataValidationDouble",
       {Num(sheet_), Num(2), Num(0), Num(1), Num(5), Num(2), Num(2), Num(0.5), Num(9.75), Num(1), Num(0),
        Num(1), Num(1), Txt("T"), Txt("P"), Txt("E"), Txt("Out of range"), Num(1)});
    ExpectWorkbookError(
        "QT_Sheet_AddDataValidation",
        {Num(sheet_), Num(9), Num(0), Num(1), Num(5), Num(0), Num(0), Txt("1"), Txt("2"), Num(1)},
        "validation type 9");
    // The last argument of this long form is the error style, and 3 is refused.
    ExpectWorkbookError("QT_Sheet_AddDataValidation",
                        {Num(sheet_), Num(1), Num(0), Num(1), Num(5), Num(0), Num(0), Txt("1"), Txt("2"),
                         Num(1), Num(0), Num(1), Num(1), Txt(""), Txt(""), Txt(""), Txt(""), Num(3)},
                        "error style 3");
    Ok("QT_Sheet_RemoveDataValidations", {Num(sheet_)});

    // The bounds go rowFirst, colFirst, rowLast, colLast: 0,0,4,2 is rows 0-4 and columns 0-2,
    // while 0,3,4,2 puts column 3 after column 2 and is refused as inverted.
    EXPECT_EQ(OkNumber("QT_Sheet_AddIgnoredError", {Num(sheet_), Num(0), Num(0), Num(4), Num(2), Num(4)}), 1);
    // A flags value of 0 names no error to ignore and is refused.
    ExpectWorkbookError("QT_Sheet_AddIgnoredError", {Num(sheet_), Num(0), Num(0), Num(4), Num(2), Num(0)},
                        "ignored-error flags 0");
    ExpectWorkbookError("QT_Sheet_AddIgnoredError", {Num(sheet_), Num(0), Num(3), Num(4), Num(2), Num(1)},
                        "inverted");
}

TEST_P(FilterFunctions, ApplyFilterHidesFailingRowsAndRemoveShowsThem) {
    // Row 0 is the header, and the filter range starts at row 0.
    const char* regions[] = {"Region", "North", "South", "north", "East"};
    for (int row = 0; row < 5; ++row)
        Ok("QT_Sheet_WriteStr", {Num(sheet_), Num(row), Num(0), Txt(regions[row])});
    const double filter = FilterOverData();
    const double column = OkNumber("QT_AutoFilter_Column", {Num(filter), Num(0)});
    // The filter value matches without regard to case, so "NORTH" keeps "North" and "north".
    Ok("QT_FilterColumn_AddFilter", {Num(column), Txt("NORTH")});
    Ok("QT_Sheet_ApplyFilter", {Num(sheet_)});
    std::string hidden;
    for (int row = 0; row < 5; ++row)
        hidden += OkNumber("QT_Sheet_RowHidden", {Num(sheet_), Num(row)}) != 0 ? '1' : '0';
    // The header and both north rows stay shown, and "South" and "East" are hidden: 0,0,1,0,1.
    EXPECT_EQ(hidden, "00101");
    Ok("QT_Sheet_RemoveFilter", {Num(sheet_)});
    for (int row = 0; row < 5; ++row) EXPECT_EQ(OkNumber("QT_Sheet_RowHidden", {Num(sheet_), Num(row)}), 0);
    // With the filter removed, the sheet has no range left to apply.
    ExpectWorkbookError("QT_Sheet_ApplyFilter", {Num(sheet_)}, "no auto-filter range");
}

// The names suffix each test with Xlsx for true and Xls for false.
INSTANTIATE_TEST_SUITE_P(BothFormats, FilterFunctions, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Xlsx" : "Xls"; });

// Uses the book and sheet that SheetTest provides instead of the per-format pair above.
class FilterLoad : public SheetTest {};

TEST_F(FilterLoad, HandlesOfALoadedOverBookRefuse) {
    const double filter = OkNumber("QT_Sheet_AutoFilter", {Num(sheet_)});
    Ok("QT_AutoFilter_SetRef", {Num(filter), Num(0), Num(4), Num(0), Num(1)});
    const double column = OkNumber("QT_AutoFilter_Column", {Num(filter), Num(1)});
    // The book is saved to memory and loaded back into the same book, which replaces its filter
    // and column objects.
    const fmx_Data saved = Ok("QT_Book_SaveRaw", {Num(book_), Txt("filters.xlsx")});
    EXPECT_EQ(OkNumber("QT_Book_LoadRaw", {Num(book_), saved}), 1);
    // Each old handle, of the filter and of its column, must fail with code 1 and a message naming
    // the replacement.
    for (const auto& [name, handle] : std::vector<std::pair<std::string, double>>{
             {"QT_AutoFilter_ColumnSize", filter}, {"QT_FilterColumn_FilterSize", column}}) {
        const LastErrorSeen seen = Fails(name, {Num(handle)});
        EXPECT_EQ(seen.code, 1);
        EXPECT_NE(seen.message.find("replaced"), std::string::npos) << seen.message;
    }
}

}  // namespace
}  // namespace hqtest

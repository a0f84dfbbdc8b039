// The auto-filter's hidden filter database name follows the filter, and the filter, its columns, the
// validations and the ignored errors follow their cells when rows and columns are inserted or removed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/autofilter.h"
#include "model/book.h"
#include "model/defined_names.h"
#include "model/sheet.h"
#include "model_test_support.h"

namespace kit::testing {
namespace {

// Gives each test an XLSX sheet whose name holds a space, together with the internal Sheet and
// Book behind the interfaces, so the reserved name can be read directly.
struct NameFixture : ::testing::Test {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"My Data", nullptr);
    Sheet& model = static_cast<Sheet&>(*sheet);
    Book& books = static_cast<Book&>(*book);

    // The definition of the sheet's filter database name, or nothing.
    std::optional<std::u16string> FilterName(const Sheet& of) const {
        // Looks up the sheet's reserved filter database name; any name found must be hidden and
        // spelled _xlnm._FilterDatabase, and its definition text is returned.
        const DefinedName* name = books.names().FindReserved(of, ReservedName::FilterDatabase);
        if (!name) return std::nullopt;
        EXPECT_TRUE(name->hidden);
        EXPECT_EQ(name->name, u"_xlnm._FilterDatabase");
        return name->definition;
    }
};

TEST_F(NameFixture, FollowsTheFilterRangeAndItsRemoval) {
    // A new sheet has no such name until an auto-filter exists.
    EXPECT_EQ(FilterName(model), std::nullopt);
    sheet->WriteNum(1, 1, 5, nullptr);
    sheet->WriteNum(4, 3, 5, nullptr);
    // With no range set, the filter takes the range of the written cells: the numbers at (1,1) and
    // (4,3) span B2 to D5.
    IAutoFilterT* filter = sheet->AutoFilter();
    EXPECT_EQ(FilterName(model), u"'My Data'!$B$2:$D$5");
    filter->SetRef(0, 9, 0, 2);
    // The definition uses absolute references and quotes the sheet name because it contains a
    // space.
    EXPECT_EQ(FilterName(model), u"'My Data'!$A$1:$C$10");
    // A refused range leaves the name as it was.
    filter->SetRef(5, 2, 0, 2);
    EXPECT_NE(Message(*book), "ok");
    EXPECT_EQ(FilterName(model), u"'My Data'!$A$1:$C$10");
    // Renaming rewrites the definition, and the new name has no space, so it needs no quotes.
    sheet->SetName(u"Renamed");
    EXPECT_EQ(FilterName(model), u"Renamed!$A$1:$C$10");
    sheet->RemoveFilter();
    EXPECT_EQ(FilterName(model), std::nullopt);
}

TEST_F(NameFixture, IsNoUserNameAndACopyHasItsOwn) {
    sheet->AutoFilter()->SetRef(0, 4, 0, 1);
    // The reserved name is not counted among the sheet's named ranges and cannot be fetched by its
    // name.
    EXPECT_EQ(sheet->NamedRangeSize(), 0);
    int32_t r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    EXPECT_FALSE(sheet->GetNamedRange(u"_xlnm._FilterDatabase", &r1, &r2, &c1, &c2, -2, nullptr));
    // A sheet copied from this one gets its own name, pointing at its own sheet, while the
    // original keeps its definition.
    ISheetT* copy = book->AddSheet(u"Copy", sheet);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(FilterName(static_cast<Sheet&>(*copy)), u"Copy!$A$1:$B$5");
    EXPECT_EQ(FilterName(model), u"'My Data'!$A$1:$B$5");
    EXPECT_EQ(sheet->NamedRangeSize(), 0);
}

// One edit of a table of row and column edits, and where the filter, its columns and sort, a
// validation and an ignored-error range end up.
struct EditCase {
    const char* what;
    // True edits rows and false edits columns; insert chooses between adding and removing.
    bool rows;
    bool insert;
    // Inclusive bounds of the edited rows or columns.
    int32_t first;
    int32_t last;
    std::optional<CellRange> filter;  // nothing: the filter is gone
    std::vector<int32_t> columnIds;   // of the columns set on ids 0, 2 and 3
    // The filter column the sort is expected on, or nothing when the sort is gone.
    std::optional<int32_t> sortColumn;
    std::optional<CellRange> validation;
    // The validation's first formula as expected after the edit, empty when the validation is
    // gone.
    std::u16string validationFormula;
    std::optional<CellRange> ignored;
};

// When rows 0-1 are inserted, everything below shifts down by two: filter rows 2-11 become 4-13,
// validation rows 4-7 become 6-9, $H$1:$H$4 becomes $H$3:$H$6, and the ignored rows 0-1 become
// 2-3.
TEST(FilterGridEdits, RangesAndColumnsFollowTheirCells) {
    // The filter covers B3:E12 (rows 2-11, columns 1-4) with columns 0, 2 and 3 set and the sort on 2;
    // a validation covers C5:D8 and refers to $H$1:$H$4; ignored errors cover A1:B2.
    const EditCase cases[] = {
        {"rows inserted above",
         true,
         true,
         0,
         1,
         CellRange{4, 13, 1, 4},
         {0, 2, 3},
         2,
         CellRange{6, 9, 2, 3},
         u"$H$3:$H$6",
         CellRange{2, 3, 0, 1}},
        {"rows inserted inside",
         true,
         true,
         5,
         6,
         CellRange{2, 13, 1, 4},
         {0, 2, 3},
         2,
         CellRange{4, 9, 2, 3},
         u"$H$1:$H$4",
         CellRange{0, 1, 0, 1}},
        {"rows inserted below",
         true,
         true,
         20,
         20,
         CellRange{2, 11, 1, 4},
         {0, 2, 3},
         2,
         CellRange{4, 7, 2, 3},
         u"$H$1:$H$4",
         CellRange{0, 1, 0, 1}},
        {"rows removed inside",
         true,
         false,
         5,
         6,
         CellRange{2, 9, 1, 4},
         {0, 2, 3},
         2,
         CellRange{4, 5, 2, 3},
         u"$H$1:$H$4",
         CellRange{0, 1, 0, 1}},
        {"rows removed above",
         true,
         false,
         0,
         1,
         CellRange{0, 9, 1, 4},
         {0, 2, 3},
         2,
         CellRange{2, 5, 2, 3},
         u"$H$1:$H$2",
         std::nullopt},
        {"the validation's rows removed",
         true,
         false,
         3,
         8,
         CellRange{2, 5, 1, 4},
         {0, 2, 3},
         2,
         std::nullopt,
         u"",
         CellRange{0, 1, 0, 1}},
        {"the filter's rows removed",
         true,
         false,
         2,
         11,
         std::nullopt,
         {},
         std::nullopt,
         std::nullopt,
         u"",
         CellRange{0, 1, 0, 1}},
        {"columns inserted before",
         false,
         true,
         0,
         0,
         CellRange{2, 11, 2, 5},
         {0, 2, 3},
         2,
         CellRange{4, 7, 3, 4},
         u"$I$1:$I$4",
         CellRange{0, 1, 1, 2}},
        {"columns inserted inside",
         false,
         true,
         3,
         4,
         CellRange{2, 11, 1, 6},
         {0, 4, 5},
         4,
         CellRange{4, 7, 2, 5},
         u"$J$1:$J$4",
         CellRange{0, 1, 0, 1}},
        {"a filter column removed",
         false,
         false,
         3,
         3,
         CellRange{2, 11, 1, 3},
         {0, 2},
         std::nullopt,
         CellRange{4, 7, 2, 2},
         u"$G$1:$G$4",
         CellRange{0, 1, 0, 1}},
        {"the first column removed",
         false,
         false,
         0,
         0,
         CellRange{2, 11, 0, 3},
         {0, 2, 3},
         2,
         CellRange{4, 7, 1, 2},
         u"$G$1:$G$4",
         CellRange{0, 1, 0, 0}},
        {"the filter's first column removed",
         false,
         false,
         1,
         1,
         CellRange{2, 11, 1, 3},
         {1, 2},
         1,
         CellRange{4, 7, 1, 2},
         u"$G$1:$G$4",
         CellRange{0, 1, 0, 0}},
        {"the filter's columns removed",
         false,
         false,
         0,
         5,
         std::nullopt,
         {},
         std::nullopt,
         std::nullopt,
         u"",
         std::nullopt},
    };
    // With columns 3-4 inserted, sheet columns from 3 onward move right by two: ids 2 and 3, on
    // columns 3 and 4, become 4 and 5, the sort follows to 4, and H becomes J, while id 0 on
    // column 1 stays.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new book with the same filter, columns, sort, validation and
        // ignored-error setup.
        BookPtr book = NewXlsx();
        ISheetT* sheet = book->AddSheet(u"Data", nullptr);
        Sheet& model = static_cast<Sheet&>(*sheet);
        IAutoFilterT* filter = sheet->AutoFilter();
        filter->SetRef(2, 11, 1, 4);
        std::vector<IFilterColumnT*> columns;
        // Ids count from the filter's first column, so ids 0, 2 and 3 sit on sheet columns 1, 3
        // and 4.
        for (int32_t id : {0, 2, 3}) {
            columns.push_back(filter->Column(id));
            columns.back()->AddFilter(u"x");
        }
        // The sort goes on id 2, which is the column that the "a filter column removed" case takes
        // away.
        ASSERT_TRUE(filter->SetSort(2, true));
        sheet->AddDataValidation(ValidationType::List, ValidationOp::Between, 4, 7, 2, 3, u"=$H$1:$H$4", u"",
                                 true, false, true, true, u"", u"", u"", u"", ValidationErrStyle::Stop);
        ASSERT_TRUE(sheet->AddIgnoredError(0, 0, 1, 1, IgnoredError::EvalError));
        ASSERT_EQ(Message(*book), "ok");

        // Removing column 3 drops id 2 together with its sort and renumbers id 3 to 2; removing
        // column 1 drops id 0 and renumbers ids 2 and 3 to 1 and 2, with the sort following to 1.
        const bool done = c.rows ? (c.insert ? sheet->InsertRow(c.first, c.last, false)
                                             : sheet->RemoveRow(c.first, c.last, false))
                                 : (c.insert ? sheet->InsertCol(c.first, c.last, false)
                                             : sheet->RemoveCol(c.first, c.last, false));
        ASSERT_TRUE(done) << Message(*book);

        // The internal state is read rather than the interface, so ranges, ids and formulas are
        // checked as they are stored.
        const SheetFilters& filters = model.content().filters;
        const DefinedName* name =
            static_cast<Book&>(*book).names().FindReserved(model, ReservedName::FilterDatabase);
        if (c.filter) {
            ASSERT_TRUE(filters.autoFilter && filters.autoFilter->hasRange);
            EXPECT_EQ(filters.autoFilter->range, *c.filter);
            std::vector<int32_t> ids;
            for (const FilterColumnData& column : filters.autoFilter->columns) ids.push_back(column.colId);
            EXPECT_EQ(ids, c.columnIds);
            EXPECT_EQ(filters.autoFilter->sort.set, c.sortColumn.has_value());
            if (c.sortColumn) {
                EXPECT_EQ(filters.autoFilter->sort.columnIndex, *c.sortColumn);
            }
            ASSERT_NE(name, nullptr);
            // The reserved name must still describe exactly the filter's new range.
            EXPECT_EQ(name->definition, AreaDefinition(u"Data", static_cast<int32_t>(c.filter->rowFirst),
                                                       static_cast<int32_t>(c.filter->rowLast),
                                                       static_cast<int32_t>(c.filter->colFirst),
                                                       static_cast<int32_t>(c.filter->colLast)));
            // The handles of the columns that stay answer with their new ids; a removed one refuses.
            int32_t answered = 0;
            for (IFilterColumnT* column : columns) {
                // Index on a handle whose column was removed sets a failure message, and that
                // handle is skipped; every other handle must still hold "x" and give, in order,
                // the next expected id.
                const int32_t index = column->Index();
                if (Message(*book) != "ok") continue;
                EXPECT_EQ(column->Filter(0), std::u16string(u"x"));
                EXPECT_EQ(index, c.columnIds[static_cast<size_t>(answered++)]);
            }
            // The number of handles that answered must equal the number of columns left.
            EXPECT_EQ(answered, static_cast<int32_t>(c.columnIds.size()));
        } else {
            // With its whole range removed, the filter and its name disappear, and GetRef on the
            // old handle is refused.
            EXPECT_FALSE(filters.autoFilter.has_value());
            EXPECT_EQ(name, nullptr);
            int32_t r1, r2, c1, c2;
            EXPECT_FALSE(filter->GetRef(&r1, &r2, &c1, &c2));
            EXPECT_NE(Message(*book), "ok");
        }
        // A validation whose rows or columns are all removed is dropped rather than left with an
        // empty range.
        if (c.validation) {
            ASSERT_EQ(filters.validations.size(), 1u);
            EXPECT_EQ(filters.validations[0].range, *c.validation);
            EXPECT_EQ(filters.validations[0].formula1, c.validationFormula);
        } else {
            EXPECT_TRUE(filters.validations.empty());
        }
        // The ignored-error range A1:B2 disappears only when rows 0-1 or columns 0-5 are removed.
        if (c.ignored) {
            ASSERT_EQ(filters.ignoredErrors.size(), 1u);
            EXPECT_EQ(filters.ignoredErrors[0].range, *c.ignored);
        } else {
            EXPECT_TRUE(filters.ignoredErrors.empty());
        }
    }
}

// A validation on another sheet that refers to the edited sheet follows the cells it names.
TEST(FilterGridEdits, ValidationFormulasOfOtherSheetsFollow) {
    BookPtr book = NewXlsx();
    ISheetT* data = book->AddSheet(u"Data", nullptr);
    ISheetT* form = book->AddSheet(u"Form", nullptr);
    // The validation sits on Form, but its formula refers to rows 2-9 of Data.
    form->AddDataValidation(ValidationType::List, ValidationOp::Between, 0, 0, 0, 0, u"=Data!$A$2:$A$9", u"",
                            true, false, true, true, u"", u"", u"", u"", ValidationErrStyle::Stop);
    // Inserting three rows at 0-2 on Data shifts $A$2:$A$9 down by three, to $A$5:$A$12.
    ASSERT_TRUE(data->InsertRow(0, 2, false));
    const SheetFilters& filters = static_cast<Sheet&>(*form).content().filters;
    ASSERT_EQ(filters.validations.size(), 1u);
    EXPECT_EQ(filters.validations[0].formula1, u"Data!$A$5:$A$12");
    // Form's own range stays as it was because only Data was edited.
    EXPECT_EQ(filters.validations[0].range, (CellRange{0, 0, 0, 0}));
}

}  // namespace
}  // namespace kit::testing

// Named ranges, hyperlinks, tables and cell addresses in the model: the name rules, scope lookups,
// address conversions both ways, and how each follows sheet and grid edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/book.h"
#include "model/defined_names.h"
#include "model/sheet.h"
#include "model_test_support.h"

namespace kit::testing {
namespace {

struct NameCase {
    std::u16string name;
    bool accepted;
    std::string messagePart;
};

TEST(ModelNames, NameRules) {
    const std::vector<NameCase> cases = {
        {u"Prices", true, ""},
        {u"_total", true, ""},
        {u"\\back", true, ""},
        {u"Größe", true, ""},
        {u"Цена", true, ""},
        {u"a.b_c?1", true, ""},
        {u"AB", true, ""},
        {u"XFE1", true, ""},  // past the last column: no cell
        {u"", false, "cannot be empty"},
        {std::u16string(256, u'n'), false, "at most 255"},
        {u"1abc", false, "starts with '1'"},
        {u".abc", false, "starts with '.'"},
        {u"two words", false, "contains a space"},
        {u"a-b", false, "contains '-'"},
        {u"a!b", false, "contains '!'"},
        {u"A1", false, "cell reference"},
        {u"xfd1048576", false, "cell reference"},
        {u"R1C1", false, "cell reference"},
        {u"R", false, "cell reference"},
        {u"c", false, "cell reference"},
        {u"RC", false, "cell reference"},
    };
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    // Every case goes to the same sheet, so accepted names pile up in one scope; no two accepted
    // names differ only by case, so none of them is refused as a duplicate.
    for (const NameCase& c : cases) {
        // Each UTF-16 unit is narrowed to one char, so non-ASCII names print garbled in failure
        // output; the trace is only a label.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        // The range arguments are identical for every case, so only the name decides the outcome.
        EXPECT_EQ(sheet->SetNamedRange(c.name.c_str(), 0, 1, 0, 1, -2, false), c.accepted);
        if (c.accepted) {
            // A success must reset the message to "ok", so an error left by an earlier refused
            // case does not linger.
            EXPECT_EQ(Message(*book), "ok");
        } else {
            EXPECT_NE(Message(*book).find(c.messagePart), std::string::npos) << Message(*book);
        }
    }
    // 255 characters is the longest accepted name, one below the 256 refused in the table.
    EXPECT_TRUE(sheet->SetNamedRange(std::u16string(255, u'n').c_str(), 0, 0, 0, 0, -1, false));
}

TEST(ModelNames, DuplicatesAreRefusedPerScopeIgnoringCase) {
    BookPtr book = NewXlsx();
    ISheetT* data = book->AddSheet(u"Data", nullptr);
    book->AddSheet(u"Other", nullptr);
    ASSERT_TRUE(data->SetNamedRange(u"Größe", 0, 0, 0, 0, -1, false));
    EXPECT_TRUE(data->SetNamedRange(u"GRÖSSE", 0, 0, 0, 0, -1, false));  // another name: ß is no SS
    // Defining with -2 lands in the workbook scope, the same scope -1 used above, so this
    // case-folded repeat of "Größe" collides.
    EXPECT_FALSE(data->SetNamedRange(u"GRÖßE", 0, 0, 0, 0, -2, false));
    EXPECT_NE(Message(*book).find("already defined"), std::string::npos);
    // Cyrillic names fold case too: "ЦЕНА" collides with "Цена" in scope 1, yet the same spelling
    // is free in scope 0, since duplicates are checked only within one scope.
    ASSERT_TRUE(data->SetNamedRange(u"Цена", 0, 0, 0, 0, 1, false));
    EXPECT_FALSE(data->SetNamedRange(u"ЦЕНА", 0, 0, 0, 0, 1, false));
    EXPECT_TRUE(data->SetNamedRange(u"ЦЕНА", 0, 0, 0, 0, 0, false));  // another sheet's scope
}

TEST(ModelNames, ReservedNamesAreRefusedAndNotListed) {
    BookPtr book = NewXlsx();
    ISheetT* data = book->AddSheet(u"Data", nullptr);
    // Names with the reserved prefix cannot be defined through the sheet interface; they go
    // through the model's own names table below.
    EXPECT_FALSE(data->SetNamedRange(u"_xlnm.Print_Area", 0, 1, 0, 1, 0, false));
    EXPECT_NE(Message(*book).find("reserved"), std::string::npos);
    // The cast reaches the concrete Book behind the interface, whose names table offers the
    // reserved-name calls.
    auto& model = static_cast<Book&>(*book);
    model.names().SetReserved(*model.sheets()[0], ReservedName::PrintArea, u"Data!$A$1:$C$4");
    ASSERT_TRUE(data->SetNamedRange(u"Mine", 1, 2, 3, 4, -2, false));
    // The public list counts only user names: the table also holds the print area, yet the size is
    // 1, and index 0 is "Mine" with scope -1, showing that a -2 definition is stored in the
    // workbook scope.
    EXPECT_EQ(data->NamedRangeSize(), 1);
    int32_t scope = 9;
    EXPECT_EQ(Text(data->NamedRange(0, nullptr, nullptr, nullptr, nullptr, &scope, nullptr)), u"Mine");
    EXPECT_EQ(scope, -1);
    // Reserved names stay hidden from GetNamedRange as well, even when spelled out in full.
    EXPECT_FALSE(data->GetNamedRange(u"_xlnm.Print_Area", nullptr, nullptr, nullptr, nullptr, -2, nullptr));
    const DefinedName* area = model.names().FindReserved(*model.sheets()[0], ReservedName::PrintArea);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->definition, u"Data!$A$1:$C$4");
    // Setting the reserved name again for the same sheet replaces its definition instead of adding
    // one, so the table still holds two entries: the print area and "Mine".
    model.names().SetReserved(*model.sheets()[0], ReservedName::PrintArea, u"Data!$B$2");
    EXPECT_EQ(model.names().size(), 2u);
    EXPECT_TRUE(model.names().RemoveReserved(*model.sheets()[0], ReservedName::PrintArea));
    EXPECT_EQ(model.names().FindReserved(*model.sheets()[0], ReservedName::PrintArea), nullptr);
    // The reserved prefix and the name are both matched ignoring case.
    EXPECT_EQ(ReservedNameOf(u"_XLNM._filterdatabase"), ReservedName::FilterDatabase);
}

struct LookupCase {
    int32_t scope;
    const char16_t* name;
    bool found;
    int32_t rowFirst;  // tells which definition was found
};

TEST(ModelNames, ScopeLookups) {
    BookPtr book = NewXlsx();
    ISheetT* first = book->AddSheet(u"First", nullptr);
    ISheetT* second = book->AddSheet(u"Second", nullptr);
    // Scopes -1 and -2 both define in the workbook, while 0 and 1 name a sheet by its index;
    // "Both" exists twice, and its first row tells the two definitions apart.
    ASSERT_TRUE(first->SetNamedRange(u"Both", 1, 1, 0, 0, -1, false));  // workbook
    ASSERT_TRUE(first->SetNamedRange(u"Both", 2, 2, 0, 0, 0, false));   // First's scope
    ASSERT_TRUE(first->SetNamedRange(u"OnlyBook", 3, 3, 0, 0, -2, false));
    ASSERT_TRUE(first->SetNamedRange(u"OnlySecond", 4, 4, 0, 0, 1, false));
    // Read row by row: -2 looks in the calling sheet's scope first and then in the workbook, -1
    // reaches the workbook, a sheet index looks only at that sheet, case is folded, and an index
    // with no sheet (7) finds nothing.
    const std::vector<LookupCase> fromFirst = {
        {-2, u"Both", true, 2},        {-1, u"Both", true, 1},      {0, u"Both", true, 2},
        {1, u"Both", false, 0},        {-2, u"OnlyBook", true, 3},  {0, u"OnlyBook", false, 0},
        {-2, u"OnlySecond", false, 0}, {1, u"OnlySecond", true, 4}, {-2, u"both", true, 2},
        {7, u"Both", false, 0},
    };
    for (const LookupCase& c : fromFirst) {
        SCOPED_TRACE(std::to_string(c.scope));
        // -9 is a sentinel that shows whether the out-parameter was written.
        int32_t rowFirst = -9;
        EXPECT_EQ(first->GetNamedRange(c.name, &rowFirst, nullptr, nullptr, nullptr, c.scope, nullptr),
                  c.found);
        if (c.found) {
            EXPECT_EQ(rowFirst, c.rowFirst);
        } else {
            // A failed lookup leaves an error in place of "ok".
            EXPECT_NE(Message(*book), "ok");
        }
    }
    int32_t rowFirst = -9;
    EXPECT_TRUE(second->GetNamedRange(u"Both", &rowFirst, nullptr, nullptr, nullptr, -2, nullptr));
    EXPECT_EQ(rowFirst, 1);  // Second has no own "Both": the workbook's
    // From Second, -2 sees Second's own names before the workbook's, so "OnlySecond" is found here
    // although it was not found from First.
    EXPECT_TRUE(second->GetNamedRange(u"OnlySecond", &rowFirst, nullptr, nullptr, nullptr, -2, nullptr));
    EXPECT_EQ(rowFirst, 4);

    EXPECT_TRUE(first->DelNamedRange(u"Both", -2));  // the sheet's own goes first
    // With the sheet's own definition gone, the same -2 lookup falls through to the workbook
    // definition at row 1.
    EXPECT_TRUE(first->GetNamedRange(u"Both", &rowFirst, nullptr, nullptr, nullptr, -2, nullptr));
    EXPECT_EQ(rowFirst, 1);
    EXPECT_FALSE(first->DelNamedRange(u"Missing", -2));
    // The error message quotes the missing name.
    EXPECT_NE(Message(*book).find("no named range \"Missing\""), std::string::npos);
}

TEST(ModelNames, ListGivesDefinitionOrderWithScopesAndMarksOtherDefinitions) {
    BookPtr book = NewXlsx();
    ISheetT* a = book->AddSheet(u"A sheet", nullptr);
    book->AddSheet(u"B", nullptr);
    ASSERT_TRUE(a->SetNamedRange(u"Zeta", 0, 9, 1, 2, 1, false));
    ASSERT_TRUE(a->SetNamedRange(u"Alpha", 5, 5, 3, 3, -1, false));
    auto& model = static_cast<Book&>(*book);
    // The third field comes back below as the hidden flag; the constant definition counts in the
    // public list but describes no range.
    model.names().Add({u"Rate", nullptr, true, u"0.05"});
    // Zero-based rows 0-9 and columns 1-2 become absolute A1 text $B$1:$C$10, and the sheet name
    // is quoted because it contains a space.
    EXPECT_EQ(model.names()[0].definition, u"'A sheet'!$B$1:$C$10");
    EXPECT_EQ(model.names()[1].definition, u"'A sheet'!$D$6");
    ASSERT_EQ(a->NamedRangeSize(), 3);
    struct Row {
        std::u16string name;
        int32_t rowFirst, rowLast, colFirst, colLast, scope;
        bool hidden;
    };
    // The list follows definition order, not name order, and a name whose definition is not one
    // range reports -1 for every bound and the workbook scope -1.
    const std::vector<Row> expected = {{u"Zeta", 0, 9, 1, 2, 1, false},
                                       {u"Alpha", 5, 5, 3, 3, -1, false},
                                       {u"Rate", -1, -1, -1, -1, -1, true}};
    for (int32_t i = 0; i < 3; ++i) {
        Row got{};
        got.name = Text(a->NamedRange(i, &got.rowFirst, &got.rowLast, &got.colFirst, &got.colLast, &got.scope,
                                      &got.hidden));
        const Row& want = expected[static_cast<size_t>(i)];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(
            std::vector<int32_t>({got.rowFirst, got.rowLast, got.colFirst, got.colLast, got.scope}),
            std::vector<int32_t>({want.rowFirst, want.rowLast, want.colFirst, want.colLast, want.scope}));
        EXPECT_EQ(got.hidden, want.hidden);
    }
    // Such a name is refused by GetNamedRange with a reason instead of returning bounds.
    EXPECT_FALSE(a->GetNamedRange(u"Rate", nullptr, nullptr, nullptr, nullptr, -2, nullptr));
    EXPECT_NE(Message(*book).find("not one range of one sheet"), std::string::npos);
    // Index 3 is one past the end: the result is null and the error names the index.
    EXPECT_EQ(a->NamedRange(3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_NE(Message(*book).find("invalid named range index 3"), std::string::npos);
}

TEST(ModelNames, SheetDeletionAndMovesKeepScopesRight) {
    BookPtr book = NewXlsx();
    ISheetT* s0 = book->AddSheet(u"S0", nullptr);
    book->AddSheet(u"S1", nullptr);
    book->AddSheet(u"S2", nullptr);
    ASSERT_TRUE(s0->SetNamedRange(u"On_1", 0, 0, 0, 0, 1, false));
    ASSERT_TRUE(s0->SetNamedRange(u"On_2", 0, 0, 0, 0, 2, false));
    // Scopes are stored as sheet indices, so the move must renumber them: On_2 (scope 2) now
    // points at index 0 and On_1 at index 2.
    ASSERT_TRUE(book->MoveSheet(2, 0));  // S2 S0 S1
    int32_t scope = -9;
    ASSERT_EQ(Text(s0->NamedRange(1, nullptr, nullptr, nullptr, nullptr, &scope, nullptr)), u"On_2");
    EXPECT_EQ(scope, 0);
    // Deleting a sheet deletes the names scoped to it, and the remaining sheets shift down by one,
    // so On_1's scope goes from 2 to 1.
    ASSERT_TRUE(book->DelSheet(0));  // S0 S1: In2 goes, In1 now names sheet 1
    ASSERT_EQ(s0->NamedRangeSize(), 1);
    EXPECT_EQ(Text(s0->NamedRange(0, nullptr, nullptr, nullptr, nullptr, &scope, nullptr)), u"On_1");
    EXPECT_EQ(scope, 1);
}

TEST(ModelNames, RowEditsMoveNamesOnlyWhenAsked) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    ASSERT_TRUE(sheet->SetNamedRange(u"Block", 4, 6, 1, 2, -2, false));
    int32_t rowFirst = 0, rowLast = 0;
    // With the last argument false the name stays at rows 4-6; with true, inserting the two rows
    // 0-1 shifts it to 6-8.
    ASSERT_TRUE(sheet->InsertRow(0, 1, false));
    ASSERT_TRUE(sheet->GetNamedRange(u"Block", &rowFirst, &rowLast, nullptr, nullptr, -2, nullptr));
    EXPECT_EQ(rowFirst, 4);
    ASSERT_TRUE(sheet->InsertRow(0, 1, true));
    ASSERT_TRUE(sheet->GetNamedRange(u"Block", &rowFirst, &rowLast, nullptr, nullptr, -2, nullptr));
    EXPECT_EQ(rowFirst, 6);
    EXPECT_EQ(rowLast, 8);
    // Removing row 7 inside the range shrinks it from 6-8 to 6-7.
    ASSERT_TRUE(sheet->RemoveRow(7, 7, true));
    ASSERT_TRUE(sheet->GetNamedRange(u"Block", &rowFirst, &rowLast, nullptr, nullptr, -2, nullptr));
    EXPECT_EQ(rowLast, 7);
    auto& model = static_cast<Book&>(*book);
    // Renaming rewrites the definition text and adds quotes, because the new name contains a
    // space; rows 6-7 and columns 1-2 read $B$7:$C$8.
    model.names().RenameSheet(u"Data", u"New Data");
    EXPECT_EQ(model.names()[0].definition, u"'New Data'!$B$7:$C$8");
}

TEST(ModelHyperlinks, AddListDeleteAndRefusals) {
    BookPtr book = NewXls();
    ISheetT* sheet = book->AddSheet(u"Links", nullptr);
    // Spaces, quotes and ampersands in the target are accepted as given.
    sheet->AddHyperlink(u"https://example.com/a b?x=1&y=\"2\"", 0, 0, 0, 1);
    EXPECT_EQ(Message(*book), "ok");
    sheet->AddHyperlink(u"#'Sheet 2'!A1", 2, 3, 0, 0);
    // 2079 characters is the longest accepted target; the 2100-character one below is refused with
    // that limit in the message.
    sheet->AddHyperlink(std::u16string(2079, u'x').c_str(), 4, 4, 4, 4);
    EXPECT_EQ(Message(*book), "ok");
    sheet->AddHyperlink(std::u16string(2100, u'x').c_str(), 4, 4, 4, 4);
    EXPECT_NE(Message(*book).find("at most 2079"), std::string::npos);
    // None of the refused calls leaves a hyperlink behind, so three remain.
    sheet->AddHyperlink(u"", 0, 0, 0, 0);
    EXPECT_NE(Message(*book), "ok");
    // The arguments are first row, last row, first column and last column; column 256 is one past
    // the XLS grid's columns 0-255.
    sheet->AddHyperlink(u"x", 0, 0, 0, 256);  // past the XLS grid
    EXPECT_NE(Message(*book), "ok");
    ASSERT_EQ(sheet->HyperlinkSize(), 3);
    int32_t r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    EXPECT_EQ(Text(sheet->Hyperlink(1, &r1, &r2, &c1, &c2)), u"#'Sheet 2'!A1");
    EXPECT_EQ(std::vector<int32_t>({r1, r2, c1, c2}), std::vector<int32_t>({2, 3, 0, 0}));
    // Deleting index 0 shifts the later links down by one, so index 2 is now past the end of the
    // two that are left.
    EXPECT_TRUE(sheet->DelHyperlink(0));
    EXPECT_EQ(Text(sheet->Hyperlink(0, nullptr, nullptr, nullptr, nullptr)), u"#'Sheet 2'!A1");
    EXPECT_FALSE(sheet->DelHyperlink(2));
    EXPECT_NE(Message(*book).find("invalid hyperlink index 2"), std::string::npos);
}

TEST(ModelHyperlinks, FollowRowAndColumnEdits) {
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Links", nullptr);
    sheet->AddHyperlink(u"a", 2, 4, 0, 0);
    sheet->AddHyperlink(u"b", 10, 10, 3, 5);
    // Unlike named ranges, hyperlinks follow the edit even with the last argument false: inserting
    // rows 3-4 inside a's rows 2-4 stretches it to rows 2-6.
    ASSERT_TRUE(sheet->InsertRow(3, 4, false));  // a grows, b moves
    // Removing columns 3-5 takes every column of b, so b is dropped instead of shrinking to
    // nothing.
    ASSERT_TRUE(sheet->RemoveCol(3, 5, false));  // b goes
    ASSERT_EQ(sheet->HyperlinkSize(), 1);
    int32_t r1 = 0, r2 = 0;
    sheet->Hyperlink(0, &r1, &r2, nullptr, nullptr);
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(r2, 6);
}

struct AddressCase {
    std::u16string text;
    bool xls;
    bool accepted;
    int32_t row, col;
    bool rowRelative, colRelative;
};

TEST(ModelAddresses, TextToRowAndColumn) {
    // Text rows are 1-based and results 0-based, and a $ makes that part absolute, clearing its
    // relative flag; XLS ends at IV65536 and XLSX at XFD1048576; overflowing digits, row 0,
    // trailing text or spaces, sheet prefixes, ranges and doubled $ are refused.
    const std::vector<AddressCase> cases = {
        {u"A1", false, true, 0, 0, true, true},
        {u"$B$3", false, true, 2, 1, false, false},
        {u"c$7", false, true, 6, 2, false, true},
        {u"$AA10", false, true, 9, 26, true, false},
        {u"XFD1048576", false, true, 1048575, 16383, true, true},
        {u"IV65536", true, true, 65535, 255, true, true},
        {u"IW1", true, false, 0, 0, true, true},
        {u"A65537", true, false, 0, 0, true, true},
        {u"XFE1", false, false, 0, 0, true, true},
        {u"A1048577", false, false, 0, 0, true, true},
        {u"A99999999999999999999", false, false, 0, 0, true, true},
        {u"", false, false, 0, 0, true, true},
        {u"A0", false, false, 0, 0, true, true},
        {u"A1B", false, false, 0, 0, true, true},
        {u"A1 ", false, false, 0, 0, true, true},
        {u"Sheet1!A1", false, false, 0, 0, true, true},
        {u"1A", false, false, 0, 0, true, true},
        {u"$$A1", false, false, 0, 0, true, true},
        {u"A1:B2", false, false, 0, 0, true, true},
    };
    BookPtr xlsx = NewXlsx();
    BookPtr xls = NewXls();
    ISheetT* xlsxSheet = xlsx->AddSheet(u"S", nullptr);
    ISheetT* xlsSheet = xls->AddSheet(u"S", nullptr);
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + (c.xls ? " xls" : " xlsx"));
        ISheetT* sheet = c.xls ? xlsSheet : xlsxSheet;
        IBookT& book = c.xls ? *xls : *xlsx;
        int32_t row = -1, col = -1;
        bool rowRelative = false, colRelative = false;
        // Acceptance is judged only by the book's message, so the outputs of refused text are
        // never checked.
        sheet->AddrToRowCol(c.text.c_str(), &row, &col, &rowRelative, &colRelative);
        EXPECT_EQ(Message(book) == "ok", c.accepted) << Message(book);
        if (!c.accepted) continue;
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(rowRelative, c.rowRelative);
        EXPECT_EQ(colRelative, c.colRelative);
    }
}

TEST(ModelAddresses, RowAndColumnToTextIsTheExactInverseOverEveryColumn) {
    for (bool xls : {false, true}) {
        BookPtr book = xls ? NewXls() : NewXlsx();
        ISheetT* sheet = book->AddSheet(u"S", nullptr);
        const int32_t cols = xls ? 256 : 16384;
        const int32_t lastRow = xls ? 65535 : 1048575;
        // The sample rows cross each change in digit count (9 to 10, 99 to 100, 999 to 1000) and
        // both grid edges, in place of every row.
        const std::vector<int32_t> rows = {0, 1, 8, 9, 99, 999, lastRow / 2, lastRow - 1, lastRow};
        for (int32_t col = 0; col < cols; ++col) {
            for (size_t i = 0; i < rows.size(); ++i) {
                // Each column still tries every sample row, only starting at a rotated one; with
                // the alternating row flag, each sample row meets both flag values across the
                // columns.
                const int32_t row = rows[(static_cast<size_t>(col) + i) % rows.size()];
                const bool rowRelative = (col + static_cast<int32_t>(i)) % 2 == 0;
                const bool colRelative = col % 3 != 0;
                const std::u16string text = Text(sheet->RowColToAddr(row, col, rowRelative, colRelative));
                int32_t gotRow = -1, gotCol = -1;
                // The flags start inverted, so a conversion that never writes them fails.
                bool gotRowRelative = !rowRelative, gotColRelative = !colRelative;
                sheet->AddrToRowCol(text.c_str(), &gotRow, &gotCol, &gotRowRelative, &gotColRelative);
                // ASSERT stops at the first mismatch, so one broken column cannot flood the output
                // with thousands of failures.
                ASSERT_EQ(Message(*book), "ok") << std::string(text.begin(), text.end());
                ASSERT_EQ(gotRow, row);
                ASSERT_EQ(gotCol, col);
                ASSERT_EQ(gotRowRelative, rowRelative);
                ASSERT_EQ(gotColRelative, colRelative);
            }
        }
        EXPECT_EQ(Text(sheet->RowColToAddr(lastRow, cols - 1, false, true)),
                  xls ? u"IV$65536" : u"XFD$1048576");
        // One row past the grid and one column past it (below) both yield null.
        EXPECT_EQ(sheet->RowColToAddr(lastRow + 1, 0, true, true), nullptr);
        EXPECT_NE(Message(*book), "ok");
        EXPECT_EQ(sheet->RowColToAddr(0, cols, true, true), nullptr);
    }
}

}  // namespace
}  // namespace kit::testing

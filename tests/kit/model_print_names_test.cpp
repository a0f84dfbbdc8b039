// The print area and titles live in the workbook's defined names: the page setup operations and the
// reserved names see one another, and both follow renames and row and column edits.
#include <gtest/gtest.h>

#include <string>

#include "model/book.h"
#include "model/defined_names.h"
#include "model/print_names.h"
#include "model/sheet.h"
#include "model_test_support.h"

namespace kit::testing {
namespace {

// Each test starts from a new XLSX workbook holding one sheet, "Data"; the helpers reach the model
// behind the interface to read the reserved names directly.
class PrintNames : public ::testing::Test {
  protected:
    void SetUp() override {
        sheet_ = book_->AddSheet(u"Data", nullptr);
        ASSERT_NE(sheet_, nullptr);
    }
    // The object from NewXlsx is cast to the internal Book, which the tests rely on to reach the
    // defined names table.
    Book& model() { return static_cast<Book&>(*book_); }
    const Sheet& data() { return *model().sheets()[0]; }
    std::u16string Definition(ReservedName kind) {
        const DefinedName* found = model().names().FindReserved(data(), kind);
        return found ? found->definition : u"<none>";
    }

    BookPtr book_ = NewXlsx();
    ISheetT* sheet_ = nullptr;
};

TEST_F(PrintNames, PageSetupWritesReservedNamesAndReadsThemBack) {
    // The arguments are first row, last row, first column, last column, all zero-based: rows 1 to
    // 9 and columns 0 to 2 become $A$2:$C$10.
    sheet_->SetPrintArea(1, 9, 0, 2);
    sheet_->SetPrintRepeatRows(0, 1);
    sheet_->SetPrintRepeatCols(0, 0);
    EXPECT_EQ(Definition(ReservedName::PrintArea), u"Data!$A$2:$C$10");
    // One name holds both titles, the column part before the row part, joined by a comma.
    EXPECT_EQ(Definition(ReservedName::PrintTitles), u"Data!$A:$A,Data!$1:$2");
    EXPECT_EQ(sheet_->NamedRangeSize(), 0) << "reserved names are not listed";

    // A definition written straight into the names is read back by the page setup: B3:D4 gives
    // rows 2 to 3 and columns 1 to 3.
    model().names().SetReserved(data(), ReservedName::PrintArea, u"Data!$B$3:$D$4");
    int32_t rowFirst = -1, rowLast = -1, colFirst = -1, colLast = -1;
    ASSERT_TRUE(sheet_->PrintArea(&rowFirst, &rowLast, &colFirst, &colLast));
    EXPECT_EQ((std::vector<int32_t>{rowFirst, rowLast, colFirst, colLast}),
              (std::vector<int32_t>{2, 3, 1, 3}));

    sheet_->ClearPrintArea();
    sheet_->ClearPrintRepeats();
    // Clearing both removes both names, so the table is empty rather than holding empty
    // definitions.
    EXPECT_EQ(model().names().size(), 0u);
    EXPECT_FALSE(sheet_->PrintArea(&rowFirst, &rowLast, &colFirst, &colLast));
    EXPECT_EQ(Message(*book_), "ok");
}

TEST_F(PrintNames, ADefinitionThatIsNoPlainReferenceIsKeptAndAnswersFalse) {
    // The last argument marks the name hidden, as the check at the end shows.
    model().names().SetReserved(data(), ReservedName::PrintTitles, u"OFFSET(Data!$A$1,0,0)", true);
    int32_t first = -1, last = -1;
    EXPECT_FALSE(sheet_->PrintRepeatRows(&first, &last));
    // Setting the area leaves the titles name as it was.
    sheet_->SetPrintArea(0, 0, 0, 0);
    EXPECT_EQ(Definition(ReservedName::PrintTitles), u"OFFSET(Data!$A$1,0,0)");
    // Setting titles replaces what was not understood and keeps the hidden flag of the name.
    sheet_->SetPrintRepeatRows(2, 3);
    EXPECT_EQ(Definition(ReservedName::PrintTitles), u"Data!$3:$4");
    EXPECT_TRUE(model().names().FindReserved(data(), ReservedName::PrintTitles)->hidden);
}

TEST_F(PrintNames, RenamingTheSheetRenamesItInEveryName) {
    sheet_->SetPrintArea(0, 3, 0, 1);
    sheet_->SetPrintRepeatRows(0, 0);
    ASSERT_TRUE(sheet_->SetNamedRange(u"Prices", 1, 2, 1, 1, -1, false));
    // A sheet name with a space is quoted in every definition that refers to it.
    sheet_->SetName(u"My Data");
    ASSERT_EQ(Message(*book_), "ok");
    EXPECT_EQ(Definition(ReservedName::PrintArea), u"'My Data'!$A$1:$B$4");
    EXPECT_EQ(Definition(ReservedName::PrintTitles), u"'My Data'!$1:$1");
    int32_t rowFirst = -1, rowLast = -1, colFirst = -1, colLast = -1;
    ASSERT_TRUE(sheet_->GetNamedRange(u"Prices", &rowFirst, &rowLast, &colFirst, &colLast, -1, nullptr));
    EXPECT_EQ((std::vector<int32_t>{rowFirst, rowLast, colFirst, colLast}),
              (std::vector<int32_t>{1, 2, 1, 1}));
    EXPECT_TRUE(sheet_->PrintArea(&rowFirst, &rowLast, &colFirst, &colLast));
}

TEST_F(PrintNames, RowEditsMoveThePrintRangesAndDropWhatLosesAllItsLines) {
    sheet_->SetPrintArea(4, 6, 0, 1);
    sheet_->SetPrintRepeatRows(1, 1);
    // Inserting rows 0 to 1 moves everything below down by two: area rows 5 to 7 become 7 to 9,
    // and title row 2 becomes 4.
    ASSERT_TRUE(sheet_->InsertRow(0, 1, true));
    EXPECT_EQ(Definition(ReservedName::PrintArea), u"Data!$A$7:$B$9");
    EXPECT_EQ(Definition(ReservedName::PrintTitles), u"Data!$4:$4");
    // Removing row 4, the only title row, drops the titles name, and the area below it moves up
    // one, from rows 7 to 9 to rows 6 to 8.
    ASSERT_TRUE(sheet_->RemoveRow(3, 3, true));
    EXPECT_EQ(Definition(ReservedName::PrintTitles), u"<none>");
    EXPECT_EQ(Definition(ReservedName::PrintArea), u"Data!$A$6:$B$8");
    // Without the flag the names stay where they are.
    ASSERT_TRUE(sheet_->InsertRow(0, 0, false));
    EXPECT_EQ(Definition(ReservedName::PrintArea), u"Data!$A$6:$B$8");
}

TEST(PrintNameDefinitions, ParseWhatIsWrittenAndRefuseTheRest) {
    // With limits of 65536 and 256, column IW (the 257th) and row 70000 both fall outside, so the
    // first two texts below are refused.
    const GridLimits grid{65536, 256};
    SheetPrintRanges ranges;
    ranges.repeatRows = LineSpan{0, 2};
    ranges.repeatCols = LineSpan{1, 1};
    SheetPrintRanges parsed;
    // Titles written for a sheet name that holds an apostrophe parse back to the same spans.
    ASSERT_TRUE(ParsePrintDefinition(PrintTitlesDefinition(u"It's", ranges), true, grid, parsed));
    EXPECT_EQ(parsed.repeatRows, ranges.repeatRows);
    EXPECT_EQ(parsed.repeatCols, ranges.repeatCols);
    for (const char16_t* bad :
         {u"Data!$A$1:$IW$2", u"Data!$1:$70000", u"Data!#REF!", u"$A$1", u"Data!$A:$B"}) {
        SCOPED_TRACE(std::u16string_view(bad).size());
        SheetPrintRanges untouched;
        // Each text is refused and leaves the ranges untouched: a column or a row past the grid, a
        // #REF! reference, a reference with no sheet, and whole columns parsed with the flag
        // false.
        EXPECT_FALSE(ParsePrintDefinition(bad, false, grid, untouched));
        EXPECT_FALSE(untouched.area.has_value());
    }
}

}  // namespace
}  // namespace kit::testing

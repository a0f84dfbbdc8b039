// The hidden filter database name of each auto-filter reaches XLSX files (definedNames, scoped to its
// sheet) and comes back; openpyxl, an independent reader, sees the same names and filter ranges, and
// validation formulas with newer functions carry the file's prefix.
#include <gtest/gtest.h>

#include <string>

#include "model/book.h"
#include "model/defined_names.h"
#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Failure is reported with EXPECT, because ASSERT cannot stand in a function that returns a value.
// The path is returned whether or not the save succeeded.
std::string SaveBook(IBookT& book, const TempDir& dir) {
    const std::string file = dir.File("filter-names.xlsx");
    const std::u16string path = ToUtf16(file);
    EXPECT_TRUE(book.Save(path.c_str(), false)) << book.ErrorMessage();
    return file;
}

// SetRef takes first row, last row, first column and last column, zero-based: (1, 20, 0, 3) is
// expected as "A2:D21". The second sheet's filter is removed again, so that sheet must get no
// name. The third sheet's validation uses CONCAT, which the file has to prefix.
BookPtr SampleBook() {
    BookPtr book = NewXlsxBook();
    ISheetT* first = book->AddSheet(u"Sales 2024", nullptr);
    ISheetT* second = book->AddSheet(u"Plain", nullptr);
    ISheetT* third = book->AddSheet(u"Costs", nullptr);
    first->AutoFilter()->SetRef(1, 20, 0, 3);
    second->AutoFilter()->SetRef(0, 4, 0, 0);
    second->RemoveFilter();
    third->AutoFilter()->SetRef(0, 9, 2, 2);
    third->AddDataValidation(ValidationType::Custom, ValidationOp::Between, 1, 9, 2, 2,
                             u"LEN(CONCAT(C2,\"x\"))>1", nullptr, true, false, true, true, u"", u"", u"", u"",
                             ValidationErrStyle::Stop);
    // "ok" here means no setup call failed before the book is saved.
    EXPECT_EQ(std::string(book->ErrorMessage()), "ok");
    return book;
}

TEST(XlsxFilterName, OpenpyxlSeesTheNamesBesideTheFilters) {
    TempDir dir;
    BookPtr book = SampleBook();
    const std::string file = SaveBook(*book, dir);
    std::string output;
    ASSERT_EQ(RunPeerScript("filter_names_peer.py", {file}, &output, dir), 0) << output;
    // Each name line gives the index of the sheet the name is scoped to: 0 and 2, with none for
    // the emptied second sheet. The sheet name with a space is quoted in the definition, and
    // "Costs" is not.
    EXPECT_EQ(output,
              "autofilter\tSales 2024\tA2:D21\n"
              "autofilter\tCosts\tC1:C10\n"
              "name\t_xlnm._FilterDatabase\t0\t1\t'Sales 2024'!$A$2:$D$21\n"
              "name\t_xlnm._FilterDatabase\t2\t1\tCosts!$C$1:$C$10\n");
}

TEST(XlsxFilterName, NamesAndPrefixedValidationFormulasComeBack) {
    TempDir dir;
    BookPtr book = SampleBook();
    const std::string file = SaveBook(*book, dir);
    BookPtr loaded = NewXlsxBook();
    const std::u16string path = ToUtf16(file);
    ASSERT_TRUE(loaded->Load(path.c_str(), nullptr)) << loaded->ErrorMessage();
    Book& model = static_cast<Book&>(*loaded);
    // The reserved name is looked up in the scope of one sheet, so each sheet's filter name is
    // found apart from the others.
    const DefinedName* first =
        model.names().FindReserved(static_cast<Sheet&>(*loaded->GetSheet(0)), ReservedName::FilterDatabase);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hidden);
    EXPECT_EQ(first->definition, u"'Sales 2024'!$A$2:$D$21");
    EXPECT_EQ(
        model.names().FindReserved(static_cast<Sheet&>(*loaded->GetSheet(1)), ReservedName::FilterDatabase),
        nullptr);
    // The loaded filter name is not counted among the sheet's named ranges.
    EXPECT_EQ(loaded->GetSheet(0)->NamedRangeSize(), 0);
    const auto& rules = static_cast<Sheet&>(*loaded->GetSheet(2)).content().filters.validations;
    ASSERT_EQ(rules.size(), 1u);
    // In memory the formula carries no prefix. The _xlfn. prefix appears only in the file, as the
    // peer's output below shows.
    EXPECT_EQ(rules[0].formula1, u"LEN(CONCAT(C2,\"x\"))>1");

    std::string output;
    ASSERT_EQ(RunPeerScript("validation_formulas_peer.py", {file}, &output, dir), 0) << output;
    EXPECT_EQ(output, "Costs\tC2:C10\tLEN(_xlfn.CONCAT(C2,\"x\"))>1\n");
}

}  // namespace
}  // namespace kit::xlsx::testing

// A sheet's auto-filter (value, top 10 and custom filter columns, the sort), data validations and
// ignored errors survive a save and a load through an XLSX file, and openpyxl, an independent reader,
// sees them in the file we wrote.
#include <gtest/gtest.h>

#include <string>

#include "model/sheet.h"
#include "xlsx/worksheet_filter.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// The same state is both what is written and what is expected, so each call must build it
// identically. CellRange reads first row, last row, first column, last column, zero-based.
SheetFilters SampleFilters() {
    SheetFilters filters;
    AutoFilterData filter;
    filter.hasRange = true;
    filter.range = CellRange{1, 20, 1, 4};  // B2:E21
    FilterColumnData values;
    values.colId = 0;
    values.type = FilterType::Value;
    // The umlaut, ampersand and quotes must survive XML escaping. In the peer's output only the
    // two non-empty values are listed.
    values.values = {u"North", u"S\u00fcd & \"West\"", u""};  // the empty value lets blanks through
    FilterColumnData top;
    top.colId = 1;
    top.type = FilterType::Top10;
    // With top false and percent true the filter asks for the bottom 15 percent. The peer reports
    // it as "1 0 1 15.0" for column 1.
    top.top10Value = 15;
    top.top = false;
    top.percent = true;
    FilterColumnData custom;
    custom.colId = 3;
    custom.type = FilterType::Custom;
    custom.first = {Operator::GreaterThanOrEqual, u"10"};
    custom.second = {Operator::NotEqual, u"42.5"};
    custom.hasSecond = true;
    // Two conditions are joined by and, and the peer lists both, separated by a bar.
    custom.andOp = true;
    filter.columns = {values, top, custom};
    // The peer sees this sort over D3:D21. That is the third column of B2:E21, taking the data
    // rows below header row 2.
    filter.sort = SortState{true, 2, true};
    filters.autoFilter = filter;

    DataValidation list;
    list.type = ValidationType::List;
    list.range = CellRange{1, 9, 0, 0};
    // In memory the literal list keeps its inner quotes as they are. In the file it is wrapped in
    // quotes with each inner quote doubled, "red,""green"",blue", as the peer shows.
    list.formula1 = u"red,\"green\",blue";
    list.listLiteral = true;
    list.hideDropDown = true;
    list.promptTitle = u"Colour";
    // The angle brackets check that prompt text is escaped in the XML.
    list.prompt = u"Pick one <of three>";
    list.errorTitle = u"Not a colour";
    list.error = u"Use the list";
    list.errorStyle = ValidationErrStyle::Warning;
    DataValidation whole;
    whole.type = ValidationType::Whole;
    whole.op = ValidationOp::Between;
    // {0, 0, 6, 7} is G1:H1, one row over two columns.
    whole.range = CellRange{0, 0, 6, 7};
    whole.formula1 = u"1";
    whole.formula2 = u"SUM($A$1:$A$3)";
    whole.allowBlank = false;
    whole.showInputMessage = false;
    DataValidation length;
    length.type = ValidationType::TextLength;
    length.op = ValidationOp::LessThanOrEqual;
    // {30, 30, 2, 2} is the single cell C31.
    length.range = CellRange{30, 30, 2, 2};
    length.formula1 = u"8";
    length.showErrorMessage = false;
    length.errorStyle = ValidationErrStyle::Information;
    DataValidation range;
    range.type = ValidationType::List;
    range.range = CellRange{40, 41, 0, 0};
    // A list drawn from a range leaves listLiteral unset, so its formula goes out bare, as
    // "$H$1:$H$5" in the peer's output.
    range.formula1 = u"$H$1:$H$5";
    filters.validations = {list, whole, length, range};

    // Each entry pairs a range with a bit mask of ignored errors. All flags cover A1:A5, and two
    // flags combined with | cover D8.
    filters.ignoredErrors = {{CellRange{0, 4, 0, 0}, kAllIgnoredErrorFlags},
                             {CellRange{7, 7, 3, 3}, static_cast<int32_t>(IgnoredError::NumberStoredAsText) |
                                                         static_cast<int32_t>(IgnoredError::EvalError)}};
    return filters;
}

std::string SaveSample(const TempDir& dir) {
    BookPtr book = NewXlsxBook();
    // One header cell at B2 gives the sheet content, and the filters are set straight into the
    // model. The "Empty" sheet added after it must come back with none of them.
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    sheet->WriteStr(1, 1, u"Region", nullptr, CellType::String);
    static_cast<Sheet&>(*sheet).content().filters = SampleFilters();
    book->AddSheet(u"Empty", nullptr);
    const std::string file = dir.File("filters.xlsx");
    const std::u16string path = ToUtf16(file);
    EXPECT_TRUE(book->Save(path.c_str(), false)) << book->ErrorMessage();
    return file;
}

TEST(XlsxFilters, RoundTripKeepsFiltersValidationsAndIgnoredErrors) {
    TempDir dir;
    const std::string file = SaveSample(dir);
    BookPtr loaded = NewXlsxBook();
    const std::u16string path = ToUtf16(file);
    ASSERT_TRUE(loaded->Load(path.c_str(), nullptr)) << loaded->ErrorMessage();

    const SheetFilters expected = SampleFilters();
    const SheetFilters& data = static_cast<Sheet&>(*loaded->GetSheet(0)).content().filters;
    ASSERT_TRUE(data.autoFilter.has_value());
    // Whole structs are compared, so every field, defaults included, must come back as it was
    // written.
    EXPECT_EQ(*data.autoFilter, *expected.autoFilter);
    EXPECT_EQ(data.validations, expected.validations);
    EXPECT_EQ(data.ignoredErrors, expected.ignoredErrors);

    const SheetFilters& empty = static_cast<Sheet&>(*loaded->GetSheet(1)).content().filters;
    EXPECT_FALSE(empty.autoFilter.has_value());
    EXPECT_TRUE(empty.validations.empty());
    EXPECT_TRUE(empty.ignoredErrors.empty());
}

TEST(XlsxFilters, OpenpyxlSeesWhatWeWrote) {
    TempDir dir;
    const std::string file = SaveSample(dir);
    std::string output;
    ASSERT_EQ(RunPeerScript("filters_peer.py", {file}, &output, dir), 0) << output;
    // Validation lines give the range and type first, with "-" where a field is absent. The
    // literal list shows its file form with doubled quotes, and the range list shows its bare
    // reference.
    const std::string expected =
        "autofilter\tData\tB2:E21\n"
        "values\tData\t0\t1\tNorth|S\u00fcd & \"West\"\n"
        "top10\tData\t1\t0\t1\t15.0\n"
        "custom\tData\t3\t1\tgreaterThanOrEqual 10|notEqual 42.5\n"
        "sort\tData\tD3:D21\t1\n"
        "validation\tData\tA2:A10\tlist\t-\t1\t1\t1\t1\twarning\tColour\tPick one <of three>\tNot a "
        "colour\tUse the list\t\"red,\"\"green\"\",blue\"\t-\n"
        "validation\tData\tG1:H1\twhole\t-\t0\t0\t0\t1\t-\t-\t-\t-\t-\t1\tSUM($A$1:$A$3)\n"
        "validation\tData\tC31\ttextLength\tlessThanOrEqual\t1\t0\t1\t0\tinformation\t-\t-\t-\t-\t8\t-\n"
        "validation\tData\tA41:A42\tlist\t-\t1\t0\t1\t1\t-\t-\t-\t-\t-\t$H$1:$H$5\t-\n";
    EXPECT_EQ(output, expected);
}

// This is the other direction: the peer script writes a file with openpyxl, and our reader must
// produce the state built below.
TEST(XlsxFilters, ReadsTheFiltersOfAnOpenpyxlFile) {
    TempDir dir;
    const std::string file = dir.File("openpyxl_filters.xlsx");
    std::string output;
    ASSERT_EQ(RunPeerScript("filters_fixture.py", {file}, &output, dir), 0) << output;
    BookPtr book = NewXlsxBook();
    const std::u16string path = ToUtf16(file);
    ASSERT_TRUE(book->Load(path.c_str(), nullptr)) << book->ErrorMessage();
    const SheetFilters& data = static_cast<Sheet&>(*book->GetSheet(0)).content().filters;

    AutoFilterData filter;
    filter.hasRange = true;
    filter.range = CellRange{1, 20, 1, 4};
    FilterColumnData values;
    values.colId = 0;
    values.type = FilterType::Value;
    values.values = {u"North", u"East", u""};
    FilterColumnData bottom;
    bottom.colId = 1;
    bottom.type = FilterType::Top10;
    bottom.top10Value = 15;
    bottom.top = false;
    bottom.percent = true;
    FilterColumnData custom;
    custom.colId = 3;
    custom.type = FilterType::Custom;
    custom.first = {Operator::LessThan, u"7"};
    filter.columns = {values, bottom, custom};
    filter.sort = SortState{true, 2, true};
    ASSERT_TRUE(data.autoFilter.has_value());
    EXPECT_EQ(*data.autoFilter, filter);

    DataValidation literal;
    literal.type = ValidationType::List;
    literal.range = CellRange{1, 9, 0, 0};
    literal.formula1 = u"a,b";
    literal.listLiteral = true;
    literal.allowBlank = false;
    literal.hideDropDown = true;
    literal.showInputMessage = false;
    literal.showErrorMessage = true;
    literal.errorStyle = ValidationErrStyle::Warning;
    literal.promptTitle = u"T";
    literal.prompt = u"P";
    DataValidation decimal;
    decimal.type = ValidationType::Decimal;
    decimal.op = ValidationOp::NotBetween;
    decimal.formula1 = u"0.5";
    decimal.formula2 = u"$Z$1";
    decimal.allowBlank = true;
    decimal.showInputMessage = true;
    decimal.showErrorMessage = false;
    // The order of the expected entries counts, because vectors compare element by element. The
    // two range entries follow the list rule.
    DataValidation first = decimal, second = decimal;  // one rule over two ranges: one entry per range
    first.range = CellRange{0, 0, 0, 0};
    second.range = CellRange{4, 5, 2, 2};
    const std::vector<DataValidation> expected = {literal, first, second};
    EXPECT_EQ(data.validations, expected);
}

// QuoteListLiteral wraps the items in quotes and doubles each inner quote. UnquoteListLiteral must
// undo it exactly, and the empty list is quoted as two quote marks.
TEST(XlsxFilters, ListLiteralQuoting) {
    struct Case {
        std::u16string items;
        std::u16string quoted;
    };
    const Case cases[] = {{u"a,b", u"\"a,b\""}, {u"", u"\"\""}, {u"say \"hi\"", u"\"say \"\"hi\"\"\""}};
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteListLiteral(c.items), c.quoted);
        std::u16string back;
        ASSERT_TRUE(UnquoteListLiteral(c.quoted, back));
        EXPECT_EQ(back, c.items);
    }
    // Refused: a range, an undoubled quote inside, a single quote character, and text that does
    // not open with a quote. A refusal must leave the output string untouched.
    for (std::u16string_view notLiteral : {u"$A$1:$A$3", u"\"a\"b\"", u"\"", u"x\"\""}) {
        std::u16string back = u"unchanged";
        EXPECT_FALSE(UnquoteListLiteral(notLiteral, back)) << ToUtf8(notLiteral);
        EXPECT_EQ(back, u"unchanged");
    }
}

}  // namespace
}  // namespace kit::xlsx::testing

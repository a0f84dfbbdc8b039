// Auto-filters and data validations of XLS sheets: the AUTOFILTERINFO, AUTOFILTER and FILTERMODE records
// and the DVAL and DV records our writer makes are read back by our reader with the same filter columns
// and rules; what the format cannot hold is refused with a message.
#include <string>
#include <vector>

#include "model/defined_names.h"
#include "model/sheet.h"
#include "xls/byte_writer.h"
#include "xls/filter_records.h"
#include "xls/formula_links.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/validation_records.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// Casts straight to Sheet, so only sheets made by this book's Sheet class may be passed. The
// returned reference lets a test assign validations or filter columns in place on the live sheet.
SheetFilters& FiltersOf(ISheetT* sheet) {
    return static_cast<Sheet*>(sheet)->content().filters;
}

// All other fields of the rule keep the defaults of DataValidation. An empty formula2 means the
// operator uses a single formula.
DataValidation Rule(ValidationType type, ValidationOp op, CellRange range, std::u16string formula1,
                    std::u16string formula2 = u"") {
    DataValidation rule;
    rule.type = type;
    rule.op = op;
    rule.range = range;
    rule.formula1 = std::move(formula1);
    rule.formula2 = std::move(formula2);
    return rule;
}

// Called twice by the round-trip test, once to fill the sheet and once as the expected value, so
// it must build the same rules each time. The rules cover every operator, every type, literal and
// sheet lists, the message texts and flags, and relative and function formulas.
std::vector<DataValidation> SampleValidations() {
    std::vector<DataValidation> rules;
    // Every operator with whole numbers, on rows of their own.
    const ValidationOp ops[] = {ValidationOp::Between,     ValidationOp::NotBetween,
                                ValidationOp::Equal,       ValidationOp::NotEqual,
                                ValidationOp::LessThan,    ValidationOp::LessThanOrEqual,
                                ValidationOp::GreaterThan, ValidationOp::GreaterThanOrEqual};
    uint32_t row = 0;
    for (ValidationOp op : ops) {
        // Only Between and NotBetween take a second formula. For example, Equal gets formula1 "1"
        // and an empty formula2, while Between gets "1" and "10".
        const bool two = op == ValidationOp::Between || op == ValidationOp::NotBetween;
        // CellRange is ordered rowFirst, rowLast, colFirst, colLast, so the rule on row 3 covers
        // A4:B4.
        rules.push_back(Rule(ValidationType::Whole, op, {row, row, 0, 1}, u"1", two ? u"10" : u""));
        ++row;
    }
    // The literal list holds a non-ASCII letter, and the error title below holds a dash outside
    // Latin-1, so the texts must survive encoding both ways.
    DataValidation list =
        Rule(ValidationType::List, ValidationOp::Between, {10, 19, 2, 2}, u"red,green,bl\u00e4u");
    list.listLiteral = true;
    list.hideDropDown = true;
    list.promptTitle = u"Colour";
    list.prompt = u"Pick one of three";
    list.errorTitle = u"Not a colour \u2014 sorry";
    list.error = u"Use the list";
    list.errorStyle = ValidationErrStyle::Warning;
    rules.push_back(list);
    DataValidation fromSheet =
        Rule(ValidationType::List, ValidationOp::Between, {10, 19, 3, 3}, u"Other!$A$1:$A$5");
    fromSheet.allowBlank = false;
    fromSheet.showInputMessage = false;
    rules.push_back(fromSheet);
    DataValidation decimal =
        Rule(ValidationType::Decimal, ValidationOp::NotBetween, {20, 20, 0, 0}, u"0.5", u"SUM($H$1:$H$3)");
    decimal.showErrorMessage = false;
    decimal.errorStyle = ValidationErrStyle::Information;
    rules.push_back(decimal);
    rules.push_back(Rule(ValidationType::Date, ValidationOp::GreaterThan, {21, 21, 0, 0}, u"DATE(2020,1,1)"));
    rules.push_back(Rule(ValidationType::Time, ValidationOp::LessThan, {22, 22, 0, 0}, u"0.75"));
    rules.push_back(Rule(ValidationType::TextLength, ValidationOp::LessThanOrEqual, {23, 23, 0, 0}, u"8"));
    // A relative reference counts from the range's first cell; a newer function goes by a hidden name.
    rules.push_back(Rule(ValidationType::Custom, ValidationOp::Between, {24, 30, 1, 1}, u"A25>0"));
    rules.push_back(Rule(ValidationType::Custom, ValidationOp::Between, {31, 31, 1, 1}, u"IFERROR(A32,0)>1"));
    // A rule of type None with no formula carries only its input message.
    DataValidation any = Rule(ValidationType::None, ValidationOp::Between, {40, 40, 4, 4}, u"");
    any.promptTitle = u"Note";
    any.prompt = u"Anything goes here";
    rules.push_back(any);
    return rules;
}

TEST(XlsValidations, EveryTypeOperatorFlagAndTextRoundTrips) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    // Needed by the fromSheet rule. It is also checked at the end to show the rules stay on the
    // sheet that owns them.
    book->AddSheet(u"Other", nullptr);
    FiltersOf(sheet).validations = SampleValidations();
    BookPtr loaded = RoundTrip(book.get());
    // A fresh copy of the sample, so the comparison does not rest on the rules held by the saved
    // book.
    const std::vector<DataValidation> expected = SampleValidations();
    const std::vector<DataValidation>& read = FiltersOf(loaded->GetSheet(0)).validations;
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        // On failure, prints the index and both formula texts.
        EXPECT_EQ(read[i], expected[i]) << i << ": " << Utf8(expected[i].formula1.c_str()) << " read as "
                                        << Utf8(read[i].formula1.c_str());
    }
    EXPECT_TRUE(FiltersOf(loaded->GetSheet(1)).validations.empty());
}

// The error names the sheet and the range in A1 form: rows 1 to 3 of column 2 give C2:C4. The
// cause follows after "formula:".
TEST(XlsValidations, AFormulaTheFormatCannotHoldIsRefusedWithItsRange) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    FiltersOf(sheet).validations = {
        Rule(ValidationType::Custom, ValidationOp::Between, {1, 3, 2, 2}, u"Nowhere!A1>0")};
    try {
        // If the save succeeds, FAIL() ends the test.
        Save(book.get());
        FAIL() << "saved";
    } catch (const XlsError& e) {
        EXPECT_NE(
            std::string(e.what()).find(
                "the data validation over Data!C2:C4 cannot be saved as XLS: formula: unknown sheet Nowhere"),
            std::string::npos)
            << e.what();
    }
}

// ---- auto-filters, through the sheet's records ----

FilterColumnData Column(int32_t id, FilterType type) {
    // Every other filter field keeps its default.
    FilterColumnData column;
    column.colId = id;
    column.type = type;
    return column;
}

FilterColumnData Values(int32_t id, std::vector<std::u16string> values) {
    FilterColumnData column = Column(id, FilterType::Value);
    column.values = std::move(values);
    return column;
}

FilterColumnData Top10(int32_t id, double value, bool top, bool percent) {
    FilterColumnData column = Column(id, FilterType::Top10);
    column.top10Value = value;
    column.top = top;
    column.percent = percent;
    return column;
}

// andOp and hasSecond are set only when a second condition is given. A single condition keeps the
// default andOp, which the compared values then rely on.
FilterColumnData Custom(int32_t id, CustomCondition first, std::optional<CustomCondition> second = {},
                        bool andOp = false) {
    FilterColumnData column = Column(id, FilterType::Custom);
    column.first = std::move(first);
    if (second) {
        column.second = std::move(*second);
        column.hasSecond = true;
        column.andOp = andOp;
    }
    return column;
}

// Writes the sheet's filter records and reads them into `into`, whose book holds the filter database
// name as the workbook's NAME records give it.
void ThroughRecords(const Sheet& from, Sheet& into, const std::vector<uint8_t>* expectTypes = nullptr) {
    // Writes only the filter records, reads each one back, and then finishes into `into`. The
    // range is not taken from the records: it is set afterwards through the FilterDatabase name
    // and ResolveFilterRanges, the same way a loaded workbook's NAME records would supply it.
    // Precondition: `from` has an auto-filter, since its range is dereferenced below.
    std::vector<uint8_t> stream;
    RecordWriter out(stream);
    WriteFilterRecords(from, out);
    RecordReader records(stream, 0);
    Record record;
    FilterRecordReader reader;
    std::vector<uint8_t> types;
    while (records.Next(record)) {
        EXPECT_TRUE(reader.OnRecord(record)) << record.type;
        // Only the low byte of each record type is kept, and the expected lists are written the
        // same way.
        types.push_back(static_cast<uint8_t>(record.type));
    }
    if (expectTypes) {
        EXPECT_EQ(types, *expectTypes);
    }
    reader.Finish(into);
    const CellRange& range = from.content().filters.autoFilter->range;
    into.book().names().SetReserved(
        into, ReservedName::FilterDatabase,
        AreaDefinition(into.name(), static_cast<int32_t>(range.rowFirst), static_cast<int32_t>(range.rowLast),
                       static_cast<int32_t>(range.colFirst), static_cast<int32_t>(range.colLast)),
        true);
    // Must run after the name is set. The later test shows that a narrower name drops the columns
    // past it, and no name drops the whole filter.
    ResolveFilterRanges(into.book());
}

TEST(XlsAutoFilter, EveryColumnKindRoundTripsThroughTheRecords) {
    // Each case: the columns of one filter over B2:K30.
    const std::vector<std::vector<FilterColumnData>> cases = {
        {Values(0, {u"North"}), Values(1, {u"S\u00fcd", u"West"}), Values(2, {u""}), Values(3, {u"5", u"x"})},
        {Top10(0, 10, true, false), Top10(1, 15, false, true), Top10(2, 500, false, false),
         Top10(3, 1, true, true)},
        {Custom(0, {Operator::Equal, u"a*"}), Custom(1, {Operator::GreaterThan, u"10"}),
         Custom(2, {Operator::GreaterThanOrEqual, u"2.5"}, CustomCondition{Operator::LessThan, u"7"}, true),
         Custom(3, {Operator::LessThanOrEqual, u"-1"}, CustomCondition{Operator::NotEqual, u"b?c"}, false),
         Custom(4, {Operator::NotEqual, u""}),
         Custom(5, {Operator::Equal, u"x"}, CustomCondition{Operator::Equal, u"y"}, true),
         Custom(9, {Operator::LessThan, u"\u65e5\u672c"})},
    };
    // The cases cover value lists (with an empty value and two values), top 10 at the bounds 1 and
    // 500 and in percent, and custom conditions with wildcards, an empty text, both joins,
    // non-ASCII text, and the last column id 9.
    for (const std::vector<FilterColumnData>& columns : cases) {
        BookPtr book = NewXlsBook();
        Sheet& from = static_cast<Sheet&>(*book->AddSheet(u"From", nullptr));
        Sheet& into = static_cast<Sheet&>(*book->AddSheet(u"Into", nullptr));
        AutoFilterData filter;
        filter.hasRange = true;
        // B2:K30 has 10 columns, so the column ids run from 0 to 9.
        filter.range = CellRange{1, 29, 1, 10};
        filter.columns = columns;
        from.content().filters.autoFilter = filter;
        // One 0x9D record, then one 0x9E per column. With no hidden rows, no 0x9B comes first. A
        // case of 4 columns expects the first 5 entries, and the seven-column case uses all 8.
        const std::vector<uint8_t> types = {0x9D, 0x9E, 0x9E, 0x9E, 0x9E, 0x9E, 0x9E, 0x9E};
        const std::vector<uint8_t> expectTypes(types.begin(),
                                               types.begin() + 1 + static_cast<long>(columns.size()));
        ThroughRecords(from, into, &expectTypes);
        ASSERT_TRUE(into.content().filters.autoFilter.has_value());
        // The whole filter is compared, including hasRange and the range set back through the
        // name.
        EXPECT_EQ(*into.content().filters.autoFilter, filter);
    }
}

// A whole file: each sheet's filter comes back over its own range through its own filter-range NAME
// record, with its columns, beside another sheet's filter and the hidden rows of an applied filter.
TEST(XlsAutoFilter, FiltersOfTwoSheetsSurviveASavedFile) {
    BookPtr book = NewXlsBook();
    ISheetT* north = book->AddSheet(u"North side", nullptr);
    ISheetT* south = book->AddSheet(u"South", nullptr);
    const char16_t* regions[] = {u"Region", u"a", u"b", u"a", u"c", u"a"};
    for (int32_t row = 0; row < 6; ++row) {
        north->WriteStr(row, 0, regions[row], nullptr, CellType::String);
        // Column B holds 10 to 50 on rows 1 to 5 under the header "Region".
        if (row > 0) north->WriteNum(row, 1, row * 10.0, nullptr);
        south->WriteNum(row + 2, 3, row, nullptr);
    }
    // Rows 0 to 5 and columns A:B, in the same order as CellRange.
    north->AutoFilter()->SetRef(0, 5, 0, 1);
    // Only rows with "a" in column A and more than 15 in column B stay shown. Row 1 (a, 10), row 2
    // (b, 20) and row 4 (c, 40) are hidden; rows 3 and 5 stay shown.
    FiltersOf(north).autoFilter->columns = {Values(0, {u"a"}), Custom(1, {Operator::GreaterThan, u"15"})};
    north->ApplyFilter();
    // The south sheet's filter covers D3:E8, where its numbers stand at rows 2 to 7 of column D.
    south->AutoFilter()->SetRef(2, 7, 3, 4);
    FiltersOf(south).autoFilter->columns = {Top10(0, 3, true, false)};

    BookPtr loaded = RoundTrip(book.get());
    for (int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        const AutoFilterData& wrote = *FiltersOf(book->GetSheet(index)).autoFilter;
        const std::optional<AutoFilterData>& read = FiltersOf(loaded->GetSheet(index)).autoFilter;
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(read->hasRange);
        EXPECT_EQ(read->range, wrote.range);
        EXPECT_EQ(read->columns, wrote.columns);
    }
    // The hidden states of the data rows must come back as the applied filter left them.
    for (int32_t row = 1; row < 6; ++row) {
        EXPECT_EQ(loaded->GetSheet(0)->RowHidden(row), north->RowHidden(row)) << row;
    }
    // Proves the filter really hid rows, so the loop above is not only comparing rows that are all
    // shown.
    EXPECT_TRUE(north->RowHidden(2));
    EXPECT_FALSE(north->RowHidden(3));
}

TEST(XlsAutoFilter, HiddenRowsAddFilterModeAndColumnsPastTheNameGo) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    Sheet& from = static_cast<Sheet&>(*sheet);
    Sheet& into = static_cast<Sheet&>(*book->AddSheet(u"Into", nullptr));
    sheet->AutoFilter()->SetRef(0, 5, 0, 1);
    ASSERT_TRUE(sheet->SetRowHidden(3, true));
    from.content().filters.autoFilter->columns = {Values(1, {u"x"})};
    // A hidden row puts a 0x9B record before the 0x9D record and the one 0x9E record for column id
    // 1.
    const std::vector<uint8_t> types = {0x9B, 0x9D, 0x9E};
    ThroughRecords(from, into, &types);
    EXPECT_EQ(into.content().filters.autoFilter->columns, from.content().filters.autoFilter->columns);

    // Read against a narrower name, the column past it goes; without a name, the whole filter goes.
    into.content().filters.autoFilter->hasRange = false;
    // hasRange was cleared so that resolving takes the range from the name again. A1:A6 covers
    // only column A, so column id 1 lies past it.
    static_cast<Book&>(*book).names().SetReserved(into, ReservedName::FilterDatabase, u"Into!$A$1:$A$6",
                                                  true);
    ResolveFilterRanges(into.book());
    ASSERT_TRUE(into.content().filters.autoFilter.has_value());
    EXPECT_TRUE(into.content().filters.autoFilter->columns.empty());
    // Cleared again so the filter is resolved once more, this time with no name at all.
    into.content().filters.autoFilter->hasRange = false;
    static_cast<Book&>(*book).names().RemoveReserved(into, ReservedName::FilterDatabase);
    ResolveFilterRanges(into.book());
    EXPECT_FALSE(into.content().filters.autoFilter.has_value());
}

TEST(XlsAutoFilter, WhatTheFormatCannotHoldIsRefused) {
    struct Case {
        FilterColumnData column;
        const char* message;
    };
    // Each message must appear within the error that Save throws.
    const Case cases[] = {
        {Values(2, {u"a", u"b", u"c"}),
         "column id 2: it lets 3 values through, and an XLS file holds at most two"},
        {Top10(0, 12.5, true, false), "a top 10 count of whole items 1-500, not 12.5"},
        {Custom(1, {Operator::Equal, std::u16string(256, u'x')}),
         "a filter text holds at most 255 characters"},
    };
    for (const Case& c : cases) {
        BookPtr book = NewXlsBook();
        ISheetT* sheet = book->AddSheet(u"Data", nullptr);
        // Four columns, A:D, so column ids 1 and 2 lie inside the range and the refusal comes from
        // the column's content.
        sheet->AutoFilter()->SetRef(0, 5, 0, 3);
        FiltersOf(sheet).autoFilter->columns = {c.column};
        try {
            Save(book.get());
            // ADD_FAILURE lets the loop go on to the other cases, where FAIL would end the test.
            ADD_FAILURE() << "saved: " << c.message;
        } catch (const XlsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kit::xls::testing

namespace kit::xls::testing {
namespace {

// Other writers give number conditions as an IEEE number or an RK number, and blanks as their own kind.
TEST(XlsAutoFilter, NumberAndBlankConditionsOfOtherWritersRead) {
    // The first 16 bits hold the column id and the next 16 the flags. Each condition that follows
    // takes a kind byte, an operator byte and 8 value bytes.
    std::vector<uint8_t> data = {0x02, 0x00, 0x00, 0x00};  // column id 2, joined by "and"
    ByteWriter out(data);
    out.U8(0x04);  // an IEEE number, greater than or equal
    out.U8(6);
    out.F64(2.5);
    out.U8(0x02);  // an RK number (the integer 20), less than
    out.U8(1);
    // An RK number with bit 1 set holds an integer in its upper 30 bits: 20 << 2 gives 80, and
    // setting bit 1 makes 82.
    out.U32(20u << 2 | 0x02);
    // Fills the rest of the condition's 8-byte value.
    out.U32(0);
    Record record;
    record.type = rec::kAutoFilter;
    record.data = data;
    // Given to the reader before the AUTOFILTER records, in the order the writer emits them.
    std::vector<uint8_t> info = {4, 0};
    Record infoRecord;
    infoRecord.type = rec::kAutoFilterInfo;
    infoRecord.data = info;
    FilterRecordReader reader;
    ASSERT_TRUE(reader.OnRecord(infoRecord));
    ASSERT_TRUE(reader.OnRecord(record));
    // Column id 0, with one condition of kind 0x0C and one of kind 0x0E, both with operator byte 2
    // and zero values. They read back as Equal "" and NotEqual "", so the kind and not the
    // operator byte decides the result.
    std::vector<uint8_t> blanks = {0x00, 0x00, 0x00, 0x00, 0x0C, 2, 0, 0, 0, 0, 0, 0,
                                   0,    0,    0x0E, 2,    0,    0, 0, 0, 0, 0, 0, 0};
    Record blankRecord;
    blankRecord.type = rec::kAutoFilter;
    blankRecord.data = blanks;
    ASSERT_TRUE(reader.OnRecord(blankRecord));

    BookPtr book = NewXlsBook();
    Sheet& sheet = static_cast<Sheet&>(*book->AddSheet(u"Data", nullptr));
    reader.Finish(sheet);
    ASSERT_TRUE(sheet.content().filters.autoFilter.has_value());
    const std::vector<FilterColumnData>& columns = sheet.content().filters.autoFilter->columns;
    // The column with id 0 came after the one with id 2, yet it comes first, so the finished
    // columns are ordered by id.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], Custom(0, {Operator::Equal, u""}, CustomCondition{Operator::NotEqual, u""}, true));
    // Both number kinds become text: 2.5 as "2.5" and the RK integer as "20".
    EXPECT_EQ(columns[1], Custom(2, {Operator::GreaterThanOrEqual, u"2.5"},
                                 CustomCondition{Operator::LessThan, u"20"}, true));
}

TEST(XlsValidations, ADvRecordShorterThanItsRangesIsRefusedAsDamaged) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    out.U32(0x00000001);  // whole numbers between
    // Four texts of one NUL character each.
    for (int text = 0; text < 4; ++text) PutString16(out, std::u16string_view(u"\0", 1));
    for (int formula = 0; formula < 2; ++formula) {
        out.U16(0);
        out.U16(0);
    }
    // The count claims 3 ranges, but only 8 bytes, the four 16-bit bounds of one range, follow.
    out.U16(3);  // three ranges, but only one follows
    for (int bound = 0; bound < 4; ++bound) out.U16(0);
    Record record;
    record.type = rec::kDv;
    record.data = data;
    std::vector<DataValidation> rules;
    // The reader resolves formula references through these link tables, which here hold one sheet
    // named Data.
    LinkTables links({u"Data"});
    ValidationReader reader(rules, links);
    try {
        reader.OnRecord(record);
        FAIL() << "read";
    } catch (const XlsError& e) {
        EXPECT_NE(std::string(e.what()).find("a DV record lists more ranges than it holds"),
                  std::string::npos)
            << e.what();
    }
    // A refused record must add no partial rule.
    EXPECT_TRUE(rules.empty());
}

}  // namespace
}  // namespace kit::xls::testing

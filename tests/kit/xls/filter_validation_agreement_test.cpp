// Our reader agrees with LibreOffice on the auto-filters and data validations of XLS files.
// scripts/libreoffice-xls-filters-check recorded in fixtures/libreoffice two files with what LibreOffice
// read from them (NAME.filters.txt, one fact a line): our own sample, written by our codec, and a file that
// LibreOffice itself wrote from an openpyxl workbook. Our reading of each must give the same facts. The
// filter columns are read through the sheet's records; the filter's range is the workbook's name.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/sheet.h"
#include "xls/cfb_reader.h"
#include "xls/filter_records.h"
#include "xls/record_reader.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

const std::string kFixtures = std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice/";

std::vector<std::string> FixtureLines(const std::string& name, const std::string& kind) {
    std::ifstream in(kFixtures + name + ".filters.txt");
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kind + "\t", 0) == 0) lines.push_back(line);
    return lines;
}

std::string Cell(uint32_t row, uint32_t col) {
    std::string letters;
    for (uint32_t n = col + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string RangeText(const CellRange& r) {
    const std::string first = Cell(r.rowFirst, r.colFirst);
    return r.rowFirst == r.rowLast && r.colFirst == r.colLast ? first
                                                              : first + ":" + Cell(r.rowLast, r.colLast);
}

std::string ValidationLine(const DataValidation& rule) {
    static const char* const kTypes[] = {"none", "whole", "decimal",    "list",
                                         "date", "time",  "textLength", "custom"};
    static const char* const kOps[] = {"between",  "notBetween",      "equal",       "notEqual",
                                       "lessThan", "lessThanOrEqual", "greaterThan", "greaterThanOrEqual"};
    const std::string first =
        rule.listLiteral ? "\"" + Utf8(rule.formula1.c_str()) + "\"" : Utf8(rule.formula1.c_str());
    return "validation\t" + RangeText(rule.range) + "\t" + kTypes[static_cast<int>(rule.type)] + "\t" +
           kOps[static_cast<int>(rule.op)] + "\t" + (first.empty() ? "-" : first) + "\t" +
           (rule.formula2.empty() ? "-" : Utf8(rule.formula2.c_str()));
}

std::string TextOrDash(const std::u16string& text) {
    return text.empty() ? "-" : Utf8(text.c_str());
}

std::string MessagesLine(const DataValidation& rule) {
    static const char* const kStyles[] = {"stop", "warning", "information"};
    auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    // LibreOffice shows no input message without a text to show, whatever the file's flag says.
    const bool input = rule.showInputMessage && !(rule.promptTitle.empty() && rule.prompt.empty());
    return "messages\t" + RangeText(rule.range) + "\t" + flag(rule.allowBlank) + "\t" +
           flag(rule.hideDropDown) + "\t" + flag(input) + "\t" + flag(rule.showErrorMessage) + "\t" +
           kStyles[static_cast<int>(rule.errorStyle)] + "\t" + TextOrDash(rule.promptTitle) + "\t" +
           TextOrDash(rule.prompt) + "\t" + TextOrDash(rule.errorTitle) + "\t" + TextOrDash(rule.error);
}

// LibreOffice keeps conditions "equals TEXT" joined by "or" as a list of values, so our custom filter of
// that kind is compared as one.
bool PlainEquals(const FilterColumnData& column) {
    if (column.type != FilterType::Custom || (column.hasSecond && column.andOp)) return false;
    for (const CustomCondition* condition :
         {&column.first, column.hasSecond ? &column.second : &column.first}) {
        if (condition->op != Operator::Equal || condition->value.empty() ||
            condition->value.find_first_of(u"*?") != std::u16string::npos)
            return false;
    }
    return true;
}

std::string ColumnLine(FilterColumnData column) {
    if (PlainEquals(column)) {
        column.type = FilterType::Value;
        column.values = {column.first.value};
        if (column.hasSecond) column.values.push_back(column.second.value);
    }
    static const char* const kOps[] = {"equal",    "greaterThan",     "greaterThanOrEqual",
                                       "lessThan", "lessThanOrEqual", "notEqual"};
    std::string line = "column\t" + std::to_string(column.colId) + "\t";
    switch (column.type) {
        case FilterType::Value: {
            line += "values\t";
            for (size_t i = 0; i < column.values.size(); ++i)
                line += (i ? "|" : "") + Utf8(column.values[i].c_str());
            break;
        }
        case FilterType::Top10: {
            std::ostringstream value;
            value << column.top10Value;
            line += "top10\t" + std::to_string(column.top ? 1 : 0) + "\t" +
                    std::to_string(column.percent ? 1 : 0) + "\t" + value.str();
            break;
        }
        case FilterType::Custom:
            // One condition has nothing to join; LibreOffice reports it joined by "and".
            line += "custom\t" + std::to_string(column.andOp || !column.hasSecond ? 1 : 0) + "\t" +
                    kOps[static_cast<int>(column.first.op)] + " " + Utf8(column.first.value.c_str());
            if (column.hasSecond)
                line += std::string("|") + kOps[static_cast<int>(column.second.op)] + " " +
                        Utf8(column.second.value.c_str());
            break;
        default:
            line += "other";
    }
    return line;
}

// The filter columns of the first sheet's AUTOFILTER records, read through the record layer: the
// range itself comes with the workbook's names.
std::vector<std::string> FilterColumnLines(const std::vector<uint8_t>& file) {
    const CompoundFileReader container(file);
    const std::optional<std::vector<uint8_t>> stream = container.ReadStream(u"Workbook");
    EXPECT_TRUE(stream.has_value());
    if (!stream) return {};
    RecordReader records(*stream, 0);
    Record record;
    FilterRecordReader reader;
    int substreams = 0;
    while (records.Next(record) && substreams < 3) {
        if (record.type == 0x0809) ++substreams;  // the globals, then the first sheet
        if (substreams == 2) reader.OnRecord(record);
    }
    BookPtr scratch = NewXlsBook();
    Sheet& sheet = static_cast<Sheet&>(*scratch->AddSheet(u"Scratch", nullptr));
    reader.Finish(sheet);
    std::vector<std::string> lines;
    if (sheet.content().filters.autoFilter)
        for (const FilterColumnData& column : sheet.content().filters.autoFilter->columns)
            lines.push_back(ColumnLine(column));
    return lines;
}

std::vector<std::string> OurValidationLines(IBookT* book, const std::string& kind) {
    std::vector<std::string> lines;
    for (const DataValidation& rule : static_cast<Sheet&>(*book->GetSheet(0)).content().filters.validations)
        lines.push_back(kind == "validation" ? ValidationLine(rule) : MessagesLine(rule));
    return lines;
}

TEST(XlsFilterAgreement, OurFiltersAndValidationsReadAsLibreOfficeReadThem) {
    const std::vector<uint8_t> file = ReadBytes(kFixtures + "filters-validations.xls");
    BookPtr book = Load(file);
    for (const std::string kind : {"validation", "messages"}) {
        const std::vector<std::string> expected = FixtureLines("filters-validations", kind);
        ASSERT_FALSE(expected.empty()) << kind;
        EXPECT_EQ(OurValidationLines(book.get(), kind), expected);
    }
    const std::vector<std::string> columns = FixtureLines("filters-validations", "column");
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(FilterColumnLines(file), columns);
}

TEST(XlsFilterAgreement, LibreOfficesFileReadsWithItsFiltersAndValidations) {
    const std::vector<uint8_t> file = ReadBytes(kFixtures + "filters-from-openpyxl.xls");
    BookPtr book = Load(file);
    for (const std::string kind : {"validation", "messages"}) {
        const std::vector<std::string> expected = FixtureLines("filters-from-openpyxl", kind);
        ASSERT_FALSE(expected.empty()) << kind;
        EXPECT_EQ(OurValidationLines(book.get(), kind), expected);
    }
    const std::vector<std::string> columns = FixtureLines("filters-from-openpyxl", "column");
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(FilterColumnLines(file), columns);
}

}  // namespace
}  // namespace kit::xls::testing

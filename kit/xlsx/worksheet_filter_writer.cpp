/*
 * Writes a sheet's auto-filter, data validations and ignored errors as worksheet XML, undoing what
 * the reader does; each part writes nothing when the sheet has none. Enum values become names
 * through the shared tables and are left out when they equal the defaults the reader falls back
 * to, so reading the output gives back the same model. Formulas get their file prefixes on the way
 * out, and list literals get their quotes back.
 */
#include <cstddef>
#include <optional>
#include <string>

#include "model/sheet.h"
#include "xlsx/range_ref.h"
#include "xlsx/worksheet_filter.h"
#include "xlsx/worksheet_filter_names.h"
#include "xlsx/worksheet_formulas.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

template <typename Names, typename Enum>
std::string_view NameOf(const Names& names, Enum value) {
    const auto index = static_cast<size_t>(value);
    // A value past the table's end writes the table's first name instead of indexing out of
    // bounds.
    return index < names.size() ? names[index] : names[0];
}

void WriteCustomCondition(XmlWriter& xml, const CustomCondition& condition) {
    xml.Open("customFilter");
    if (condition.op != kit::Operator::Equal)
        xml.Attr("operator", NameOf(kFilterOperatorNames, condition.op));
    xml.Attr("val", std::u16string_view(condition.value));
    xml.Close();
}

void WriteFilterColumn(XmlWriter& xml, const FilterColumnData& column) {
    xml.Open("filterColumn");
    xml.Attr("colId", column.colId);
    switch (column.type) {
        case kit::FilterType::Value: {
            xml.Open("filters");
            bool blank = false;
            // Any empty value stands for blank cells and becomes blank="1"; empty values get no
            // filter element of their own.
            for (const std::u16string& value : column.values) blank = blank || value.empty();
            if (blank) xml.AttrBool("blank", true);
            for (const std::u16string& value : column.values) {
                if (value.empty()) continue;
                xml.Open("filter");
                xml.Attr("val", std::u16string_view(value));
                xml.Close();
            }
            xml.Close();
            break;
        }
        case kit::FilterType::Top10:
            xml.Open("top10");
            // top is written only when false and percent only when true, the reverse of the
            // reader's defaults.
            if (!column.top) xml.AttrBool("top", false);
            if (column.percent) xml.AttrBool("percent", true);
            xml.AttrDouble("val", column.top10Value);
            xml.Close();
            break;
        case kit::FilterType::Custom:
            xml.Open("customFilters");
            if (column.andOp) xml.AttrBool("and", true);
            WriteCustomCondition(xml, column.first);
            if (column.hasSecond) WriteCustomCondition(xml, column.second);
            xml.Close();
            break;
        default:
            break;
    }
    xml.Close();
}

// The sort applies to the rows below the filter's header row (the header row alone when there are none).
void WriteSortState(XmlWriter& xml, const AutoFilterData& filter) {
    CellRange rows = filter.range;
    // Example: for filter A1:C10 with columnIndex 1 the sort ref is A2:C10 and the key B2:B10; a
    // one-row filter A1:C1 keeps A1:C1 for both rows.
    if (rows.rowLast > rows.rowFirst) ++rows.rowFirst;
    CellRange key = rows;
    key.colFirst = key.colLast = filter.range.colFirst + static_cast<uint32_t>(filter.sort.columnIndex);
    xml.Open("sortState");
    xml.Attr("ref", FormatRangeRef(rows));
    xml.Open("sortCondition");
    if (filter.sort.descending) xml.AttrBool("descending", true);
    xml.Attr("ref", FormatRangeRef(key));
    xml.Close();
    xml.Close();
}

// A validation formula as the file holds it: newer functions with their "_xlfn." prefix.
std::u16string FileFormula(const std::u16string& text) {
    // WithFilePrefixes gives nothing when no name needs a prefix, and the text is then used as it
    // is.
    std::optional<std::u16string> prefixed = WithFilePrefixes(text);
    return prefixed ? std::move(*prefixed) : text;
}

void WriteValidation(XmlWriter& xml, const DataValidation& rule) {
    xml.Open("dataValidation");
    // Type, errorStyle and operator are left out at none, stop and between, which the reader
    // restores when they are missing.
    if (rule.type != kit::ValidationType::None) xml.Attr("type", NameOf(kValidationTypeNames, rule.type));
    if (rule.errorStyle != kit::ValidationErrStyle::Stop)
        xml.Attr("errorStyle", NameOf(kErrorStyleNames, rule.errorStyle));
    if (rule.op != kit::ValidationOp::Between) xml.Attr("operator", NameOf(kValidationOpNames, rule.op));
    // The flags are written also when false: some readers take a missing message flag as set.
    xml.AttrBool("allowBlank", rule.allowBlank);
    // The file's flag says the in-cell drop-down is suppressed, the opposite of its name.
    if (rule.hideDropDown) xml.AttrBool("showDropDown", true);
    xml.AttrBool("showInputMessage", rule.showInputMessage);
    xml.AttrBool("showErrorMessage", rule.showErrorMessage);
    if (!rule.errorTitle.empty()) xml.Attr("errorTitle", std::u16string_view(rule.errorTitle));
    if (!rule.error.empty()) xml.Attr("error", std::u16string_view(rule.error));
    if (!rule.promptTitle.empty()) xml.Attr("promptTitle", std::u16string_view(rule.promptTitle));
    if (!rule.prompt.empty()) xml.Attr("prompt", std::u16string_view(rule.prompt));
    xml.Attr("sqref", FormatRangeRef(rule.range));
    if (!rule.formula1.empty()) {
        // A list literal is quoted again, so a,"b" becomes "a,""b""", and it gets no function
        // prefixes; other formulas get theirs through FileFormula.
        xml.Element("formula1", rule.listLiteral ? std::u16string_view(QuoteListLiteral(rule.formula1))
                                                 : std::u16string_view(FileFormula(rule.formula1)));
    }
    if (!rule.formula2.empty()) xml.Element("formula2", std::u16string_view(FileFormula(rule.formula2)));
    xml.Close();
}

}  // namespace

std::u16string QuoteListLiteral(std::u16string_view items) {
    std::u16string text = u"\"";
    for (char16_t c : items) {
        text += c;
        // Each quote is doubled, so the items a"b give the text "a""b".
        if (c == u'"') text += c;
    }
    text += u'"';
    return text;
}

void WriteAutoFilter(XmlWriter& xml, const Sheet& sheet) {
    const std::optional<AutoFilterData>& filter = sheet.content().filters.autoFilter;
    // An auto-filter kept without a range writes nothing, even when it has columns or a sort.
    if (!filter || !filter->hasRange) return;
    xml.Open("autoFilter");
    xml.Attr("ref", FormatRangeRef(filter->range));
    for (const FilterColumnData& column : filter->columns) {
        // Columns of type NotSet are skipped; the reader never stores them.
        if (column.type != kit::FilterType::NotSet) WriteFilterColumn(xml, column);
    }
    if (filter->sort.set) WriteSortState(xml, *filter);
    xml.Close();
}

void WriteDataValidations(XmlWriter& xml, const Sheet& sheet) {
    const std::vector<DataValidation>& rules = sheet.content().filters.validations;
    if (rules.empty()) return;
    xml.Open("dataValidations");
    // count is the number of rules, and each rule carries one range.
    xml.Attr("count", static_cast<int64_t>(rules.size()));
    for (const DataValidation& rule : rules) WriteValidation(xml, rule);
    xml.Close();
}

void WriteIgnoredErrors(XmlWriter& xml, const Sheet& sheet) {
    const std::vector<IgnoredErrorRange>& entries = sheet.content().filters.ignoredErrors;
    if (entries.empty()) return;
    xml.Open("ignoredErrors");
    for (const IgnoredErrorRange& entry : entries) {
        xml.Open("ignoredError");
        xml.Attr("sqref", FormatRangeRef(entry.range));
        // Flags are written in the table's schema order, each set bit as a true attribute.
        for (const IgnoredErrorName& name : kIgnoredErrorNames) {
            if (entry.flags & static_cast<int32_t>(name.flag)) xml.AttrBool(name.attribute, true);
        }
        xml.Close();
    }
    xml.Close();
}

}  // namespace kit::xlsx

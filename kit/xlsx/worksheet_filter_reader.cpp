/*
 * Reads a worksheet's autoFilter, dataValidations and ignoredErrors elements from a pull parser
 * into the sheet's SheetFilters, mirroring the defaults the writer leaves out. Each public reader
 * starts on its element's start token and walks the children with ForEachChild. Each child goes
 * either to a nested reader or to SkipElement. Attribute names become enum values by their
 * position in the shared name tables. References that cannot be read are reported through
 * parser.Fail. Unknown attribute values fall back to defaults, and filter kinds the model does not
 * keep are dropped.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "formula/formula.h"
#include "model/sheet.h"
#include "model/text_codec.h"
#include "xlsx/pull_attributes.h"
#include "xlsx/range_ref.h"
#include "xlsx/worksheet_filter.h"
#include "xlsx/worksheet_filter_names.h"
#include "xlsx/xml_pull_parser.h"

namespace kit::xlsx {

namespace {

// The index of `text` in `names`, or `fallback` when the attribute is missing or names nothing known.
template <typename Enum, typename Names>
Enum EnumAttribute(const XmlPullParser& parser, std::string_view attribute, const Names& names,
                   Enum fallback) {
    const std::optional<std::string_view> text = parser.Attribute(attribute);
    if (!text) return fallback;
    // The match is by position, so the enum's values must follow the table's order; "lessThan" at
    // index 3 of kFilterOperatorNames gives the Operator whose value is 3.
    const auto found = std::find(names.begin(), names.end(), *text);
    return found == names.end() ? fallback : static_cast<Enum>(found - names.begin());
}

std::u16string TextAttribute(const XmlPullParser& parser, std::string_view attribute) {
    // A missing attribute gives an empty string, so callers cannot tell an absent attribute from
    // an empty one.
    return ToUtf16(parser.Attribute(attribute).value_or(std::string_view()));
}

CellRange RangeAttribute(const XmlPullParser& parser, std::string_view attribute, const char* what) {
    // A missing attribute is parsed as empty text, so it fails like any unreadable reference.
    const std::optional<CellRange> range =
        ParseRangeRef(parser.Attribute(attribute).value_or(std::string_view()));
    if (!range) parser.Fail(std::string(what) + " is not a range of cells");
    return *range;
}

// The ranges of a space-separated list such as "A1 C3:D4".
std::vector<CellRange> RangeListAttribute(const XmlPullParser& parser, const char* what) {
    std::vector<CellRange> ranges;
    // The attribute read is always sqref; `what` only names the owner in the error message.
    std::string_view list = parser.Attribute("sqref").value_or(std::string_view());
    while (!list.empty()) {
        // The list is split on single spaces; doubled or trailing spaces give empty items, which
        // are skipped, so "A1  C3:D4 " yields two ranges.
        const size_t space = list.find(' ');
        const std::string_view item = list.substr(0, space);
        list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
        if (item.empty()) continue;
        const std::optional<CellRange> range = ParseRangeRef(item);
        if (!range) parser.Fail(std::string(what) + " is not a range of cells");
        ranges.push_back(*range);
    }
    // An absent, empty or all-space sqref fails here rather than giving an entry with no cells.
    if (ranges.empty()) parser.Fail(std::string(what) + " names no cells");
    return ranges;
}

CustomCondition ReadCustomCondition(const XmlPullParser& parser) {
    // The operator defaults to equal, and the writer leaves the attribute out for equal.
    return CustomCondition{EnumAttribute(parser, "operator", kFilterOperatorNames, kit::Operator::Equal),
                           TextAttribute(parser, "val")};
}

void ReadFilterValues(XmlPullParser& parser, FilterColumnData& column) {
    column.type = kit::FilterType::Value;
    const bool blank = BoolAttribute(parser, "blank", false);
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "filter") column.values.push_back(TextAttribute(parser, "val"));
        parser.SkipElement();
    });
    // The blank flag is kept as one empty value after the listed ones; the writer turns any empty
    // value back into blank="1".
    if (blank) column.values.emplace_back();
}

void ReadCustomFilters(XmlPullParser& parser, FilterColumnData& column) {
    column.andOp = BoolAttribute(parser, "and", false);
    int conditions = 0;
    ForEachChild(parser, [&](std::string_view name) {
        // Only the first two conditions are kept, as first and second; any further ones are
        // skipped.
        if (name == "customFilter" && conditions < 2) {
            (conditions == 0 ? column.first : column.second) = ReadCustomCondition(parser);
            ++conditions;
        }
        parser.SkipElement();
    });
    // With no condition the type is left as it was, so a column with nothing else is dropped as
    // NotSet.
    if (conditions == 0) return;
    column.type = kit::FilterType::Custom;
    column.hasSecond = conditions == 2;
}

// A filter column of a kind the model keeps; filters of other kinds (dynamic, colour, icon) are left out.
std::optional<FilterColumnData> ReadFilterColumn(XmlPullParser& parser) {
    FilterColumnData column;
    const std::optional<int64_t> colId = IntAttribute(parser, "colId");
    // colId must fit int32_t; a missing, negative or larger value fails the read.
    if (!colId || *colId < 0 || *colId > INT32_MAX) parser.Fail("a filter column has no valid colId");
    column.colId = static_cast<int32_t>(*colId);
    ForEachChild(parser, [&](std::string_view name) {
        // The nested reader walks the element's children itself, so no SkipElement follows it.
        if (name == "filters") return ReadFilterValues(parser, column);
        if (name == "top10") {
            const std::optional<double> value = DoubleAttribute(parser, "val");
            // A top10 without a numeric val leaves the type unset, so the column is dropped unless
            // another child sets it.
            if (value) {
                column.type = kit::FilterType::Top10;
                column.top10Value = *value;
                // top defaults to true; the writer writes it only when it is false.
                column.top = BoolAttribute(parser, "top", true);
                column.percent = BoolAttribute(parser, "percent", false);
            }
        } else if (name == "customFilters") {
            return ReadCustomFilters(parser, column);
        }
        parser.SkipElement();
    });
    // A column whose children named no supported filter is not stored.
    if (column.type == kit::FilterType::NotSet) return std::nullopt;
    return column;
}

// The sort key column of <sortState>, relative to the filter's first column.
void ReadSortState(XmlPullParser& parser, AutoFilterData& filter) {
    ForEachChild(parser, [&](std::string_view name) {
        // Only the first usable sortCondition counts; one whose key column lies outside the
        // filter's range is ignored.
        if (name == "sortCondition" && !filter.sort.set) {
            const std::optional<CellRange> key =
                ParseRangeRef(parser.Attribute("ref").value_or(std::string_view()));
            if (key && key->colFirst >= filter.range.colFirst && key->colFirst <= filter.range.colLast) {
                filter.sort.set = true;
                // For a filter over B1:D10 and a key of D2:D10 the index is 2; the writer adds it
                // back to the filter's first column.
                filter.sort.columnIndex = static_cast<int32_t>(key->colFirst - filter.range.colFirst);
                filter.sort.descending = BoolAttribute(parser, "descending", false);
            }
        }
        parser.SkipElement();
    });
}

void ReadValidation(XmlPullParser& parser, std::vector<DataValidation>& rules) {
    DataValidation rule;
    // The three fallbacks equal the values the writer omits, so an attribute left out on writing
    // reads back as the same value.
    rule.type = EnumAttribute(parser, "type", kValidationTypeNames, kit::ValidationType::None);
    rule.errorStyle = EnumAttribute(parser, "errorStyle", kErrorStyleNames, kit::ValidationErrStyle::Stop);
    rule.op = EnumAttribute(parser, "operator", kValidationOpNames, kit::ValidationOp::Between);
    rule.allowBlank = BoolAttribute(parser, "allowBlank", false);
    // The file's flag says the in-cell drop-down is suppressed, the opposite of its name.
    rule.hideDropDown = BoolAttribute(parser, "showDropDown", false);
    rule.showInputMessage = BoolAttribute(parser, "showInputMessage", false);
    rule.showErrorMessage = BoolAttribute(parser, "showErrorMessage", false);
    rule.errorTitle = TextAttribute(parser, "errorTitle");
    rule.error = TextAttribute(parser, "error");
    rule.promptTitle = TextAttribute(parser, "promptTitle");
    rule.prompt = TextAttribute(parser, "prompt");
    // The ranges are read here, before ForEachChild moves past the start token; a bad sqref fails
    // the whole read.
    const std::vector<CellRange> ranges = RangeListAttribute(parser, "a data validation's sqref");
    std::string text;
    ForEachChild(parser, [&](std::string_view name) {
        // Other children are skipped; a repeated formula1 or formula2 replaces the earlier text.
        if (name != "formula1" && name != "formula2") return parser.SkipElement();
        std::u16string& target = name == "formula1" ? rule.formula1 : rule.formula2;
        text.clear();
        parser.AppendElementText(text);
        // The model keeps function names without the file's "_xlfn." prefix.
        target = formula::StripFunctionPrefixes(ToUtf16(text));
    });
    // A list whose formula1 is a single quoted string is stored as its bare items with listLiteral
    // set; any other list formula, a range for example, stays a formula.
    if (rule.type == kit::ValidationType::List) {
        std::u16string items;
        if (UnquoteListLiteral(rule.formula1, items)) {
            rule.formula1 = std::move(items);
            rule.listLiteral = true;
        }
    }
    // The rule is copied once per range, so sqref "A1 C3:D4" adds two rules that differ only in
    // range.
    for (const CellRange& range : ranges) {
        rule.range = range;
        rules.push_back(rule);
    }
}

}  // namespace

bool UnquoteListLiteral(std::u16string_view text, std::u16string& items) {
    // Example: the text "a,""b""" gives a,"b", and the two-character text "" gives empty items and
    // true.
    if (text.size() < 2 || text.front() != u'"' || text.back() != u'"') return false;
    std::u16string result;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == u'"') {
            // A lone quote inside, or a doubled quote whose second half would be the closing one
            // (the four characters "a""), means the text is not one string.
            if (i + 2 >= text.size() || text[i + 1] != u'"')
                return false;  // a quote that ends the string early
            ++i;
        }
        result += text[i];
    }
    // items is written only on success, so a false return leaves it unchanged.
    items = std::move(result);
    return true;
}

void ReadAutoFilter(XmlPullParser& parser, Sheet& sheet) {
    AutoFilterData filter;
    filter.hasRange = true;
    filter.range = RangeAttribute(parser, "ref", "the auto-filter's ref");
    // The width is computed in 64 bits so a range ending at the last column cannot overflow; for
    // ref A1:C5 it is 3, and colIds 0 to 2 are kept.
    const int64_t width = int64_t{filter.range.colLast} - filter.range.colFirst + 1;
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "sortState") return ReadSortState(parser, filter);
        if (name != "filterColumn") return parser.SkipElement();
        std::optional<FilterColumnData> column = ReadFilterColumn(parser);
        // Columns that are unsupported, or whose colId lies past the range's last column, are
        // dropped.
        if (!column || column->colId >= width) return;
        // One column per id, kept in id order; a later repeat of an id replaces the earlier one.
        auto place = std::lower_bound(filter.columns.begin(), filter.columns.end(), column->colId,
                                      [](const FilterColumnData& c, int32_t id) { return c.colId < id; });
        if (place != filter.columns.end() && place->colId == column->colId)
            *place = std::move(*column);
        else
            filter.columns.insert(place, std::move(*column));
    });
    // Any auto-filter the sheet already had is replaced.
    sheet.content().filters.autoFilter = std::move(filter);
}

void ReadDataValidations(XmlPullParser& parser, Sheet& sheet) {
    // Rules are appended to the sheet's existing list rather than replacing it.
    std::vector<DataValidation>& rules = sheet.content().filters.validations;
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "dataValidation") return ReadValidation(parser, rules);
        parser.SkipElement();
    });
}

void ReadIgnoredErrors(XmlPullParser& parser, Sheet& sheet) {
    std::vector<IgnoredErrorRange>& entries = sheet.content().filters.ignoredErrors;
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "ignoredError") {
            int32_t flags = 0;
            for (const IgnoredErrorName& error : kIgnoredErrorNames) {
                // The attributes are ORed into one bit set; evalError and formula both true give
                // those two flags together.
                if (BoolAttribute(parser, error.attribute, false)) flags |= static_cast<int32_t>(error.flag);
            }
            // An element with no flag set is passed over whole and its sqref is not checked;
            // otherwise each range gets one entry with the same flags.
            if (flags != 0) {
                for (const CellRange& range : RangeListAttribute(parser, "an ignored-error sqref"))
                    entries.push_back({range, flags});
            }
        }
        // Every child is skipped at the end, since all its attributes were read from the start
        // token.
        parser.SkipElement();
    });
}

}  // namespace kit::xlsx

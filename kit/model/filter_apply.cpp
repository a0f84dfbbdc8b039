// ApplyFilter: hides the rows of the auto-filter range that fail a column filter and shows the others.
#include "model/filter_apply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "model/book.h"
#include "model/sheet.h"
#include "model/shown_number.h"

namespace kit {

namespace {

char16_t Fold(char16_t c) {
    // Only ASCII A..Z fold; other letters compare exactly, unlike the wider folding of defined
    // names.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

int CompareText(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = Fold(a[i]);
        const char16_t y = Fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal prefix the shorter text sorts first: "app" before "apple".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::optional<double> AsNumber(std::u16string_view text) {
    // More than 64 units cannot be a number worth reading, and the limit bounds the copy below.
    if (text.empty() || text.size() > 64) return std::nullopt;
    std::string ascii;
    for (const char16_t c : text) {
        // from_chars reads ASCII only, so any wider character means the text is not a number.
        if (c > 0x7f) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // The whole text must be consumed: "12abc" or " 12" give none. from_chars also takes no
    // leading "+", so "+5" reads as text.
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

std::u16string TextOf(const FilterCell& cell) {
    // Numbers compare in their General display form, so text conditions and wildcards see the cell
    // as it would show.
    if (cell.kind == FilterCell::Kind::Number) return GeneralNumberText(cell.number);
    return cell.text;
}

bool Holds(kit::Operator op, int order) {
    switch (op) {
        case kit::Operator::Equal:
            return order == 0;
        case kit::Operator::GreaterThan:
            return order > 0;
        case kit::Operator::GreaterThanOrEqual:
            return order >= 0;
        case kit::Operator::LessThan:
            return order < 0;
        case kit::Operator::LessThanOrEqual:
            return order <= 0;
        case kit::Operator::NotEqual:
            return order != 0;
    }
    // Reached only for an operator value outside the six cases, which then never holds.
    return false;
}

bool Meets(const CustomCondition& condition, const FilterCell& cell) {
    const std::optional<double> number = AsNumber(condition.value);
    if (cell.kind == FilterCell::Kind::Number && number) {
        // Numbers compare as numbers when the condition value reads as one: a cell holding 12 with
        // GreaterThan "10" gives order 1 and passes.
        const int order = cell.number < *number ? -1 : (cell.number > *number ? 1 : 0);
        return Holds(condition.op, order);
    }
    // Otherwise Equal and NotEqual match the cell's text with wildcards: "b*" matches "Banana",
    // and a number cell 7 is matched as "7".
    if (condition.op == kit::Operator::Equal) return WildcardMatch(condition.value, TextOf(cell));
    if (condition.op == kit::Operator::NotEqual) return !WildcardMatch(condition.value, TextOf(cell));
    // Ordering compares texts with texts only.
    if (cell.kind != FilterCell::Kind::Text || number) return false;
    return Holds(condition.op, CompareText(cell.text, condition.value));
}

FilterCell CellAt(const Book& book, const CellStore& cells, uint32_t row, uint32_t col) {
    FilterCell seen;
    const Cell* cell = cells.Find(row, col);
    // A missing cell stays Empty, like a blank or error cell.
    if (!cell) return seen;
    switch (cell->kind) {
        case CellKind::Number:
            seen.kind = FilterCell::Kind::Number;
            seen.number = cell->value.number;
            break;
        case CellKind::String:
            seen.kind = FilterCell::Kind::Text;
            seen.text = book.strings().At(cell->value.string);
            // An empty shared string is treated as an empty cell so it matches the empty entry of
            // a value filter.
            if (seen.text.empty()) seen.kind = FilterCell::Kind::Empty;
            break;
        case CellKind::Boolean:
            seen.kind = FilterCell::Kind::Text;
            seen.text = cell->value.boolean ? u"TRUE" : u"FALSE";
            break;
        case CellKind::Blank:
        case CellKind::Error:
            break;
    }
    return seen;
}

}  // namespace

bool WildcardMatch(std::u16string_view pattern, std::u16string_view text) {
    // Greedy matching with one backtrack point for the last *.
    size_t p = 0, t = 0, star = std::u16string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || (pattern[p] != u'*' && Fold(pattern[p]) == Fold(text[t])))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = t;
        } else if (star != std::u16string_view::npos) {
            // A mismatch after a * lets the * take one more character and retries the rest: "a*c"
            // against "abbc" retries at each b until "c" matches the last character.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

bool PassesValues(const FilterColumnData& column, const FilterCell& cell) {
    for (const std::u16string& value : column.values) {
        if (cell.kind == FilterCell::Kind::Empty) {
            // An empty entry in the value list stands for empty cells; an empty cell matches
            // nothing else.
            if (value.empty()) return true;
            continue;
        }
        const std::optional<double> number = AsNumber(value);
        // A number matches a value that reads as the same number, so "1.50" selects a cell holding
        // 1.5.
        if (cell.kind == FilterCell::Kind::Number && number && *number == cell.number) return true;
        // Texts match without regard to case, and a number cell also matches its General display
        // text.
        if (!value.empty() && SameText(value, TextOf(cell))) return true;
    }
    return false;
}

bool PassesCustom(const FilterColumnData& column, const FilterCell& cell) {
    const bool first = Meets(column.first, cell);
    // With only one condition, the operator for joining two does not matter.
    if (!column.hasSecond) return first;
    const bool second = Meets(column.second, cell);
    return column.andOp ? first && second : first || second;
}

Top10Judge::Top10Judge(const FilterColumnData& column, std::vector<double> numbers) : top_(column.top) {
    if (numbers.empty()) return;
    const size_t n = numbers.size();
    // Percent counts the share of the numbers: 30 percent of 7 numbers gives floor(2.1) = 2;
    // otherwise the value itself, floored.
    size_t count = column.percent
                       ? static_cast<size_t>(std::floor(static_cast<double>(n) * column.top10Value / 100))
                       : static_cast<size_t>(std::floor(column.top10Value));
    // At least one number passes, even for 10 percent of 5 numbers (floor(0.5) = 0), and at most
    // all of them.
    count = std::clamp<size_t>(count, 1, n);
    if (top_) {
        // Puts the count-th largest number in place without sorting; for bottom filters the
        // count-th smallest.
        std::nth_element(numbers.begin(), numbers.begin() + static_cast<ptrdiff_t>(count - 1), numbers.end(),
                         std::greater<>());
    } else {
        std::nth_element(numbers.begin(), numbers.begin() + static_cast<ptrdiff_t>(count - 1), numbers.end());
    }
    // Cells compare with this threshold, so ties at it all pass and more than `count` cells may
    // pass.
    threshold_ = numbers[count - 1];
    any_ = true;
}

bool Top10Judge::Passes(const FilterCell& cell) const {
    // With no numbers in the column, or for a cell that is not a number, the cell fails.
    if (!any_ || cell.kind != FilterCell::Kind::Number) return false;
    return top_ ? cell.number >= threshold_ : cell.number <= threshold_;
}

void Sheet::ApplyFilter() {
    if (!Usable()) return;
    const auto& autoFilter = content_.filters.autoFilter;
    if (!autoFilter || !autoFilter->hasRange) {
        book_->Fail("the sheet has no auto-filter range to apply");
        return;
    }
    const AutoFilterData& data = *autoFilter;
    // The first row of the range holds the headers and is never judged or hidden.
    const int64_t firstRow = int64_t{data.range.rowFirst} + 1;
    // Rows past the last cell hold nothing to judge; spreadsheet programs leave them alone.
    const int64_t lastRow = std::min<int64_t>(data.range.rowLast, int64_t{LastRow()} - 1);

    struct Judged {
        const FilterColumnData* column;
        uint32_t col;
        std::optional<Top10Judge> top10;
    };
    std::vector<Judged> judged;
    for (const FilterColumnData& column : data.columns) {
        // colId counts from the first column of the range.
        const uint32_t col = data.range.colFirst + static_cast<uint32_t>(column.colId);
        Judged entry{&column, col, std::nullopt};
        // The threshold is taken over every row of the range before any row is judged, so other
        // columns' filters do not narrow it.
        if (column.type == kit::FilterType::Top10) {
            std::vector<double> numbers;
            for (int64_t row = firstRow; row <= lastRow; ++row) {
                const FilterCell cell = CellAt(*book_, content_.cells, static_cast<uint32_t>(row), col);
                if (cell.kind == FilterCell::Kind::Number) numbers.push_back(cell.number);
            }
            entry.top10.emplace(column, std::move(numbers));
        }
        judged.push_back(std::move(entry));
    }

    for (int64_t row = firstRow; row <= lastRow; ++row) {
        // Starts true on each row, so a column of a type that is not matched below lets the cell
        // pass.
        bool passes = true;
        for (const Judged& entry : judged) {
            const FilterCell cell = CellAt(*book_, content_.cells, static_cast<uint32_t>(row), entry.col);
            switch (entry.column->type) {
                case kit::FilterType::Value:
                    passes = PassesValues(*entry.column, cell);
                    break;
                case kit::FilterType::Top10:
                    passes = entry.top10->Passes(cell);
                    break;
                case kit::FilterType::Custom:
                    passes = PassesCustom(*entry.column, cell);
                    break;
                default:
                    break;
            }
            // Every column must pass; the first failure ends the row's checks.
            if (!passes) break;
        }
        // Each row in the range is set, so rows hidden by an earlier apply are shown again when
        // they now pass.
        content_.grid.rows.UpdateOne(static_cast<uint32_t>(row),
                                     [&](RowAttributes& attributes) { attributes.hidden = !passes; });
    }
    book_->Ok();
}

}  // namespace kit

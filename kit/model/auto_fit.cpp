// Automatic column widths: when a book is saved, each column waiting for one gets the width of the
// widest text its cells show in the sheet's auto-fit area, measured with the character-width table
// (char_widths.h) in each cell's font. Cells of a merged range that spans several columns are left
// out, as spreadsheet programs leave them out. A column with nothing to measure gets the default width.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/book.h"
#include "model/char_widths.h"
#include "model/grid_units.h"
#include "model/sheet.h"
#include "model/shown_number.h"

namespace kit {

namespace {

std::u16string_view ErrorText(int32_t error) {
    switch (static_cast<ErrorType>(error)) {
        case ErrorType::Null:
            return u"#NULL!";
        case ErrorType::Div0:
            return u"#DIV/0!";
        case ErrorType::Value:
            return u"#VALUE!";
        case ErrorType::Ref:
            return u"#REF!";
        case ErrorType::Name:
            return u"#NAME?";
        case ErrorType::Num:
            return u"#NUM!";
        case ErrorType::NA:
        case ErrorType::NoError:
            break;
    }
    return u"#N/A";
}

// The widest line of a text that may hold line breaks.
double WidestLinePixels(std::u16string_view text, const FontRecord& font) {
    double widest = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(u'\n', start);
        widest = std::max(widest, TextWidthPixels(text.substr(start, end - start), font));
        if (end == std::u16string_view::npos) return widest;
        start = end + 1;
    }
}

// Measures the cells of one sheet, caching what each format index needs.
class CellMeasure {
  public:
    explicit CellMeasure(const Book& book) : book_(book) {}

    double Pixels(const Cell& cell) {
        const Style& style = StyleOf(cell.format);
        switch (cell.kind) {
            case CellKind::String:
                return WidestLinePixels(book_.strings().At(cell.value.string), style.font);
            case CellKind::Number:
                if ((cell.flags & Cell::kNoCachedValue) != 0) return 0;  // shows nothing until calculated
                return TextWidthPixels(ShownNumber(cell.value.number, style.numberFormat, DateSystemOf()),
                                       style.font);
            case CellKind::Boolean:
                return TextWidthPixels(cell.value.boolean ? u"TRUE" : u"FALSE", style.font);
            case CellKind::Error:
                return TextWidthPixels(ErrorText(cell.value.error), style.font);
            case CellKind::Blank:
                break;
        }
        return 0;
    }

  private:
    struct Style {
        FontRecord font;
        std::u16string numberFormat;
    };

    DateSystem DateSystemOf() const {
        return book_.settings().date1904 ? DateSystem::k1904 : DateSystem::k1900;
    }

    const Style& StyleOf(uint32_t formatIndex) {
        auto found = styles_.find(formatIndex);
        if (found != styles_.end()) return found->second;
        const StyleTables& tables = book_.styles();
        const FormatRecord& format = tables.FormatAt(formatIndex < tables.FormatCount() ? formatIndex : 0);
        Style style{tables.FontAt(format.font < tables.FontCount() ? format.font : 0),
                    tables.numFormats().Code(format.numFormat).value_or(u"General")};
        return styles_.emplace(formatIndex, std::move(style)).first->second;
    }

    const Book& book_;
    std::unordered_map<uint32_t, Style> styles_;
};

// The rows of merged ranges that span several columns, per column, sorted: cells there are not measured.
class MergedColumns {
  public:
    MergedColumns(const MergedRanges& merges, const std::vector<bool>& measured) {
        for (const CellRange& range : merges.ranges()) {
            if (range.colFirst == range.colLast) continue;
            for (uint32_t col = range.colFirst; col <= range.colLast; ++col)
                if (col < measured.size() && measured[col])
                    spans_[col].emplace_back(range.rowFirst, range.rowLast);
        }
        for (auto& [col, spans] : spans_) std::sort(spans.begin(), spans.end());
    }

    bool Holds(uint32_t row, uint32_t col) const {
        auto found = spans_.find(col);
        if (found == spans_.end()) return false;
        const auto& spans = found->second;
        // Merged ranges do not overlap, so within one column the spans are apart: the last one starting
        // at or before the row is the only candidate.
        auto it = std::upper_bound(spans.begin(), spans.end(), std::pair{row, UINT32_MAX});
        return it != spans.begin() && std::prev(it)->second >= row;
    }

  private:
    std::unordered_map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> spans_;
};

}  // namespace

void Sheet::ResolveAutoFitWidths() {
    SheetGrid& grid = content_.grid;
    const uint32_t columnCount = book_->limits().columns;
    std::vector<bool> waiting(columnCount, false);
    bool any = false;
    for (const ColumnSpan& span : grid.columns.spans()) {
        if (span.attributes.widthKind != WidthKind::Auto) continue;
        for (uint32_t col = span.first; col <= span.last && col < columnCount; ++col) waiting[col] = true;
        any = true;
    }
    if (!any) return;

    // The area's open ends (-1) reach the last used row and column.
    const auto& rows = content_.cells.rows();
    const AutoFitArea& area = grid.autoFitArea;
    const int64_t rowLast = area.rowLast >= 0 ? area.rowLast : (rows.empty() ? -1 : int64_t{rows.back().row});
    const int64_t colLast = area.colLast >= 0 ? area.colLast : int64_t{columnCount} - 1;
    for (uint32_t col = 0; col < columnCount; ++col)
        if (int64_t{col} < area.colFirst || int64_t{col} > colLast) waiting[col] = false;

    const MergedColumns merged(grid.merges, waiting);
    CellMeasure measure(*book_);
    std::vector<double> widest(columnCount, 0);
    auto row = std::lower_bound(rows.begin(), rows.end(), static_cast<uint32_t>(std::max(area.rowFirst, 0)),
                                [](const RowCells& r, uint32_t first) { return r.row < first; });
    for (; row != rows.end() && int64_t{row->row} <= rowLast; ++row) {
        for (const Cell& cell : row->cells) {
            if (cell.col >= columnCount || !waiting[cell.col] || merged.Holds(row->row, cell.col)) continue;
            widest[cell.col] = std::max(widest[cell.col], measure.Pixels(cell));
        }
    }

    const int digit = DigitPixels();
    const double defaultWidth = DefaultColWidth();
    std::vector<ColumnSpan> resolved;
    for (const ColumnSpan& span : grid.columns.spans()) {
        if (span.attributes.widthKind != WidthKind::Auto) {
            resolved.push_back(span);
            continue;
        }
        for (uint32_t col = span.first; col <= span.last; ++col) {
            ColumnAttributes attributes = span.attributes;
            attributes.widthKind = WidthKind::Set;
            // Whole pixels, in characters to 1/100 rounded up, so the text fits.
            const double chars = std::ceil(std::ceil(widest[col]) / digit * 100) / 100;
            attributes.width = widest[col] > 0 ? std::min(chars, kMaxColumnWidth) : defaultWidth;
            resolved.push_back({col, col, attributes});
        }
    }
    grid.columns.Assign(std::move(resolved));
}

void Book::ResolveAutoFitWidths() {
    for (const auto& sheet : sheets_) sheet->ResolveAutoFitWidths();
}

}  // namespace kit

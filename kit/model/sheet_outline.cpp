// Outline groups of rows and columns and the side their summary row or column stands on.
//
// Spreadsheet programs store a group as an outline level on each of its rows or columns; a collapsed
// group's rows or columns are hidden and the summary row or column next to the group carries the
// collapsed mark, which is what shows the group's expand button.
#include <algorithm>
#include <string>

#include "model/book.h"
#include "model/sheet.h"

namespace kit {

bool Sheet::CheckOutlineRoom(uint8_t deepest, const char* what) {
    if (deepest < kMaxOutlineLevel) return true;
    return book_->Fail(std::string("the ") + what +
                       " are already grouped 7 levels deep, the most outlines allow");
}

bool Sheet::GroupRows(int32_t rowFirst, int32_t rowLast, bool collapsed) {
    if (!Usable() || !CheckRows(rowFirst, rowLast)) return false;
    const auto first = static_cast<uint32_t>(rowFirst);
    const auto last = static_cast<uint32_t>(rowLast);
    RowRecords& rows = content_.grid.rows;
    uint8_t deepest = 0;
    for (const RowRecord& record : rows.records())
        if (record.row >= first && record.row <= last)
            deepest = std::max(deepest, record.attributes.outlineLevel);
    if (!CheckOutlineRoom(deepest, "rows")) return false;

    rows.Update(first, last, [&](RowAttributes& attributes) {
        ++attributes.outlineLevel;
        if (collapsed) attributes.hidden = true;
    });
    if (collapsed) {
        const bool below = content_.grid.summaryBelow;
        const bool hasSummary = below ? last + 1 < book_->limits().rows : first > 0;
        if (hasSummary)
            rows.UpdateOne(below ? last + 1 : first - 1,
                           [](RowAttributes& attributes) { attributes.collapsed = true; });
    }
    book_->Ok();
    return true;
}

bool Sheet::GroupCols(int32_t colFirst, int32_t colLast, bool collapsed) {
    if (!Usable() || !CheckCols(colFirst, colLast)) return false;
    const auto first = static_cast<uint32_t>(colFirst);
    const auto last = static_cast<uint32_t>(colLast);
    ColumnSpans& columns = content_.grid.columns;
    uint8_t deepest = 0;
    for (const ColumnSpan& span : columns.spans())
        if (span.first <= last && span.last >= first)
            deepest = std::max(deepest, span.attributes.outlineLevel);
    if (!CheckOutlineRoom(deepest, "columns")) return false;

    columns.Update(first, last, [&](ColumnAttributes& attributes) {
        ++attributes.outlineLevel;
        if (collapsed) attributes.hidden = true;
    });
    if (collapsed) {
        const bool right = content_.grid.summaryRight;
        const bool hasSummary = right ? last + 1 < book_->limits().columns : first > 0;
        if (hasSummary) {
            const uint32_t summary = right ? last + 1 : first - 1;
            columns.Update(summary, summary,
                           [](ColumnAttributes& attributes) { attributes.collapsed = true; });
        }
    }
    book_->Ok();
    return true;
}

bool Sheet::GroupSummaryBelow() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.grid.summaryBelow;
}

void Sheet::SetGroupSummaryBelow(bool below) {
    if (!Usable()) return;
    content_.grid.summaryBelow = below;
    book_->Ok();
}

bool Sheet::GroupSummaryRight() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.grid.summaryRight;
}

void Sheet::SetGroupSummaryRight(bool right) {
    if (!Usable()) return;
    content_.grid.summaryRight = right;
    book_->Ok();
}

}  // namespace kit

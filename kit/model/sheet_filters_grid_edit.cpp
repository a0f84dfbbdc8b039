// A sheet's auto-filter, data validations and ignored errors under row and column edits: their ranges
// follow the cells they cover, and the filter's column ids stay counted from its range's first column.
#include <algorithm>
#include <optional>

#include "formula/formula.h"
#include "model/book.h"
#include "model/filter_database_name.h"
#include "model/sheet.h"

namespace kit {

void Sheet::MoveFilters(const LineEdit& edit) {
    SheetFilters& filters = content_.filters;
    // A range that loses all its cells goes; one that loses some shrinks.
    std::erase_if(filters.validations,
                  [&](DataValidation& rule) { return !ApplyLineEdit(rule.range, edit); });
    std::erase_if(filters.ignoredErrors,
                  [&](IgnoredErrorRange& entry) { return !ApplyLineEdit(entry.range, edit); });

    if (filters.autoFilter && filters.autoFilter->hasRange) {
        AutoFilterData& data = *filters.autoFilter;
        const CellRange before = data.range;
        if (!ApplyLineEdit(data.range, edit)) {
            filters.autoFilter.reset();
            autoFilterObjects_.DetachLive(edit.rows ? "was removed with its rows"
                                                    : "was removed with its columns");
        } else if (!edit.rows) {
            const CellRange after = data.range;
            const auto newId = [&](int32_t id) -> std::optional<int32_t> {
                const std::optional<uint32_t> moved =
                    MovedLine(before.colFirst + static_cast<uint32_t>(id), edit);
                if (!moved || *moved < after.colFirst || *moved > after.colLast) return std::nullopt;
                return static_cast<int32_t>(*moved - after.colFirst);
            };
            // Ids keep their order, so the columns stay sorted by id.
            std::vector<FilterColumnData> kept;
            for (FilterColumnData& column : data.columns) {
                if (const std::optional<int32_t> id = newId(column.colId)) {
                    column.colId = *id;
                    kept.push_back(std::move(column));
                }
            }
            data.columns = std::move(kept);
            if (data.sort.set) {
                if (const std::optional<int32_t> id = newId(data.sort.columnIndex))
                    data.sort.columnIndex = *id;
                else
                    data.sort = SortState{};
            }
            if (kit::AutoFilter* live = autoFilterObjects_.LiveOrNull()) live->MoveColumns(newId);
        }
    }
    KeepFilterDatabaseName(*this);
}

void ShiftValidationFormulas(SheetFilters& filters, std::u16string_view hostSheet,
                             const formula::GridEdit& edit) {
    for (DataValidation& rule : filters.validations) {
        if (!rule.listLiteral && !rule.formula1.empty())
            rule.formula1 = formula::ApplyGridEdit(rule.formula1, hostSheet, edit);
        if (!rule.formula2.empty()) rule.formula2 = formula::ApplyGridEdit(rule.formula2, hostSheet, edit);
    }
}

}  // namespace kit

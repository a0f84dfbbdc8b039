// The auto-filter object: its range, filter columns and sort, viewed in its sheet's content.
#include "model/auto_filter.h"

#include <algorithm>
#include <string>

#include "model/book.h"
#include "model/filter_database_name.h"
#include "model/sheet.h"

namespace kit {

namespace {

// Writes to an out-parameter only when the caller passed one, so any of the bounds may be null.
void Put(int32_t* out, uint32_t value) {
    if (out) *out = static_cast<int32_t>(value);
}

// Columns in the range, both ends included: columns 2-5 give 4, so the ids run 0-3. Meaningful
// only once hasRange is set.
int32_t Width(const AutoFilterData& data) {
    return static_cast<int32_t>(data.range.colLast - data.range.colFirst + 1);
}

}  // namespace

Book& AutoFilter::book() const {
    return sheet_->book();
}

// The reason is stored before the columns are detached; once it is set, Data refuses every later
// call with it.
void AutoFilter::Detach(const char* reason) {
    detachedReason_ = reason;
    DetachColumns(reason);
}

// Columns already detached keep their earlier reason, such as being removed with their column.
void AutoFilter::DetachColumns(const char* reason) {
    for (auto& column : columnObjects_) {
        if (!column->detached()) column->Detach(reason);
    }
}

// An unusable sheet gives null before the detached check. Otherwise the sheet's auto-filter data
// is created empty on first use, so even a read such as ColumnSize adds an auto-filter to the
// content.
AutoFilterData* AutoFilter::Data() {
    if (!sheet_->Usable()) return nullptr;
    if (detachedReason_) {
        book().Fail(std::string("auto-filter ") + detachedReason_);
        return nullptr;
    }
    auto& autoFilter = sheet_->content().filters.autoFilter;
    if (!autoFilter) autoFilter.emplace();
    return &*autoFilter;
}

// The outputs are zeroed first, so every false return leaves 0s. Having no range yet is not an
// error: the message is ok and the result is false.
bool AutoFilter::GetRef(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) {
    Put(rowFirst, 0);
    Put(rowLast, 0);
    Put(colFirst, 0);
    Put(colLast, 0);
    AutoFilterData* data = Data();
    if (!data) return false;
    book().Ok();
    if (!data->hasRange) return false;
    Put(rowFirst, data->range.rowFirst);
    Put(rowLast, data->range.rowLast);
    Put(colFirst, data->range.colFirst);
    Put(colLast, data->range.colLast);
    return true;
}

void AutoFilter::SetRef(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
    AutoFilterData* data = Data();
    if (!data || !sheet_->CheckRange(rowFirst, rowLast, colFirst, colLast)) return;
    const CellRange range = CheckedRange(rowFirst, rowLast, colFirst, colLast);
    // Setting the same range again keeps the filter columns and sort; the first range, or any
    // other range, clears them.
    if (!data->hasRange || !(data->range == range)) {
        // Column ids count from the range's first column, so they mean nothing in another range.
        data->columns.clear();
        data->sort = SortState{};
        DetachColumns("was dropped when its auto-filter moved to another range");
    }
    data->hasRange = true;
    data->range = range;
    KeepFilterDatabaseName(*sheet_);
    book().Ok();
}

// A live object with this id is reused, so repeated requests return the same pointer. Detached
// objects stay in the vector, so pointers handed out earlier still point at allocated objects.
FilterColumn* AutoFilter::ColumnObject(int32_t colId) {
    for (auto& column : columnObjects_) {
        if (!column->detached() && column->colId() == colId) return column.get();
    }
    columnObjects_.push_back(std::make_unique<FilterColumn>(*this, colId));
    return columnObjects_.back().get();
}

IFilterColumnT* AutoFilter::Column(int32_t colId) {
    AutoFilterData* data = Data();
    if (!data) return nullptr;
    if (!data->hasRange) {
        book().Fail("the auto-filter has no range yet: set it before asking for a column");
        return nullptr;
    }
    if (colId < 0 || colId >= Width(*data)) {
        book().Fail("column id " + std::to_string(colId) +
                    " is outside the auto-filter range, whose ids are 0-" + std::to_string(Width(*data) - 1));
        return nullptr;
    }
    // Binary search keeps the columns sorted by colId with one entry per id: with ids {0, 3},
    // asking for 2 inserts an entry between them, and asking for 3 inserts nothing.
    auto place =
        std::lower_bound(data->columns.begin(), data->columns.end(), colId,
                         [](const FilterColumnData& column, int32_t id) { return column.colId < id; });
    FilterColumn* object = ColumnObject(colId);
    if (place == data->columns.end() || place->colId != colId) {
        FilterColumnData column;
        column.colId = colId;
        data->columns.insert(place, std::move(column));
    }
    book().Ok();
    return object;
}

int32_t AutoFilter::ColumnSize() {
    AutoFilterData* data = Data();
    if (!data) return 0;
    book().Ok();
    return static_cast<int32_t>(data->columns.size());
}

IFilterColumnT* AutoFilter::ColumnByIndex(int32_t index) {
    AutoFilterData* data = Data();
    if (!data) return nullptr;
    // The index is a position in the sorted list, not a colId: with ids 1 and 4, index 1 gives
    // column 4. The last index in the message is computed signed, so an empty list reads -1.
    if (index < 0 || static_cast<size_t>(index) >= data->columns.size()) {
        book().Fail("filter column index " + std::to_string(index) + " is outside 0-" +
                    std::to_string(static_cast<int64_t>(data->columns.size()) - 1) +
                    " (the auto-filter has " + std::to_string(data->columns.size()) + " filter columns)");
        return nullptr;
    }
    FilterColumn* object = ColumnObject(data->columns[static_cast<size_t>(index)].colId);
    book().Ok();
    return object;
}

bool AutoFilter::GetSortRange(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) {
    Put(rowFirst, 0);
    Put(rowLast, 0);
    Put(colFirst, 0);
    Put(colLast, 0);
    AutoFilterData* data = Data();
    if (!data) return false;
    book().Ok();
    // The sort range is the filter range without its first row: rows 4-10 give 5-10, and a one-row
    // range has no sort range.
    if (!data->hasRange || data->range.rowLast == data->range.rowFirst) return false;
    Put(rowFirst, data->range.rowFirst + 1);
    Put(rowLast, data->range.rowLast);
    Put(colFirst, data->range.colFirst);
    Put(colLast, data->range.colLast);
    return true;
}

bool AutoFilter::GetSort(int32_t* columnIndex, bool* descending) {
    Put(columnIndex, 0);
    if (descending) *descending = false;
    AutoFilterData* data = Data();
    if (!data) return false;
    book().Ok();
    // Having no sort set is not an error: the message is ok, the outputs stay 0 and false, and the
    // result is false.
    if (!data->sort.set) return false;
    Put(columnIndex, data->sort.columnIndex);
    if (descending) *descending = data->sort.descending;
    return true;
}

bool AutoFilter::SetSort(int32_t columnIndex, bool descending) {
    AutoFilterData* data = Data();
    if (!data) return false;
    if (!data->hasRange) return book().Fail("the auto-filter has no range yet: set it before sorting");
    // The sort column is an id relative to the range's first column, checked like Column's ids; a
    // later SetRef to another range resets it.
    if (columnIndex < 0 || columnIndex >= Width(*data))
        return book().Fail("sort column " + std::to_string(columnIndex) +
                           " is outside the auto-filter range, whose column ids are 0-" +
                           std::to_string(Width(*data) - 1));
    data->sort = SortState{true, columnIndex, descending};
    book().Ok();
    return true;
}

void AutoFilter::MoveColumns(const std::function<std::optional<int32_t>(int32_t)>& newId) {
    // Only the objects handed out are renumbered or detached here; detached ones are skipped, so
    // they keep their reason.
    for (auto& column : columnObjects_) {
        if (column->detached()) continue;
        if (const std::optional<int32_t> id = newId(column->colId()))
            column->SetColId(*id);
        else
            column->Detach("was removed with its column");
    }
}

AutoFilter& AutoFilterObjects::Live(Sheet& sheet) {
    // A new object is made only when none is live; replaced objects stay in the vector, detached.
    if (objects_.empty() || objects_.back()->detached())
        objects_.push_back(std::make_unique<AutoFilter>(sheet));
    return *objects_.back();
}

void AutoFilterObjects::DetachLive(const char* reason) {
    // Does nothing when no object is live.
    if (!objects_.empty() && !objects_.back()->detached()) objects_.back()->Detach(reason);
}

}  // namespace kit

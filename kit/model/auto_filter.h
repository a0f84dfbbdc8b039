// A sheet's auto-filter: what it holds (AutoFilterData, part of the sheet's content) and the object the
// plug-in works on (AutoFilter, a view of the data of its sheet). Objects handed out are never freed
// before their sheet: one that the auto-filter's removal or a load replaces stays allocated, detached,
// and refuses every operation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/autofilter.h"
#include "model/filter_column.h"
#include "model/merged_ranges.h"

namespace kit {

class Book;
class Sheet;

// A range of signed bounds that a check found inside the grid.
inline CellRange CheckedRange(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
    return CellRange{static_cast<uint32_t>(rowFirst), static_cast<uint32_t>(rowLast),
                     static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast)};
}

struct SortState {
    bool set = false;
    int32_t columnIndex = 0;
    bool descending = false;

    friend bool operator==(const SortState&, const SortState&) = default;
};

struct AutoFilterData {
    bool hasRange = false;
    CellRange range;
    // Sorted by colId, one entry per id.
    std::vector<FilterColumnData> columns;
    SortState sort;

    friend bool operator==(const AutoFilterData&, const AutoFilterData&) = default;
};

class AutoFilter final : public IAutoFilterT {
  public:
    explicit AutoFilter(Sheet& sheet) : sheet_(&sheet) {}

    bool detached() const { return detachedReason_ != nullptr; }
    // Detaches the auto-filter and every filter column handed out.
    void Detach(const char* reason);
    Book& book() const;
    // The data when the auto-filter may be used; null with the workbook's message set otherwise.
    AutoFilterData* Data();

    bool GetRef(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) override;
    void SetRef(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) override;
    IFilterColumnT* Column(int32_t colId) override;
    int32_t ColumnSize() override;
    IFilterColumnT* ColumnByIndex(int32_t index) override;
    bool GetSortRange(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) override;
    bool GetSort(int32_t* columnIndex, bool* descending) override;
    bool SetSort(int32_t columnIndex, bool descending) override;

    // Columns inserted or removed: each filter column handed out takes the id `newId` gives it, or is
    // detached when it gives none (its column was removed).
    void MoveColumns(const std::function<std::optional<int32_t>(int32_t)>& newId);

  private:
    // The live object of column colId, made when there is none.
    FilterColumn* ColumnObject(int32_t colId);
    // Detaches the filter columns handed out (the range moved).
    void DetachColumns(const char* reason);

    Sheet* sheet_;
    const char* detachedReason_ = nullptr;
    std::vector<std::unique_ptr<FilterColumn>> columnObjects_;
};

// The auto-filter objects a sheet handed out: the live one last, detached ones before it.
class AutoFilterObjects {
  public:
    // The live object, made when there is none.
    AutoFilter& Live(Sheet& sheet);
    // The live object; null when there is none.
    AutoFilter* LiveOrNull() {
        return objects_.empty() || objects_.back()->detached() ? nullptr : objects_.back().get();
    }
    void DetachLive(const char* reason);

  private:
    std::vector<std::unique_ptr<AutoFilter>> objects_;
};

}  // namespace kit

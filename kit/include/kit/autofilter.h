// A sheet's auto-filter and one of its filter columns. Both objects belong to their workbook. An
// auto-filter that RemoveFilter or a load replaces, and a filter column whose auto-filter moved to
// another range, stay allocated but refuse every operation with a message.
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

class IFilterColumnT {
  public:
    // The column's id: its offset from the first column of the auto-filter range.
    virtual int32_t Index() = 0;
    virtual kit::FilterType FilterType() = 0;
    // The values the column lets through (FilterType::Value); an empty value stands for blank cells.
    virtual int32_t FilterSize() = 0;
    // The value at `index`, or null (and "ok") past the end.
    virtual const char16_t* Filter(int32_t index) = 0;
    // Adds a value to let through; the column becomes a value filter (dropping a top 10 or custom one).
    virtual void AddFilter(const char16_t* value) = 0;
    // False (and "ok") when the column holds no top 10 filter; the outs are then 0, false, false.
    virtual bool GetTop10(double* value, bool* top, bool* percent) = 0;
    // The top or bottom `value` items (1-500) or percent (1-100) of the column's numbers.
    virtual void SetTop10(double value, bool top, bool percent) = 0;
    // False (and "ok") when the column holds no custom filter. A second condition that is not set
    // reads as Operator::Equal with a null value.
    virtual bool GetCustomFilter(kit::Operator* op1, const char16_t** v1, kit::Operator* op2,
                                 const char16_t** v2, bool* andOp) = 0;
    // One or two conditions; the second is left out when op2 is Operator::Equal and v2 is empty. For
    // Equal and NotEqual, * matches any run of characters and ? one character.
    virtual void SetCustomFilter(kit::Operator op1, const char16_t* v1, kit::Operator op2, const char16_t* v2,
                                 bool andOp) = 0;
    // Removes the column's filter; the column stays, of type FilterType::NotSet.
    virtual void Clear() = 0;

  protected:
    virtual ~IFilterColumnT() = default;
};

class IAutoFilterT {
  public:
    // The filtered range (bounds inclusive; its first row holds the headers). False (and "ok") while no
    // range is set (a new auto-filter starts over the sheet's used range).
    virtual bool GetRef(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) = 0;
    // Moving the range to another one drops the filter columns and the sort.
    virtual void SetRef(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) = 0;
    // The filter column with id colId (0 is the range's first column), made when the column has none;
    // every call for one column gives the same object.
    virtual IFilterColumnT* Column(int32_t colId) = 0;
    virtual int32_t ColumnSize() = 0;
    // The index-th filter column in the order of their ids.
    virtual IFilterColumnT* ColumnByIndex(int32_t index) = 0;
    // The rows the sort orders (the range below its header row). False (and "ok") without a range.
    virtual bool GetSortRange(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) = 0;
    // The sort's column id and direction; false (and "ok") while no sort is set.
    virtual bool GetSort(int32_t* columnIndex, bool* descending) = 0;
    // Records a sort by the column with id columnIndex; the cells are not reordered.
    virtual bool SetSort(int32_t columnIndex, bool descending) = 0;

  protected:
    virtual ~IAutoFilterT() = default;
};

}  // namespace kit

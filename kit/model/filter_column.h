// One filter column of an auto-filter: what it holds (FilterColumnData, part of the sheet's content)
// and the object the plug-in works on (FilterColumn, a view of the data with the column's id).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/autofilter.h"

namespace kit {

class AutoFilter;

struct CustomCondition {
    kit::Operator op = kit::Operator::Equal;
    std::u16string value;

    friend bool operator==(const CustomCondition&, const CustomCondition&) = default;
};

struct FilterColumnData {
    int32_t colId = 0;
    kit::FilterType type = kit::FilterType::NotSet;
    // Value filter: the values let through; an empty value lets blank cells through.
    std::vector<std::u16string> values;
    // Top 10 filter.
    double top10Value = 0;
    bool top = true;
    bool percent = false;
    // Custom filter: one or two conditions.
    CustomCondition first;
    CustomCondition second;
    bool hasSecond = false;
    bool andOp = false;

    friend bool operator==(const FilterColumnData&, const FilterColumnData&) = default;
};

// The largest top 10 count spreadsheet programs take.
inline constexpr double kMaxTop10Items = 500;

class FilterColumn final : public IFilterColumnT {
  public:
    FilterColumn(AutoFilter& owner, int32_t colId) : owner_(&owner), colId_(colId) {}

    int32_t colId() const { return colId_; }
    bool detached() const { return detachedReason_ != nullptr; }
    void Detach(const char* reason) { detachedReason_ = reason; }
    void SetColId(int32_t colId) { colId_ = colId; }

    int32_t Index() override;
    kit::FilterType FilterType() override;
    int32_t FilterSize() override;
    const char16_t* Filter(int32_t index) override;
    void AddFilter(const char16_t* value) override;
    bool GetTop10(double* value, bool* top, bool* percent) override;
    void SetTop10(double value, bool top, bool percent) override;
    bool GetCustomFilter(kit::Operator* op1, const char16_t** v1, kit::Operator* op2, const char16_t** v2,
                         bool* andOp) override;
    void SetCustomFilter(kit::Operator op1, const char16_t* v1, kit::Operator op2, const char16_t* v2,
                         bool andOp) override;
    void Clear() override;

  private:
    // The column's data when the column may be used; null with the workbook's message set otherwise.
    FilterColumnData* Data();

    AutoFilter* owner_;
    int32_t colId_;
    const char* detachedReason_ = nullptr;
    // The texts handed out by Filter and GetCustomFilter, kept until the next such call.
    std::u16string text_;
    std::u16string secondText_;
};

}  // namespace kit

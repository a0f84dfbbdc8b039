// The filter column object: value, top 10 and custom filters of one column of an auto-filter.
#include "model/filter_column.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <cstdio>
#include "model/auto_filter.h"
#include "model/book.h"

namespace kit {

namespace {

std::string Number(double value) {
    char text[32];
    // "%g" keeps the number short in the message; 32 characters hold any double it prints.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool KnownOperator(kit::Operator op) {
    // Relies on the six operators having contiguous values from Equal to NotEqual.
    return op >= kit::Operator::Equal && op <= kit::Operator::NotEqual;
}

// Makes the column a filter of `type`, dropping what another type held.
void Become(FilterColumnData& column, kit::FilterType type) {
    if (column.type == type) return;
    const int32_t colId = column.colId;
    // Resets every field of the old type, so a value list does not linger under a custom filter;
    // only colId is kept.
    column = FilterColumnData{};
    column.colId = colId;
    column.type = type;
}

}  // namespace

FilterColumnData* FilterColumn::Data() {
    // Each call looks the column up again by colId, so the pointer is never kept across calls.
    AutoFilterData* data = owner_->Data();
    if (!data) return nullptr;
    // A column object detached from its auto-filter reports the reason stored for it and reads
    // nothing.
    if (detachedReason_) {
        owner_->book().Fail(std::string("filter column ") + detachedReason_);
        return nullptr;
    }
    for (auto& column : data->columns) {
        if (column.colId == colId_) return &column;
    }
    // The auto-filter keeps an entry for every live column object; this one lost it.
    owner_->book().Fail("filter column " + std::to_string(colId_) + " is no longer part of its auto-filter");
    return nullptr;
}

int32_t FilterColumn::Index() {
    if (!Data()) return 0;
    // Ok is set after Data succeeds so the book's error state reflects this call.
    owner_->book().Ok();
    return colId_;
}

kit::FilterType FilterColumn::FilterType() {
    FilterColumnData* column = Data();
    if (!column) return kit::FilterType::NotSet;
    owner_->book().Ok();
    return column->type;
}

int32_t FilterColumn::FilterSize() {
    FilterColumnData* column = Data();
    if (!column) return 0;
    owner_->book().Ok();
    return column->type == kit::FilterType::Value ? static_cast<int32_t>(column->values.size()) : 0;
}

const char16_t* FilterColumn::Filter(int32_t index) {
    FilterColumnData* column = Data();
    if (!column) return nullptr;
    owner_->book().Ok();
    if (column->type != kit::FilterType::Value || index < 0 ||
        static_cast<size_t>(index) >= column->values.size())
        return nullptr;
    // The returned pointer points into text_, which GetCustomFilter also writes, so it holds only
    // until the next such call on this object.
    text_ = column->values[static_cast<size_t>(index)];
    return text_.c_str();
}

void FilterColumn::AddFilter(const char16_t* value) {
    FilterColumnData* column = Data();
    if (!column) return;
    // A null value adds the empty entry, which selects empty cells.
    const std::u16string text = value ? value : u"";
    // A column of another type becomes a value filter and loses its old settings.
    Become(*column, kit::FilterType::Value);
    // Duplicates are compared exactly, with case, so "Apple" and "apple" can both be stored.
    if (std::find(column->values.begin(), column->values.end(), text) == column->values.end())
        column->values.push_back(text);
    owner_->book().Ok();
}

bool FilterColumn::GetTop10(double* value, bool* top, bool* percent) {
    // The outputs are set before the lookup so a caller sees zeros and false when the call fails
    // or the type is not top 10.
    if (value) *value = 0;
    if (top) *top = false;
    if (percent) *percent = false;
    FilterColumnData* column = Data();
    if (!column) return false;
    owner_->book().Ok();
    if (column->type != kit::FilterType::Top10) return false;
    if (value) *value = column->top10Value;
    if (top) *top = column->top;
    if (percent) *percent = column->percent;
    return true;
}

void FilterColumn::SetTop10(double value, bool top, bool percent) {
    FilterColumnData* column = Data();
    if (!column) return;
    // The limit depends on the mode: a percentage at most 100, a count at most kMaxTop10Items.
    const double most = percent ? 100 : kMaxTop10Items;
    // NaN and infinities fail here too, since they pass neither the finiteness test nor the range.
    if (!std::isfinite(value) || value < 1 || value > most) {
        owner_->book().Fail(std::string("a top 10 filter takes ") +
                            (percent ? "1-100 percent" : "1-500 items") + "; " + Number(value) +
                            " was given");
        return;
    }
    Become(*column, kit::FilterType::Top10);
    column->top10Value = value;
    column->top = top;
    column->percent = percent;
    owner_->book().Ok();
}

bool FilterColumn::GetCustomFilter(kit::Operator* op1, const char16_t** v1, kit::Operator* op2,
                                   const char16_t** v2, bool* andOp) {
    // Defaults are written first, so on failure or a non-custom type the caller gets Equal, null
    // texts and false.
    if (op1) *op1 = kit::Operator::Equal;
    if (v1) *v1 = nullptr;
    if (op2) *op2 = kit::Operator::Equal;
    if (v2) *v2 = nullptr;
    if (andOp) *andOp = false;
    FilterColumnData* column = Data();
    if (!column) return false;
    owner_->book().Ok();
    if (column->type != kit::FilterType::Custom) return false;
    text_ = column->first.value;
    if (op1) *op1 = column->first.op;
    if (v1) *v1 = text_.c_str();
    if (column->hasSecond) {
        // The second text has its own buffer so both returned pointers stay valid together.
        secondText_ = column->second.value;
        if (op2) *op2 = column->second.op;
        if (v2) *v2 = secondText_.c_str();
    }
    if (andOp) *andOp = column->andOp;
    return true;
}

void FilterColumn::SetCustomFilter(kit::Operator op1, const char16_t* v1, kit::Operator op2,
                                   const char16_t* v2, bool andOp) {
    FilterColumnData* column = Data();
    if (!column) return;
    // Both operators are checked before anything changes, so a bad one leaves the column as it
    // was.
    for (const kit::Operator op : {op1, op2}) {
        if (!KnownOperator(op)) {
            owner_->book().Fail("unknown filter operator " + std::to_string(static_cast<int32_t>(op)) +
                                " (the operators are 0-5)");
            return;
        }
    }
    const std::u16string second = v2 ? v2 : u"";
    Become(*column, kit::FilterType::Custom);
    column->first = CustomCondition{op1, v1 ? v1 : u""};
    // Equal with an empty text in the second place means no second condition; any other operator
    // or text keeps one.
    column->hasSecond = !(op2 == kit::Operator::Equal && second.empty());
    column->second = column->hasSecond ? CustomCondition{op2, second} : CustomCondition{};
    column->andOp = andOp;
    owner_->book().Ok();
}

void FilterColumn::Clear() {
    FilterColumnData* column = Data();
    if (!column) return;
    // The column object stays attached with no filter; only its settings are dropped.
    Become(*column, kit::FilterType::NotSet);
    owner_->book().Ok();
}

}  // namespace kit

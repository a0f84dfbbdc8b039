// What a sheet holds of its auto-filter, data validations and ignored errors; part of SheetContent,
// so a copy of the sheet takes it over.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/auto_filter.h"
#include "model/data_validation.h"
#include "model/ignored_errors.h"

namespace kit {

namespace formula {
struct GridEdit;
}

struct SheetFilters {
    std::optional<AutoFilterData> autoFilter;
    std::vector<DataValidation> validations;
    std::vector<IgnoredErrorRange> ignoredErrors;
};

// Rows or columns of a sheet inserted or removed: the validation formulas of a sheet named `hostSheet`
// follow the cells they refer to, as cell formulas do (sheet_filters_grid_edit.cpp).
void ShiftValidationFormulas(SheetFilters& filters, std::u16string_view hostSheet,
                             const formula::GridEdit& edit);

}  // namespace kit

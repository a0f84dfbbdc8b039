// What a sheet holds of its auto-filter, data validations and ignored errors; part of SheetContent,
// so a copy of the sheet takes it over.
#pragma once

#include <optional>
#include <vector>

#include "model/auto_filter.h"
#include "model/data_validation.h"
#include "model/ignored_errors.h"

namespace kit {

struct SheetFilters {
    std::optional<AutoFilterData> autoFilter;
    std::vector<DataValidation> validations;
    std::vector<IgnoredErrorRange> ignoredErrors;
};

}  // namespace kit

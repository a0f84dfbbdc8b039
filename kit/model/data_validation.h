// A data-validation rule over a range of cells, as the sheet keeps it. formula1 and formula2 are
// formula texts without a leading "="; a list of literal items keeps its items (separated by commas)
// in formula1 with listLiteral set.
#pragma once

#include <cstddef>
#include <string>

#include "kit/enums.h"
#include "model/auto_filter.h"

namespace kit {

struct DataValidation {
    kit::ValidationType type = kit::ValidationType::None;
    kit::ValidationOp op = kit::ValidationOp::Between;
    CellRange range;
    std::u16string formula1;
    std::u16string formula2;
    bool listLiteral = false;
    bool allowBlank = true;
    bool hideDropDown = false;
    bool showInputMessage = true;
    bool showErrorMessage = true;
    std::u16string promptTitle;
    std::u16string prompt;
    std::u16string errorTitle;
    std::u16string error;
    kit::ValidationErrStyle errorStyle = kit::ValidationErrStyle::Stop;

    friend bool operator==(const DataValidation&, const DataValidation&) = default;
};

// Limits spreadsheet programs keep: a literal list, the two titles and the two messages.
inline constexpr size_t kMaxListLiteral = 255;
inline constexpr size_t kMaxValidationTitle = 32;
inline constexpr size_t kMaxValidationMessage = 255;

}  // namespace kit

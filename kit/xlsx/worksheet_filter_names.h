// The file's names of the filter and validation enumerations, shared by the writer and the reader.
#pragma once

#include <array>
#include <string_view>

#include "kit/enums.h"

namespace kit::xlsx {

// Indexed by kit::Operator.
inline constexpr std::array<std::string_view, 6> kFilterOperatorNames = {
    "equal", "greaterThan", "greaterThanOrEqual", "lessThan", "lessThanOrEqual", "notEqual"};
// Indexed by kit::ValidationType.
inline constexpr std::array<std::string_view, 8> kValidationTypeNames = {
    "none", "whole", "decimal", "list", "date", "time", "textLength", "custom"};
// Indexed by kit::ValidationOp.
inline constexpr std::array<std::string_view, 8> kValidationOpNames = {
    "between",  "notBetween",      "equal",       "notEqual",
    "lessThan", "lessThanOrEqual", "greaterThan", "greaterThanOrEqual"};
// Indexed by kit::ValidationErrStyle.
inline constexpr std::array<std::string_view, 3> kErrorStyleNames = {"stop", "warning", "information"};

struct IgnoredErrorName {
    kit::IgnoredError flag;
    std::string_view attribute;
};
// In the schema's attribute order.
inline constexpr std::array<IgnoredErrorName, 8> kIgnoredErrorNames = {{
    {kit::IgnoredError::EvalError, "evalError"},
    {kit::IgnoredError::TwoDigTextYear, "twoDigitTextYear"},
    {kit::IgnoredError::NumberStoredAsText, "numberStoredAsText"},
    {kit::IgnoredError::InconsistFmla, "formula"},
    {kit::IgnoredError::InconsistRange, "formulaRange"},
    {kit::IgnoredError::UnlockFmla, "unlockedFormula"},
    {kit::IgnoredError::EmptyCellRef, "emptyCellReference"},
    {kit::IgnoredError::DataValidation, "listDataValidation"},
}};

}  // namespace kit::xlsx

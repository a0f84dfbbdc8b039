// Sheet names in formulas: when they need quotes, and how a sheet prefix is written.
#pragma once

#include <string>
#include <string_view>

#include "formula/syntax_tree.h"

namespace kit::formula {

// A sheet name can stand unquoted when it is made of letters, digits, "_" and "." only, does not start
// with a digit or ".", and does not read as a cell reference (A1, R1C1) or a boolean.
bool SheetNameNeedsQuotes(std::u16string_view name);

// The name as it stands in a formula: Sheet1, or 'My Sheet' with quotes inside doubled.
std::u16string QuoteSheetName(std::u16string_view name);

// The whole prefix, "!" included: Sheet1!, 'My Sheet'!, Sheet1:Sheet3!, [1]Sheet1!, '[1]My Sheet'!, [1]!
std::u16string FormatSheetPrefix(const SheetRef& sheet);

// Sheet names compare as spreadsheets compare them: ASCII letters without regard to case.
bool SameSheetName(std::u16string_view a, std::u16string_view b);

}  // namespace kit::formula

// Formula text to its syntax tree, with the precedence spreadsheets use (highest first): reference
// operators (":", then " " intersection, then "," union where a comma is not an argument separator: inside
// parentheses and at the top, where defined names such as print areas list several ranges; LibreOffice's
// "~" is a union everywhere), unary minus and plus, percent, "^", "*" and "/", "+" and "-", "&", comparisons.
// Binary operators of one precedence form one flat chain, so long sums do not nest.
#pragma once

#include <string_view>

#include "formula/lexer.h"
#include "formula/syntax_tree.h"

namespace kit::formula {

// Formulas nest parentheses, function calls, arrays and signs at most this deep.
inline constexpr int kMaxNesting = 255;

// Parses `text` (without a leading "="). Throws FormulaError with what is wrong and where.
Formula Parse(std::u16string_view text, const ParseOptions& options = {});

}  // namespace kit::formula

// A syntax tree back to formula text. A tree that Parse made prints as the text it came from.
#pragma once

#include <string>
#include <string_view>

#include "formula/syntax_tree.h"

namespace kit::formula {

std::u16string Print(const Formula& formula);
void PrintNode(const Node& node, std::u16string& out);

// The text of an operator; empty for the intersection, whose text is the whitespace before it.
std::u16string_view OperatorText(Operator op);

}  // namespace kit::formula

// Small helpers that put kit values into error messages (which are UTF-8 texts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string MessageText(std::u16string_view text);

// The A1-style name of a cell ("B3" for row 2, column 1).
std::string CellLabel(uint32_t row, uint32_t col);

}  // namespace kit

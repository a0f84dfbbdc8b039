// The error values of cells as the parts write them ("#DIV/0!") and as the kit numbers them.
#pragma once

#include <optional>
#include <string_view>

#include "kit/enums.h"

namespace kit::xlsx {

// "#N/A" for an error value the kit does not know.
std::string_view ErrorText(int32_t error);
// nullopt for a text that is no error value.
std::optional<kit::ErrorType> ParseErrorText(std::string_view text);

}  // namespace kit::xlsx

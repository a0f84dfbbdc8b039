// The refusal of a formula: a message that says what is wrong and where.
//
// Messages read "formula: <what> at <position>". Positions count UTF-16 characters of the formula text
// (without a leading "=") from 1; a problem found at the end of the text is at length + 1.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kit::formula {

class FormulaError : public std::runtime_error {
  public:
    // `what` is the problem without the "formula: " lead and the position.
    FormulaError(std::string_view what, int32_t position);
    int32_t Position() const { return position_; }

  private:
    int32_t position_;
};

// UTF-8 of a piece of formula text, for messages. Lone surrogates become U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace kit::formula

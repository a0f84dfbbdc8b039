/*
 * Formats kit values for UTF-8 error messages: UTF-16 text through ToUtf8, and cells as A1-style
 * labels.
 */
#include "model/message_text.h"

#include <algorithm>

#include "model/text_codec.h"

namespace kit {

std::string MessageText(std::u16string_view text) {
    return ToUtf8(text);
}

std::string CellLabel(uint32_t row, uint32_t col) {
    std::string letters;
    uint64_t n = uint64_t{col} + 1;
    while (n > 0) {
        // Bijective base 26: column 27 gives n = 28, then 'B' with n = 1, then 'A'; reversed, this
        // gives "AB".
        letters += static_cast<char>('A' + (n - 1) % 26);
        n = (n - 1) / 26;
    }
    std::reverse(letters.begin(), letters.end());
    return letters + std::to_string(uint64_t{row} + 1);
}

}  // namespace kit

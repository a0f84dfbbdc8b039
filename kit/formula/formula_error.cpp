/*
 * Composes the FormulaError message and turns UTF-16 formula text into UTF-8 for those messages,
 * one code point at a time.
 */
#include "formula/formula_error.h"

namespace kit::formula {

namespace {

std::string Compose(std::string_view what, int32_t position) {
    std::string message = "formula: ";
    message.append(what);
    message += " at ";
    message += std::to_string(position);
    return message;
}

// Chooses one to four bytes by the code point's range. For example, U+00E9 is below 0x800 and
// gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

FormulaError::FormulaError(std::string_view what, int32_t position)
    : std::runtime_error(Compose(what, position)), position_(position) {}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    // Each UTF-16 unit yields at least one byte, so the size is a lower bound and saves the first
    // growth steps.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one is one code point. For example, D83D DE00 gives
        // 0x10000 + (0x3D<<10) + 0x200 = 0x1F600, and i skips the low unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace kit::formula

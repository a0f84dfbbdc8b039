// Code point level UTF-8 and UTF-16 helpers shared by the text operations.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fmwrapper::detail {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at units[index]; advances index past it. A lone surrogate (also a high
// surrogate at the end of units) reads as U+FFFD.
char32_t NextCodePoint(std::u16string_view units, size_t& index);

// The number of UTF-8 bytes of a code point (1 to 4).
size_t Utf8Length(char32_t codePoint);

// Writes the UTF-8 form of a code point at out, which must have room for Utf8Length bytes.
void EncodeUtf8(char32_t codePoint, char* out);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace fmwrapper::detail

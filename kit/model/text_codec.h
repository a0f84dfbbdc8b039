// Conversions between the kit's UTF-16 texts and the UTF-8 of XML parts and file paths.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// The code point that starts at utf8[i]; i moves past it. An invalid or overlong sequence, a
// surrogate or a value past U+10FFFF gives U+FFFD and moves i by one byte.
char32_t NextCodePoint(std::string_view utf8, size_t& i);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);

}  // namespace kit

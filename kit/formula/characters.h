// Character classes of formula text (UTF-16 code units).
#pragma once

#include <string>
#include <string_view>

namespace kit::formula {

inline bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
inline bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
// Whitespace that formulas keep between tokens: spaces and line breaks.
inline bool IsFormulaSpace(char16_t c) {
    return c == u' ' || c == u'\n' || c == u'\r';
}
// First character of a name, function or unquoted sheet name. Characters beyond ASCII count as letters.
inline bool IsNameStart(char16_t c) {
    return IsAsciiLetter(c) || c == u'_' || c == u'\\' || c >= 0x80;
}
inline bool IsNameChar(char16_t c) {
    return IsNameStart(c) || IsDigit(c) || c == u'.' || c == u'?';
}
inline char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
// Compares two names as spreadsheets do: ASCII letters without regard to case.
inline bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}
inline std::u16string AsciiUpper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = AsciiUpper(c);
    return out;
}
inline std::u16string Utf16FromAscii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace kit::formula

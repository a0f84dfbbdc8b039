// UTF-8 <-> UTF-16 as the host converts texts. Invalid input never fails: each maximal invalid
// subsequence becomes one U+FFFD, the way the Unicode standard recommends, so the same bytes always
// give the same text.
#include "utf.h"

#include <fmwrapper/host.h>

#include <cstdint>

namespace fmwrapper {
namespace detail {
namespace {

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Example: U+1F600 has offset 0xF600, which splits into 0xD800+0x3D=0xD83D and
// 0xDC00+0x200=0xDE00.
void AppendUtf16(char32_t codePoint, std::u16string& out) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    const char32_t offset = codePoint - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

// What a lead byte promises: the number of continuation bytes and the range the first of them must
// lie in (which excludes overlong forms, UTF-16 surrogates and values past U+10FFFF).
struct LeadByte {
    // Any byte ReadLead does not accept as a lead keeps the defaults, so continuations stays -1.
    int continuations = -1;  // -1: not a lead byte
    uint8_t firstLow = 0x80;
    uint8_t firstHigh = 0xBF;
    // The payload bits the lead byte contributes, shifted left by six for each continuation taken.
    char32_t bits = 0;
};

// The first-continuation ranges exclude bad forms. After 0xE0 it must be A0–BF (no overlong
// forms), after 0xED 80–9F (no surrogates), and after 0xF4 80–8F (nothing past U+10FFFF). The
// bytes C0, C1, F5–FF and bare continuations fall through to the default.
LeadByte ReadLead(uint8_t byte) {
    if (byte < 0x80) return {0, 0x80, 0xBF, byte};
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1F)};
    if (byte == 0xE0) return {2, 0xA0, 0xBF, 0};
    if (byte == 0xED) return {2, 0x80, 0x9F, 0xD};
    if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF, static_cast<char32_t>(byte & 0x0F)};
    if (byte == 0xF0) return {3, 0x90, 0xBF, 0};
    if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF, static_cast<char32_t>(byte & 0x07)};
    if (byte == 0xF4) return {3, 0x80, 0x8F, 4};
    return {};
}

}  // namespace

// The caller must keep index below units.size(). The index advances by one unit, or by two for a
// valid pair. Example: D83D DE00 gives 0x10000+(0x3D<<10)+0x200=0x1F600. An unpaired high
// surrogate gives U+FFFD without consuming the unit after it.
char32_t NextCodePoint(std::u16string_view units, size_t& index) {
    const char32_t unit = units[index++];
    if (IsHighSurrogate(unit)) {
        if (index < units.size() && IsLowSurrogate(units[index])) {
            const char32_t low = units[index++];
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        return kReplacementCharacter;
    }
    return IsLowSurrogate(unit) ? kReplacementCharacter : unit;
}

// NextCodePoint never yields more than 0x10FFFF, so four bytes is the largest length.
size_t Utf8Length(char32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

// out needs room for Utf8Length(codePoint) bytes, and no terminator is written. Example: U+20AC
// becomes E2 82 AC.
void EncodeUtf8(char32_t codePoint, char* out) {
    auto byte = [](char32_t value) { return static_cast<char>(static_cast<uint8_t>(value)); };
    switch (Utf8Length(codePoint)) {
        case 1:
            out[0] = byte(codePoint);
            break;
        case 2:
            out[0] = byte(0xC0 | (codePoint >> 6));
            out[1] = byte(0x80 | (codePoint & 0x3F));
            break;
        case 3:
            out[0] = byte(0xE0 | (codePoint >> 12));
            out[1] = byte(0x80 | ((codePoint >> 6) & 0x3F));
            out[2] = byte(0x80 | (codePoint & 0x3F));
            break;
        default:
            out[0] = byte(0xF0 | (codePoint >> 18));
            out[1] = byte(0x80 | ((codePoint >> 12) & 0x3F));
            out[2] = byte(0x80 | ((codePoint >> 6) & 0x3F));
            out[3] = byte(0x80 | (codePoint & 0x3F));
            break;
    }
}

// Each byte yields at most one UTF-16 unit, and a four-byte sequence yields two, so reserving
// utf8.size() is enough.
std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t index = 0;
    while (index < utf8.size()) {
        const LeadByte lead = ReadLead(static_cast<uint8_t>(utf8[index++]));
        // An invalid lead byte becomes a single U+FFFD, and only that byte is consumed.
        if (lead.continuations < 0) {
            out.push_back(static_cast<char16_t>(kReplacementCharacter));
            continue;
        }
        char32_t codePoint = lead.bits;
        int taken = 0;
        // Example: E2 82 41 takes 82, then stops at 41, so one U+FFFD is emitted and 41 is read
        // next as 'A'. For ED A0, A0 fails the first-continuation range, giving two U+FFFD.
        while (taken < lead.continuations && index < utf8.size()) {
            const auto byte = static_cast<uint8_t>(utf8[index]);
            const uint8_t low = taken == 0 ? lead.firstLow : 0x80;
            const uint8_t high = taken == 0 ? lead.firstHigh : 0xBF;
            if (byte < low || byte > high) break;
            codePoint = (codePoint << 6) | (byte & 0x3F);
            ++index;
            ++taken;
        }
        // A truncated sequence is one invalid subsequence; the byte that broke it starts the next.
        AppendUtf16(taken == lead.continuations ? codePoint : kReplacementCharacter, out);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Every unit gives at least one byte, so this reservation is a lower bound.
    out.reserve(utf16.size());
    char bytes[4];
    size_t index = 0;
    while (index < utf16.size()) {
        const char32_t codePoint = NextCodePoint(utf16, index);
        EncodeUtf8(codePoint, bytes);
        out.append(bytes, Utf8Length(codePoint));
    }
    return out;
}

}  // namespace detail

// These public wrappers pass through the detail forms, and the std::string argument converts to a
// string_view.
std::u16string Utf8ToUtf16(const std::string& utf8) {
    return detail::Utf8ToUtf16(utf8);
}
std::string Utf16ToUtf8(const std::u16string& utf16) {
    return detail::Utf16ToUtf8(utf16);
}

}  // namespace fmwrapper

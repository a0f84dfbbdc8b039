// Entry names compared without regard to ASCII case, as package part names are: a hash of the
// case-folded name, which the central directory reader takes while the name is at hand, and the
// comparison the name index makes. Only 'A' to 'Z' fold; every other byte compares as it is.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kit::xlsx {

inline char FoldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Eight bytes with every ASCII capital made small: a byte gets 0x20 added where it is at least 'A', at
// most 'Z' and below 0x80. No sum carries into the next byte, as each stays below 0x100.
inline uint64_t FoldAsciiCaseWord(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    const uint64_t low7 = word & ~kHighBits;
    const uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
    const uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;
    const uint64_t capital = atLeastA & ~aboveZ & ~word & kHighBits;
    return word | (capital >> 2);
}

// Eight little-endian bytes from `at`.
inline uint64_t NameWord(std::string_view name, size_t at) {
    uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// A hash of the case-folded name, eight bytes at a time, with a final mix so that names differing in
// one digit spread over the whole table.
inline uint64_t FoldedNameHash(std::string_view name) {
    constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t hash = name.size() * 0x9E3779B97F4A7C15ull;
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        hash = (hash ^ FoldAsciiCaseWord(NameWord(name, at))) * kPrime;
        hash ^= hash >> 29;
    }
    const size_t rest = name.size() - at;
    if (rest > 0) {
        // The last bytes as one word: from the eight that end the name when it is that long (the
        // earlier bytes shifted out), else byte by byte.
        uint64_t word = 0;
        if (name.size() >= 8) {
            word = NameWord(name, name.size() - 8) >> (8 * (8 - rest));
        } else {
            for (size_t i = rest; i-- > 0;) word = (word << 8) | static_cast<uint8_t>(name[at + i]);
        }
        hash = (hash ^ FoldAsciiCaseWord(word)) * kPrime;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

inline bool FoldedNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
    }
    return true;
}

}  // namespace kit::xlsx

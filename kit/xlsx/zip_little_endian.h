// Little-endian fields of ZIP records, read from a byte buffer. The caller has checked that the field
// lies inside the buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace kit::xlsx {

template <typename T>
T ZipReadField(std::span<const uint8_t> bytes, uint64_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        T swapped = 0;
        for (size_t i = 0; i < sizeof value; ++i)
            swapped = static_cast<T>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
        value = swapped;
    }
    return value;
}

inline uint16_t ZipRead16(std::span<const uint8_t> bytes, uint64_t at) {
    return ZipReadField<uint16_t>(bytes, at);
}

inline uint32_t ZipRead32(std::span<const uint8_t> bytes, uint64_t at) {
    return ZipReadField<uint32_t>(bytes, at);
}

inline uint64_t ZipRead64(std::span<const uint8_t> bytes, uint64_t at) {
    return ZipReadField<uint64_t>(bytes, at);
}

// Whether `length` bytes from `at` lie inside a buffer of `size` bytes, without overflow.
inline bool ZipFits(uint64_t at, uint64_t length, uint64_t size) {
    return at <= size && length <= size - at;
}

}  // namespace kit::xlsx

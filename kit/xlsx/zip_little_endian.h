// Little-endian fields of ZIP records, read from a byte buffer. The caller has checked that the field
// lies inside the buffer.
#pragma once

#include <cstdint>
#include <span>

namespace kit::xlsx {

inline uint16_t ZipRead16(std::span<const uint8_t> bytes, uint64_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t ZipRead32(std::span<const uint8_t> bytes, uint64_t at) {
    return static_cast<uint32_t>(ZipRead16(bytes, at)) |
           (static_cast<uint32_t>(ZipRead16(bytes, at + 2)) << 16);
}

inline uint64_t ZipRead64(std::span<const uint8_t> bytes, uint64_t at) {
    return static_cast<uint64_t>(ZipRead32(bytes, at)) |
           (static_cast<uint64_t>(ZipRead32(bytes, at + 4)) << 32);
}

// Whether `length` bytes from `at` lie inside a buffer of `size` bytes, without overflow.
inline bool ZipFits(uint64_t at, uint64_t length, uint64_t size) {
    return at <= size && length <= size - at;
}

}  // namespace kit::xlsx

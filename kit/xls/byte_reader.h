// Bounds-checked little-endian reading of a byte range. Every read past the end raises the damaged-file
// error naming what was being read, so a reader never trusts a size it has not checked.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "xls/xls_error.h"

namespace kit::xls {

inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t LoadU64(const uint8_t* p) {
    return static_cast<uint64_t>(LoadU32(p)) | (static_cast<uint64_t>(LoadU32(p + 4)) << 32);
}
inline double LoadF64(const uint8_t* p) {
    const uint64_t bits = LoadU64(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class ByteReader {
  public:
    // `what` names the data in messages, e.g. "the FONT record".
    ByteReader(std::span<const uint8_t> bytes, const char* what) : bytes_(bytes), what_(what) {}

    uint8_t U8() { return *Take(1); }
    uint16_t U16() { return LoadU16(Take(2)); }
    uint32_t U32() { return LoadU32(Take(4)); }
    uint64_t U64() { return LoadU64(Take(8)); }
    double F64() { return LoadF64(Take(8)); }
    std::span<const uint8_t> Bytes(size_t count) { return {Take(count), count}; }
    void Skip(size_t count) { Take(count); }

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    bool empty() const { return position_ == bytes_.size(); }
    const char* what() const { return what_; }

  private:
    const uint8_t* Take(size_t count) {
        if (count > remaining()) ThrowDamaged(std::string(what_) + " is truncated");
        const uint8_t* p = bytes_.data() + position_;
        position_ += count;
        return p;
    }

    std::span<const uint8_t> bytes_;
    const char* what_;
    size_t position_ = 0;
};

}  // namespace kit::xls

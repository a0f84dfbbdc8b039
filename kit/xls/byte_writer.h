// Little-endian writing into one growing buffer, with patching of values whose content is known only
// later (record lengths, stream offsets).
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace kit::xls {

// The low byte is written first on any host, so 0x1234 is stored as 34 12.
inline void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void StoreU64(uint8_t* p, uint64_t v) {
    StoreU32(p, static_cast<uint32_t>(v));
    StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}
// The double's bit pattern is copied through memcpy and stored as a little-endian 64-bit integer.
inline void StoreF64(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    StoreU64(p, bits);
}

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    size_t size() const { return out_.size(); }
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) { StoreU16(Grow(2), v); }
    void U32(uint32_t v) { StoreU32(Grow(4), v); }
    void U64(uint64_t v) { StoreU64(Grow(8), v); }
    void F64(double v) { StoreF64(Grow(8), v); }
    void Bytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void Zeros(size_t count) { out_.resize(out_.size() + count, 0); }

    // Overwrites bytes already written at offset `at` without growing the buffer, so `at` plus the
    // value's width must not exceed size().
    void PatchU16(size_t at, uint16_t v) { StoreU16(out_.data() + at, v); }
    void PatchU32(size_t at, uint32_t v) { StoreU32(out_.data() + at, v); }

    std::vector<uint8_t>& buffer() { return out_; }

  private:
    // The new bytes are zero-filled. The returned pointer, like pointers taken through buffer(),
    // is good only until the next write, since resize may reallocate.
    uint8_t* Grow(size_t count) {
        const size_t at = out_.size();
        out_.resize(at + count);
        return out_.data() + at;
    }

    // The writer appends to the caller's vector, which must outlive it.
    std::vector<uint8_t>& out_;
};

}  // namespace kit::xls

/*
 * Computes the 16-byte MD4 digest that the blip store keeps as a picture's identifier.
 * PictureDigest makes a fresh Md4 for each call because Digest adds into the running state and
 * never resets it, so reusing one object would change every later digest. Digest feeds each whole
 * 64-byte block to Block, then pads the rest with 0x80, zeros and the bit length, and reads the
 * state out as little-endian words.
 */
#include "xls/picture_digest.h"

#include <cstring>

namespace kit::xls {

namespace {

// Callers must pass s from 1 to 31, since a shift by 32 is undefined; every shift used here is
// between 3 and 19.
uint32_t Rotate(uint32_t x, int s) {
    return (x << s) | (x >> (32 - s));
}

class Md4 {
  public:
    // The block's bytes are read as sixteen little-endian words. Each step moves the registers one
    // place instead of naming them in turn, so every step updates the same variable.
    void Block(const uint8_t* p) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = static_cast<uint32_t>(p[4 * i]) | (static_cast<uint32_t>(p[4 * i + 1]) << 8) |
                   (static_cast<uint32_t>(p[4 * i + 2]) << 16) | (static_cast<uint32_t>(p[4 * i + 3]) << 24);
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3];
        auto f = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (~x1 & z); };
        auto g = [](uint32_t x1, uint32_t y, uint32_t z) { return (x1 & y) | (x1 & z) | (y & z); };
        auto h = [](uint32_t x1, uint32_t y, uint32_t z) { return x1 ^ y ^ z; };
        constexpr int kS1[4] = {3, 7, 11, 19}, kS2[4] = {3, 5, 9, 13}, kS3[4] = {3, 9, 11, 15};
        for (int i = 0; i < 16; ++i) {
            const uint32_t t = Rotate(a + f(b, c, d) + x[i], kS1[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        constexpr int kOrder2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
        for (int i = 0; i < 16; ++i) {
            const uint32_t t = Rotate(a + g(b, c, d) + x[kOrder2[i]] + 0x5A827999u, kS2[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        constexpr int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        for (int i = 0; i < 16; ++i) {
            const uint32_t t = Rotate(a + h(b, c, d) + x[kOrder3[i]] + 0x6ED9EBA1u, kS3[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        // The block's result is added to the state rather than replacing it, which chains each
        // block to the ones before.
        h_[0] += a, h_[1] += b, h_[2] += c, h_[3] += d;
    }

    std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes) {
        size_t whole = bytes.size() / 64 * 64;
        for (size_t at = 0; at < whole; at += 64) Block(bytes.data() + at);
        uint8_t tail[128] = {};
        const size_t rest = bytes.size() - whole;
        if (rest) std::memcpy(tail, bytes.data() + whole, rest);
        tail[rest] = 0x80;
        // The eight length bytes must fit after the 0x80: a 60-byte input leaves 60 bytes, puts
        // 0x80 at 60, and needs a 128-byte tail with its length of 480 bits at bytes 120 to 127.
        const size_t tailSize = rest < 56 ? 64 : 128;
        const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
        for (int i = 0; i < 8; ++i) tail[tailSize - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
        for (size_t at = 0; at < tailSize; at += 64) Block(tail + at);
        std::array<uint8_t, 16> out{};
        for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(h_[i / 4] >> (8 * (i % 4)));
        return out;
    }

  private:
    // These are the standard MD4 starting values.
    uint32_t h_[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
};

}  // namespace

std::array<uint8_t, 16> PictureDigest(std::span<const uint8_t> bytes) {
    return Md4().Digest(bytes);
}

}  // namespace kit::xls

/*
 * Converts doubles to and from RK numbers, where bit 0 marks division by 100. Bit 1 marks a 30-bit
 * signed integer in the upper bits; without it, those upper 30 bits are the top of a double.
 * EncodeRk tries four forms in order and keeps the first one that decodes to the identical bits.
 */
#include "xls/rk_numbers.h"

#include <cmath>
#include <cstring>

namespace kit::xls {

namespace {

constexpr uint32_t kDividedBy100 = 0x01;
constexpr uint32_t kInteger = 0x02;
constexpr double kIntegerLimit = 536870912.0;  // 2^29

uint64_t Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool Exact(uint32_t rk, double value) {
    // Bits are compared rather than values, so -0.0 is not taken as integer 0 and falls through to
    // the float form.
    return Bits(DecodeRk(rk)) == Bits(value);
}

std::optional<uint32_t> Integer(double value, uint32_t flags) {
    // The negated comparison also rejects NaN. Example: 12.5 is refused here, but its times-100
    // form 1250 gives 1250<<2 | 2 | 1 = 0x138B, which decodes to 1250 / 100.
    if (!(value >= -kIntegerLimit && value < kIntegerLimit) || value != std::floor(value))
        return std::nullopt;
    const auto integer = static_cast<int32_t>(value);
    return (static_cast<uint32_t>(integer) << 2) | kInteger | flags;
}

std::optional<uint32_t> Float(double value, uint32_t flags) {
    const uint64_t bits = Bits(value);
    // Only the top 30 bits of the double survive in an RK, so the low 34 bits must be zero.
    if ((bits & 0x3FFFFFFFFull) != 0) return std::nullopt;
    return static_cast<uint32_t>(bits >> 32) | flags;
}

}  // namespace

double DecodeRk(uint32_t rk) {
    double value;
    if (rk & kInteger) {
        value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & kDividedBy100) ? value / 100 : value;
}

std::optional<uint32_t> EncodeRk(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    for (auto candidate : {Integer(value, 0), Float(value, 0), Integer(value * 100, kDividedBy100),
                           Float(value * 100, kDividedBy100)}) {
        if (candidate && Exact(*candidate, value)) return candidate;
    }
    return std::nullopt;
}

}  // namespace kit::xls

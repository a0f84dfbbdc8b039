#include "xlsx/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kit::xlsx {

namespace {

// Below 10^15 every decimal of up to 15 digits reads back as its own double, so a whole number m with a
// point placed d digits from its end, when it reads back as the value, is the shortest text of it.
constexpr double kLargestMantissa = 1e15;
constexpr int kMostDecimals = 9;
constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

int DigitCount(uint64_t n) {
    int count = 1;
    for (uint64_t limit = 10; n >= limit && count < 19; limit *= 10) ++count;
    return count;
}

// The length of the exponent form of a number of `significant` digits and decimal exponent `exponent`:
// "d.ddde+XX", with at least two exponent digits.
int ExponentFormLength(int significant, int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    return significant + (significant > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
}

// `digits` (no sign) with a point `decimals` digits from its end ("0.05" for 5 and 2).
char* WritePointed(char* out, uint64_t mantissa, int decimals) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, mantissa).ptr;
    const int length = static_cast<int>(end - digits);
    if (length <= decimals) {
        *out++ = '0';
        *out++ = '.';
        for (int i = length; i < decimals; ++i) *out++ = '0';
        for (const char* d = digits; d != end; ++d) *out++ = *d;
        return out;
    }
    const char* point = end - decimals;
    for (const char* d = digits; d != point; ++d) *out++ = *d;
    *out++ = '.';
    for (const char* d = point; d != end; ++d) *out++ = *d;
    return out;
}

}  // namespace

char* WriteNumberText(char* out, double value) {
    if (!std::isfinite(value) || value == 0) return WriteDouble(out, value);
    const double magnitude = std::fabs(value);
    if (magnitude >= kLargestMantissa) return WriteDouble(out, value);

    for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
        const double scaled = magnitude * kPowersOfTen[decimals];
        if (scaled >= kLargestMantissa) break;
        const auto mantissa = static_cast<uint64_t>(scaled);  // below 10^15, so it fits
        if (static_cast<double>(mantissa) != scaled) continue;
        // The scaled value is whole; it stands for the value only if dividing back gives it exactly.
        if (scaled / kPowersOfTen[decimals] != magnitude) break;
        // A decimal ending in 0 is not the shortest text; rounding can make one, so leave it.
        if (decimals > 0 && mantissa % 10 == 0) return WriteDouble(out, value);
        const int digits = DigitCount(mantissa);
        int plainLength = 0;
        int significant = digits;
        int exponent = 0;
        if (decimals == 0) {
            uint64_t rest = mantissa;
            while (rest % 10 == 0) {
                rest /= 10;
                --significant;
            }
            plainLength = digits;
            exponent = digits - 1;
        } else {
            plainLength = (digits > decimals ? digits - decimals : 1) + 1 + decimals;
            exponent = digits - decimals - 1;
        }
        // The exponent form wins only when it is shorter; leave those rare texts to the general way.
        if (ExponentFormLength(significant, exponent) < plainLength) return WriteDouble(out, value);
        if (value < 0) *out++ = '-';
        if (decimals == 0) return std::to_chars(out, out + kMaxDoubleText, mantissa).ptr;
        return WritePointed(out, mantissa, decimals);
    }
    return WriteDouble(out, value);
}

}  // namespace kit::xlsx

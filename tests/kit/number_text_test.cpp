// The quick number text gives exactly the text of WriteDouble for every kind of value: the listed edge
// cases, whole numbers and decimals in sweeps, and doubles of arbitrary bit patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "xlsx/number_text.h"

namespace kit::xlsx {
namespace {

// Both helpers write into a buffer of kMaxDoubleText chars and build the string from what the
// writer reports, so the two writers are compared byte for byte.
std::string Quick(double value) {
    char buffer[kMaxDoubleText];
    return std::string(buffer, WriteNumberText(buffer, value));
}

std::string Reference(double value) {
    char buffer[kMaxDoubleText];
    return std::string(buffer, WriteDouble(buffer, value));
}

TEST(NumberText, EdgeCasesMatchTheGeneralFormatting) {
    // The values sit where formatting can change: tiny and huge magnitudes, 15-digit integers and
    // one past them, 2 to the 53rd, sums carrying binary error, the smallest subnormal and normal
    // doubles, the largest double, both infinities and NaN.
    const double values[] = {0.1,
                             1e-7,
                             1e21,
                             -0.0,
                             0.0,
                             123456789012345,
                             -123456789012345,
                             999999999999999,
                             1e15,
                             1e15 + 1,
                             9007199254740992.0,
                             0.001,
                             0.0001,
                             0.05,
                             1e4,
                             1e5,
                             100,
                             120,
                             1234567,
                             12345.678,
                             -2.5,
                             1.0 / 3,
                             0.1 + 0.2,
                             1.1,
                             45000,
                             99.99,
                             0.123456789,
                             0.1234567891,
                             123456.000001,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) EXPECT_EQ(Quick(value), Reference(value)) << Reference(value);
    EXPECT_EQ(Quick(0.1), "0.1");
    EXPECT_EQ(Quick(123456789012345), "123456789012345");
    // Negative zero prints without its sign.
    EXPECT_EQ(Quick(-0.0), "0");
}

TEST(NumberText, SweepsOfWholeNumbersAndDecimalsMatch) {
    // The sweep covers 120001 integers with ten derived values each. ASSERT stops at the first
    // mismatch and names the integer it came from.
    for (int64_t i = -60000; i <= 60000; ++i) {
        const auto n = static_cast<double>(i);
        const double values[] = {n,       n * 1.25 + 0.5, n / 100, n / 1000, n * 0.37,
                                 n * 1e6, n * 1e9 + 7,    n / 7,   n * 1e-6, n / 1e9};
        for (double value : values) {
            ASSERT_EQ(Quick(value), Reference(value)) << "from " << i;
        }
    }
}

TEST(NumberText, ArbitraryBitPatternsMatch) {
    uint64_t state = 0x243F6A8885A308D3ull;
    for (int i = 0; i < 500000; ++i) {
        // A 64-bit linear congruential step. Copying the state's bits into a double reaches NaN
        // payloads, subnormals and both signs.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double value;
        std::memcpy(&value, &state, sizeof value);
        ASSERT_EQ(Quick(value), Reference(value)) << "bits " << state;
        // A random short decimal: a mantissa of up to 15 digits with 0 to 12 decimals.
        const auto mantissa = static_cast<double>((state >> 11) % 1000000000000000ull);
        const double decimal = mantissa / std::pow(10.0, static_cast<double>((state >> 3) % 13));
        ASSERT_EQ(Quick(decimal), Reference(decimal)) << "decimal from bits " << state;
    }
}

}  // namespace
}  // namespace kit::xlsx

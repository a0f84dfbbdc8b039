// How fmhost prints numbers, texts and containers.
#include "sim/output_format.h"

#include <fmx/sdk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// FormatNumber follows printf %.15g. 0.1 + 0.2 shows as 0.3 because it is cut to 15 significant
// digits, 1e21 switches to exponent form, and the exponent has at least two digits (e-07).
TEST(OutputFormat, NumbersAsPercent15g) {
    struct Case {
        double value;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0"}, Case{3, "3"}, Case{-1.5, "-1.5"}, Case{1e3, "1000"},
                          Case{0.1 + 0.2, "0.3"}, Case{1.0 / 3, "0.333333333333333"}, Case{1e21, "1e+21"},
                          Case{123456789012345678.0, "1.23456789012346e+17"}, Case{2.5e-7, "2.5e-07"},
                          Case{std::numeric_limits<double>::infinity(), "inf"}}) {
        EXPECT_EQ(sim::FormatNumber(c.value), c.shown) << c.value;
        // FormatValue of a number gives exactly what FormatNumber gives.
        EXPECT_EQ(sim::FormatValue(fmwrapper::NumberValue(c.value)), c.shown);
    }
}

// printf itself is the reference: every value, whole or not, of any magnitude and sign, special values
// included, prints as printf's %.15g prints it.
TEST(OutputFormat, NumbersPrintAsPrintfPrintsThem) {
    // The edge values are: both zeros, the edge of 15 digits (999999999999999 and 1e15), 2^53 + 1,
    // which has no exact double, the smallest subnormal, the largest double, infinities and NaNs
    // of both signs, and a 16-digit number with a fraction.
    std::vector<double> values = {-0.0,
                                  1e15,
                                  -1e15,
                                  999999999999999,
                                  -999999999999999,
                                  1e15 - 0.5,
                                  1e16,
                                  9007199254740993.0,
                                  4.9406564584124654e-324,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  0.5,
                                  -123456.75,
                                  1e-5,
                                  1e-4,
                                  123456789012345.6};
    // Whole numbers and fractions across the range, from a fixed sequence.
    uint64_t state = 0x9E3779B97F4A7C15u;
    // A linear congruential sequence with a fixed seed, so every run checks the same 40000 values.
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The top 53 bits divided by 2^53 give a fraction in [0, 1).
        const double unit = static_cast<double>(state >> 11) / static_cast<double>(uint64_t{1} << 53);
        // state % 40 is 0 to 39, so the magnitude runs from 1e-12 to 1e27.
        const double magnitude = std::pow(10.0, static_cast<int>(state % 40) - 12);
        const double value = (i % 2 == 0 ? 1 : -1) * unit * magnitude;
        values.push_back(value);
        // The truncated copy adds a whole number of the same size, so integers are covered as well
        // as fractions.
        values.push_back(std::trunc(value));
    }
    for (const double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15g", value);
        // ASSERT stops at the first mismatch, so one bad rule does not flood the output with
        // thousands of failures.
        ASSERT_EQ(sim::FormatNumber(value), expected) << expected;
    }
}

// A CR becomes the pilcrow U+00B6, which is C2 B6 in UTF-8. A character outside the BMP, a
// surrogate pair in UTF-16, becomes one four-byte sequence.
TEST(OutputFormat, TextsAsUtf8WithCarriageReturnsShownAsPilcrow) {
    EXPECT_EQ(sim::FormatText(u""), "");
    EXPECT_EQ(sim::FormatText(u"Total"), "Total");
    EXPECT_EQ(sim::FormatText(u"a\rb\r"),
              "a\xC2\xB6"
              "b\xC2\xB6");
    EXPECT_EQ(sim::FormatText(u"caf\u00e9 \u20ac \U0001F600"), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(sim::FormatValue(fmwrapper::TextValue(u"x\ry")), "x\xC2\xB6y");
}

TEST(OutputFormat, UntouchedResultSaysSo) {
    // A default fmx_Data is the untouched result.
    EXPECT_EQ(sim::FormatValue(fmx_Data{}), "(no result)");
    // An empty text is a result, not the absence of one.
    EXPECT_EQ(sim::FormatValue(fmwrapper::TextValue(u"")), "");
}

// Streams are listed in order as TYPE=size, and the file name from FNAM comes last.
TEST(OutputFormat, ContainerListsStreamsThenTheFileName) {
    fmx::BinaryData container;
    fmx::Text name;
    name.Assign("logo \xC3\xA9.png", kFmxEncodingUtf8);
    container.AddFNAMData(name);
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    container.Add(fmx::QuadChar('P', 'N', 'G', 'f'), sizeof bytes, bytes);
    container.AddSIZEData(10, 20);

    const fmx_BinaryData& streams = *container.get();
    ASSERT_EQ(streams.streams.size(), 3u);
    // The FNAM and SIZE sizes are read from the streams themselves, because the SDK calls above
    // decide how those streams are encoded.
    const std::string expected = "container FNAM=" + std::to_string(streams.streams[0].bytes.size()) +
                                 " PNGf=5 SIZE=" + std::to_string(streams.streams[2].bytes.size()) +
                                 " logo \xC3\xA9.png";
    EXPECT_EQ(sim::FormatContainer(streams), expected);
    EXPECT_EQ(sim::FormatValue(fmwrapper::ContainerValue(streams)), expected);
    EXPECT_EQ(sim::ContainerFileName(streams), "logo \xC3\xA9.png");
}

TEST(OutputFormat, ContainerWithoutNameOrStreams) {
    fmx::BinaryData container;
    EXPECT_EQ(sim::FormatContainer(*container.get()), "container");
    // A container with no FNAM has no name: nullopt, not an empty string.
    EXPECT_EQ(sim::ContainerFileName(*container.get()), std::nullopt);

    const uint8_t bytes[3] = {9, 9, 9};
    container.Add(fmx::QuadChar('s', 'n', 'd', ' '), sizeof bytes, bytes);
    // The type's trailing space is printed as it stands, giving "snd =3".
    EXPECT_EQ(sim::FormatContainer(*container.get()), "container snd =3");
}

}  // namespace

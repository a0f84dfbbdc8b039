// Numbers and references of cells: the quick reading of short decimals gives the very double the full
// parse gives, bit for bit, and leaves every other spelling to the full parse; the quick reading of
// references answers as the full one.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "model/cell_ref.h"
#include "xlsx/cell_values.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {
namespace {

uint64_t Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The full parse alone, as cell numbers were read before the quick path.
std::optional<double> FullParse(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void ExpectSameAsFullParse(const std::string& text) {
    const std::optional<double> quick = ParseShortDecimal(text);
    if (!quick) return;  // left to the full parse
    const std::optional<double> full = FullParse(text);
    ASSERT_TRUE(full.has_value()) << "'" << text << "' is read quickly but is no number";
    EXPECT_EQ(Bits(*quick), Bits(*full)) << "'" << text << "': " << *quick << " against " << *full;
}

TEST(CellNumbers, ShortDecimalsReadAsTheFullParseReadsThem) {
    const std::string longDigits(400, '9');
    struct Case {
        std::string text;
        bool quick;  // whether the quick path takes it
    };
    const Case cases[] = {
        {"0", true},
        {"-0", true},
        {"42", true},
        {"-42", true},
        {"007", true},
        {"-000.500", true},
        {"1.", true},
        {".5", true},
        {"-.5", true},
        {"0.1", true},
        {"0.3", true},
        {"2.675", true},
        {"1.25", true},
        {"123456789012345", true},
        {"0.000000000000001", true},
        {"0.0000000000000000000001", true},    // 22 places
        {"0.00000000000000000000001", false},  // 23 places
        {"1.0000000000000000000000", false},
        {"9007199254740993", false},  // 16 digits: past the exact range, the full parse rounds it
        {"1234567890123456", false},
        {"0.1234567890123456", false},
        {"1e5", false},
        {"-2.5E-3", false},
        {"1e-400", false},
        {"+1", false},
        {" 1", false},
        {"1 ", false},
        {"", false},
        {"-", false},
        {".", false},
        {"-.", false},
        {"1.2.3", false},
        {"1-", false},
        {"--1", false},
        {"0x10", false},
        {"inf", false},
        {"NaN", false},
        {"1,5", false},
        {longDigits, false},
        {"0." + longDigits, false},
        {std::string(300, '0') + "1", true},  // leading zeros are no digits of the value
        {"0." + std::string(30, '0'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseShortDecimal(c.text).has_value(), c.quick) << "'" << c.text << "'";
        ExpectSameAsFullParse(c.text);
    }
}

// Generated decimals of every length the quick path takes, with the point anywhere, signs and leading
// zeros: the quick and the full parse agree on each.
TEST(CellNumbers, GeneratedDecimalsAgreeBitForBit) {
    std::mt19937_64 random(20240229);
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 15);
        std::string text;
        if (random() % 2) text += '-';
        text.append(random() % 4 == 0 ? random() % 8 : 0, '0');
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: no point
        if (point >= 0) text.insert(text.size() - static_cast<size_t>(point), 1, '.');
        ASSERT_TRUE(ParseShortDecimal(text).has_value()) << text;
        ExpectSameAsFullParse(text);
    }
}

// What a cell number reads as, whichever path takes it: the same as before the quick path.
TEST(CellNumbers, CellNumbersKeepTheirReading) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.5", 1.5},        {"-0", -0.0},      {" 12 ", 12.0},          {"+3", 3.0},
        {"1e-400", 0.0},     {"-1e-400", -0.0}, {"1e400", std::nullopt}, {"INF", std::nullopt},
        {"x", std::nullopt}, {"2.5E3", 2500.0}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = ParseCellNumber(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value) {
            EXPECT_EQ(*value, *c.value) << c.text;
            EXPECT_EQ(std::signbit(*value), std::signbit(*c.value)) << c.text;
        }
    }
}

// Cell references as r attributes give them: the quick reading answers as the full one, on the usual
// spellings and on everything near them.
TEST(CellReferences, QuickReadingAnswersAsTheFullOne) {
    const char* const texts[] = {"A1", "B3",  "Z9",  "AA10", "XFD1",      "XFD1048576",  "XFE1", "A1048577",
                                 "A0", "A01", "a1",  "$A$1", "A$1",       "AAAA1",       "A",    "1",
                                 "",   "A1B", "A-1", "A 1",  "A99999999", "A4294967297", "ZZZ1", "AB12x"};
    for (const char* text : texts) EXPECT_EQ(ParseCellReference(text), ParseCellRef(text)) << text;
    std::mt19937 random(5);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const int letters = static_cast<int>(random() % 5);
        for (int l = 0; l < letters; ++l)
            text += static_cast<char>(random() % 8 == 0 ? 'a' + random() % 26 : 'A' + random() % 26);
        const int digits = static_cast<int>(random() % 9);
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        EXPECT_EQ(ParseCellReference(text), ParseCellRef(text)) << text;
    }
}

}  // namespace
}  // namespace kit::xlsx

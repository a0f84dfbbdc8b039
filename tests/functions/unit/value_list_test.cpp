// The value list text that functions with several results give back.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <string>

#include "functions/value_list.h"

namespace {

using hq::ValueList;

// As the cases show, exponent form starts below 1e-4 and at 1e6 or above. 0.0001 stays fixed but
// 0.00001 becomes 1e-05, and 123456 stays fixed but 1234567 becomes 1.23457e+06 after rounding to
// six digits.
TEST(ValueList, RealsAreWrittenToSixSignificantDigits) {
    const struct {
        double value;
        const char16_t* text;
    } cases[] = {
        {0.5, u"0.5"},
        {0.25, u"0.25"},
        {1234.5678, u"1234.57"},
        {1000000, u"1e+06"},
        {0.00001, u"1e-05"},
        {0.0001, u"0.0001"},
        {123456, u"123456"},
        {1234567, u"1.23457e+06"},
        {-2.5, u"-2.5"},
        {3, u"3"},
        {0, u"0"},
        {1e100, u"1e+100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueList().Real(c.value).str(), c.text) << c.value;
    }
}

TEST(ValueList, ValuesAreJoinedByACarriageReturnWithNothingAfterTheLast) {
    // Empty adds a value with no text, so a leading Empty gives a leading carriage return.
    // Separators go only between values, and Flag writes 1 or 0.
    EXPECT_EQ(ValueList().Empty().Integer(255).Integer(0).Integer(128).str(), u"\r255\r0\r128");
    EXPECT_EQ(ValueList().Flag(true).Real(0.25).str(), u"1\r0.25");
    // The 32-bit minimum must come through intact, sign included.
    EXPECT_EQ(ValueList().Flag(false).Integer(-2147483648LL).str(), u"0\r-2147483648");
    EXPECT_EQ(ValueList().Text(u"Calibri").Integer(11).str(), u"Calibri\r11");
}

TEST(ValueList, TextsAreCopiedUnchangedAndNoneIsAnEmptyValue) {
    const char16_t* none = nullptr;
    // A null text is an empty value, just like Empty. Carriage returns, quotes and semicolons
    // inside a text are copied without escaping, and a non-BMP character keeps its surrogate pair.
    EXPECT_EQ(ValueList().Text(none).Integer(4).str(), u"\r4");
    EXPECT_EQ(ValueList().Text(u"a\rb; \"c\"").Integer(1).str(), u"a\rb; \"c\"\r1");
    EXPECT_EQ(ValueList().Text(u"\u65e5\u672c\U0001F600").str(), u"\u65e5\u672c\U0001F600");
}

TEST(ValueList, NumbersIgnoreTheProcessLocale) {
    // A locale with grouping and a decimal comma must not reach the list.
    struct Grouping : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet created with new. The previous global locale is
    // restored before the expectation, so a failing check does not leave the changed locale for
    // later tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    const std::u16string text = ValueList().Real(1234.5).Integer(1234567).str();
    std::locale::global(previous);
    EXPECT_EQ(text, u"1234.5\r1234567");
}

}  // namespace

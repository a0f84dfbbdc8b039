// Calculation values: how the host's argument vector reads each kind of value as text, number,
// boolean and container, the result setters, and FixPt.
#include <fmwrapper/host.h>
#include <fmx/sdk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The container gets an FNAM stream holding the name and a FILE stream of three bytes, two streams
// in all; the underlying struct is returned by value so it outlives the wrapper destroyed on
// return.
fmx_BinaryData FileContainer(const std::u16string& name) {
    fmx::BinaryData container;
    fmx::Text text;
    text.AssignWide(name.c_str());
    container.AddFNAMData(text);
    container.Add(fmx::QuadChar('F', 'I', 'L', 'E'), 3, "xyz");
    return *container.get();
}

// One argument read every way a getter can: nullopt where the host refuses the conversion.
struct Reading {
    std::u16string text;
    // Left empty when AtAsNumber throws HostError for the value.
    std::optional<double> number;
    bool boolean;
    // The stream count of the value's container reading; zero for every non-container case below.
    int32_t streams;
};

// The value is wrapped as the only element of a vector and read with all four getters in turn; a
// refused number conversion must carry kFmxErrorOther, or the EXPECT fails, and it leaves number
// empty.
Reading ReadArgument(const fmx_Data& value) {
    fmx_DataVect args;
    args.values.push_back(value);
    const fmx::DataVect vect(&args);
    Reading reading;
    reading.text = vect.AtAsText(0)->units;
    try {
        reading.number = vect.AtAsNumber(0).AsFloat();
    } catch (const fmx::HostError& error) {
        EXPECT_EQ(error.code(), kFmxErrorOther);
    }
    reading.boolean = vect.AtAsBoolean(0);
    reading.streams = fmx::BinaryData(vect.AtAsBinaryData(0)).GetCount();
    return reading;
}

// The nonzero numbers here read true and zero reads false; a text reads as the number it begins
// with, so "  -3.5e2kg" gives -350 and true, while "abc" and "" refuse a number and read false; a
// named file container reads as its file name with two streams and true, and an empty container or
// empty value reads as empty text, no number and false.
TEST(FmwrapperValues, ArgumentConversionsFollowTheHostsRules) {
    struct Case {
        const char* what;
        fmx_Data value;
        Reading expected;
    };
    const std::vector<Case> cases = {
        {"integer", fmwrapper::NumberValue(17), {u"17", 17, true, 0}},
        {"real", fmwrapper::NumberValue(-2.5), {u"-2.5", -2.5, true, 0}},
        {"zero", fmwrapper::NumberValue(0), {u"0", 0, false, 0}},
        {"numeric text", fmwrapper::TextValue(u"42"), {u"42", 42, true, 0}},
        {"text leading number", fmwrapper::TextValue(u"  -3.5e2kg"), {u"  -3.5e2kg", -350, true, 0}},
        {"text zero", fmwrapper::TextValue(u"0.0"), {u"0.0", 0, false, 0}},
        {"text without number", fmwrapper::TextValue(u"abc"), {u"abc", std::nullopt, false, 0}},
        {"empty text", fmwrapper::TextValue(u""), {u"", std::nullopt, false, 0}},
        {"container",
         fmwrapper::ContainerValue(FileContainer(u"photo.png")),
         {u"photo.png", std::nullopt, true, 2}},
        {"container without name",
         fmwrapper::ContainerValue(fmx_BinaryData{}),
         {u"", std::nullopt, false, 0}},
        {"empty value", fmx_Data{}, {u"", std::nullopt, false, 0}},
    };
    for (const Case& c : cases) {
        const Reading reading = ReadArgument(c.value);
        EXPECT_EQ(reading.text, c.expected.text) << c.what;
        EXPECT_EQ(reading.number, c.expected.number) << c.what;
        EXPECT_EQ(reading.boolean, c.expected.boolean) << c.what;
        EXPECT_EQ(reading.streams, c.expected.streams) << c.what;
    }
}

// Up to fifteen significant digits: 1/3 shows fifteen threes, 0.1 + 0.2 rounds to 0.3, and
// 123456789012345678 becomes 123456789012346000 without an exponent; the exponent form appears at
// 1e21 and for -1.5e-8 but not for 1e-7, negative zero prints as 0, and infinity and NaN print as
// "?".
TEST(FmwrapperValues, NumbersReadAsTextInTheirShortestDecimalForm) {
    struct Case {
        double number;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {0.1 + 0.2, u"0.3"},
        {1.0 / 3.0, u"0.333333333333333"},
        {-0.0, u"0"},
        {1234567.0, u"1234567"},
        {100, u"100"},
        {123456789012345678.0, u"123456789012346000"},
        {1e21, u"1e+21"},
        {-1.5e-8, u"-1.5e-8"},
        {0.0000001, u"0.0000001"},
        {2147483647.0, u"2147483647"},
        {std::numeric_limits<double>::infinity(), u"?"},
        {std::nan(""), u"?"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmwrapper::NumberToText(c.number), c.text) << c.number;
}

// Leading whitespace including \r and \t is skipped, a sign and a point on either side of the
// digits are taken, and reading stops at the first character that cannot continue the number; an
// exponent with no digits is dropped, so "2e+" gives 2, while no digit at all, an overflow such as
// 1e999, or a non-ASCII digit gives nullopt.
TEST(FmwrapperValues, TextsReadAsTheNumberTheyBeginWith) {
    struct Case {
        std::u16string text;
        std::optional<double> number;
    };
    const std::vector<Case> cases = {
        {u"12", 12},
        {u"+12", 12},
        {u"\r\t 7", 7},
        {u".5", 0.5},
        {u"5.", 5},
        {u"2e", 2},
        {u"2e+", 2},
        {u"1E3x", 1000},
        {u"12abc34", 12},
        {u"-", std::nullopt},
        {u".", std::nullopt},
        {u"abc12", std::nullopt},
        {u"e5", std::nullopt},
        {u"1e999", std::nullopt},
        {u"\x0661", std::nullopt},  // Arabic-Indic one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fmwrapper::TextToNumber(c.text), c.number) << fmwrapper::Utf16ToUtf8(c.text);
    }
}

// A one-element vector refuses index 1 in every getter, and a vector wrapping null refuses even
// Size, each as HostError.
TEST(FmwrapperValues, IndexPastTheEndIsRefused) {
    fmx_DataVect args;
    args.values.push_back(fmwrapper::NumberValue(1));
    const fmx::DataVect vect(&args);
    EXPECT_EQ(vect.Size(), 1u);
    EXPECT_THROW(vect.AtAsText(1), fmx::HostError);
    EXPECT_THROW(vect.AtAsNumber(1), fmx::HostError);
    EXPECT_THROW(vect.AtAsBoolean(1), fmx::HostError);
    EXPECT_THROW(vect.AtAsBinaryData(1), fmx::HostError);
    EXPECT_THROW(fmx::DataVect(nullptr).Size(), fmx::HostError);
}

// Each argument keeps its own converted views, so the text of argument 0 still reads 1.25 after
// argument 1 has been read as both number and text.
TEST(FmwrapperValues, ConvertedValuesStayValidWhileOtherArgumentsAreRead) {
    fmx_DataVect args;
    args.values.push_back(fmwrapper::NumberValue(1.25));
    args.values.push_back(fmwrapper::TextValue(u"8"));
    const fmx::DataVect vect(&args);
    const fmx_Text* first = vect.AtAsText(0);
    const fmx::FixPtRef second = vect.AtAsNumber(1);
    const fmx_Text* secondText = vect.AtAsText(1);
    EXPECT_EQ(first->units, u"1.25");
    EXPECT_EQ(second.AsLong(), 8);
    EXPECT_EQ(secondText->units, u"8");
}

TEST(FmwrapperValues, ACopiedValueReadsAsAnotherKindOnItsOwn) {
    fmx_DataVect args;
    args.values.push_back(fmwrapper::NumberValue(1.5));
    const fmx::DataVect vect(&args);
    const fmx_Text* original = vect.AtAsText(0);
    EXPECT_EQ(original->units, u"1.5");

    // A copy converts into views of its own: reading it leaves the original's pointer as it was.
    fmx_DataVect copies;
    copies.values.push_back(args.values[0]);
    // Changing the copy to 7 would show through original too if the two shared one text view.
    copies.values[0].number.value = 7;
    const fmx_Text* copied = fmx::DataVect(&copies).AtAsText(0);
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->units, u"7");
    EXPECT_EQ(original->units, u"1.5");

    // A value assigned another one keeps its views where they are; the next read fills them anew.
    args.values[0] = fmwrapper::TextValue(u"42 apples");
    // The leading-number rule reads 42 from "42 apples".
    EXPECT_EQ(vect.AtAsNumber(0).AsLong(), 42);
    args.values[0] = fmwrapper::NumberValue(0.25);
    // The same pointer as the first read, though two other values have been assigned since.
    EXPECT_EQ(vect.AtAsText(0), original);
    EXPECT_EQ(original->units, u"0.25");
}

// Each setter sets kind and nativeType together and clears what the previous kind held: the number
// leaves no streams, and the number set after the text leaves no text units.
TEST(FmwrapperValues, SettersReplaceTheWholeValueWithItsNativeType) {
    fmx_Data result = fmwrapper::ContainerValue(FileContainer(u"old.bin"));
    fmx::Data data(&result);

    fmx::FixPt number;
    number.AssignDouble(2.5);
    EXPECT_TRUE(data.SetAsNumber(number));
    EXPECT_EQ(result.kind, fmx_Data::Kind::Number);
    EXPECT_EQ(result.nativeType, kFmxDataNumber);
    EXPECT_EQ(result.number.value, 2.5);
    EXPECT_TRUE(result.container.streams.empty());

    fmx::Text text;
    text.Assign("done", kFmxEncodingUtf8);
    EXPECT_TRUE(data.SetAsText(text, fmx::Locale()));
    EXPECT_EQ(result.kind, fmx_Data::Kind::Text);
    EXPECT_EQ(result.nativeType, kFmxDataText);
    EXPECT_EQ(result.text.units, u"done");
    EXPECT_EQ(fmwrapper::DataAsText(result), u"done");

    fmx::BinaryData container;
    container.Add(fmx::QuadChar('P', 'N', 'G', 'f'), 2, "\x89P");
    // SetBinaryData answers 0 on success; the single stream checked below shows the later Add did
    // not reach the result.
    EXPECT_EQ(data.SetBinaryData(container, true), 0);
    container.Add(fmx::QuadChar('F', 'I', 'L', 'E'), 1, "z");  // the result holds a copy
    EXPECT_EQ(result.kind, fmx_Data::Kind::Container);
    EXPECT_EQ(result.nativeType, kFmxDataBinary);
    ASSERT_EQ(result.container.streams.size(), 1u);
    EXPECT_EQ(result.container.streams[0].bytes, (std::vector<uint8_t>{0x89, 'P'}));

    // A number set over a text keeps nothing of the text, and its precision is the number's own.
    EXPECT_TRUE(data.SetAsText(text, fmx::Locale()));
    // Built with precision 4 so a precision taken from the FixPt can be told apart from any other.
    fmx::FixPt precise(0, 4);
    precise.AssignDouble(-7.75);
    EXPECT_TRUE(data.SetAsNumber(precise));
    EXPECT_EQ(result.kind, fmx_Data::Kind::Number);
    EXPECT_EQ(result.number.value, -7.75);
    EXPECT_EQ(result.number.precision, 4);
    EXPECT_TRUE(result.text.units.empty());
    EXPECT_EQ(fmwrapper::DataAsText(result), u"-7.75");
}

// Without a locale the call answers false with kFmxErrorOther, and the result keeps its kind and
// value, number 9.
TEST(FmwrapperValues, SetAsTextRequiresALocaleAndKeepsTheOldValueWhenRefused) {
    fmx_Data result = fmwrapper::NumberValue(9);
    fmx::Text text;
    text.Assign("x", kFmxEncodingUtf8);
    fmx_ErrorRecord err{1, 0};
    EXPECT_FALSE(FM_Data_SetAsText(&result, text.get(), nullptr, kFmxDataText, &err));
    EXPECT_EQ(err.code, kFmxErrorOther);
    EXPECT_EQ(result.kind, fmx_Data::Kind::Number);
    EXPECT_EQ(result.number.value, 9);
}

// AsLong cuts the fraction toward zero (2.9 to 2, -2.9 to -2), clamps values outside int32,
// negative infinity included, to the nearest limit, and gives 0 for NaN; 2147483647.9 truncates to
// exactly the maximum.
TEST(FmwrapperValues, FixPtAsLongTruncatesTowardZeroAndSaturates) {
    struct Case {
        double value;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.9, 2147483647},
        {3e9, std::numeric_limits<int32_t>::max()},
        {-3e9, std::numeric_limits<int32_t>::min()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::min()},
        {std::nan(""), 0},
    };
    fmx::FixPt number;
    for (const Case& c : cases) {
        number.AssignDouble(c.value);
        EXPECT_EQ(number.AsLong(), c.expected) << c.value;
    }
    // The two-argument constructor takes the value and then the precision: -7 with precision 16.
    const fmx::FixPt constructed(-7, 16);
    EXPECT_EQ(constructed.AsFloat(), -7.0);
    EXPECT_EQ(constructed.get()->precision, 16);
}

}  // namespace

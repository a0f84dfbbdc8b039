// Argument getters (defaults whatever the host reports) and result setters.
#include <shell/params.h>
#include <shell/results.h>

#include <functional>

#include "shell_test_support.h"

namespace hq::test {
namespace {

using ParamsTest = ShellTest;
using ResultsTest = ShellTest;

// Every call up to `calls` of the getter may fail with either host code; each must give `expected`.
template <class Getter, class Value>
void ExpectDefaultUnderEveryFault(Getter getter, int32_t calls, const Value& expected) {
    for (int32_t code : {1, 2}) {
        for (int32_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE(testing::Message() << "call " << n << " fails with " << code);
            fmwrapper::FailNthCall(n, code);
            EXPECT_EQ(getter(), expected);
            fmwrapper::ClearFaults();
        }
    }
}

TEST_F(ParamsTest, NumbersAndFlagsReadTheArgument) {
    const Args args({fmwrapper::NumberValue(42), fmwrapper::NumberValue(2.5), fmwrapper::NumberValue(1)});
    EXPECT_EQ(ParamAsLong(args.view(), 0, -9), 42);
    EXPECT_EQ(ParamAsDouble(args.view(), 1, -9), 2.5);
    EXPECT_TRUE(ParamAsBool(args.view(), 2, false));
}

TEST_F(ParamsTest, MissingArgumentGivesTheDefaultAndRecordsNothing) {
    const Args args({fmwrapper::NumberValue(42)});
    SetLastErrorCode(0);
    EXPECT_EQ(ParamAsLong(args.view(), 1, 7), 7);
    EXPECT_EQ(ParamAsDouble(args.view(), 1, 0.25), 0.25);
    EXPECT_TRUE(ParamAsBool(args.view(), 1, true));
    EXPECT_EQ(ParamAsWide(args.view(), 1), u"");
    EXPECT_EQ(ParamAsUtf8(args.view(), 1, "book.xls"), "book.xls");
    EXPECT_EQ(ThreadLastError().code, 0);
    EXPECT_EQ(ThreadLastError().message, "");
}

// The call's arguments are read with their size already known, so each fault lands on one of the
// getter's own host calls.
TEST_F(ParamsTest, HostFailuresGiveTheDefault) {
    const Args args({fmwrapper::NumberValue(42), fmwrapper::TextValue(u"Sheet1")});
    const Arguments call(args.view());
    // AtAsNumber, AsLong / AsFloat; AtAsBoolean.
    ExpectDefaultUnderEveryFault([&] { return ParamAsLong(call, 0, -5); }, 2, -5);
    ExpectDefaultUnderEveryFault([&] { return ParamAsDouble(call, 0, -0.5); }, 2, -0.5);
    ExpectDefaultUnderEveryFault([&] { return ParamAsBool(call, 0, false); }, 1, false);
    // Text constructor, AtAsText, SetText, GetSize, GetUnicode (the Text's delete comes last).
    ExpectDefaultUnderEveryFault([&] { return ParamAsWide(call, 1); }, 5, std::u16string());
    // Text constructor, AtAsText, SetText: the default.
    ExpectDefaultUnderEveryFault([&] { return ParamAsUtf8(call, 1, "fallback"); }, 3,
                                 std::string("fallback"));
    EXPECT_EQ(ParamAsLong(call, 0, -5), 42);
    EXPECT_EQ(ParamAsWide(call, 1), u"Sheet1");
    EXPECT_EQ(ParamAsUtf8(call, 1, "fallback"), "Sheet1");
}

TEST_F(ParamsTest, Utf8ConversionFailureGivesTheEmptyText) {
    const Args args({fmwrapper::TextValue(u"Sheet1")});
    const Arguments call(args.view());
    for (int32_t code : {1, 2}) {
        for (int32_t n : {4, 5}) {  // GetSize, GetBytes (after the Text, AtAsText, SetText)
            SCOPED_TRACE(testing::Message() << "call " << n << " fails with " << code);
            fmwrapper::FailNthCall(n, code);
            EXPECT_EQ(ParamAsUtf8(call, 0, "fallback"), "");
            fmwrapper::ClearFaults();
        }
    }
}

// The size is asked once per call; an absent argument then costs no host call, and a present one only
// the getter's own.
TEST_F(ParamsTest, TheSizeIsAskedOnceAndAnAbsentArgumentCostsNoHostCall) {
    const Args args({fmwrapper::NumberValue(42)});
    uint64_t before = fmwrapper::CallCount();
    const Arguments call(args.view());
    EXPECT_EQ(fmwrapper::CallCount() - before, 1u);
    EXPECT_EQ(call.Count(), 1u);

    before = fmwrapper::CallCount();
    EXPECT_EQ(ParamAsLong(call, 1, 7), 7);
    EXPECT_EQ(ParamAsDouble(call, 2, 0.5), 0.5);
    EXPECT_TRUE(ParamAsBool(call, 3, true));
    EXPECT_EQ(ParamAsWide(call, 4), u"");
    EXPECT_EQ(ParamAsUtf8(call, 5, "x"), "x");
    EXPECT_EQ(call.Count(), 1u);
    EXPECT_EQ(fmwrapper::CallCount() - before, 0u);

    EXPECT_EQ(ParamAsLong(call, 0, 7), 42);
    EXPECT_EQ(fmwrapper::CallCount() - before, 2u);  // AtAsNumber, AsLong
}

// When the host cannot tell the size, the call goes on: each argument is asked for, and the host's
// own answer decides between the value and the default. Only a getter that needs the size itself
// (the bytes of a container) asks again and meets the host's failure.
TEST_F(ParamsTest, WithoutTheSizeTheHostAnswersForEachArgument) {
    const Args args({fmwrapper::NumberValue(42)});
    fmwrapper::FailNthCall(1, 2);
    const Arguments call(args.view());
    fmwrapper::ClearFaults();
    EXPECT_EQ(ParamAsLong(call, 0, 7), 42);
    EXPECT_EQ(ParamAsLong(call, 1, 7), 7);
    EXPECT_EQ(ParamAsWide(call, 1), u"");
    EXPECT_EQ(call.Count(), 1u);

    fmwrapper::FailNthCall(1, 2);
    const Arguments failing(args.view());
    fmwrapper::FailNthCall(1, 1);
    EXPECT_THROW(failing.Count(), std::bad_alloc);
    fmwrapper::ClearFaults();
}

TEST_F(ParamsTest, WideTextEndsAtTheFirstNul) {
    const Args args({fmwrapper::TextValue(std::u16string(u"ab\0cd", 5)), fmwrapper::TextValue(u"")});
    EXPECT_EQ(ParamAsWide(args.view(), 0), u"ab");
    EXPECT_EQ(ParamAsWide(args.view(), 1), u"");
}

TEST_F(ParamsTest, Utf8KeepsEveryByteOfLongAndNonBmpTexts) {
    const std::u16string ideographs(1000, u'\u6F22');
    const std::u16string nonBmp = u"\U0001F600a\U00020000";
    const Args args({fmwrapper::TextValue(ideographs), fmwrapper::TextValue(nonBmp)});

    const std::string cjk = ParamAsUtf8(args.view(), 0, "");
    ASSERT_EQ(cjk.size(), 3000u);
    EXPECT_EQ(cjk.substr(0, 3), "\xE6\xBC\xA2");
    EXPECT_EQ(cjk.substr(2997), "\xE6\xBC\xA2");

    EXPECT_EQ(ParamAsUtf8(args.view(), 1, ""),
              "\xF0\x9F\x98\x80"
              "a"
              "\xF0\xA0\x80\x80");
}

TEST_F(ResultsTest, NumberResult) {
    for (double value : {2.5, 17.0, -1.0, 0.0}) {
        Result result;
        SetResultNumber(value, result.data);
        EXPECT_EQ(result.raw.kind, fmx_Data::Kind::Number);
        EXPECT_EQ(result.raw.number.value, value);
        EXPECT_EQ(result.raw.nativeType, kFmxDataNumber);
    }
}

TEST_F(ResultsTest, TextResultsEndAtTheFirstZero) {
    Result wide;
    SetResultWide(std::u16string(u"ab\0cd", 5), wide.data);
    EXPECT_EQ(wide.raw.kind, fmx_Data::Kind::Text);
    EXPECT_EQ(wide.raw.text.units, u"ab");
    EXPECT_EQ(wide.raw.nativeType, kFmxDataText);

    Result utf8;
    SetResultUtf8("\xE6\xBC\xA2 ok", utf8.data);
    EXPECT_EQ(utf8.raw.text.units, u"\u6F22 ok");

    Result bytes;
    SetResultBytesAsText(Bytes(std::string("abc\0def", 7)), bytes.data);
    EXPECT_EQ(bytes.raw.kind, fmx_Data::Kind::Text);
    EXPECT_EQ(bytes.raw.text.units, u"abc");

    Result owned;
    char* text = new char[4]{'a', 'b', 'c', '\0'};
    SetResultUtf8Ptr(text, owned.data);  // freed by the setter
    EXPECT_EQ(owned.raw.text.units, u"abc");
}

TEST_F(ResultsTest, NativeAndCodeFormsAnswerCodesForHostFailures) {
    Result result;
    EXPECT_EQ(SetResultNative("1.5", result.data), 0);
    EXPECT_EQ(result.raw.text.units, u"1.5");

    using Setter = std::function<int16_t(fmx::Data&)>;
    const Setter setters[] = {[](fmx::Data& d) { return SetResultNative("x", d); },
                              [](fmx::Data& d) { return SetResultWideCode(u"x", d); }};
    for (const Setter& setter : setters) {
        for (auto [hostCode, expected] : {std::pair{1, 7}, std::pair{2, -1}}) {
            // Text constructor, assignment, Locale constructor, SetAsText.
            for (int32_t n = 1; n <= 4; ++n) {
                SCOPED_TRACE(testing::Message() << "call " << n << " fails with " << hostCode);
                Result failed;
                fmwrapper::FailNthCall(n, hostCode);
                EXPECT_EQ(setter(failed.data), expected);
                fmwrapper::ClearFaults();
                EXPECT_EQ(failed.raw.kind, fmx_Data::Kind::Empty);
            }
        }
    }
}

TEST_F(ResultsTest, PlainSettersPassHostFailuresOn) {
    Result result;
    fmwrapper::FailNthCall(1, 1);
    EXPECT_THROW(SetResultNumber(1, result.data), std::bad_alloc);
    fmwrapper::FailNthCall(1, 2);
    EXPECT_THROW(SetResultWide(u"x", result.data), std::runtime_error);
    fmwrapper::FailNthCall(2, 2);
    EXPECT_THROW(SetResultUtf8("x", result.data), std::runtime_error);
    fmwrapper::ClearFaults();
    EXPECT_EQ(result.raw.kind, fmx_Data::Kind::Empty);
}

}  // namespace
}  // namespace hq::test

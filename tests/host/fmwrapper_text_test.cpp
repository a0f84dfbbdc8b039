// Text through the SDK classes over the host's implementation: UTF-8 in and out, buffer limits,
// searching and editing at the edges.
#include <fmwrapper/host.h>
#include <fmx/sdk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Units(const fmx::Text& text) {
    return text.get()->units;
}

void SetUnits(fmx::Text& text, const std::u16string& units) {
    text.AssignWide(units.c_str());
}

// The bytes GetBytes writes for the whole text into a buffer of bufferSize bytes, read up to the
// first zero byte or the buffer's end; the bytes past bufferSize are checked to stay untouched.
std::string BytesOf(const fmx::Text& text, uint32_t bufferSize, uint32_t position = 0,
                    uint32_t count = kFmxTextEnd) {
    std::vector<char> buffer(bufferSize + 8, '#');
    text.GetBytes(buffer.data(), bufferSize, position, count, kFmxEncodingUtf8);
    for (size_t i = bufferSize; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '#') << "wrote past the buffer at " << i;
    std::string bytes;
    for (size_t i = 0; i < bufferSize && buffer[i] != '\0'; ++i) bytes.push_back(buffer[i]);
    return bytes;
}

const std::string kEuro = "\xE2\x82\xAC";      // U+20AC, three bytes
const std::string kClef = "\xF0\x9D\x84\x9E";  // U+1D11E, four bytes, a surrogate pair
const std::u16string kClefUnits = u"\xD834\xDD1E";

TEST(FmwrapperText, AssignUtf8KeepsCharactersOutsideTheBasicPlane) {
    fmx::Text text;
    text.Assign(("a" + kClef + kEuro).c_str(), kFmxEncodingUtf8);
    EXPECT_EQ(Units(text), u"a" + kClefUnits + u"\x20AC");
    EXPECT_EQ(text.GetSize(), 4u);
    // Native texts are UTF-8 here as well.
    text.Assign(kClef.c_str(), kFmxEncodingNative);
    EXPECT_EQ(Units(text), kClefUnits);
}

TEST(FmwrapperText, AssignReplacesEachInvalidUtf8SequenceWithOneReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const std::vector<Case> cases = {
        {"a\x80"
         "b",
         u"a\xFFFD"
         "b"},                                              // stray continuation byte
        {"\xC0\xAF", u"\xFFFD\xFFFD"},                      // overlong '/', C0 is never a lead byte
        {"\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // past U+10FFFF
        {"\xE2\x82"
         "x",
         u"\xFFFD"
         "x"},                        // truncated sequence, then a valid byte
        {"\xF0\x9D\x84", u"\xFFFD"},  // truncated at the end
        {"\xFF", u"\xFFFD"},
    };
    fmx::Text text;
    for (const Case& c : cases) {
        text.Assign(c.bytes.c_str(), kFmxEncodingUtf8);
        EXPECT_EQ(Units(text), c.units) << "input of " << c.bytes.size() << " bytes";
    }
}

TEST(FmwrapperText, AssignRefusesUnknownEncodingAndKeepsTheText) {
    fmx::Text text;
    text.Assign("kept", kFmxEncodingUtf8);
    EXPECT_THROW(text.Assign("x", 7), fmx::HostError);
    EXPECT_EQ(Units(text), u"kept");
}

TEST(FmwrapperText, GetBytesWritesUtf8WithinTheBuffer) {
    fmx::Text text;
    text.Assign(("ab" + kEuro + kClef + "z").c_str(), kFmxEncodingUtf8);  // 2 + 3 + 4 + 1 = 10 bytes
    struct Case {
        uint32_t bufferSize;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, ""},
        {1, "a"},
        {2, "ab"},
        {4, "ab"},  // the euro sign needs three bytes, only two are left: stop before it
        {5, "ab" + kEuro},
        {8, "ab" + kEuro},  // the pair needs four bytes, three are left
        {9, "ab" + kEuro + kClef},
        {10, "ab" + kEuro + kClef + "z"},
        {11, "ab" + kEuro + kClef + "z"},
        {31, "ab" + kEuro + kClef + "z"},  // the buffer TextToUtf8 reserves: 3 units each + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesOf(text, c.bufferSize), c.expected) << "buffer " << c.bufferSize;
}

TEST(FmwrapperText, GetBytesAddsAZeroByteOnlyWhenThereIsRoom) {
    fmx::Text text;
    text.Assign("abc", kFmxEncodingUtf8);
    char exact[4] = {'#', '#', '#', '#'};
    text.GetBytes(exact, 3, 0, kFmxTextEnd, kFmxEncodingUtf8);
    EXPECT_EQ(std::string(exact, 4), "abc#");
    char roomy[5] = {'#', '#', '#', '#', '#'};
    text.GetBytes(roomy, 5, 0, kFmxTextEnd, kFmxEncodingUtf8);
    EXPECT_EQ(std::string(roomy, 5), std::string("abc\0#", 5));
}

TEST(FmwrapperText, GetBytesTakesItsRangeInUtf16Units) {
    fmx::Text text;
    SetUnits(text, u"x" + kClefUnits + u"yz");  // units: x, high, low, y, z
    EXPECT_EQ(BytesOf(text, 20, 1, 2), kClef);
    EXPECT_EQ(BytesOf(text, 20, 3), "yz");
    EXPECT_EQ(BytesOf(text, 20, 3, 100), "yz");  // the count is cut at the end
    EXPECT_EQ(BytesOf(text, 20, 9), "");         // a start past the end gives nothing
    // A range that splits the pair leaves a lone surrogate, which reads as U+FFFD.
    EXPECT_EQ(BytesOf(text, 20, 0, 2), "x\xEF\xBF\xBD");
    EXPECT_EQ(BytesOf(text, 20, 2, 2), "\xEF\xBF\xBDy");
}

TEST(FmwrapperText, GetUnicodeCopiesExactlyTheRangeOrRefuses) {
    fmx::Text text;
    SetUnits(text, u"hello");
    std::u16string buffer(8, u'#');
    text.GetUnicode(buffer.data(), 1, 3);
    EXPECT_EQ(buffer, u"ell#####");
    text.GetUnicode(buffer.data(), 2, kFmxTextEnd);
    EXPECT_EQ(buffer, u"llo#####");
    std::u16string untouched(8, u'#');
    EXPECT_THROW(text.GetUnicode(untouched.data(), 3, 3), fmx::HostError);
    EXPECT_THROW(text.GetUnicode(untouched.data(), 6, 0), fmx::HostError);
    EXPECT_EQ(untouched, std::u16string(8, u'#'));
    text.GetUnicode(untouched.data(), 5, 0);  // the empty range at the end is fine
}

TEST(FmwrapperText, FindGivesTheFirstPositionAtOrAfterTheStart) {
    fmx::Text text;
    SetUnits(text, u"abcabc");
    struct Case {
        std::u16string search;
        uint32_t start;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {u"abc", 0, 0},         {u"abc", 1, 3},
        {u"abc", 3, 3},         {u"abc", 4, kFmxTextEnd},
        {u"c", 5, 5},           {u"c", 6, kFmxTextEnd},
        {u"x", 0, kFmxTextEnd}, {u"abcabcd", 0, kFmxTextEnd},
        {u"", 0, kFmxTextEnd},  {u"a", kFmxTextEnd, kFmxTextEnd},
    };
    fmx::Text search;
    for (const Case& c : cases) {
        SetUnits(search, c.search);
        EXPECT_EQ(text.Find(search, c.start), c.expected)
            << "search of " << c.search.size() << " units from " << c.start;
    }
}

TEST(FmwrapperText, DeleteTextRemovesTheRangeAndIgnoresAStartPastTheEnd) {
    struct Case {
        uint32_t start;
        uint32_t count;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {0, 2, u"cdef"},       {2, kFmxTextEnd, u"ab"},     {4, 100, u"abcd"},
        {6, 1, u"abcdef"},     {7, kFmxTextEnd, u"abcdef"}, {0, 0, u"abcdef"},
        {0, kFmxTextEnd, u""},
    };
    fmx::Text text;
    for (const Case& c : cases) {
        SetUnits(text, u"abcdef");
        text.DeleteText(c.start, c.count);
        EXPECT_EQ(Units(text), c.expected) << "delete " << c.count << " from " << c.start;
    }
}

TEST(FmwrapperText, SetTextAndAppendTextTakeAClampedRange) {
    fmx::Text source;
    SetUnits(source, u"abcdef");
    fmx::Text text;
    text.SetText(source.get());
    EXPECT_EQ(Units(text), u"abcdef");
    text.SetText(source.get(), 4, 10);
    EXPECT_EQ(Units(text), u"ef");
    text.AppendText(source.get(), 1, 2);
    EXPECT_EQ(Units(text), u"efbc");
    text.AppendText(source.get(), 9, kFmxTextEnd);
    EXPECT_EQ(Units(text), u"efbc");
    text.SetText(source.get(), 6, kFmxTextEnd);
    EXPECT_EQ(Units(text), u"");
}

TEST(FmwrapperText, SetTextAndAppendTextFromTheTextItself) {
    fmx::Text text;
    SetUnits(text, u"abcd");
    text.AppendText(text.get());
    EXPECT_EQ(Units(text), u"abcdabcd");
    text.SetText(text.get(), 2, 3);
    EXPECT_EQ(Units(text), u"cda");
}

TEST(FmwrapperText, AssignWideStopsAtTheFirstZeroUnit) {
    fmx::Text text;
    const char16_t units[] = {u'a', u'b', 0, u'c', 0};
    text.AssignWide(units);
    EXPECT_EQ(Units(text), u"ab");
    text.AssignUnicode(kClefUnits.c_str());
    EXPECT_EQ(Units(text), kClefUnits);
}

TEST(FmwrapperText, NullPointersAreRefusedWithCodeTwo) {
    fmx::Text text;
    fmx_ErrorRecord err{1, 0};
    FM_Text_Assign(text.get(), nullptr, kFmxEncodingUtf8, &err);
    EXPECT_EQ(err.code, kFmxErrorOther);
    err = {1, 0};
    FM_Text_AssignWide(nullptr, u"x", &err);
    EXPECT_EQ(err.code, kFmxErrorOther);
    err = {1, 0};
    EXPECT_EQ(FM_Text_GetSize(nullptr, &err), 0u);
    EXPECT_EQ(err.code, kFmxErrorOther);
    err = {1, 0};
    EXPECT_EQ(FM_Text_Find(text.get(), nullptr, 0, &err), kFmxTextEnd);
    EXPECT_EQ(err.code, kFmxErrorOther);
    err = {1, 0};
    FM_Text_GetBytes(text.get(), nullptr, 4, 0, kFmxTextEnd, kFmxEncodingUtf8, &err);
    EXPECT_EQ(err.code, kFmxErrorOther);
    // A successful call clears a code the caller left in the record.
    err = {1, 2};
    FM_Text_Assign(text.get(), "ok", kFmxEncodingUtf8, &err);
    EXPECT_EQ(err.code, kFmxErrorOk);
}

TEST(FmwrapperText, Utf8ConversionsRoundTripEveryPlane) {
    const std::string utf8 = "A" + kEuro + kClef + "\xF4\x8F\xBF\xBF";  // up to U+10FFFF
    const std::u16string utf16 = fmwrapper::Utf8ToUtf16(utf8);
    EXPECT_EQ(utf16.size(), 1u + 1u + 2u + 2u);
    EXPECT_EQ(fmwrapper::Utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(fmwrapper::Utf16ToUtf8(u"\xDC00x\xD800"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace

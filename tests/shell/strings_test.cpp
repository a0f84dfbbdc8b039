// GetString answers, the about text's processing and cutting, and the parts of a function's entry.
#include <resources/string_table.h>
#include <shell/registration.h>
#include <shell/strings.h>

#include <array>

#include "shell_test_support.h"

namespace hq::test {
namespace {

using StringsTest = ShellTest;

constexpr size_t kBufferUnits = 1024;
constexpr char16_t kFill = u'x';

// Sends GetString through the entry point into a buffer prefilled with kFill.
std::array<char16_t, kBufferUnits> GetString(uint64_t id, uint64_t size) {
    std::array<char16_t, kBufferUnits> buffer;
    buffer.fill(kFill);
    fmx_CallBlock block = MakeBlock(kFmxSelectorGetString);
    block.parameter1 = id;
    block.parameter2 = 3081;
    block.parameter3 = size;
    block.result = reinterpret_cast<uint64_t>(buffer.data());
    HandleExternCall(&block, {});
    EXPECT_EQ(block.result, reinterpret_cast<uint64_t>(buffer.data()));
    return buffer;
}

std::u16string Text(const std::array<char16_t, kBufferUnits>& buffer) {
    return std::u16string(buffer.data());
}

// The about entry's second line, as the table holds it.
std::u16string AboutDescriptionLine() {
    const std::u16string entry = FindStringResource(65000);
    return entry.substr(entry.find(u'\n') + 1);
}

TEST_F(StringsTest, AboutTextGetsVersionAndCrLf) {
    ASSERT_EQ(gPlugin, nullptr);  // GetString needs nothing from Init
    const std::u16string about = Text(GetString(129, kBufferUnits));
    EXPECT_EQ(about, u"Version: 1.5\r\n" + AboutDescriptionLine());
    for (size_t i = 0; i < about.size(); ++i) {
        if (about[i] == u'\n') {
            EXPECT_TRUE(i > 0 && about[i - 1] == u'\r') << "bare line feed at " << i;
        }
    }
    EXPECT_EQ(about.find(u"\r\r"), std::u16string::npos);
}

TEST_F(StringsTest, AboutTextIsCutToTheBufferBeforeAndAfterProcessing) {
    struct Case {
        uint64_t size;
        std::u16string expected;
    };
    const Case cases[] = {
        {1, u""},
        {8, u"Version"},          // cut to 7 units first: no "%@" left, nothing replaced
        {11, u"Version: %"},      // half a placeholder is not a placeholder
        {12, u"Version: 1."},     // replaced, then cut again to size - 1
        {14, u"Version: 1.5\r"},  // "Version: %@\n" becomes "Version: 1.5\r\n", cut after the CR
        {15, u"Version: 1.5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto buffer = GetString(129, c.size);
        EXPECT_EQ(Text(buffer), c.expected);
        EXPECT_EQ(buffer[c.size], kFill) << "wrote past the host's buffer";
    }
}

TEST_F(StringsTest, FixedEntries) {
    struct Case {
        uint64_t id;
        std::u16string expected;
    };
    const Case cases[] = {
        {128, u"HalvonQuelt"}, {131, u"Hvqt1nnYYnn"},
        {1, u"Hvqt1nnYYnn"},   {132, FindStringResource(132)},
        {10, u"QT_Version"},   {0x100 + 128, u"HalvonQuelt"},  // the id is read as a byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Text(GetString(c.id, kBufferUnits)), c.expected);
    }
    EXPECT_EQ(std::u16string(FindStringResource(132)).rfind(u"http", 0), 0u);
}

TEST_F(StringsTest, NothingIsWrittenForAnIdWithoutEntryOrAnEmptyBuffer) {
    ASSERT_EQ(FindStringResource(2), nullptr);
    auto buffer = GetString(2, kBufferUnits);
    EXPECT_EQ(buffer[0], kFill);

    buffer = GetString(128, 0);
    EXPECT_EQ(buffer[0], kFill);

    fmx_CallBlock block = MakeBlock(kFmxSelectorGetString);
    block.parameter1 = 128;
    block.parameter3 = 64;
    block.result = 0;  // no buffer at all
    HandleExternCall(&block, {});
    EXPECT_EQ(block.result, 0u);
}

TEST_F(StringsTest, EntryOfAnyIdIsCutLikeAStringResource) {
    std::array<char16_t, 6> buffer;
    buffer.fill(kFill);
    EXPECT_EQ(LoadResourceString(128, buffer.data(), 5), 0);
    EXPECT_EQ(std::u16string(buffer.data()), u"Halv");
    EXPECT_EQ(buffer[5], kFill);

    buffer.fill(kFill);
    LoadResourceString(65000, buffer.data(), 5);  // the about entry is processed whoever asks
    EXPECT_EQ(std::u16string(buffer.data()), u"Vers");
}

TEST_F(StringsTest, FunctionTextParts) {
    struct Case {
        uint32_t id;
        int32_t part;
        std::u16string expected;
    };
    const std::u16string addSheet = u"QT_Book_AddSheet ( book ; name { ; sheet } )";
    const Case cases[] = {
        {1604, kFunctionName, u"QT_Book_AddSheet"}, {1604, kFunctionPrototype, addSheet},
        {1604, kFunctionDescription, addSheet},     {10, kFunctionName, u"QT_Version"},
        {5000, kFunctionName, u"QT_k_COLOR_BLACK"}, {2, kFunctionName, u""},  // no entry: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " part " << c.part);
        fmx::Text text;
        LoadFunctionText(c.id, text, c.part);
        std::u16string units(text.GetSize(), u'\0');
        if (!units.empty()) text.GetUnicode(units.data(), 0, static_cast<uint32_t>(units.size()));
        EXPECT_EQ(units, c.expected);
    }
}

TEST_F(StringsTest, ReplaceAll) {
    struct Case {
        std::u16string text, search, replacement, expected;
    };
    const Case cases[] = {
        {u"a\nb\n", u"\n", u"\r\n", u"a\r\nb\r\n"},
        {u"\n\n", u"\n", u"\r\n", u"\r\n\r\n"},
        {u"aa", u"a", u"aa", u"aaaa"},  // the replacement holds the search: no endless loop
        {u"abcabc", u"bc", u"", u"aa"},
        {u"none", u"x", u"y", u"none"},
        {u"keep", u"", u"y", u"keep"},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        ReplaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
}  // namespace hq::test

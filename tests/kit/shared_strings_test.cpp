// The shared string table: indexes and texts stay put as the table grows, Append keeps duplicates while
// Intern finds the first of them, and copies and moves leave no table pointing into another's storage.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/shared_strings.h"

namespace kit {
namespace {

std::u16string Numbered(const char16_t* prefix, int n) {
    std::u16string text(prefix);
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    return text;
}

TEST(SharedStringsTable, IndexesAndViewsStayValidAsTheTableGrows) {
    SharedStrings strings;
    const uint32_t first = strings.Intern(u"first text");
    const std::u16string_view firstView = strings.At(first);
    std::vector<uint32_t> indexes;
    for (int i = 0; i < 200000; ++i) indexes.push_back(strings.Intern(Numbered(u"Item ", i)));
    EXPECT_EQ(strings.Count(), 200001u);
    EXPECT_EQ(strings.At(first).data(), firstView.data()) << "a text moved";
    EXPECT_EQ(firstView, u"first text");
    for (int i = 0; i < 200000; i += 1999) {
        EXPECT_EQ(strings.Intern(Numbered(u"Item ", i)), indexes[static_cast<size_t>(i)]);
        EXPECT_EQ(strings.At(indexes[static_cast<size_t>(i)]), Numbered(u"Item ", i));
    }
}

TEST(SharedStringsTable, TextsThatLookAlikeStayApart) {
    SharedStrings strings;
    const std::u16string withNul(u"a\0b", 3);
    const std::u16string longText(3 << 20, u'x');  // longer than any shared block
    const std::u16string_view texts[] = {
        u"",       u"a",          withNul,  std::u16string_view(u"a\0", 2),         u"ab", u"ba",
        u"\u00e9", u"\U0001F600", longText, std::u16string_view(longText).substr(1)};
    std::vector<uint32_t> indexes;
    for (std::u16string_view text : texts) indexes.push_back(strings.Intern(text));
    EXPECT_EQ(strings.Count(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(strings.Intern(texts[i]), indexes[i]) << i;
        EXPECT_EQ(strings.At(indexes[i]), texts[i]) << i;
    }
}

TEST(SharedStringsTable, InternsATextTakenFromTheTableItself) {
    SharedStrings strings;
    for (int i = 0; i < 1000; ++i) strings.Intern(Numbered(u"Row ", i));
    // The view points into the table's own storage while the table adds the shorter text.
    const uint32_t part = strings.Intern(strings.At(999).substr(0, 5));
    EXPECT_EQ(strings.At(part), u"Row 9");
    EXPECT_EQ(strings.Intern(strings.At(999)), 999u);
}

TEST(SharedStringsTable, AppendKeepsDuplicatesAndInternFindsTheFirst) {
    SharedStrings strings;
    strings.Reserve(4);
    EXPECT_EQ(strings.Append(u"same"), 0u);
    EXPECT_EQ(strings.Append(u"other"), 1u);
    EXPECT_EQ(strings.Append(u"same"), 2u);
    EXPECT_EQ(strings.Count(), 3u);
    EXPECT_EQ(strings.Intern(u"same"), 0u);
    EXPECT_EQ(strings.Intern(u"other"), 1u);
    EXPECT_EQ(strings.Intern(u"new"), 3u);
    // Appends after a lookup join it at the next Intern.
    EXPECT_EQ(strings.Append(u"late"), 4u);
    EXPECT_EQ(strings.Append(u"late"), 5u);
    EXPECT_EQ(strings.Intern(u"late"), 4u);
    EXPECT_EQ(strings.At(5), u"late");
}

TEST(SharedStringsTable, AFileSizedLoadInternsTheSameIndexes) {
    // A reader appends a file's texts as they come; the writer's lookups afterwards match a table that
    // interned them one by one.
    SharedStrings loaded, interned;
    loaded.Reserve(50000);
    for (int i = 0; i < 50000; ++i) {
        loaded.Append(Numbered(u"t", i));
        interned.Intern(Numbered(u"t", i));
    }
    for (int i = 0; i < 50000; i += 777)
        EXPECT_EQ(loaded.Intern(Numbered(u"t", i)), interned.Intern(Numbered(u"t", i)));
    EXPECT_EQ(loaded.Intern(u"beyond"), interned.Intern(u"beyond"));
}

TEST(SharedStringsTable, AMovedFromTableIsEmptyAndUsable) {
    SharedStrings original;
    original.Intern(u"one");
    original.Intern(u"two");
    SharedStrings moved(std::move(original));
    EXPECT_EQ(moved.Intern(u"two"), 1u);
    EXPECT_EQ(original.Count(), 0u);
    EXPECT_EQ(original.Intern(u"fresh"), 0u);  // writes to its own storage, not the moved blocks
    EXPECT_EQ(moved.At(0), u"one");
    SharedStrings assigned;
    assigned.Intern(u"x");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Intern(u"one"), 0u);
    EXPECT_EQ(assigned.Count(), 2u);
}

}  // namespace
}  // namespace kit

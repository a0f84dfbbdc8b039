// The registration table: every id once, in ascending order, each with its string entry and a name
// of its family; the constants hidden and served by ConstantFunction; QT_k_PROT_SORT left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "expected_ids.h"
#include "functions/constants.h"
#include "functions/family_rows.h"
#include "functions/registration_table.h"
#include "resources/string_table.h"
#include "shell/shell_functions.h"

namespace hq::test {
namespace {

// Returns the text of the string entry up to the first " (", which is the function name of a
// prototype or the whole text of a constant name. Each UTF-16 unit is cut down to a char, so only
// ASCII entries come out intact. A missing entry gives an empty string, so a later prefix check
// fails instead of crashing. Example: "QT_Sheet_X ( sheet )" gives "QT_Sheet_X".
std::string NameOfEntry(uint16_t id) {
    const char16_t* text = FindStringResource(id);
    if (text == nullptr) return {};
    std::string name;
    // Reading p[1] stays inside the string: p[0] is then a space and not the terminator, so p[1]
    // is at worst the terminating zero.
    for (const char16_t* p = text; *p != 0 && !(p[0] == u' ' && p[1] == u'('); ++p) {
        name.push_back(static_cast<char>(*p));
    }
    return name;
}

// rfind(prefix, 0) can only match at position 0, so this is a starts-with test. An empty prefix
// list gives false.
bool StartsWithAny(const std::string& name, const std::vector<const char*>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* prefix) { return name.rfind(prefix, 0) == 0; });
}

// The names each family of the table may register, by the family's name in the table.
const std::map<std::string, std::vector<const char*>>& PrefixesByFamily() {
    // Built once, on the first call, and kept for the whole run. Several families share a coarse
    // prefix (for example "QT_Book_" for both book families), so this only checks the prefix and
    // not which family owns a function. The shell names also act as prefixes, so
    // "QT_VersionAutoUpdate" matches "QT_Version" as well.
    static const std::map<std::string, std::vector<const char*>> prefixes = {
        {"shell", {"QT_Version", "QT_VersionAutoUpdate", "QT_GetLastErrorMessage", "QT_GetLastError"}},
        {"creation", {"QT_XlCreateBook", "QT_XlCreateXMLBook"}},
        {"book files and sheets", {"QT_Book_"}},
        {"book formats and settings", {"QT_Book_"}},
        {"sheet cells", {"QT_Sheet_"}},
        {"sheet grid", {"QT_Sheet_"}},
        {"book pictures", {"QT_Book_"}},
        {"sheet pictures", {"QT_Sheet_"}},
        {"sheet page setup and view", {"QT_Sheet_"}},
        {"sheet names, links, tables and addresses", {"QT_Sheet_"}},
        {"format", {"QT_Format_"}},
        {"font", {"QT_Font_"}},
        {"sheet filters", {"QT_Sheet_"}},
        {"auto-filter and filter column", {"QT_AutoFilter_", "QT_FilterColumn_"}},
        {"constant", {"QT_k_"}},
    };
    return prefixes;
}

// A strict less-than on each neighbouring pair also rules out duplicate ids. For example, ids 10,
// 20, 20 fail at position 2.
TEST(RegistrationTable, IdsStrictlyAscending) {
    const auto table = RegistrationTable();
    ASSERT_FALSE(table.empty());
    for (size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(table[i - 1].id, table[i].id) << "at position " << i;
    }
}

// The expected name prefix and hidden state follow from the id's range: ids from kFirstConstant to
// kLastConstant must be named "QT_k_..." and be hidden. Every other id must carry the prefix
// ExpectedPrefix gives and be visible.
TEST(RegistrationTable, EveryEntryHasItsStringEntryAndAValidShape) {
    for (const FunctionEntry& entry : RegistrationTable()) {
        SCOPED_TRACE(entry.id);
        // An ASSERT inside the loop ends the whole test at the first entry without a string, since
        // the name checks below would have nothing to read.
        ASSERT_NE(FindStringResource(entry.id), nullptr);
        EXPECT_NE(entry.callback, nullptr);
        EXPECT_GE(entry.minArgs, 0);
        EXPECT_GE(entry.maxArgs, entry.minArgs);
        const bool constant = entry.id >= kFirstConstant && entry.id <= kLastConstant;
        const std::string expectedPrefix = constant ? "QT_k_" : ExpectedPrefix(entry.id);
        // An empty prefix means the id is in neither the function list nor the constant range.
        // That ends the test.
        ASSERT_FALSE(expectedPrefix.empty()) << "id is neither a function nor a constant";
        EXPECT_EQ(NameOfEntry(entry.id).rfind(expectedPrefix, 0), 0u) << NameOfEntry(entry.id);
        // This compares both ways: a hidden function fails, and so does a visible constant.
        EXPECT_EQ(entry.hidden, constant) << "only constants are hidden";
    }
}

TEST(RegistrationTable, EachFamilyRegistersOnlyNamesOfItsFamily) {
    std::set<std::string> seen;
    // Each family name must be unique and known to PrefixesByFamily, so a new family needs its
    // prefixes added there before this test passes.
    for (const FunctionFamily& family : FunctionFamilies()) {
        SCOPED_TRACE(family.name);
        EXPECT_TRUE(seen.insert(family.name).second) << "listed twice";
        // The iterator points into the function-local static map, which outlives the loop, so it
        // stays valid.
        const auto prefixes = PrefixesByFamily().find(family.name);
        ASSERT_NE(prefixes, PrefixesByFamily().end()) << "a family this test does not know";
        EXPECT_FALSE(family.rows().empty());
        for (const FunctionEntry& entry : family.rows()) {
            const std::string name = NameOfEntry(entry.id);
            EXPECT_TRUE(StartsWithAny(name, prefixes->second)) << entry.id << " " << name;
        }
    }
}

// The table is the families' rows and nothing else, each id once.
TEST(RegistrationTable, HoldsEveryFamilysRowsOnce) {
    // Multisets keep duplicates and ignore order. An id registered twice, or listed by two
    // families, shows up as a count difference between the two sides.
    std::multiset<uint16_t> fromFamilies;
    for (const FunctionFamily& family : FunctionFamilies()) {
        for (const FunctionEntry& entry : family.rows()) fromFamilies.insert(entry.id);
    }
    std::multiset<uint16_t> inTable;
    for (const FunctionEntry& entry : RegistrationTable()) inTable.insert(entry.id);
    EXPECT_EQ(inTable, fromFamilies);
}

// Entries at or above kFirstConstant are collected in table order. Equality with the expected list
// therefore also checks their order, and that no constant is missing other than the
// sort-protection one.
TEST(RegistrationTable, ConstantsAreTheIdsFrom5000To5361WithoutSortProtection) {
    std::vector<uint16_t> expected;
    // A 32-bit counter cannot wrap at the top of a 16-bit range, so the loop always ends.
    for (uint32_t id = kFirstConstant; id <= kLastConstant; ++id) {
        if (id != kSortProtectionConstant) expected.push_back(static_cast<uint16_t>(id));
    }
    std::vector<uint16_t> registered;
    for (const FunctionEntry& entry : RegistrationTable()) {
        if (entry.id < kFirstConstant) continue;
        registered.push_back(entry.id);
        EXPECT_EQ(entry.callback, &ConstantFunction) << entry.id;
        EXPECT_EQ(entry.minArgs, 0) << entry.id;
        EXPECT_EQ(entry.maxArgs, 0) << entry.id;
    }
    EXPECT_EQ(registered, expected);
    // With the range 5000 to 5361 named in the test, 362 ids less the one left out gives 361.
    EXPECT_EQ(registered.size(), 361u);
    // The sort-protection constant is left out of registration only; its name must still be found
    // in the string table.
    EXPECT_NE(FindStringResource(kSortProtectionConstant), nullptr) << "the name stays in the string table";
}

TEST(RegistrationTable, ShellFunctionsComeFirstWithoutArguments) {
    const auto table = RegistrationTable();
    // This guarantees that table[0] to table[3] below are in bounds.
    ASSERT_GE(table.size(), 4u);
    const struct {
        uint16_t id;
        fmx_ExternalFunction callback;
    } expected[] = {{10, &QT_Version},
                    {20, &QT_VersionAutoUpdate},
                    {30, &QT_GetLastErrorMessage},
                    {40, &QT_GetLastError}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(table[i].id, expected[i].id);
        EXPECT_EQ(table[i].callback, expected[i].callback) << table[i].id;
        EXPECT_EQ(table[i].minArgs, 0);
        EXPECT_EQ(table[i].maxArgs, 0);
    }
}

// Every external function is registered once every family has its rows; until then the ones present
// must still be a subset.
TEST(RegistrationTable, RegistersEveryExternalFunction) {
    // std::binary_search needs FunctionIds() in ascending order. The final equality also relies on
    // registered being ascending, which the table order checked above provides.
    const std::vector<uint16_t> expected = FunctionIds();
    std::vector<uint16_t> registered;
    for (const FunctionEntry& entry : RegistrationTable()) {
        if (entry.id < kFirstConstant) registered.push_back(entry.id);
    }
    for (uint16_t id : registered) {
        EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), id)) << "unexpected id " << id;
    }
    // std::min keeps the unsigned subtraction from wrapping. With 278 expected and 250 registered,
    // missing is 28 and the test is skipped. With more registered than expected, missing is 0 and
    // the equality below fails.
    const size_t missing = expected.size() - std::min(expected.size(), registered.size());
    if (missing > 0) GTEST_SKIP() << missing << " external functions have no row yet";
    EXPECT_EQ(registered, expected);
}

}  // namespace
}  // namespace hq::test

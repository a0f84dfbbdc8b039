// The string table's content: fixed texts, one well-formed prototype per external function, one name
// per constant, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>

#include "expected_ids.h"
#include "resources/string_table.h"

namespace hq::test {
namespace {

// The entry as ASCII text; fails the test on a missing entry or a character outside printable ASCII
// (line feed allowed), which would mean the UTF-16 data is garbled.
std::string AsciiEntry(uint32_t id) {
    // Uses EXPECT rather than ASSERT because ASSERT only works in functions returning void. On a
    // missing entry the caller gets an empty string, and its own comparison then fails with its
    // own message.
    const char16_t* text = FindStringResource(id);
    EXPECT_NE(text, nullptr) << "no entry " << id;
    if (text == nullptr) return {};
    std::string ascii;
    for (const char16_t* p = text; *p != 0; ++p) {
        // Checking every unit, rather than stopping at the first bad one, reports every garbled
        // unit of the entry.
        EXPECT_TRUE((*p >= 0x20 && *p < 0x7F) || *p == u'\n') << "entry " << id << " unit " << int(*p);
        ascii.push_back(static_cast<char>(*p));
    }
    return ascii;
}

// When there is no " (", find gives npos and substr(0, npos) returns the whole text. So a bare
// name such as "QT_Version", or a constant name, comes back unchanged.
std::string NameOf(const std::string& prototype) {
    return prototype.substr(0, prototype.find(" ("));
}

TEST(StringEntries, FixedTexts) {
    // Ids 1 and 131 must hold the same text. The texts are compared as given and not interpreted
    // here.
    EXPECT_EQ(AsciiEntry(1), "Hvqt1nnYYnn");
    EXPECT_EQ(AsciiEntry(131), "Hvqt1nnYYnn");
    EXPECT_EQ(AsciiEntry(128), "HalvonQuelt");
    const std::string help = AsciiEntry(132);
    // The help entry must begin with the secure web scheme and contain no space anywhere.
    EXPECT_EQ(help.rfind("https://", 0), 0u) << help;
    EXPECT_EQ(help.find(' '), std::string::npos) << help;
}

TEST(StringEntries, AboutTextIsVersionLineThenOneDescriptionLine) {
    const std::string about = AsciiEntry(65000);
    const std::string firstLine = "Version: %@\n";
    ASSERT_EQ(about.rfind(firstLine, 0), 0u) << about;
    // Everything after the fixed first line must be a single non-empty line, so the about text has
    // exactly two lines.
    const std::string description = about.substr(firstLine.size());
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(description.find('\n'), std::string::npos) << "one line only: " << description;
    EXPECT_EQ(about.find('\r'), std::string::npos) << "line ends are made CR LF when loaded, not stored";
    EXPECT_NE(description.find("FileMaker"), std::string::npos) << description;
    EXPECT_NE(description.find("spreadsheet"), std::string::npos) << description;
}

// Name, then " ( ", arguments separated by " ; ", an optional tail in braces, " )"; or the name alone.
bool IsWellFormedPrototype(const std::string& text) {
    // A name, then an optional part: " ( " with one identifier, more identifiers each after " ; ",
    // an optional brace tail " { ; id ... }", and " )". At least one plain argument must come
    // before the tail, and the tail must come last. Example: "QT_Book_AddSheet ( book ; name { ;
    // sheet } )" parses as the name, " ( book", " ; name", " { ; sheet }" and " )".
    static const std::regex grammar(R"(QT_[A-Za-z0-9_]+)"
                                    R"(( \( [A-Za-z_][A-Za-z0-9_]*( ; [A-Za-z_][A-Za-z0-9_]*)*)"
                                    R"(( \{ ; [A-Za-z_][A-Za-z0-9_]*( ; [A-Za-z_][A-Za-z0-9_]*)* \})? \))?)");
    return std::regex_match(text, grammar);
}

TEST(StringEntries, PrototypeGrammarRejectsMalformedTexts) {
    EXPECT_TRUE(IsWellFormedPrototype("QT_Book_AddSheet ( book ; name { ; sheet } )"));
    EXPECT_TRUE(IsWellFormedPrototype("QT_Version"));
    // Each text breaks one rule: no closing parenthesis, no space after "(", a trailing ";", a '|'
    // character, no space after ';', the brace tail first, the brace tail not last, and empty
    // parentheses.
    for (const char* bad : {"QT_Book_AddSheet ( book ; name { ; sheet } ", "QT_Book_AddSheet (book ; name)",
                            "QT_Book_AddSheet ( book ; name ; )", "QT_Book_AddSheet ( book | help )",
                            "QT_Book_AddSheet ( book ;name )", "QT_Book_AddSheet ( { ; book } ; name )",
                            "QT_Book_AddSheet ( book { ; name } ; sheet )", "QT_Book_AddSheet ( )"}) {
        EXPECT_FALSE(IsWellFormedPrototype(bad)) << bad;
    }
}

// The getter of 1625 is stored with "{;" where every other prototype has "{ ;". The text is kept as
// the host has always shown it; the grammar check reads it with the usual spacing.
constexpr uint16_t kGetPictureId = 1625;
constexpr const char* kGetPictureText = "QT_Book_GetPicture ( book ; index {; filename } )";

TEST(StringEntries, EveryFunctionHasAWellFormedPrototypeNamedForItsFamily) {
    const std::vector<uint16_t> ids = FunctionIds();
    // The count pins the list of external functions, so adding or removing one means changing this
    // number.
    ASSERT_EQ(ids.size(), 278u);
    for (uint16_t id : ids) {
        SCOPED_TRACE(id);
        std::string prototype = AsciiEntry(id);
        if (id == kGetPictureId) {
            ASSERT_EQ(prototype, kGetPictureText);
            // The ASSERT_EQ above guarantees "{;" is present, so find never returns npos here.
            // Only the local copy is respaced.
            prototype.replace(prototype.find("{;"), 2, "{ ;");
        }
        EXPECT_TRUE(IsWellFormedPrototype(prototype)) << prototype;
        EXPECT_EQ(prototype.find('|'), std::string::npos) << prototype;
        EXPECT_LT(prototype.size(), 4096u) << "registration reads at most 4095 units";

        const std::string name = NameOf(prototype);
        const std::string prefix = ExpectedPrefix(id);
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name << " should start with " << prefix;
        // Family functions take their object's handle first, named after the family; the six others
        // take no argument and show no parentheses.
        if (prefix.back() == '_') {
            // Drops "QT_" (three characters) and the trailing '_' (one more), then lowercases. For
            // example, "QT_Book_" gives "book" and "QT_FilterColumn_" gives "filtercolumn". The
            // space after the family name means the first argument must be exactly that word.
            std::string family = prefix.substr(3, prefix.size() - 4);
            std::transform(family.begin(), family.end(), family.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_EQ(prototype.rfind(name + " ( " + family + " ", 0), 0u) << prototype;
        } else {
            // Here the expected prefix must itself be the whole prototype, with no argument list.
            EXPECT_EQ(prototype, prefix);
        }
    }
}

// One family of constants: the name prefix they share and their inclusive id range.
struct ConstantGroup {
    const char* prefix;
    uint16_t first;
    uint16_t last;
};

TEST(StringEntries, EveryConstantHasItsGroupsName) {
    const ConstantGroup groups[] = {
        {"QT_k_COLOR_", 5000, 5059},         {"QT_k_NUMFORMAT_", 5060, 5095},
        {"QT_k_ALIGNH_", 5096, 5103},        {"QT_k_ALIGNV_", 5104, 5108},
        {"QT_k_BORDERSTYLE_", 5109, 5122},   {"QT_k_BORDERDIAGONAL_", 5123, 5126},
        {"QT_k_FILLPATTERN_", 5127, 5145},   {"QT_k_SCRIPT_", 5146, 5148},
        {"QT_k_UNDERLINE_", 5149, 5153},     {"QT_k_PAPER_", 5154, 5270},
        {"QT_k_SHEETTYPE_", 5271, 5273},     {"QT_k_CELLTYPE_", 5274, 5279},
        {"QT_k_ERRORTYPE_", 5280, 5287},     {"QT_k_PICTURETYPE_", 5288, 5295},
        {"QT_k_SHEETSTATE_", 5296, 5298},    {"QT_k_SCOPE_", 5299, 5300},
        {"QT_k_POSITION_", 5301, 5303},      {"QT_k_FILTER_", 5304, 5311},
        {"QT_k_OPERATOR_", 5312, 5317},      {"QT_k_PROT_", 5318, 5334},
        {"QT_k_IERR_", 5335, 5342},          {"QT_k_VALIDATION_TYPE_", 5343, 5350},
        {"QT_k_VALIDATION_OP_", 5351, 5358}, {"QT_k_VALIDATION_ERRSTYLE_", 5359, 5361},
    };
    // Capitals, digits and underscores; a lower-case x only between digits (QT_k_PAPER_10x14).
    const std::regex constantName(R"(QT_k_[A-Z][A-Z0-9]*(_([A-Z0-9]+|[0-9]+x[0-9]+))+)");
    // Each group must start one past the previous group's last id. For example, COLOR ends at
    // 5059, so NUMFORMAT must start at 5060. The final check then proves the groups cover the
    // constants with no gap or overlap.
    uint16_t expectedFirst = kFirstConstant;
    for (const ConstantGroup& group : groups) {
        EXPECT_EQ(group.first, expectedFirst) << "groups cover the ids without gaps";
        expectedFirst = group.last + 1;
        for (uint32_t id = group.first; id <= group.last; ++id) {
            const std::string name = AsciiEntry(id);
            EXPECT_EQ(name.rfind(group.prefix, 0), 0u) << id << " " << name;
            // Something must follow the group prefix. The regex below also requires at least one
            // "_segment" after the first word.
            EXPECT_GT(name.size(), std::string(group.prefix).size()) << id;
            EXPECT_TRUE(std::regex_match(name, constantName)) << id << " " << name;
        }
    }
    EXPECT_EQ(expectedFirst, kLastConstant + 1);

    // These pin exact texts at group edges and at unusual names, including 5331, which is not
    // registered but must keep its name.
    const std::pair<uint16_t, const char*> samples[] = {
        {5000, "QT_k_COLOR_BLACK"},
        {5059, "QT_k_COLOR_AUTO"},
        {5082, "QT_k_NUMFORMAT_CUSTOM_MDYYYY_HMM"},
        {5083, "QT_k_NUMFORMAT_NUMBER_SEP_NEGBRA"},
        {5170, "QT_k_PAPER_10x14"},
        {5201, "QT_k_PAPER_ENVELOPE_INVITE"},
        {5202, "QT_k_PAPER_US_LETTER_EXTRA"},
        {5270, "QT_k_PAPER_PRC_ENVELOPE10_ROTATED"},
        {5330, "QT_k_PROT_SEL_LOCKED_CELLS"},
        {5331, "QT_k_PROT_SORT"},
        {5332, "QT_k_PROT_AUTOFILTER"},
        {5361, "QT_k_VALIDATION_ERRSTYLE_INFORMATION"},
    };
    for (const auto& [id, name] : samples) EXPECT_EQ(AsciiEntry(id), name) << id;
}

// Function names and constant names share one namespace. NameOf drops the arguments, so two
// prototypes with the same name and different arguments still count as a duplicate.
TEST(StringEntries, NamesAreUnique) {
    std::set<std::string> seen;
    std::vector<uint16_t> ids = FunctionIds();
    for (uint32_t id = kFirstConstant; id <= kLastConstant; ++id) ids.push_back(static_cast<uint16_t>(id));
    for (uint16_t id : ids) {
        const std::string name = NameOf(AsciiEntry(id));
        EXPECT_TRUE(seen.insert(name).second) << "name used twice: " << name << " (id " << id << ")";
    }
}

TEST(StringEntries, NoEntryBesideTheKnownIds) {
    std::set<uint32_t> known = {1, 128, 131, 132, 65000};
    for (uint16_t id : FunctionIds()) known.insert(id);
    for (uint32_t id = kFirstConstant; id <= kLastConstant; ++id) known.insert(id);
    // Covers every 16-bit id plus 0x10000, one past the 16-bit range. The call after the loop
    // checks an id far outside it.
    for (uint32_t id = 0; id <= 0x10000; ++id) {
        if (!known.contains(id)) {
            EXPECT_EQ(FindStringResource(id), nullptr) << id;
        }
    }
    EXPECT_EQ(FindStringResource(0xFFFFFFFFu), nullptr);
}

}  // namespace
}  // namespace hq::test

// The function table: consistent as data, right about the facts the file formats fix, and in step with
// xlrd's own table of BIFF8 function indexes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "formula/formula.h"
#include "formula_test_peers.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

// Only the three class letters R, V and A pass. Any other character fails, including their
// lowercase forms.
bool IsClass(char c) {
    return c == 'R' || c == 'V' || c == 'A';
}

// Walks every entry once and uses the two sets to catch a name or a BIFF index that appears twice.
// Entries with a negative biffId skip every index check and only need an empty class list.
TEST(FormulaFunctionTable, IsConsistentData) {
    std::set<std::string_view> names;
    std::set<int> ids;
    for (const FunctionInfo& info : AllFunctions()) {
        SCOPED_TRACE(std::string(info.name));
        EXPECT_TRUE(names.insert(info.name).second) << "name twice";
        // Names may hold no lowercase ASCII letter. Digits, dots and other characters pass.
        for (char c : info.name) EXPECT_FALSE(c >= 'a' && c <= 'z');
        EXPECT_LE(info.minArgs, info.maxArgs);
        EXPECT_TRUE(IsClass(info.resultClass));
        EXPECT_TRUE(info.filePrefix.empty() || info.filePrefix == "_xlfn." ||
                    info.filePrefix == "_xlfn._xlws.");
        // A biffId of zero or more marks a function with a BIFF index. Such an entry may take at
        // most 30 arguments, carries no file prefix, and lists argument classes exactly when it
        // takes any argument.
        if (info.biffId >= 0) {
            EXPECT_TRUE(ids.insert(info.biffId).second) << "index twice";
            EXPECT_LE(info.maxArgs, 30);
            EXPECT_TRUE(info.filePrefix.empty());
            EXPECT_EQ(info.argClasses.empty(), info.maxArgs == 0);
            // The class list may be shorter than maxArgs, since ArgClass repeats the last class
            // (see LastArgumentClassRepeats), but never longer.
            EXPECT_LE(info.argClasses.size(), std::max<size_t>(info.maxArgs, 1));
            for (char c : info.argClasses) EXPECT_TRUE(IsClass(c));
        } else {
            EXPECT_TRUE(info.argClasses.empty());
        }
    }
}

// Pins each function's index, argument range, volatility and file prefix. An id of -1 means no
// BIFF index and an empty prefix means none, matching how IsConsistentData reads these fields.
TEST(FormulaFunctionTable, KnowsTheFilesFacts) {
    struct Case {
        const char16_t* name;
        int id;
        int minArgs, maxArgs;
        bool isVolatile;
        const char* prefix;
    } cases[] = {
        {u"SUM", 4, 1, 30, false, ""},
        {u"IF", 1, 2, 3, false, ""},
        {u"VLOOKUP", 102, 3, 4, false, ""},
        {u"NOW", 74, 0, 0, true, ""},
        {u"RAND", 63, 0, 0, true, ""},
        {u"OFFSET", 78, 3, 5, true, ""},
        {u"INDIRECT", 148, 1, 2, true, ""},
        {u"HYPERLINK", 359, 1, 2, false, ""},
        {u"SUMIF", 345, 2, 3, false, ""},
        {u"IFERROR", -1, 2, 2, false, ""},
        {u"EDATE", -1, 2, 2, false, ""},
        {u"SUMIFS", -1, 3, 255, false, ""},
        {u"CONCAT", -1, 1, 254, false, "_xlfn."},
        {u"TEXTJOIN", -1, 3, 252, false, "_xlfn."},
        {u"IFS", -1, 2, 254, false, "_xlfn."},
        {u"XLOOKUP", -1, 3, 6, false, "_xlfn."},
        {u"SWITCH", -1, 3, 254, false, "_xlfn."},
        {u"MAXIFS", -1, 3, 253, false, "_xlfn."},
        {u"IFNA", -1, 2, 2, false, "_xlfn."},
        {u"FILTER", -1, 2, 3, false, "_xlfn._xlws."},
        {u"RANDARRAY", -1, 0, 5, true, "_xlfn."},
    };
    for (const Case& c : cases) {
        // Lookup uses the plain name. A missing entry stops the test at once, because the checks
        // after it would dereference a null pointer.
        const FunctionInfo* info = FindFunction(c.name);
        ASSERT_NE(info, nullptr) << test::U8(c.name);
        EXPECT_EQ(info->biffId, c.id) << info->name;
        EXPECT_EQ(info->minArgs, c.minArgs) << info->name;
        EXPECT_EQ(info->maxArgs, c.maxArgs) << info->name;
        EXPECT_EQ(info->isVolatile, c.isVolatile) << info->name;
        EXPECT_EQ(info->filePrefix, c.prefix) << info->name;
    }
}

// Names match in any case (vlookup, Error.Type) but only as whole names: a prefixed spelling and a
// leading part of a real name (SU) both find nothing. By index, 4 finds SUM while 255 and -1 find
// nothing.
TEST(FormulaFunctionTable, FindsByNameInAnyCaseAndByIndex) {
    ASSERT_NE(FindFunction(u"vlookup"), nullptr);
    EXPECT_EQ(FindFunction(u"vlookup")->name, "VLOOKUP");
    EXPECT_EQ(FindFunction(u"Error.Type")->biffId, 261);
    EXPECT_EQ(FindFunction(u"NOSUCHFUNCTION"), nullptr);
    EXPECT_EQ(FindFunction(u"_xlfn.CONCAT"), nullptr);
    EXPECT_EQ(FindFunction(u"SU"), nullptr);
    ASSERT_NE(FindFunctionByBiffId(4), nullptr);
    EXPECT_EQ(FindFunctionByBiffId(4)->name, "SUM");
    EXPECT_EQ(FindFunctionByBiffId(255), nullptr);
    EXPECT_EQ(FindFunctionByBiffId(-1), nullptr);
}

// ArgClass takes a zero-based argument index, and past the end of the stored list it gives the
// last class. So CHOOSE is 'V' for argument 0 and 'R' for arguments 1 and 20.
TEST(FormulaFunctionTable, LastArgumentClassRepeats) {
    const FunctionInfo* choose = FindFunction(u"CHOOSE");
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->ArgClass(0), 'V');
    EXPECT_EQ(choose->ArgClass(1), 'R');
    EXPECT_EQ(choose->ArgClass(20), 'R');
    EXPECT_EQ(FindFunction(u"SUMPRODUCT")->ArgClass(3), 'A');
    EXPECT_FALSE(choose->HasFixedArgCount());
    EXPECT_TRUE(FindFunction(u"ROUND")->HasFixedArgCount());
}

// Runs a peer script that prints one index, tab, name line per BIFF function. Every table entry
// with an index must appear there under the same name.
TEST(FormulaFunctionTable, AgreesWithXlrdOnBiffIndexes) {
    int status = 0;
    std::string output = test::RunPeer("xlrd_function_ids.py", "", &status);
    ASSERT_EQ(status, 0) << output;
    std::map<int, std::string> xlrd;
    std::istringstream lines(output);
    std::string line;
    // Each line splits at its first tab, and a line without a tab fails the test. If an index
    // appears twice, the last name read wins, since the map entry is overwritten.
    while (std::getline(lines, line)) {
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        xlrd[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    // Requiring more than 200 indexes reports short or truncated peer output here, as one clear
    // failure, instead of as many missing indexes in the loop below.
    ASSERT_GT(xlrd.size(), 200u);
    for (const FunctionInfo& info : AllFunctions()) {
        if (info.biffId < 0) continue;
        auto it = xlrd.find(info.biffId);
        ASSERT_NE(it, xlrd.end()) << info.name << " " << info.biffId;
        EXPECT_EQ(it->second, info.name) << info.biffId;
    }
}

// Each case is checked three ways: adding prefixes to the plain text, adding them again to already
// prefixed text (which must change nothing), and stripping them. Only calls of known functions
// change, and they keep the case they were typed in. A bare name, text inside quotes or table
// brackets, and unknown functions stay as written.
TEST(FormulaFunctionPrefixes, AddsAndStripsOnFunctionNamesOnly) {
    struct Case {
        const char16_t* plain;
        const char16_t* prefixed;
    } cases[] = {
        {u"CONCAT(A1,B1)", u"_xlfn.CONCAT(A1,B1)"},
        {u"concat(A1)", u"_xlfn.concat(A1)"},
        {u"IFERROR(XLOOKUP(A1,B:B,C:C),\"CONCAT(\")", u"IFERROR(_xlfn.XLOOKUP(A1,B:B,C:C),\"CONCAT(\")"},
        {u"FILTER(A1:A9,B1:B9>0)", u"_xlfn._xlws.FILTER(A1:A9,B1:B9>0)"},
        {u"SUM(IFS(A1,1), MAXIFS(A:A,B:B,1))", u"SUM(_xlfn.IFS(A1,1), _xlfn.MAXIFS(A:A,B:B,1))"},
        {u"SUM(A1)+CONCAT", u"SUM(A1)+CONCAT"},  // a name, not a call
        {u"Table1[CONCAT(]", u"Table1[CONCAT(]"},
        {u"MYFUNC(1)", u"MYFUNC(1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::U8(AddFunctionPrefixes(c.plain)), test::U8(c.prefixed));
        EXPECT_EQ(test::U8(AddFunctionPrefixes(c.prefixed)), test::U8(c.prefixed));
        EXPECT_EQ(test::U8(StripFunctionPrefixes(c.prefixed)), test::U8(c.plain));
    }
    // A prefixed name the table does not know keeps its prefix, so writing it back loses nothing.
    EXPECT_EQ(test::U8(StripFunctionPrefixes(u"_xlfn.NEWFUNCTION(1)")), "_xlfn.NEWFUNCTION(1)");
    // A prefix that does not belong to the function stays.
    EXPECT_EQ(test::U8(StripFunctionPrefixes(u"_xlfn.SUM(1)")), "_xlfn.SUM(1)");
    // A known name followed by an opening parenthesis but no argument list is left unprefixed
    // here, so this text comes back unchanged.
    EXPECT_EQ(test::U8(AddFunctionPrefixes(u"CONCAT(")), "CONCAT(");
}

}  // namespace
}  // namespace kit::formula

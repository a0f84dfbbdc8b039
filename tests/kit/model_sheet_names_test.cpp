// The names a sheet may take when it is added or inserted.
#include <gtest/gtest.h>

#include <string>

#include "model_test_support.h"

namespace kit::testing {
namespace {

// Both file formats refuse a name with an apostrophe at either end, or History in any letter case,
// through AddSheet and InsertSheet alike; each refusal leaves the exact message and does not
// change the sheet count.
TEST(SheetNames, NamesOtherProgramsDropOrReserveAreRefused) {
    struct Case {
        const char16_t* name;
        std::string message;
    } cases[] = {
        {u"'Quoted",
         "the sheet name \"'Quoted\" starts or ends with an apostrophe; spreadsheet programs refuse such "
         "names"},
        {u"Quoted'",
         "the sheet name \"Quoted'\" starts or ends with an apostrophe; spreadsheet programs refuse such "
         "names"},
        {u"'",
         "the sheet name \"'\" starts or ends with an apostrophe; spreadsheet programs refuse such names"},
        {u"History",
         "the sheet name \"History\" is reserved: spreadsheet programs keep \"History\" for their change "
         "tracking"},
        {u"hIsToRy",
         "the sheet name \"hIsToRy\" is reserved: spreadsheet programs keep \"History\" for their change "
         "tracking"},
    };
    for (const Case& c : cases) {
        for (auto make : {&NewXlsx, &NewXls}) {
            BookPtr book = make();
            // One sheet exists first, so InsertSheet at position 0 has a place to insert and the
            // count that must stay unchanged is 1.
            ASSERT_NE(book->AddSheet(u"First", nullptr), nullptr);
            EXPECT_EQ(book->AddSheet(c.name, nullptr), nullptr);
            EXPECT_EQ(Message(*book), c.message);
            EXPECT_EQ(book->InsertSheet(0, c.name, nullptr), nullptr);
            EXPECT_EQ(Message(*book), c.message);
            EXPECT_EQ(book->SheetCount(), 1);
        }
    }
}

// Apostrophes inside a name are accepted, and so are names that only contain History.
TEST(SheetNames, ApostrophesInsideAndNamesNearTheReservedOneAreAccepted) {
    for (const char16_t* name : {u"It's", u"Histories", u"My History", u"O'Brien's list"}) {
        BookPtr book = NewXlsx();
        ASSERT_NE(book->AddSheet(name, nullptr), nullptr) << Message(*book);
        // Inserting before the tested sheet moves it to index 1, where its name is read back
        // unchanged.
        ASSERT_NE(book->InsertSheet(0, u"Other", nullptr), nullptr) << Message(*book);
        EXPECT_EQ(Text(book->GetSheetName(1)), name);
    }
}

}  // namespace
}  // namespace kit::testing

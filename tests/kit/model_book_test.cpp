// The workbook's sheet operations: order, names, indexes, the active sheet, deleted sheets, objects of
// another workbook, copies, and the exchange of content after a load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/format.h"
#include "model/book.h"
#include "model/sheet.h"
#include "model_test_support.h"

namespace kit {
namespace {

using testing::BookPtr;
using ::testing::HasSubstr;
using testing::Message;
using testing::NewXls;
using testing::NewXlsx;
using testing::Text;

// Reads every sheet name in index order, so a test can check the whole order with one comparison
// instead of one index at a time.
std::vector<std::u16string> Names(IBookT& book) {
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < book.SheetCount(); ++i) names.push_back(Text(book.GetSheetName(i)));
    return names;
}

// A new book has no sheets, yet ActiveSheet still answers 0, and its message starts as "ok" for
// both XLS and XLSX.
TEST(ModelBook, NewBooksOfBothFormatsAreEmptyAndOk) {
    BookPtr books[] = {NewXls(), NewXlsx()};
    for (BookPtr& book : books) {
        ASSERT_TRUE(book);
        EXPECT_EQ(book->SheetCount(), 0);
        EXPECT_EQ(book->ActiveSheet(), 0);
        EXPECT_EQ(Message(*book), "ok");
    }
}

TEST(ModelBook, AddInsertAndGetKeepTheOrder) {
    BookPtr book = NewXlsx();
    ISheetT* a = book->AddSheet(u"A", nullptr);
    ISheetT* c = book->AddSheet(u"C", nullptr);
    // After A and C the order is [A, C]. Inserting at 0 puts First in front, and inserting B at 2
    // places it before C. At the next line the count is 4, so index 4 is the end.
    ISheetT* first = book->InsertSheet(0, u"First", nullptr);
    ISheetT* b = book->InsertSheet(2, u"B", nullptr);
    ISheetT* last = book->InsertSheet(4, u"Last", nullptr);  // one past the end appends
    ASSERT_TRUE(a && c && first && b && last);
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_EQ(Names(*book), (std::vector<std::u16string>{u"First", u"A", u"B", u"C", u"Last"}));
    EXPECT_EQ(book->GetSheet(0), first);
    EXPECT_EQ(book->GetSheet(2), b);
    EXPECT_EQ(book->GetSheet(3), c);
    EXPECT_EQ(book->SheetType(1), SheetType::Sheet);

    // With 5 sheets the highest insert index is 5. Index 6 and index -1 are both refused with
    // nullptr, and the count stays 5.
    EXPECT_EQ(book->InsertSheet(6, u"Far", nullptr), nullptr);
    EXPECT_THAT(Message(*book), HasSubstr("invalid sheet index 6"));
    EXPECT_EQ(book->InsertSheet(-1, u"Before", nullptr), nullptr);
    EXPECT_EQ(book->SheetCount(), 5);
}

// Each case is checked against three sheets named "Data", "ÉTÉ" and a Cyrillic upper-case name.
// This tests the length limit, the forbidden characters, and duplicate checks that ignore case in
// non-ASCII letters too.
TEST(ModelBook, SheetNameRules) {
    struct Case {
        std::u16string name;
        // The text is a substring that the book's message must contain after the refusal.
        const char* refusal;  // nullptr: accepted
    };
    const Case cases[] = {
        {u"", "cannot be empty"},
        {std::u16string(31, u'x'), nullptr},
        {std::u16string(32, u'x'), "at most 31"},
        {u"a[b", "cannot contain"},
        {u"a]b", "cannot contain"},
        {u"a:b", "cannot contain"},
        {u"a*b", "cannot contain"},
        {u"a?b", "cannot contain"},
        {u"a/b", "cannot contain"},
        {u"a\\b", "cannot contain"},
        {u"Data", "already has a sheet named \"Data\""},
        {u"DATA", "already has a sheet named \"Data\""},
        {u"\u00e9t\u00e9", "already has a sheet named"},  // "Été" exists, compared ignoring case
        {u"\u0434\u0430\u043d\u043d\u044b\u0435", "already has a sheet named"},  // Cyrillic, ditto
        {u"Data 2", nullptr},
        {u"It's (fine) & 100%", nullptr},
        {u"\u6570\u636e", nullptr},
    };
    // Each case gets a fresh book, so a name accepted in one case cannot turn a later case into a
    // duplicate.
    for (const Case& c : cases) {
        BookPtr book = NewXlsx();
        ASSERT_TRUE(book->AddSheet(u"Data", nullptr));
        ASSERT_TRUE(book->AddSheet(u"\u00c9T\u00c9", nullptr));
        ASSERT_TRUE(book->AddSheet(u"\u0414\u0410\u041d\u041d\u042b\u0415", nullptr));
        ISheetT* added = book->AddSheet(c.name.c_str(), nullptr);
        // Both adding and inserting the same name are tried. A refused name fails both ways. An
        // accepted name succeeds once through AddSheet, so the insert then meets it as a
        // duplicate.
        ISheetT* inserted = book->InsertSheet(0, c.name.c_str(), nullptr);
        if (c.refusal) {
            EXPECT_EQ(added, nullptr);
            EXPECT_EQ(inserted, nullptr);
            EXPECT_THAT(Message(*book), HasSubstr(c.refusal));
            EXPECT_EQ(book->SheetCount(), 3);
        } else {
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(inserted, nullptr) << "the second sheet of one name is a duplicate";
            // The added sheet follows the three existing ones, so it sits at index 3.
            EXPECT_EQ(Text(book->GetSheetName(3)), c.name) << "names are stored as given";
        }
    }
    // A null name pointer is a separate refusal with its own message, checked here on an XLS book.
    BookPtr book = NewXls();
    EXPECT_EQ(book->AddSheet(nullptr, nullptr), nullptr);
    EXPECT_THAT(Message(*book), HasSubstr("no sheet name"));
}

// Each call sets the book's message. A refused call leaves the reason there, and the next call
// that succeeds, ActiveSheet in this test, sets it back to "ok".
TEST(ModelBook, InvalidIndexesAreRefusedAndTheNextSuccessSaysOk) {
    BookPtr book = NewXlsx();
    EXPECT_EQ(book->GetSheet(0), nullptr);
    EXPECT_THAT(Message(*book), HasSubstr("no sheets"));
    book->AddSheet(u"One", nullptr);
    book->AddSheet(u"Two", nullptr);
    // With two sheets, 2 equals the count, so it is refused for lookup, deletion and moves, though
    // InsertSheet accepts it.
    for (int32_t index : {-1, 2, 1000000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(book->GetSheet(index), nullptr);
        EXPECT_THAT(Message(*book), HasSubstr("invalid sheet index " + std::to_string(index)));
        EXPECT_EQ(book->SheetType(index), SheetType::Unknown);
        EXPECT_THAT(Message(*book), HasSubstr("invalid sheet index"));
        EXPECT_EQ(book->GetSheetName(index), nullptr);
        EXPECT_FALSE(book->DelSheet(index));
        EXPECT_FALSE(book->MoveSheet(index, 0));
        EXPECT_FALSE(book->MoveSheet(0, index));
        // SetActiveSheet returns nothing, so its refusal shows only in the message and in the
        // active index staying 0.
        book->SetActiveSheet(index);
        EXPECT_THAT(Message(*book), HasSubstr("invalid sheet index"));
        EXPECT_EQ(book->ActiveSheet(), 0);
        EXPECT_EQ(Message(*book), "ok");
    }
    EXPECT_EQ(Names(*book), (std::vector<std::u16string>{u"One", u"Two"}));
}

// A move takes the sheet out at src and puts it at dst in the shortened list. For example, 1 to 2
// turns ABCD into ACD and then ACBD. 2 to 1 turns it into ABD and then ACBD as well, and 2 to 2
// changes nothing.
TEST(ModelBook, MoveSheetReorders) {
    struct Case {
        int32_t src;
        int32_t dst;
        std::u16string order;
    };
    const Case cases[] = {
        {0, 3, u"BCDA"}, {3, 0, u"DABC"}, {1, 2, u"ACBD"}, {2, 1, u"ACBD"}, {2, 2, u"ABCD"}};
    for (const Case& c : cases) {
        BookPtr book = NewXlsx();
        // Each case starts from ABCD in a fresh book.
        for (const char16_t* name : {u"A", u"B", u"C", u"D"}) book->AddSheet(name, nullptr);
        EXPECT_TRUE(book->MoveSheet(c.src, c.dst));
        std::u16string order;
        for (const auto& name : Names(*book)) order += name;
        EXPECT_EQ(order, c.order) << c.src << " -> " << c.dst;
    }
}

TEST(ModelBook, TheActiveSheetStaysTheSameSheet) {
    BookPtr book = NewXlsx();
    for (const char16_t* name : {u"A", u"B", u"C"}) book->AddSheet(name, nullptr);
    book->SetActiveSheet(1);  // B
    EXPECT_EQ(book->ActiveSheet(), 1);
    // An insert before the active sheet raises its index by one. An insert after it, as on the
    // next insert, leaves the index as it is.
    book->InsertSheet(0, u"Z", nullptr);  // Z A B C
    EXPECT_EQ(book->ActiveSheet(), 2);
    book->InsertSheet(3, u"Y", nullptr);  // Z A B Y C
    EXPECT_EQ(book->ActiveSheet(), 2);
    // Moving the active sheet itself carries the index to the destination. Moving a sheet from
    // before it to after it, as in the next move, lowers the index by one.
    book->MoveSheet(2, 4);  // Z A Y C B
    EXPECT_EQ(book->ActiveSheet(), 4);
    book->MoveSheet(0, 4);  // A Y C B Z
    EXPECT_EQ(book->ActiveSheet(), 3);
    book->DelSheet(0);  // Y C B Z
    EXPECT_EQ(book->ActiveSheet(), 2);
    EXPECT_EQ(Text(book->GetSheetName(book->ActiveSheet())), u"B");
    // Deleting the active sheet makes its neighbour active; the last one leaves index 0.
    book->DelSheet(2);  // Y C Z, active Z
    EXPECT_EQ(Text(book->GetSheetName(book->ActiveSheet())), u"Z");
    // Z is the last sheet, so the neighbour before it, C at index 1, becomes active.
    book->DelSheet(2);  // Y C
    EXPECT_EQ(book->ActiveSheet(), 1);
    book->DelSheet(1);
    book->DelSheet(0);
    // With no sheets left, the active index is back at 0, as in a new book.
    EXPECT_EQ(book->SheetCount(), 0);
    EXPECT_EQ(book->ActiveSheet(), 0);
}

// The ISheetT pointer can still be called after DelSheet. Each call is refused with a default
// result (false, 0.0, Empty or nullptr) and reports through the book that held the sheet.
TEST(ModelBook, ADeletedSheetStaysAllocatedAndRefusesEverything) {
    BookPtr book = NewXlsx();
    ISheetT* gone = book->AddSheet(u"Gone", nullptr);
    ISheetT* kept = book->AddSheet(u"Kept", nullptr);
    ASSERT_TRUE(gone->WriteNum(0, 0, 1.5, nullptr));
    ASSERT_TRUE(book->DelSheet(0));
    EXPECT_EQ(book->SheetCount(), 1);
    EXPECT_EQ(book->GetSheet(0), kept);

    EXPECT_FALSE(gone->WriteNum(0, 0, 2.0, nullptr));
    EXPECT_EQ(Message(*book), "sheet \"Gone\" was deleted from its workbook");
    EXPECT_EQ(gone->ReadNum(0, 0, nullptr), 0.0);
    EXPECT_THAT(Message(*book), HasSubstr("was deleted"));
    EXPECT_EQ(gone->CellType(0, 0), CellType::Empty);
    EXPECT_THAT(Message(*book), HasSubstr("was deleted"));
    EXPECT_EQ(gone->CellFormat(0, 0), nullptr);
    EXPECT_EQ(gone->ReadComment(0, 0), nullptr);
    EXPECT_THAT(Message(*book), HasSubstr("was deleted"));

    // Nor can it be copied, and its name is free again.
    EXPECT_EQ(book->AddSheet(u"Copy", gone), nullptr);
    EXPECT_THAT(Message(*book), HasSubstr("was deleted"));
    // The deleted sheet's name no longer counts as a duplicate.
    EXPECT_NE(book->AddSheet(u"Gone", nullptr), nullptr);
    EXPECT_EQ(Message(*book), "ok");
}

// Sheets and formats belong to one book. Copying another book's sheet, or writing or setting
// another book's format, is refused. The refusal is reported only in the calling book.
TEST(ModelBook, ObjectsOfAnotherBookAreRefused) {
    BookPtr book = NewXlsx();
    BookPtr other = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Mine", nullptr);
    ISheetT* foreign = other->AddSheet(u"Theirs", nullptr);
    ASSERT_TRUE(foreign->WriteNum(0, 0, 7, nullptr));
    IFormatT* foreignFormat = other->AddFormat(nullptr);
    ASSERT_NE(foreignFormat, nullptr);

    EXPECT_EQ(book->AddSheet(u"Copy", foreign), nullptr);
    EXPECT_EQ(Message(*book), "the sheet to copy belongs to another workbook");
    EXPECT_EQ(book->InsertSheet(0, u"Copy", foreign), nullptr);
    EXPECT_EQ(book->SheetCount(), 1);

    ASSERT_TRUE(sheet->WriteNum(1, 1, 3, nullptr));
    // The refused write changes nothing: the value stays 3 and the format stays the one the
    // earlier write gave.
    EXPECT_FALSE(sheet->WriteNum(1, 1, 4, foreignFormat));
    EXPECT_EQ(Message(*book), "the format belongs to another workbook");
    EXPECT_EQ(sheet->ReadNum(1, 1, nullptr), 3) << "a refused write leaves the cell alone";
    sheet->SetCellFormat(1, 1, foreignFormat);
    EXPECT_EQ(Message(*book), "the format belongs to another workbook");
    // The cell keeps Format(0), which the write without a format gave it.
    EXPECT_EQ(sheet->CellFormat(1, 1), book->Format(0));
    EXPECT_EQ(Message(*other), "ok") << "the other workbook is not touched";
}

// A copy made through InsertSheet takes the values, the same format object, the formula text with
// its cached result, and the comments. Changes to the copy do not reach the source.
TEST(ModelBook, ACopiedSheetTakesTheContentAndIsIndependent) {
    BookPtr book = NewXlsx();
    ISheetT* source = book->AddSheet(u"Source", nullptr);
    IFormatT* format = book->AddFormat(nullptr);
    ASSERT_TRUE(source->WriteStr(0, 0, u"text", format, CellType::String));
    ASSERT_TRUE(source->WriteFormulaNum(1, 0, u"A1*2", 4, nullptr));
    source->WriteComment(0, 0, u"note", u"me", 200, 100);

    ISheetT* copy = book->InsertSheet(0, u"Copy", source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Text(copy->ReadStr(0, 0, nullptr)), u"text");
    EXPECT_EQ(copy->CellFormat(0, 0), format);
    EXPECT_EQ(Text(copy->ReadFormula(1, 0, nullptr)), u"A1*2");
    EXPECT_EQ(copy->ReadNum(1, 0, nullptr), 4);
    EXPECT_EQ(Text(copy->ReadComment(0, 0)), u"note");

    // Overwriting the copied cell and removing its comment must leave the source's text and note
    // as they were.
    ASSERT_TRUE(copy->WriteNum(0, 0, 9, nullptr));
    copy->RemoveComment(0, 0);
    EXPECT_EQ(Text(source->ReadStr(0, 0, nullptr)), u"text");
    EXPECT_EQ(Text(source->ReadComment(0, 0)), u"note");
}

TEST(ModelBook, AdoptedContentReplacesTheSheetsAndDetachesTheOldOnes) {
    BookPtr owner = NewXlsx();
    // AdoptContent is reached only through the concrete Book, so the interface pointer is cast to
    // it.
    auto& book = static_cast<Book&>(*owner);
    ISheetT* old = book.AddSheet(u"Old", nullptr);

    Book loaded(FileKind::Xlsx);
    // The sheet is built the way a load fills a book: a sheet, a text interned in loaded's string
    // table, and a cell that holds only the table index.
    Sheet& fresh = loaded.AppendSheet(u"Fresh", SheetType::Sheet);
    const uint32_t index = loaded.strings().Intern(u"loaded text");
    fresh.cells().Append(0, 0, Cell::String(index, 0));
    loaded.SetActiveSheetIndex(0);

    book.AdoptContent(loaded);
    // Adoption moves the sheets out of loaded: the same Sheet object now sits in book.
    EXPECT_EQ(loaded.sheets().size(), 0u);
    ASSERT_EQ(book.SheetCount(), 1);
    ISheetT* now = book.GetSheet(0);
    EXPECT_EQ(now, &fresh);
    EXPECT_EQ(Text(now->ReadStr(0, 0, nullptr)), u"loaded text");
    // The moved sheet reports to its new workbook.
    EXPECT_FALSE(now->WriteNum(-1, 0, 1, nullptr));
    EXPECT_THAT(Message(book), HasSubstr("outside the XLSX grid"));
    EXPECT_EQ(Message(loaded), "ok");

    // A sheet the adoption replaced stays callable but refuses, with a message different from the
    // one for a deleted sheet.
    EXPECT_FALSE(old->WriteNum(0, 0, 1, nullptr));
    EXPECT_EQ(Message(book), "sheet \"Old\" was replaced when its workbook was loaded again");
}

}  // namespace
}  // namespace kit

// LoadSheet, LoadPartially and LoadInfo read only part of a package; LoadRaw takes the same choices.
#include <gtest/gtest.h>

#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Builds a two-sheet package before each test. Sheets "First" and "Second" each get the numbers 0
// to 9 in column 0 of rows 0 to 9, and one comment per row in column 1, so a full sheet holds 10
// cells and 10 comments. The package is kept both as a file at path_ and as bytes_ for LoadRaw.
class XlsxPartialLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        BookPtr book = NewXlsxBook();
        for (const char16_t* name : {u"First", u"Second"}) {
            ISheetT* sheet = book->AddSheet(name, nullptr);
            for (int row = 0; row < 10; ++row) {
                ASSERT_TRUE(sheet->WriteNum(row, 0, row, nullptr));
                sheet->WriteComment(row, 1, u"note", u"me", 129, 75);
            }
        }
        // Sheet 1 is made active so LoadSheetFillsOnlyThatSheet can check that the active index
        // survives a load that fills only that sheet.
        book->SetActiveSheet(1);
        path_ = ToUtf16(dir_.File("two.xlsx"));
        ASSERT_TRUE(book->Save(path_.c_str(), false)) << book->ErrorMessage();
        // bytes_ copies the saved package out of the book, which is destroyed when SetUp returns,
        // so the LoadRaw test reads from memory the fixture owns.
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(book->SaveRaw(&data, &size));
        bytes_.assign(data, data + size);
    }

    // Both counters reach past the ISheetT interface with an unchecked static_cast, so they hold
    // only while the book's sheets are Sheet objects.
    static size_t CellCount(IBookT* book, int index) {
        return static_cast<Sheet*>(book->GetSheet(index))->cells().CellCount();
    }
    static size_t CommentCount(IBookT* book, int index) {
        return static_cast<Sheet*>(book->GetSheet(index))->cells().comments().size();
    }

    TempDir dir_;
    std::u16string path_;
    std::vector<uint8_t> bytes_;
};

TEST_F(XlsxPartialLoad, LoadSheetFillsOnlyThatSheet) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadSheet(path_.c_str(), 1, u"")) << book->ErrorMessage();
    ASSERT_EQ(book->SheetCount(), 2);
    EXPECT_EQ(Utf8(book->GetSheetName(0)), "First");
    EXPECT_EQ(CellCount(book.get(), 0), 0u);
    EXPECT_EQ(CommentCount(book.get(), 0), 0u);
    EXPECT_EQ(CellCount(book.get(), 1), 10u);
    EXPECT_EQ(CommentCount(book.get(), 1), 10u);
    EXPECT_EQ(book->ActiveSheet(), 1);
}

// Rows 2 to 4 of sheet 0 are asked for, bounds inclusive: rows 2, 3 and 4 give 3 cells and 3
// comments, rows 1 and 5 stay empty, and sheet 1 gets nothing.
TEST_F(XlsxPartialLoad, LoadPartiallyKeepsTheRowsAsked) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadPartially(path_.c_str(), 0, 2, 4, u"")) << book->ErrorMessage();
    ISheetT* sheet = book->GetSheet(0);
    EXPECT_EQ(CellCount(book.get(), 0), 3u);
    EXPECT_EQ(CommentCount(book.get(), 0), 3u);
    EXPECT_EQ(sheet->CellType(1, 0), CellType::Empty);
    EXPECT_EQ(sheet->ReadNum(2, 0, nullptr), 2);
    EXPECT_EQ(sheet->ReadNum(4, 0, nullptr), 4);
    EXPECT_EQ(sheet->CellType(5, 0), CellType::Empty);
    EXPECT_EQ(CellCount(book.get(), 1), 0u);
}

TEST_F(XlsxPartialLoad, LoadInfoGivesNamesAndTypesOnly) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadInfo(path_.c_str())) << book->ErrorMessage();
    ASSERT_EQ(book->SheetCount(), 2);
    EXPECT_EQ(Utf8(book->GetSheetName(1)), "Second");
    EXPECT_EQ(book->SheetType(1), SheetType::Sheet);
    EXPECT_EQ(CellCount(book.get(), 0) + CellCount(book.get(), 1), 0u);
}

// Sheet 1 is loaded from row 8, and -1 as the last row reads to the sheet's end: rows 8 and 9 give
// 2 cells, and sheet 0 stays empty.
TEST_F(XlsxPartialLoad, LoadRawTakesSheetAndRows) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadRaw(bytes_.data(), static_cast<uint32_t>(bytes_.size()), 1, 8, -1))
        << book->ErrorMessage();
    EXPECT_EQ(CellCount(book.get(), 0), 0u);
    EXPECT_EQ(CellCount(book.get(), 1), 2u);
    EXPECT_EQ(book->GetSheet(1)->ReadNum(9, 0, nullptr), 9);
}

// A sheet skipped by LoadSheet must come back whole on save: "First" holds an external link and an
// internal one to "#Second!B2", and after a load of sheet 1 only and a save over the same file, a
// full load still finds both, in order.
TEST(XlsxPartialLoadLinks, ASkippedSheetKeepsItsHyperlinksThroughASave) {
    TempDir dir;
    const std::u16string path = ToUtf16(dir.File("links.xlsx"));
    {
        BookPtr book = NewXlsxBook();
        ISheetT* first = book->AddSheet(u"First", nullptr);
        book->AddSheet(u"Second", nullptr);
        first->AddHyperlink(u"https://example.com/a", 0, 0, 0, 1);
        first->AddHyperlink(u"#Second!B2", 2, 2, 0, 0);
        ASSERT_TRUE(book->Save(path.c_str(), false)) << book->ErrorMessage();
    }
    {
        BookPtr book = NewXlsxBook();
        ASSERT_TRUE(book->LoadSheet(path.c_str(), 1, u"")) << book->ErrorMessage();
        ASSERT_TRUE(book->Save(path.c_str(), false)) << book->ErrorMessage();
    }
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->Load(path.c_str(), u"")) << book->ErrorMessage();
    ISheetT* first = book->GetSheet(0);
    ASSERT_EQ(first->HyperlinkSize(), 2);
    EXPECT_EQ(Utf8(first->Hyperlink(0, nullptr, nullptr, nullptr, nullptr)), "https://example.com/a");
    EXPECT_EQ(Utf8(first->Hyperlink(1, nullptr, nullptr, nullptr, nullptr)), "#Second!B2");
}

}  // namespace
}  // namespace kit::xlsx::testing

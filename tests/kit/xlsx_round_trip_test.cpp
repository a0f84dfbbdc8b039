// Workbooks written by the package writer and read back by the package reader keep every cell kind,
// formulas with their cached values, comments, sheet names, order and the active sheet.
#include <gtest/gtest.h>

#include <cmath>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Mixes accented Latin letters, a space and CJK ideographs, so sheet names must survive beyond
// ASCII; ExpectSample compares it as UTF-16 instead of going through Utf8.
const char16_t* const kUnicodeName = u"\u00dcn\u00efc\u00f6d\u00e9 \u540d\u524d";

// Fills a workbook with one cell of every kind the model holds.
void FillSample(IBookT* book) {
    // A failing ASSERT_* in this void helper leaves only FillSample, not the calling test, which
    // then goes on and fails in ExpectSample.
    ISheetT* data = book->AddSheet(u"Data", nullptr);
    ASSERT_NE(data, nullptr) << book->ErrorMessage();
    // The blank cell gets a real format object, unlike every other write here, which passes
    // nullptr.
    IFormatT* blankFormat = book->AddFormat(nullptr);
    ASSERT_NE(blankFormat, nullptr);
    ASSERT_TRUE(data->WriteStr(0, 0, u"Hello", nullptr, CellType::String));
    // Leading and trailing spaces, a line feed and a tab must come back unchanged, not trimmed or
    // collapsed.
    ASSERT_TRUE(data->WriteStr(1, 0, u" spaced\nline\t", nullptr, CellType::String));
    // Text that already looks like an _xHHHH_ escape, the XML markup characters, quotes and the
    // control character U+0001. The expected read-back is identical, so the literal _x0041_ must
    // not come back as "A".
    ASSERT_TRUE(data->WriteStr(2, 0, u"_x0041_ <tag> & \"q\" \x01", nullptr, CellType::String));
    // An empty text stays a String cell; ExpectString checks the type as well as the text.
    ASSERT_TRUE(data->WriteStr(3, 0, u"", nullptr, CellType::String));
    ASSERT_TRUE(data->WriteNum(0, 1, 3.5, nullptr));
    // ExpectNumber compares doubles exactly, so this tiny negative value and 1/3 below only pass
    // if the writer keeps enough digits for an exact round trip.
    ASSERT_TRUE(data->WriteNum(1, 1, -1e-300, nullptr));
    ASSERT_TRUE(data->WriteNum(2, 1, 1.0 / 3.0, nullptr));
    ASSERT_TRUE(data->WriteBool(0, 2, true, nullptr, ErrorType::NoError));
    ASSERT_TRUE(data->WriteBool(1, 2, false, nullptr, ErrorType::NoError));
    ASSERT_TRUE(data->WriteBlank(0, 3, blankFormat));
    // The results of WriteError and WriteComment are not checked here; the "ok" check at the end
    // of FillSample covers them.
    data->WriteError(0, 4, ErrorType::Div0, nullptr);
    data->WriteError(1, 4, ErrorType::NA, nullptr);
    // The cached 7 equals B1*2 with B1 = 3.5; on reload it must read back as a Number cell.
    ASSERT_TRUE(data->WriteFormulaNum(0, 5, u"B1*2", 7, nullptr));
    ASSERT_TRUE(data->WriteFormulaStr(1, 5, u"A1&\"!\"", u"Hello!", nullptr));
    ASSERT_TRUE(data->WriteFormulaBool(2, 5, u"NOT(C2)", true, nullptr));
    // A formula with no cached value; ExpectSample checks only its text.
    ASSERT_TRUE(data->WriteFormula(3, 5, u"SUM(B1:B3)", nullptr));
    data->WriteComment(0, 0, u"Note\nsecond line", u"Ann", 200, 100);
    // A comment with an empty author and a second size, so the author and the width and height are
    // each read back for two cases.
    data->WriteComment(2, 1, u"No author", u"", 129, 75);

    ISheetT* unicode = book->AddSheet(kUnicodeName, nullptr);
    ASSERT_NE(unicode, nullptr) << book->ErrorMessage();
    ASSERT_TRUE(unicode->WriteStr(0, 0, u"\u65e5\u672c\u8a9e \U0001F600", nullptr, CellType::String));
    // Row 1048575 and column 16383 are the zero-based last row and column of an XLSX sheet (cell
    // XFD1048576), so the largest reference must both write and read.
    ASSERT_TRUE(unicode->WriteNum(1048575, 16383, 42, nullptr)) << book->ErrorMessage();

    // A sheet that never gets a cell; ExpectSample requires a CellCount of 0 for it.
    ASSERT_NE(book->AddSheet(u"Empty", nullptr), nullptr);
    // Index 1 is the Unicode sheet, so the active sheet differs from the default first one.
    book->SetActiveSheet(1);
    ASSERT_STREQ(book->ErrorMessage(), "ok");
}

// Each helper streams row and column into its failure messages, because the same helper runs for
// many cells.
void ExpectString(ISheetT* sheet, int row, int col, const std::u16string& expected) {
    EXPECT_EQ(sheet->CellType(row, col), CellType::String) << row << "," << col;
    const char16_t* text = sheet->ReadStr(row, col, nullptr);
    ASSERT_NE(text, nullptr) << row << "," << col;
    EXPECT_EQ(std::u16string(text), expected) << row << "," << col;
}

void ExpectNumber(ISheetT* sheet, int row, int col, double expected) {
    EXPECT_EQ(sheet->CellType(row, col), CellType::Number) << row << "," << col;
    EXPECT_EQ(sheet->ReadNum(row, col, nullptr), expected) << row << "," << col;
}

void ExpectFormula(ISheetT* sheet, int row, int col, const std::u16string& expected) {
    EXPECT_TRUE(sheet->IsFormula(row, col)) << row << "," << col;
    const char16_t* text = sheet->ReadFormula(row, col, nullptr);
    ASSERT_NE(text, nullptr) << row << "," << col;
    EXPECT_EQ(std::u16string(text), expected);
}

void ExpectComment(ISheetT* sheet, int row, int col, const Comment& expected) {
    // The static_cast relies on the sheet being the model's Sheet. Through it, the author and size
    // are compared on the stored Comment, and ReadComment then checks the text through the
    // interface.
    const Comment* comment = static_cast<Sheet*>(sheet)->cells().CommentAt(row, col);
    ASSERT_NE(comment, nullptr) << row << "," << col;
    EXPECT_EQ(comment->text, expected.text);
    EXPECT_EQ(comment->author, expected.author);
    EXPECT_EQ(comment->width, expected.width);
    EXPECT_EQ(comment->height, expected.height);
    const char16_t* text = sheet->ReadComment(row, col);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), expected.text);
}

void ExpectSample(IBookT* book) {
    // ASSERT here stops the checks before GetSheet indexes a book of another shape.
    ASSERT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(Utf8(book->GetSheetName(0)), "Data");
    EXPECT_EQ(std::u16string(book->GetSheetName(1)), kUnicodeName);
    EXPECT_EQ(Utf8(book->GetSheetName(2)), "Empty");
    EXPECT_EQ(book->ActiveSheet(), 1);
    EXPECT_EQ(book->SheetType(0), SheetType::Sheet);

    ISheetT* data = book->GetSheet(0);
    ASSERT_NE(data, nullptr);
    ExpectString(data, 0, 0, u"Hello");
    ExpectString(data, 1, 0, u" spaced\nline\t");
    ExpectString(data, 2, 0, u"_x0041_ <tag> & \"q\" \x01");
    ExpectString(data, 3, 0, u"");
    ExpectNumber(data, 0, 1, 3.5);
    ExpectNumber(data, 1, 1, -1e-300);
    ExpectNumber(data, 2, 1, 1.0 / 3.0);
    EXPECT_EQ(data->CellType(0, 2), CellType::Boolean);
    EXPECT_TRUE(data->ReadBool(0, 2, nullptr));
    EXPECT_EQ(data->CellType(1, 2), CellType::Boolean);
    EXPECT_FALSE(data->ReadBool(1, 2, nullptr));
    EXPECT_EQ(data->CellType(0, 3), CellType::Blank);
    EXPECT_TRUE(data->ReadBlank(0, 3, nullptr));
    EXPECT_EQ(data->CellType(0, 4), CellType::Error);
    EXPECT_EQ(data->ReadError(0, 4), ErrorType::Div0);
    EXPECT_EQ(data->ReadError(1, 4), ErrorType::NA);

    ExpectFormula(data, 0, 5, u"B1*2");
    // Besides its formula text, a formula cell with a numeric cached value reads as a Number.
    ExpectNumber(data, 0, 5, 7);
    ExpectFormula(data, 1, 5, u"A1&\"!\"");
    ExpectString(data, 1, 5, u"Hello!");
    ExpectFormula(data, 2, 5, u"NOT(C2)");
    EXPECT_EQ(data->CellType(2, 5), CellType::Boolean);
    EXPECT_TRUE(data->ReadBool(2, 5, nullptr));
    ExpectFormula(data, 3, 5, u"SUM(B1:B3)");
    EXPECT_FALSE(data->IsFormula(0, 0));
    // A4 was never written and must stay Empty, not become Blank.
    EXPECT_EQ(data->CellType(4, 0), CellType::Empty);

    ExpectComment(data, 0, 0, Comment{u"Note\nsecond line", u"Ann", 200, 100});
    ExpectComment(data, 2, 1, Comment{u"No author", u"", 129, 75});
    // B2 has a number but no comment, so reading its comment gives nullptr.
    EXPECT_EQ(data->ReadComment(1, 1), nullptr);

    ISheetT* unicode = book->GetSheet(1);
    ASSERT_NE(unicode, nullptr);
    ExpectString(unicode, 0, 0, u"\u65e5\u672c\u8a9e \U0001F600");
    ExpectNumber(unicode, 1048575, 16383, 42);
    // The empty sheet must come back with no cells at all.
    EXPECT_EQ(static_cast<Sheet*>(book->GetSheet(2))->cells().CellCount(), 0u);
    // Reading every cell must leave the book's error message at "ok".
    EXPECT_STREQ(book->ErrorMessage(), "ok");
}

TEST(XlsxRoundTrip, EveryCellKindThroughSaveRawAndLoadRaw) {
    BookPtr book = NewXlsxBook();
    FillSample(book.get());
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    ASSERT_NE(data, nullptr);
    // The bytes are copied out before the load, so the check does not depend on how long the book
    // keeps the buffer that SaveRaw points to.
    std::vector<uint8_t> bytes(data, data + size);

    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
        << loaded->ErrorMessage();
    ExpectSample(loaded.get());
}

TEST(XlsxRoundTrip, EveryCellKindThroughSaveAndLoad) {
    TempDir dir;
    BookPtr book = NewXlsxBook();
    FillSample(book.get());
    // A non-ASCII file name checks that the UTF-16 path reaches the file system intact.
    const std::u16string path = ToUtf16(dir.File("sample \u00e9.xlsx"));
    ASSERT_TRUE(book->Save(path.c_str(), false)) << book->ErrorMessage();

    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->Load(path.c_str(), nullptr)) << loaded->ErrorMessage();
    ExpectSample(loaded.get());
    // Nothing but the saved file is left in the folder: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Saving must be deterministic: two saves of one book give the same bytes, and load then save
// reproduces them. The second half needs the reader to keep everything the writer puts out.
TEST(XlsxRoundTrip, SavedAgainAfterLoadGivesTheSameBytes) {
    BookPtr book = NewXlsxBook();
    FillSample(book.get());
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&data, &size));
    std::vector<uint8_t> first(data, data + size);
    ASSERT_TRUE(book->SaveRaw(&data, &size));
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), first);

    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->LoadRaw(first.data(), static_cast<uint32_t>(first.size()), -1, -1, -1));
    ASSERT_TRUE(loaded->SaveRaw(&data, &size));
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), first);
}

TEST(XlsxRoundTrip, SaveReplacesAnExistingFile) {
    TempDir dir;
    const std::string file = dir.File("book.xlsx");
    // The existing file holds 10 bytes that are not a ZIP, so a successful Load afterwards proves
    // the save replaced it.
    WriteBytes(file, std::vector<uint8_t>(10, 'x'));
    BookPtr book = NewXlsxBook();
    FillSample(book.get());
    std::u16string path = ToUtf16(file);
    ASSERT_TRUE(book->Save(path.c_str(), true)) << book->ErrorMessage();
    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->Load(path.c_str(), nullptr)) << loaded->ErrorMessage();
    EXPECT_EQ(loaded->SheetCount(), 3);
}

TEST(XlsxRoundTrip, SaveToAMissingFolderFailsAndSaysWhy) {
    TempDir dir;
    BookPtr book = NewXlsxBook();
    FillSample(book.get());
    std::u16string path = ToUtf16(dir.File("no/such/folder/book.xlsx"));
    EXPECT_FALSE(book->Save(path.c_str(), false));
    // The message is a fixed prefix followed by the system's text for the missing-folder error.
    EXPECT_STREQ(book->ErrorMessage(), "cannot save file: No such file or directory");
}

// Loading replaces the content: sheets taken before stay allocated but refuse to work.
TEST(XlsxRoundTrip, LoadDetachesTheSheetsTakenBefore) {
    BookPtr source = NewXlsxBook();
    FillSample(source.get());
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(source->SaveRaw(&data, &size));
    std::vector<uint8_t> bytes(data, data + size);

    BookPtr book = NewXlsxBook();
    // The sheet pointer is taken before the load; LoadRaw then replaces all of the book's sheets.
    ISheetT* old = book->AddSheet(u"Old", nullptr);
    ASSERT_TRUE(old->WriteNum(0, 0, 1, nullptr));
    ASSERT_TRUE(book->LoadRaw(bytes.data(), size, -1, -1, -1)) << book->ErrorMessage();
    // The old pointer stays allocated, but a write through it fails and sets the book's error
    // message.
    EXPECT_FALSE(old->WriteNum(0, 0, 2, nullptr));
    EXPECT_STRNE(book->ErrorMessage(), "ok");
    // "Old" is gone: the book now holds exactly the three loaded sheets.
    ExpectSample(book.get());
}

// The workbook settings that the workbook part and the content types carry survive a save and load.
TEST(XlsxRoundTrip, TemplateAndDateSystemSurvive) {
    // Both values are tried, so neither default can pass by chance.
    for (bool on : {true, false}) {
        BookPtr book = NewXlsxBook();
        ASSERT_NE(book->AddSheet(u"S", nullptr), nullptr);
        book->SetTemplate(on);
        book->SetDate1904(on);
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
        BookPtr loaded = NewXlsxBook();
        // The target book starts with the opposite settings, so only the load itself can make the
        // checks pass.
        loaded->SetTemplate(!on);
        loaded->SetDate1904(!on);
        ASSERT_TRUE(loaded->LoadRaw(data, size, -1, -1, -1)) << loaded->ErrorMessage();
        EXPECT_EQ(loaded->IsTemplate(), on);
        EXPECT_EQ(loaded->IsDate1904(), on);
    }
}

}  // namespace
}  // namespace kit::xlsx::testing

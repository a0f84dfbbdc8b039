// QT_Book_ functions for files, raw data and sheets, called through the host as a calculation
// would: sheet handles, the workbook's own message, release, raw containers and files, and loads of
// bad input that must leave the workbook as it was.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "module_fixture.h"

namespace hqtest {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, since the
// stream then yields no characters.
std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode, so no line-end translation alters the bytes.
void WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Removes any leftover folder of the same name first, so each test starts from an empty one.
fs::path ScratchDir(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("hq_functions_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Helpers for workbook tests on top of ModuleTest's host calls. FilledBook sets up known content
// and ExpectFilledContent checks it is still there after an operation that should not change it.
class BookTest : public ModuleTest {
  protected:
    // A workbook with sheets "First" and "Second" and the text "kept" in First!A1.
    double FilledBook(const BookKind& kind = kXlsxKind) {
        const double book = NewBook(kind);
        const double first = AddSheet(book, "First");
        AddSheet(book, "Second");
        // WriteStr reports success as the number 1.
        EXPECT_EQ(OkNumber("QT_Sheet_WriteStr", {Num(first), Num(0), Num(0), Txt("kept")}), 1);
        return book;
    }

    // The workbook still has its two sheets and the text in First!A1.
    void ExpectFilledContent(double book) {
        EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 2);
        EXPECT_EQ(OkText("QT_Book_GetSheetName", {Num(book), Num(0)}), "First");
        const double first = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
        EXPECT_EQ(OkText("QT_Sheet_ReadStr", {Num(first), Num(0), Num(0)}), "kept");
    }

    // The container's file bytes, used as a reference copy of the saved workbook.
    std::vector<uint8_t> SavedBytes(double book) {
        return FileBytesOf(Ok("QT_Book_SaveRaw", {Num(book), Txt("book.xlsx")}));
    }
};

// The file operations, for a workbook of each kind.
class BookFileTest : public BookTest, public ::testing::WithParamInterface<BookKind> {
  protected:
    // GetParam gives the BookKind this run was instantiated with.
    const BookKind& kind() const { return GetParam(); }
    double NewKindBook() { return NewBook(kind()); }
    std::string FileName(const std::string& stem) const { return stem + kind().extension; }
};

// Each TEST_P below runs twice, once with kXlsxKind and once with kXlsKind, and KindName names
// each instance.
INSTANTIATE_TEST_SUITE_P(BothFormats, BookFileTest, ::testing::Values(kXlsxKind, kXlsKind), KindName);

TEST_F(BookTest, SheetsAreAddedInsertedNamedMovedAndDeleted) {
    const double book = NewXmlBook();
    const double a = AddSheet(book, "A");
    // Inserting at index 0 puts B before A, which the name checks that follow rely on.
    const double b = OkNumber("QT_Book_InsertSheet", {Num(book), Num(0), Txt("B")});
    EXPECT_NE(a, b);
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 2);
    EXPECT_EQ(OkText("QT_Book_GetSheetName", {Num(book), Num(0)}), "B");
    EXPECT_EQ(OkText("QT_Book_GetSheetName", {Num(book), Num(1)}), "A");
    EXPECT_EQ(OkNumber("QT_Book_SheetType", {Num(book), Num(0)}), 0);

    // Moving index 0 to 1 swaps the two sheets, so A comes first again.
    EXPECT_EQ(OkNumber("QT_Book_MoveSheet", {Num(book), Num(0), Num(1)}), 1);
    EXPECT_EQ(OkText("QT_Book_GetSheetName", {Num(book), Num(0)}), "A");

    Ok("QT_Book_SetActiveSheet", {Num(book), Num(1)});
    EXPECT_EQ(OkNumber("QT_Book_ActiveSheet", {Num(book)}), 1);

    // Deleting index 0 removes A and leaves B as the only sheet.
    EXPECT_EQ(OkNumber("QT_Book_DelSheet", {Num(book), Num(0)}), 1);
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 1);
    EXPECT_EQ(OkText("QT_Book_GetSheetName", {Num(book), Num(0)}), "B");
}

TEST_F(BookTest, BadSheetIndexesFailWithTheKitsMessage) {
    const double book = NewXmlBook();
    AddSheet(book, "Only");
    // Index 3 is past the single sheet for each of these calls. Each must record code 1 and a
    // nonempty message.
    for (const char* name :
         {"QT_Book_GetSheet", "QT_Book_GetSheetName", "QT_Book_SheetType", "QT_Book_DelSheet"}) {
        const LastErrorSeen seen = Fails(name, {Num(book), Num(3)});
        EXPECT_EQ(seen.code, 1) << name;
        EXPECT_FALSE(seen.message.empty()) << name;
    }
    // The refused delete left the sheet in place.
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 1);
}

TEST_F(BookTest, GetSheetTwiceGivesTwoHandlesForOneSheet) {
    const double book = NewXmlBook();
    AddSheet(book, "S");
    const double one = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
    const double two = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
    // Each lookup issues its own handle number, yet both refer to one sheet: a write through one
    // is read back through the other.
    EXPECT_NE(one, two);
    EXPECT_EQ(OkNumber("QT_Sheet_WriteNum", {Num(one), Num(2), Num(3), Num(41.5)}), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_ReadNum", {Num(two), Num(2), Num(3)}), 41.5);
}

TEST_F(BookTest, AddSheetCopiesTheSheetItIsGiven) {
    const double book = NewXmlBook();
    const double source = AddSheet(book, "Source");
    Ok("QT_Sheet_WriteStr", {Num(source), Num(1), Num(1), Txt("copied")});
    // A sheet handle as the third argument copies its cells. Giving 0 instead yields an empty
    // sheet, whose cell reads as type 0.
    const double copy = OkNumber("QT_Book_AddSheet", {Num(book), Txt("Copy"), Num(source)});
    EXPECT_EQ(OkText("QT_Sheet_ReadStr", {Num(copy), Num(1), Num(1)}), "copied");
    const double plain = OkNumber("QT_Book_AddSheet", {Num(book), Txt("Plain"), Num(0)});
    EXPECT_EQ(OkNumber("QT_Sheet_CellType", {Num(plain), Num(1), Num(1)}), 0);
}

TEST_F(BookTest, ObjectsOfAnotherWorkbookAreRefused) {
    const double book = NewXmlBook();
    const double other = NewXmlBook();
    const double foreignSheet = AddSheet(other, "Foreign");
    const double foreignFormat = OkNumber("QT_Sheet_CellFormat", {Num(foreignSheet), Num(0), Num(0)});

    // Copying a sheet of another workbook fails with code 1 and adds no sheet.
    EXPECT_EQ(Fails("QT_Book_AddSheet", {Num(book), Txt("Copy"), Num(foreignSheet)}).code, 1);
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 0);

    const double sheet = AddSheet(book, "Own");
    // A format handle of another workbook is refused as well, and the cell stays empty.
    EXPECT_EQ(Fails("QT_Sheet_WriteNum", {Num(sheet), Num(0), Num(0), Num(1), Num(foreignFormat)}).code, 1);
    EXPECT_EQ(OkNumber("QT_Sheet_CellType", {Num(sheet), Num(0), Num(0)}), 0);
}

TEST_F(BookTest, ErrorMessageTellsTheLastOutcomeWithoutTouchingTheLastError) {
    const double book = NewXmlBook();
    const LastErrorSeen failure = Fails("QT_Book_Load", {Num(book), Txt("/nonexistent/dir/missing.xlsx")});
    EXPECT_EQ(failure.code, 1);
    EXPECT_FALSE(failure.message.empty());

    // ErrorMessage returns the workbook's own message from its last operation, here the failed
    // load.
    EXPECT_EQ(OkText("QT_Book_ErrorMessage", {Num(book)}), failure.message);
    // No check ran: the message of the failed load is still the last error message.
    EXPECT_EQ(LastError().message, failure.message);

    // A successful call resets the workbook's message to "ok".
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 0);
    EXPECT_EQ(OkText("QT_Book_ErrorMessage", {Num(book)}), "ok");

    // Handle 0 names no workbook, which gives code 10 and the lookup message, with two spaces
    // before '#', matched exactly.
    const LastErrorSeen missing = Fails("QT_Book_ErrorMessage", {Num(0)});
    EXPECT_EQ(missing.code, 10);
    EXPECT_EQ(missing.message, "Book object  #0 not found");
}

TEST_F(BookTest, ReleaseForgetsTheWorkbookAndEveryHandleUnderIt) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "S");
    const double format = OkNumber("QT_Sheet_CellFormat", {Num(sheet), Num(0), Num(0)});
    const double other = NewXmlBook();
    const double otherSheet = AddSheet(other, "T");

    // Release itself succeeds, and its result passes IsUntouched.
    EXPECT_TRUE(IsUntouched(Ok("QT_Book_Release", {Num(book)})));

    LastErrorSeen seen = Fails("QT_Book_SheetCount", {Num(book)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Book object  #" + std::to_string(static_cast<int>(book)) + " not found");
    seen = Fails("QT_Sheet_ReadNum", {Num(sheet), Num(0), Num(0)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Sheet object  #" + std::to_string(static_cast<int>(sheet)) + " not found");
    // The format handle came from the released workbook, so using it on the other workbook's sheet
    // fails as not found.
    seen = Fails("QT_Sheet_SetCellFormat", {Num(otherSheet), Num(0), Num(0), Num(format)});
    EXPECT_EQ(seen.code, 10);
    // A second release of the same handle is refused with code 10.
    EXPECT_EQ(Fails("QT_Book_Release", {Num(book)}).code, 10);

    // The other workbook is untouched.
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(other)}), 1);
    // Writes through the other workbook's sheet still work, so the release left its handles alone.
    EXPECT_EQ(OkNumber("QT_Sheet_WriteNum", {Num(otherSheet), Num(0), Num(0), Num(1)}), 1);
}

TEST_P(BookFileTest, SaveRawGivesAFileContainerThatLoadRawReadsBack) {
    const double book = FilledBook(kind());
    // With a nonempty name the result is a container whose file name is that name.
    const fmx_Data saved = Ok("QT_Book_SaveRaw", {Num(book), Txt(FileName("report"))});
    ASSERT_EQ(saved.kind, fmx_Data::Kind::Container);
    EXPECT_EQ(fmwrapper::ContainerFileName(saved.container), fmwrapper::Utf8ToUtf16(FileName("report")));
    const std::vector<uint8_t> bytes = FileBytesOf(saved);
    // The file must be longer than the kind's signature and begin with those bytes.
    ASSERT_GT(bytes.size(), kind().signature.size());
    EXPECT_TRUE(std::equal(kind().signature.begin(), kind().signature.end(), bytes.begin()));

    const double copy = NewKindBook();
    // LoadRaw takes the container back as a whole value and returns 1.
    EXPECT_EQ(OkNumber("QT_Book_LoadRaw", {Num(copy), saved}), 1);
    ExpectFilledContent(copy);
}

TEST_F(BookTest, SaveRawWithAnEmptyNameGivesTheBytesAsText) {
    const double book = FilledBook();
    const fmx_Data saved = Ok("QT_Book_SaveRaw", {Num(book), Txt("")});
    ASSERT_EQ(saved.kind, fmx_Data::Kind::Text);
    // The text ends at the first zero byte of the package; it starts with the ZIP signature.
    const std::string text = fmwrapper::Utf16ToUtf8(saved.text.units);
    // A ZIP package's local header begins with the bytes 'P' 'K'.
    EXPECT_EQ(text.substr(0, 2), "PK");
    // It is the package's bytes (the same workbook saves to the same bytes) up to that zero byte.
    const std::vector<uint8_t> bytes = SavedBytes(book);
    // The first zero byte of the same workbook's saved bytes is where the text result must stop.
    const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    ASSERT_NE(zero, bytes.end());
    const std::string prefix(bytes.begin(), zero);
    ASSERT_LT(prefix.size(), 16u) << "the local header's fields hold a zero byte early";
    EXPECT_EQ(text, prefix);
}

TEST_P(BookFileTest, SaveAndLoadAFile) {
    // Each kind gets its own scratch folder, so the two parameter runs share no files.
    const fs::path dir = ScratchDir(std::string("save_load_") + kind().name);
    const std::string path = (dir / FileName("saved")).string();
    const double book = FilledBook(kind());
    EXPECT_EQ(OkNumber("QT_Book_Save", {Num(book), Txt(path)}), 1);
    ASSERT_TRUE(fs::exists(path));

    const double loaded = NewKindBook();
    EXPECT_EQ(OkNumber("QT_Book_Load", {Num(loaded), Txt(path)}), 1);
    ExpectFilledContent(loaded);

    const double info = NewKindBook();
    // LoadInfo still lists the sheet names, so index 1 reads "Second".
    EXPECT_EQ(OkNumber("QT_Book_LoadInfo", {Num(info), Txt(path)}), 1);
    EXPECT_EQ(OkText("QT_Book_GetSheetName", {Num(info), Num(1)}), "Second");

    const double one = NewKindBook();
    EXPECT_EQ(OkNumber("QT_Book_LoadSheet", {Num(one), Txt(path), Num(0)}), 1);
    const double partial = NewKindBook();
    // LoadPartially with the arguments 0, 0 and 10 still brings the text of First!A1.
    EXPECT_EQ(OkNumber("QT_Book_LoadPartially", {Num(partial), Txt(path), Num(0), Num(0), Num(10)}), 1);
    const double first = OkNumber("QT_Book_GetSheet", {Num(partial), Num(0)});
    EXPECT_EQ(OkText("QT_Sheet_ReadStr", {Num(first), Num(0), Num(0)}), "kept");
}

// Bad input of every kind ends with code 1 and a message that says what is wrong, and the workbook
// keeps what it held before.
TEST_P(BookFileTest, BadRawInputIsRefusedAndTheWorkbookKeepsItsContent) {
    const double book = FilledBook(kind());
    const std::vector<uint8_t> good = SavedBytes(book);
    // A saved file of the opposite kind, to feed a format mismatch.
    const double other = FilledBook(std::string(kind().name) == kXlsKind.name ? kXlsxKind : kXlsKind);
    const std::vector<uint8_t> otherFormat = SavedBytes(other);
    ASSERT_GT(good.size(), 100u);
    // The first half of the good bytes, a file cut off in the middle.
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));

    const struct {
        const char* what;
        fmx_Data value;
    } cases[] = {
        {"garbage", Container({Stream("FILE", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'o', 'o', 'k'})})},
        {"truncated file", Container({Stream("FILE", truncated)})},
        {"a file of the other format", Container({Stream("FILE", otherFormat)})},
        {"empty FILE stream", Container({Stream("FILE", {})})},
        {"empty container", Container({})},
        {"text", Txt("hello")},
    };
    for (const auto& c : cases) {
        // The content check runs inside the loop, so a case that damaged the workbook is named by
        // its message.
        const LastErrorSeen seen = Fails("QT_Book_LoadRaw", {Num(book), c.value});
        EXPECT_EQ(seen.code, 1) << c.what;
        EXPECT_FALSE(seen.message.empty()) << c.what;
        EXPECT_NE(seen.message, "ok") << c.what;
        ExpectFilledContent(book);
    }
}

TEST_F(BookTest, ContainerWithoutDataStreamRecordsCode10) {
    const double book = FilledBook();
    const sim::CallOutcome outcome =
        Call("QT_Book_LoadRaw", {Num(book), Container({Stream("FNAM", {0, 1, 0, 1, 'x'})})});
    // The call returns -1 while the last error records 10, unlike the code-1 refusals of bad file
    // bytes.
    EXPECT_EQ(outcome.code, -1);
    EXPECT_EQ(LastError().code, 10);
    ExpectFilledContent(book);
}

TEST_F(BookTest, PackageNamingAMissingSheetPartIsRefused) {
    const double book = FilledBook();
    const fs::path dir = ScratchDir("missing_part");
    // The good package goes to disk so that the Python script can rewrite it.
    WriteFileBytes(dir / "good.xlsx", SavedBytes(book));
    // Copies the package without its first worksheet part; the workbook part still names it.
    const std::string script =
        "import sys, zipfile\n"
        "src = zipfile.ZipFile(sys.argv[1])\n"
        "dst = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
        "dropped = [n for n in src.namelist() if n.startswith('xl/worksheets/sheet')][0]\n"
        "for n in src.namelist():\n"
        "    if n != dropped: dst.writestr(n, src.read(n))\n"
        "dst.close()\n";
    {
        std::ofstream out(dir / "drop.py");
        out << script;
    }
    // HQ_PYTHON3 names the interpreter. The script reads good.xlsx and writes broken.xlsx.
    const std::string command = std::string(HQ_PYTHON3) + " " + (dir / "drop.py").string() + " " +
                                (dir / "good.xlsx").string() + " " + (dir / "broken.xlsx").string();
    // A nonzero exit stops the test, since broken.xlsx would then be missing or incomplete.
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::vector<uint8_t> broken = ReadFileBytes(dir / "broken.xlsx");
    LastErrorSeen seen = Fails("QT_Book_LoadRaw", {Num(book), Container({Stream("FILE", broken)})});
    EXPECT_EQ(seen.code, 1);
    EXPECT_FALSE(seen.message.empty());
    ExpectFilledContent(book);

    // The same broken package loaded from a path fails the same way and keeps the content.
    seen = Fails("QT_Book_Load", {Num(book), Txt((dir / "broken.xlsx").string())});
    EXPECT_EQ(seen.code, 1);
    EXPECT_FALSE(seen.message.empty());
    ExpectFilledContent(book);
}

TEST_P(BookFileTest, LoadOfAMissingFileKeepsTheWorkbook) {
    const double book = FilledBook(kind());
    // A path under /nonexistent cannot be opened, whatever the kind's extension.
    const LastErrorSeen seen = Fails("QT_Book_Load", {Num(book), Txt("/nonexistent/" + FileName("missing"))});
    EXPECT_EQ(seen.code, 1);
    EXPECT_FALSE(seen.message.empty());
    ExpectFilledContent(book);
}

}  // namespace
}  // namespace hqtest

// The file layer: the codec a workbook's kind picks, workbooks without file operations, and files
// replaced through a temporary file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

#include "io/codec.h"
#include "io/file_io.h"
#include "model/book.h"
#include "model/file_error.h"
#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::io {
namespace {

using xlsx::testing::BookPtr;
using xlsx::testing::NewXlsxBook;
using xlsx::testing::ReadBytes;
using xlsx::testing::TempDir;
using xlsx::testing::WriteBytes;

// The book owns the bytes SaveRaw points to; copying them into a vector keeps them comparable
// after the book changes. If SaveRaw fails, data stays null with size 0 and the vector is empty.
std::vector<uint8_t> SavedBytes(IBookT& book) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(book.SaveRaw(&data, &size)) << book.ErrorMessage();
    return std::vector<uint8_t>(data, data + size);
}

// Only direct entries of the folder are counted, not those of subfolders.
size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Each workbook kind has its codec; what it writes is what SaveRaw gives, and it reads that back.
class IoCodecOfKind : public ::testing::TestWithParam<FileKind> {};

// The book is filled through the public interface. The codec must then write exactly the bytes
// SaveRaw gives and read them back into a Book of the same kind. Reading with infoOnly keeps both
// sheets but no cell values (the 42 reads as 0). A sheetIndex of 2, past the last index 1, throws
// FileError.
TEST_P(IoCodecOfKind, WritesWhatSaveRawGivesAndReadsItBack) {
    const FileKind kind = GetParam();
    BookPtr book(kind == FileKind::Xls ? CreateXlsBook() : CreateXmlBook());
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    sheet->WriteNum(2, 1, 42, nullptr);
    sheet->WriteStr(0, 0, u"name", nullptr, CellType::String);
    book->AddSheet(u"More", nullptr);

    const std::unique_ptr<const Codec> codec = CodecFor(kind);
    ASSERT_NE(codec, nullptr);
    // The static_cast relies on both factories returning an object that is a Book.
    const std::vector<uint8_t> bytes = codec->WriteBytes(static_cast<Book&>(*book));
    EXPECT_EQ(bytes, SavedBytes(*book));

    Book read(kind);
    codec->Read(bytes, ReadOptions{}, read);
    ASSERT_EQ(read.sheets().size(), 2u);
    EXPECT_EQ(read.GetSheet(0)->ReadNum(2, 1, nullptr), 42);
    EXPECT_EQ(std::u16string(read.GetSheet(0)->ReadStr(0, 0, nullptr)), u"name");
    EXPECT_EQ(std::u16string(read.GetSheetName(1)), u"More");

    ReadOptions infoOnly;
    infoOnly.infoOnly = true;
    Book info(kind);
    codec->Read(bytes, infoOnly, info);
    ASSERT_EQ(info.sheets().size(), 2u);
    EXPECT_EQ(info.GetSheet(0)->ReadNum(2, 1, nullptr), 0);

    ReadOptions pastTheSheets;
    pastTheSheets.sheetIndex = 2;
    Book none(kind);
    EXPECT_THROW(codec->Read(bytes, pastTheSheets, none), FileError);
}

// The other kind's bytes are refused as a file error, never read as something else.
TEST_P(IoCodecOfKind, RefusesTheOtherKindsFile) {
    // The bytes come from a workbook of the other kind, saved through SaveRaw, and are handed to
    // this kind's codec.
    const FileKind kind = GetParam();
    const FileKind other = kind == FileKind::Xls ? FileKind::Xlsx : FileKind::Xls;
    BookPtr book(other == FileKind::Xls ? CreateXlsBook() : CreateXmlBook());
    book->AddSheet(u"Data", nullptr)->WriteNum(0, 0, 1, nullptr);
    const std::vector<uint8_t> bytes = SavedBytes(*book);
    Book into(kind);
    EXPECT_THROW(CodecFor(kind)->Read(bytes, ReadOptions{}, into), FileError);
}

// Each instance is named by FileKindName, so the kind shows in the test's name.
INSTANTIATE_TEST_SUITE_P(BothKinds, IoCodecOfKind, ::testing::Values(FileKind::Xlsx, FileKind::Xls),
                         [](const ::testing::TestParamInfo<FileKind>& info) {
                             return std::string(FileKindName(info.param));
                         });

// Books the readers fill are made without file operations; they refuse files rather than guess a format.
TEST(IoCodec, BookWithoutFileOperationsRefusesEveryFileOperation) {
    // A Book built directly has no file operations. Each one must return false with the same
    // message. The SaveRaw refusal sets data to null and size to 0, the sheet stays, and no a.xlsx
    // appears.
    Book book(FileKind::Xlsx);
    book.AddSheet(u"Sheet1", nullptr);
    const char* refusal = "this workbook cannot read or write files";
    const uint8_t bytes[4] = {1, 2, 3, 4};
    const uint8_t* data = bytes;
    uint32_t size = 4;
    const std::pair<const char*, std::function<bool()>> operations[] = {
        {"Load", [&] { return book.Load(u"a.xlsx", nullptr); }},
        {"Save", [&] { return book.Save(u"a.xlsx", false); }},
        {"LoadRaw", [&] { return book.LoadRaw(bytes, 4, -1, -1, -1); }},
        {"SaveRaw", [&] { return book.SaveRaw(&data, &size); }},
        {"LoadSheet", [&] { return book.LoadSheet(u"a.xlsx", 0, u""); }},
        {"LoadPartially", [&] { return book.LoadPartially(u"a.xlsx", 0, 0, 1, u""); }},
        {"LoadInfo", [&] { return book.LoadInfo(u"a.xlsx"); }},
    };
    for (const auto& [name, operation] : operations) {
        // Ok() is called before each operation so every refusal is checked from the same starting
        // state.
        book.Ok();
        EXPECT_FALSE(operation()) << name;
        EXPECT_STREQ(book.ErrorMessage(), refusal) << name;
    }
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(book.SheetCount(), 1);
    EXPECT_FALSE(std::filesystem::exists("a.xlsx"));
}

// Writes go to a temporary file in the same folder, and successive writes append (5 'a' then 3
// 'b'). The target keeps its old 10 bytes until Commit. Afterwards only the target remains.
TEST(IoReplacingFile, CommitReplacesTheTargetAndLeavesNothingElse) {
    TempDir dir;
    const std::string target = dir.File("book.xlsx");
    WriteBytes(target, std::vector<uint8_t>(10, 'o'));
    {
        ReplacingFile file(target);
        const std::vector<uint8_t> first(5, 'a'), second(3, 'b');
        file.Write(first);
        file.Write(second);
        EXPECT_EQ(ReadBytes(target), std::vector<uint8_t>(10, 'o'));  // not before Commit
        EXPECT_EQ(EntriesIn(dir.path()), 2u);                         // the target and the temporary file
        file.Commit();
    }
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'a', 'a', 'a', 'a', 'a', 'b', 'b', 'b'}));
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

// The object is destroyed during the exception without Commit: the target keeps its old bytes and
// the temporary file is gone.
TEST(IoReplacingFile, AWriteThatStopsHalfwayLeavesTheOldFile) {
    TempDir dir;
    const std::string target = dir.File("book.xlsx");
    const std::vector<uint8_t> old(10, 'o');
    WriteBytes(target, old);
    try {
        ReplacingFile file(target);
        file.Write(std::vector<uint8_t>(100, 'n'));
        throw std::runtime_error("the writer stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(IoReplacingFile, NewFileGetsThePermissionsTheUmaskAllows) {
    TempDir dir;
    // With umask 027 the new file gets 0666 & ~027, which is 0640. The umask is restored before
    // the mode is checked.
    const mode_t before = ::umask(027);
    {
        ReplacingFile file(dir.File("new.xlsx"));
        file.Write(std::vector<uint8_t>(4, 'x'));
        file.Commit();
    }
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("new.xlsx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IoReplacingFile, RefusesNamesItCannotWrite) {
    // Each bad name throws FileError from the constructor. The missing-folder message carries the
    // system's text for ENOENT. Afterwards the folder is still empty, so no refusal left a
    // temporary file.
    TempDir dir;
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {"", "cannot save file: no file name given"},
        {dir.File("folder/"), "cannot save file: the name is a folder"},
        {dir.File("missing/book.xlsx"), "cannot save file: No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            ReplacingFile file(c.path);
            ADD_FAILURE() << "no refusal for " << c.path;
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.path;
        }
    }
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

}  // namespace
}  // namespace kit::io

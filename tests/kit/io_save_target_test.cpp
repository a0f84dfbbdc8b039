// Saving over what already stands at the target's name: the content changes and nothing else. A
// regular file keeps its permission bits, a symbolic link stays and its target gets the content, a
// pipe or folder is refused, a name close to the file-name limit still saves, and after every refusal
// the old file is as it was and no temporary file is left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/text_codec.h"
#include "xlsx_test_support.h"

namespace kit::io {
namespace {

using xlsx::testing::BookPtr;
using xlsx::testing::NewXlsxBook;
using xlsx::testing::ReadBytes;
using xlsx::testing::TempDir;
using xlsx::testing::WriteBytes;

// This content is not a workbook, so a successful save can only have replaced it, and a refused
// save is checked byte for byte against it.
const std::vector<uint8_t> kOldContent = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

// The value goes to A1, zero-based row 0 and column 0, of a sheet named Data.
BookPtr BookWithCell(double value) {
    BookPtr book = NewXlsxBook();
    book->AddSheet(u"Data", nullptr)->WriteNum(0, 0, value, nullptr);
    return book;
}

// A load failure is reported, and a book with no sheets gives -1, a value no case writes, so a
// missing sheet never passes for a saved 7.
double SavedCell(const std::string& path) {
    BookPtr book = NewXlsxBook();
    EXPECT_TRUE(book->Load(ToUtf16(path).c_str(), u"")) << book->ErrorMessage();
    return book->SheetCount() > 0 ? book->GetSheet(0)->ReadNum(0, 0, nullptr) : -1;
}

// The mask 07777 keeps the setuid, setgid and sticky bits along with the permission bits, and
// drops the file-type bits.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// saves is the result Save must return. messagePart is searched for in ErrorMessage only when the
// save is refused. check runs in both cases.
struct SaveTargetCase {
    const char* what;
    // Prepares the folder and gives the name to save under.
    std::function<std::string(const TempDir&)> prepare;
    bool saves;
    const char* messagePart;  // in the refusal's message
    // Checks the folder after the save.
    std::function<void(const TempDir&, const std::string&)> check;
};

// Each case builds its own files in a fresh TempDir; the test then saves a book holding 7 under
// the returned name.
std::vector<SaveTargetCase> SaveTargetCases() {
    return {
        {"a mode-600 file keeps its mode",
         [](const TempDir& dir) {
             const std::string path = dir.File("private.xlsx");
             WriteBytes(path, kOldContent);
             ::chmod(path.c_str(), 0600);
             return path;
         },
         true, "",
         [](const TempDir&, const std::string& path) {
             EXPECT_EQ(ModeOf(path), 0600u);
             EXPECT_EQ(SavedCell(path), 7);
         }},
        {"a mode-640 file keeps its mode",
         [](const TempDir& dir) {
             const std::string path = dir.File("shared.xlsx");
             WriteBytes(path, kOldContent);
             ::chmod(path.c_str(), 0640);
             return path;
         },
         true, "",
         [](const TempDir&, const std::string& path) {
             EXPECT_EQ(ModeOf(path), 0640u);
             EXPECT_EQ(SavedCell(path), 7);
         }},
        {"a symbolic link stays and its target gets the content",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir.path() / "real");
             WriteBytes(dir.File("real/target.xlsx"), kOldContent);
             // The link's target is relative, so it resolves against the link's folder. The check
             // finds the content at real/target.xlsx while link.xlsx is still a link.
             std::filesystem::create_symlink("real/target.xlsx", dir.path() / "link.xlsx");
             return dir.File("link.xlsx");
         },
         true, "",
         [](const TempDir& dir, const std::string& path) {
             EXPECT_TRUE(std::filesystem::is_symlink(path));
             EXPECT_EQ(SavedCell(dir.File("real/target.xlsx")), 7);
         }},
        {"a chain of links ending at a new name makes the file there",
         [](const TempDir& dir) {
             // hop.xlsx points to a name that does not exist yet, and link.xlsx points to
             // hop.xlsx. The save must create new.xlsx at the chain's end and leave both links in
             // place.
             std::filesystem::create_symlink(dir.File("new.xlsx"), dir.path() / "hop.xlsx");
             std::filesystem::create_symlink("hop.xlsx", dir.path() / "link.xlsx");
             return dir.File("link.xlsx");
         },
         true, "",
         [](const TempDir& dir, const std::string& path) {
             EXPECT_TRUE(std::filesystem::is_symlink(path));
             EXPECT_TRUE(std::filesystem::is_symlink(dir.File("hop.xlsx")));
             EXPECT_EQ(SavedCell(dir.File("new.xlsx")), 7);
         }},
        {"a link that loops is refused",
         [](const TempDir& dir) {
             // a.xlsx and b.xlsx point at each other, so the chain never reaches a file and the
             // save is refused.
             std::filesystem::create_symlink("b.xlsx", dir.path() / "a.xlsx");
             std::filesystem::create_symlink("a.xlsx", dir.path() / "b.xlsx");
             return dir.File("a.xlsx");
         },
         false, "cannot save file",
         [](const TempDir&, const std::string& path) { EXPECT_TRUE(std::filesystem::is_symlink(path)); }},
        {"a pipe is refused and stays",
         [](const TempDir& dir) {
             const std::string path = dir.File("pipe.xlsx");
             // A pipe at the name is refused with "not a regular file" and is still a pipe
             // afterwards.
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         false, "not a regular file",
         [](const TempDir&, const std::string& path) { EXPECT_TRUE(std::filesystem::is_fifo(path)); }},
        {"a link to a pipe is refused",
         [](const TempDir& dir) {
             EXPECT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink("pipe", dir.path() / "link.xlsx");
             return dir.File("link.xlsx");
         },
         false, "not a regular file",
         [](const TempDir& dir, const std::string&) {
             EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe")));
         }},
        {"a folder is refused",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir.path() / "folder.xlsx");
             return dir.File("folder.xlsx");
         },
         false, "folder",
         [](const TempDir&, const std::string& path) { EXPECT_TRUE(std::filesystem::is_directory(path)); }},
        {"a 250-byte name saves over its old file",
         [](const TempDir& dir) {
             // The name is 245 letters plus the 5-byte extension, 250 bytes: five bytes under the
             // 255-byte limit common for a single name.
             const std::string path = dir.File(std::string(245, 'n') + ".xlsx");
             WriteBytes(path, kOldContent);
             return path;
         },
         true, "", [](const TempDir&, const std::string& path) { EXPECT_EQ(SavedCell(path), 7); }},
        {"a 255-byte name of two-byte characters saves",
         [](const TempDir& dir) {
             // Pairs are added while size+2 ≤ 250, giving 125 two-byte characters (250 bytes).
             // With ".xlsx" the name is exactly 255 bytes.
             std::string name;
             while (name.size() + 2 <= 250) name += "\xC3\xA9";  // é
             return dir.File(name + ".xlsx");
         },
         true, "", [](const TempDir&, const std::string& path) { EXPECT_EQ(SavedCell(path), 7); }},
        {"a name in a missing folder is refused",
         [](const TempDir& dir) { return dir.File("missing/book.xlsx"); }, false, "cannot save file",
         [](const TempDir& dir, const std::string&) {
             // The refused save must not create the missing folder.
             EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
         }},
    };
}

// What a folder holds besides the entries a case made itself: a save leaves no temporary file behind.
std::vector<std::string> HiddenEntries(const std::filesystem::path& folder) {
    // Names starting with '.' are gathered from the whole tree. No case makes such a name itself,
    // so any that turns up was left by the save.
    std::vector<std::string> hidden;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] == '.') hidden.push_back(name);
    }
    return hidden;
}

TEST(IoSaveTarget, SavingOverExistingNamesChangesOnlyTheContent) {
    for (const SaveTargetCase& c : SaveTargetCases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = c.prepare(dir);
        std::vector<uint8_t> before;
        // The overload taking an error_code does not throw on a link loop; it just reports false.
        std::error_code ignored;  // a looping link has no status
        const bool regularBefore = std::filesystem::is_regular_file(path, ignored);
        // Links are followed, so for a link to a regular file the target's bytes are kept for
        // comparison.
        if (regularBefore) before = ReadBytes(path);

        BookPtr book = BookWithCell(7);
        const bool saved = book->Save(ToUtf16(path).c_str(), true);
        EXPECT_EQ(saved, c.saves) << book->ErrorMessage();
        if (!c.saves) {
            EXPECT_NE(std::string(book->ErrorMessage()).find(c.messagePart), std::string::npos)
                << book->ErrorMessage();
            // Old bytes exist to compare only when the name led to a regular file before the save.
            if (regularBefore) {
                EXPECT_EQ(ReadBytes(path), before) << "the old file changed";
            }
        }
        c.check(dir, path);
        EXPECT_TRUE(HiddenEntries(dir.path()).empty()) << "a temporary file was left";
    }
}

// A save that fails while the file is written leaves the old file whole and removes its temporary file.
TEST(IoSaveTarget, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    // The file is first saved for real, so both later failures happen with a valid old file in
    // place.
    TempDir dir;
    const std::string path = dir.File("kept.xlsx");
    BookPtr first = BookWithCell(1);
    ASSERT_TRUE(first->Save(ToUtf16(path).c_str(), true)) << first->ErrorMessage();
    const std::vector<uint8_t> before = ReadBytes(path);

    BookPtr empty = NewXlsxBook();  // a workbook without sheets is never written
    EXPECT_FALSE(empty->Save(ToUtf16(path).c_str(), true));
    EXPECT_EQ(ReadBytes(path), before);

    // A root process ignores folder permissions, so the read-only folder case runs only for other
    // users. Write access comes back (0700) before the old file is read and before TempDir cleans
    // up.
    if (::geteuid() != 0) {
        // A folder the process may not write to: the temporary file cannot be made.
        ::chmod(dir.path().c_str(), 0500);
        BookPtr second = BookWithCell(2);
        EXPECT_FALSE(second->Save(ToUtf16(path).c_str(), true));
        EXPECT_NE(std::string(second->ErrorMessage()).find("cannot save file"), std::string::npos);
        ::chmod(dir.path().c_str(), 0700);
        EXPECT_EQ(ReadBytes(path), before);
    }
    EXPECT_TRUE(HiddenEntries(dir.path()).empty());
}

}  // namespace
}  // namespace kit::io

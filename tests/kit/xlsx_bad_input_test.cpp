// Packages that cannot be read give a clear message and leave the workbook as it was.
#include <gtest/gtest.h>

#include <functional>

#include "kit/format.h"

#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// A valid package of two sheets, as entries that a test can change before zipping them again.
std::vector<ZipEntry> ValidEntries() {
    // Builds a real two-sheet package with the library itself and unpacks it into named entries.
    // The cases below can then break one part and zip it again.
    BookPtr book = NewXlsxBook();
    ISheetT* first = book->AddSheet(u"One", nullptr);
    // A1 is a string and A2 holds the number 2. This gives sheet1.xml the <v>0</v>, <v>2</v> and
    // r="A2" texts that the cases rewrite.
    first->WriteStr(0, 0, u"text", nullptr, CellType::String);
    first->WriteNum(1, 0, 2, nullptr);
    book->AddSheet(u"Two", nullptr)->WriteNum(0, 0, 3, nullptr);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // EXPECT rather than ASSERT, because googletest's ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    // The bytes are copied into a vector, so the entries no longer depend on the buffer SaveRaw
    // handed back.
    std::vector<uint8_t> bytes(data, data + size);
    ZipReader reader(bytes);
    std::vector<ZipEntry> entries;
    for (const std::string& name : reader.Names()) entries.push_back({name, *reader.Read(name)});
    return entries;
}

std::vector<uint8_t> Zip(std::vector<ZipEntry> entries) {
    return WriteZip(entries);
}

// Removes every entry with that name. The list is taken by value, so the caller's copy is left
// whole.
std::vector<ZipEntry> Without(std::vector<ZipEntry> entries, const std::string& name) {
    std::erase_if(entries, [&](const ZipEntry& e) { return e.name == name; });
    return entries;
}

// Rewrites only the first match in the named entry. The EXPECT_NE flags a pattern that no longer
// occurs, so a case cannot quietly test an unbroken package.
std::vector<ZipEntry> Replaced(std::vector<ZipEntry> entries, const std::string& name,
                               const std::string& from, const std::string& to) {
    for (ZipEntry& e : entries) {
        if (e.name != name) continue;
        size_t at = e.data.find(from);
        EXPECT_NE(at, std::string::npos) << from << " not in " << name;
        if (at != std::string::npos) e.data.replace(at, from.size(), to);
    }
    return entries;
}

// Writing 00 00 00 40 little-endian gives 0x40000000, which is 1073741824 bytes, twice the 512 MiB
// limit in the expected message.
std::vector<uint8_t> TooLargeEntry() {
    std::vector<uint8_t> bytes = Zip(ValidEntries());
    // State an uncompressed size of 1 GiB for the first sheet in the central directory (a header starts
    // with PK\1\2; the size is at +24, the name's length at +28 and the name at +46).
    const std::string name = "xl/worksheets/sheet1.xml";
    // The bound keeps the 46-byte header and the name inside the buffer. Local headers start with
    // PK\3\4, so only the central directory record matches.
    for (size_t i = 0; i + 46 + name.size() < bytes.size(); ++i) {
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2 &&
            std::string(bytes.begin() + i + 46, bytes.begin() + i + 46 + name.size()) == name) {
            bytes[i + 24] = 0, bytes[i + 25] = 0, bytes[i + 26] = 0, bytes[i + 27] = 0x40;
        }
    }
    return bytes;
}

// The bytes are built by a function, so each package is made only when its case runs in the loop.
struct BadCase {
    const char* what;
    std::function<std::vector<uint8_t>()> bytes;
    const char* message;  // the whole message, or its beginning when it ends with "..."
};

// Every refused load must leave the book exactly as SetUp made it: one sheet named Keep with 1 at
// A1.
class XlsxBadInput : public ::testing::Test {
  protected:
    void SetUp() override {
        book_ = NewXlsxBook();
        ISheetT* sheet = book_->AddSheet(u"Keep", nullptr);
        ASSERT_TRUE(sheet->WriteNum(0, 0, 1, nullptr));
    }

    // Checks three things: the load failed, the message matches, and the Keep sheet and its value
    // survived. An expected message ending in "..." loses those dots and becomes a prefix. For
    // example, "...damaged (..." is compared up to and including the "(", so the parser's own
    // detail may follow.
    void ExpectRefusedAndUnchanged(bool result, const std::string& what, std::string expected) {
        EXPECT_FALSE(result) << what;
        std::string message = book_->ErrorMessage();
        if (expected.ends_with("...")) {
            expected.resize(expected.size() - 3);
            EXPECT_EQ(message.substr(0, expected.size()), expected) << what << ": " << message;
        } else {
            EXPECT_EQ(message, expected) << what;
        }
        ASSERT_EQ(book_->SheetCount(), 1) << what;
        EXPECT_EQ(Utf8(book_->GetSheetName(0)), "Keep") << what;
        EXPECT_EQ(book_->GetSheet(0)->ReadNum(0, 0, nullptr), 1) << what;
    }

    BookPtr book_;
};

TEST_F(XlsxBadInput, LoadRawRefusesWhatIsNoReadablePackage) {
    const BadCase cases[] = {
        {"empty bytes", [] { return std::vector<uint8_t>(); },
         "file is not an XLSX package: the data is empty"},
        {"garbage", [] { return std::vector<uint8_t>(3000, 'G'); },
         "file is not an XLSX package: not a ZIP archive"},
        {"truncated package",
         [] {
             std::vector<uint8_t> bytes = Zip(ValidEntries());
             // Keeping the first two thirds drops the end of the archive, where ZIP keeps its
             // central directory. The exact cause then depends on where the cut falls, so only the
             // prefix is fixed.
             bytes.resize(bytes.size() * 2 / 3);
             return bytes;
         },
         "file is not an XLSX package: ..."},
        {"ZIP without a workbook",
         [] {
             // This is a valid ZIP whose only entry is unrelated, so the failure comes from the
             // package check and not from ZIP parsing.
             return Zip({{"hello.txt", "hello"}});
         },
         "file is not an XLSX package: it holds no workbook"},
        {"relationships naming a missing workbook",
         [] { return Zip(Without(ValidEntries(), "xl/workbook.xml")); },
         "file is not an XLSX package: it holds no workbook"},
        {"workbook naming a missing sheet part",
         [] { return Zip(Without(ValidEntries(), "xl/worksheets/sheet2.xml")); },
         "file is not an XLSX package: the workbook names a sheet part that is missing"},
        {"sheet without a relationship",
         [] { return Zip(Replaced(ValidEntries(), "xl/workbook.xml", "r:id=\"rId2\"", "r:id=\"rId99\"")); },
         "file is not an XLSX package: a sheet of the workbook has no part"},
        {"sheet relationship with a fragment for its target",
         [] {
             return Zip(Replaced(ValidEntries(), "xl/_rels/workbook.xml.rels", "\"worksheets/sheet2.xml\"",
                                 "\"#sheet2\""));
         },
         "file is not an XLSX package: the workbook names a sheet part that is missing"},
        {"package relationship with a query for its target",
         [] { return Zip(Replaced(ValidEntries(), "_rels/.rels", "\"xl/workbook.xml\"", "\"?workbook\"")); },
         "file is not an XLSX package: it holds no workbook"},
        {"damaged sheet XML",
         [] {
             return Zip(Replaced(ValidEntries(), "xl/worksheets/sheet1.xml", "</sheetData>", "</sheetDat>"));
         },
         "file is not an XLSX package: part xl/worksheets/sheet1.xml is damaged (..."},
        {"damaged workbook XML",
         [] { return Zip(Replaced(ValidEntries(), "xl/workbook.xml", "<sheets>", "<sheets")); },
         "file is not an XLSX package: part xl/workbook.xml is damaged (..."},
        {"workbook part of another kind",
         [] { return Zip(Replaced(ValidEntries(), "xl/workbook.xml", "<workbook ", "<notebook ")); },
         "file is not an XLSX package: ..."},
        {"entry over the size limit", TooLargeEntry,
         "file is not an XLSX package: part xl/worksheets/sheet1.xml is larger than 512 MiB"},
        {"missing shared string",
         [] { return Zip(Replaced(ValidEntries(), "xl/worksheets/sheet1.xml", "<v>0</v>", "<v>7</v>")); },
         "file is not an XLSX package: part xl/worksheets/sheet1.xml: a cell refers to a shared string that "
         "does "
         "not exist"},
        {"cell outside the grid",
         [] { return Zip(Replaced(ValidEntries(), "xl/worksheets/sheet1.xml", "r=\"A2\"", "r=\"XFE2\"")); },
         "file is not an XLSX package: part xl/worksheets/sheet1.xml: a cell reference is not valid"},
        {"number that is no number",
         [] { return Zip(Replaced(ValidEntries(), "xl/worksheets/sheet1.xml", "<v>2</v>", "<v>2x</v>")); },
         "sheet 'One' cell A2: the number '2x' cannot be read"},
    };
    for (const BadCase& c : cases) {
        std::vector<uint8_t> bytes = c.bytes();
        // -1 is passed in the sheet-index and row positions that SheetIndexAndRowRangeAreChecked
        // exercises with real values.
        bool result = book_->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1);
        ExpectRefusedAndUnchanged(result, c.what, c.message);
    }
}

TEST_F(XlsxBadInput, LoadRefusesMissingAndUnreadableFiles) {
    TempDir dir;
    std::u16string missing = ToUtf16(dir.File("missing.xlsx"));
    // The text after the colon is the system's error text for the missing path.
    ExpectRefusedAndUnchanged(book_->Load(missing.c_str(), nullptr), "missing file",
                              "cannot open file: No such file or directory");
    std::u16string folder = ToUtf16(dir.path().string());
    ExpectRefusedAndUnchanged(book_->Load(folder.c_str(), nullptr), "folder",
                              "cannot open file: it is a folder");
    // /dev/zero exists but is a device, so it is refused before any bytes are read; this path
    // assumes a POSIX system.
    ExpectRefusedAndUnchanged(book_->Load(u"/dev/zero", nullptr), "device",
                              "cannot open file: it is not a regular file");
    // An empty name and a null pointer give the same message.
    ExpectRefusedAndUnchanged(book_->Load(u"", nullptr), "empty name", "no file name given");
    ExpectRefusedAndUnchanged(book_->Load(nullptr, nullptr), "no name", "no file name given");
    const std::string garbage = dir.File("garbage.xlsx");
    // 100 zero bytes are not empty, so the empty-data check passes and the ZIP check reports the
    // failure.
    WriteBytes(garbage, std::vector<uint8_t>(100, 0));
    std::u16string garbagePath = ToUtf16(garbage);
    ExpectRefusedAndUnchanged(book_->Load(garbagePath.c_str(), nullptr), "garbage file",
                              "file is not an XLSX package: not a ZIP archive");
}

TEST_F(XlsxBadInput, SheetIndexAndRowRangeAreChecked) {
    std::vector<uint8_t> bytes = Zip(ValidEntries());
    const auto size = static_cast<uint32_t>(bytes.size());
    // The package has two sheets, 0 and 1, so index 2 is one past the last.
    ExpectRefusedAndUnchanged(book_->LoadRaw(bytes.data(), size, 2, -1, -1), "index past the sheets",
                              "invalid sheet index");
    ExpectRefusedAndUnchanged(book_->LoadRaw(bytes.data(), size, -5, -1, -1), "negative index",
                              "invalid sheet index");
    // A first row of 5 with a last row of 2 is reversed.
    ExpectRefusedAndUnchanged(book_->LoadRaw(bytes.data(), size, 0, 5, 2), "rows reversed",
                              "invalid row range: the first row is after the last row");
    // A null pointer with a nonzero size is refused as no data at all.
    ExpectRefusedAndUnchanged(book_->LoadRaw(nullptr, 10, -1, -1, -1), "no data", "no data given");
}

// A styles part may leave out its fills or its borders; cell formats that name one then read as no fill
// and no border, and the package loads.
TEST(XlsxStylesWithoutTables, LoadWithNoFillAndNoBorder) {
    const std::string fills =
        "<fills count=\"1\"><fill><patternFill patternType=\"solid\">"
        "<fgColor rgb=\"FFFF0000\"/></patternFill></fill></fills>";
    const std::string borders = "<borders count=\"1\"><border><left style=\"thick\"/></border></borders>";
    struct Case {
        const char* what;
        std::string tables;
        FillPattern fill;
        BorderStyle left;
    };
    // Each case leaves out the fill table, the border table or both. The second xf still names
    // fillId 0 and borderId 0, which then have no table to point into.
    const Case cases[] = {
        {"no fills", borders, FillPattern::None, BorderStyle::Thick},
        {"no borders", fills, FillPattern::Solid, BorderStyle::None},
        {"neither", "", FillPattern::None, BorderStyle::None},
    };
    for (const Case& c : cases) {
        const std::string styles =
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>" +
            c.tables +
            "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\"/>"
            "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyFill=\"1\"/></cellXfs>"
            "</styleSheet>";
        std::vector<ZipEntry> entries = ValidEntries();
        for (ZipEntry& e : entries) {
            // Only the styles part is swapped; the sheets stay as ValidEntries made them.
            if (e.name == "xl/styles.xml") e.data = styles;
        }
        const std::vector<uint8_t> bytes = Zip(entries);
        BookPtr book = NewXlsxBook();
        ASSERT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
            << c.what << ": " << book->ErrorMessage();
        // Two formats, matching the cellXfs count in the replaced styles part.
        ASSERT_EQ(book->FormatSize(), 2) << c.what;
        // Both formats must show the case's fill and left border, and no top border.
        for (int32_t i = 0; i < 2; ++i) {
            IFormatT* format = book->Format(i);
            EXPECT_EQ(format->FillPattern(), c.fill) << c.what << ", format " << i;
            EXPECT_EQ(format->BorderLeft(), c.left) << c.what << ", format " << i;
            EXPECT_EQ(format->BorderTop(), BorderStyle::None) << c.what << ", format " << i;
        }
        // The sheet data still loads: A2 of sheet One keeps its 2.
        EXPECT_EQ(book->GetSheet(0)->ReadNum(1, 0, nullptr), 2) << c.what;
    }
}

}  // namespace
}  // namespace kit::xlsx::testing

namespace kit::xlsx::testing {
namespace {

// Spreadsheet programs refuse a package without sheets, so a workbook without one is not written,
// to a file or to bytes, and an existing file is left alone.
TEST(XlsxSave, WorkbookWithoutSheetsIsRefused) {
    TempDir dir;
    const std::string path = dir.File("kept.xlsx");
    BookPtr written = NewXlsxBook();
    written->AddSheet(u"Data", nullptr)->WriteNum(0, 0, 7, nullptr);
    ASSERT_TRUE(written->Save(ToUtf16(path).c_str(), false)) << written->ErrorMessage();
    // The file's bytes are kept so the refused save can be shown to leave them untouched.
    const std::vector<uint8_t> before = ReadBytes(path);

    BookPtr empty = NewXlsxBook();
    EXPECT_FALSE(empty->Save(ToUtf16(path).c_str(), false));
    // The message is checked as well as the result, so the refusal is known to come from the
    // missing sheet.
    EXPECT_STREQ(empty->ErrorMessage(), "the workbook has no sheet: add a sheet before saving");
    EXPECT_EQ(ReadBytes(path), before);

    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // SaveRaw also refuses a book with no sheet, and leaves the pointer null and the size zero.
    EXPECT_FALSE(empty->SaveRaw(&data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

}  // namespace
}  // namespace kit::xlsx::testing

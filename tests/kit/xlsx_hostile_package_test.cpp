// Packages from strangers that read slowly or lost data before: rows and cells listed in any order,
// archives with many entries, and saves after a partial load. Each package is made here by code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/text_codec.h"
#include "stored_zip.h"
#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx {
namespace {

using testing::BookPtr;
using testing::NewXlsxBook;
using testing::TempDir;

using Entries = std::vector<fuzz::StoredEntry>;

// A package of the given sheets' <sheetData> contents, with inline strings only.
Entries PackageOf(const std::vector<std::string>& sheetData) {
    // Only the workbook part gets an Override here; the sheet parts fall under the Default for the
    // xml extension.
    std::string types =
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></"
        "Types>";
    // Left open here so the loop can append one <sheet> per entry of sheetData; it is closed after
    // the loop.
    std::string workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Entries sheets;
    // Numbering is 1-based: index 0 becomes sheet "S1", sheetId 1, rId1 and target
    // worksheets/sheet1.xml, which is relative to xl/.
    for (size_t i = 0; i < sheetData.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        sheets.push_back({"xl/worksheets/sheet" + n + ".xml",
                          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<sheetData>" +
                              sheetData[i] + "</sheetData></worksheet>"});
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    // These four fixed parts come first, so sheet k (0-based) is always entries[4 + k]; the
    // case-insensitive test renames entries[4] on that basis.
    Entries entries = {
        {"[Content_Types].xml", types},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", workbook},
        {"xl/_rels/workbook.xml.rels", rels},
    };
    entries.insert(entries.end(), sheets.begin(), sheets.end());
    return entries;
}

// std::to_string on a double writes six decimals, so 11 becomes "<v>11.000000</v>".
std::string NumberCell(const std::string& ref, double value) {
    return "<c r=\"" + ref + "\"><v>" + std::to_string(value) + "</v></c>";
}

std::string FormulaCell(const std::string& ref, const std::string& formula, double value) {
    return "<c r=\"" + ref + "\"><f>" + formula + "</f><v>" + std::to_string(value) + "</v></c>";
}

// EXPECT rather than ASSERT, so a failed load is reported and the book is still returned for the
// caller's own checks.
BookPtr Loaded(const Entries& entries) {
    const std::vector<uint8_t> bytes = fuzz::WriteStoredZip(entries);
    BookPtr book = NewXlsxBook();
    EXPECT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
        << book->ErrorMessage();
    return book;
}

// Rows arrive as 3, 2, 1, 2, 3, with cells right to left inside a row; duplicates at A2 and A3 are
// settled by the later cell. So A2 reads 22 rather than 21, and A3 takes the formula C3+1 rather
// than the plain 31. LastRow and LastCol are one past the last index: rows 0 to 2 give 3.
TEST(XlsxHostilePackage, RowsAndCellsInAnyOrderLoadSorted) {
    // Rows last to first, cells right to left, a row listed twice and a cell listed twice: the later
    // cell at a position wins, with its formula or without one.
    const std::string data =
        "<row r=\"3\" ht=\"30\" customHeight=\"1\">" + NumberCell("C3", 33) + NumberCell("A3", 31) +
        "</row>" + "<row r=\"2\">" + FormulaCell("B2", "A3*2", 62) + NumberCell("A2", 21) + "</row>" +
        "<row r=\"1\">" + NumberCell("A1", 11) + "</row>" + "<row r=\"2\" ht=\"12\" customHeight=\"1\">" +
        NumberCell("A2", 22) + NumberCell("C2", 23) + "</row>" +
        "<row r=\"3\" ht=\"40\" customHeight=\"1\">" + FormulaCell("A3", "C3+1", 34) + "</row>";
    BookPtr book = Loaded(PackageOf({data}));
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 11);
    EXPECT_EQ(sheet->ReadNum(1, 0, nullptr), 22) << "the later A2 wins";
    EXPECT_EQ(sheet->ReadNum(1, 2, nullptr), 23);
    EXPECT_TRUE(sheet->IsFormula(1, 1));
    EXPECT_EQ(testing::Utf8(sheet->ReadFormula(1, 1, nullptr)), "A3*2");
    EXPECT_TRUE(sheet->IsFormula(2, 0)) << "the later A3 brings its formula";
    EXPECT_EQ(testing::Utf8(sheet->ReadFormula(2, 0, nullptr)), "C3+1");
    EXPECT_EQ(sheet->ReadNum(2, 2, nullptr), 33);
    EXPECT_EQ(sheet->FirstRow(), 0);
    EXPECT_EQ(sheet->LastRow(), 3);
    EXPECT_EQ(sheet->LastCol(), 3);
    // Row index 1 is row 2: its first record has no height, and the later record's 12 is kept. Row
    // index 2 is row 3: its first record gives 30, and the later 40 is ignored.
    EXPECT_DOUBLE_EQ(sheet->RowHeight(1), 12) << "a row record that came out of order is kept";
    EXPECT_DOUBLE_EQ(sheet->RowHeight(2), 30) << "of two records of one row the first counts";

    // The same content saves to the same bytes as when it is written in order.
    BookPtr inOrder = NewXlsxBook();
    // The result the shuffled package should load to: the later A2 (22), B2's formula, the later
    // A3 with its formula and 34, and the row heights that were kept.
    const std::string ordered = "<row r=\"1\">" + NumberCell("A1", 11) + "</row>" +
                                "<row r=\"2\" ht=\"12\" customHeight=\"1\">" + NumberCell("A2", 22) +
                                FormulaCell("B2", "A3*2", 62) + NumberCell("C2", 23) + "</row>" +
                                "<row r=\"3\" ht=\"30\" customHeight=\"1\">" + FormulaCell("A3", "C3+1", 34) +
                                NumberCell("C3", 33) + "</row>";
    BookPtr expected = Loaded(PackageOf({ordered}));
    // Each save hands back a pointer and a size. The first result is copied into a vector before
    // the second book saves, and the two are compared byte for byte.
    const uint8_t *a = nullptr, *b = nullptr;
    uint32_t aSize = 0, bSize = 0;
    ASSERT_TRUE(book->SaveRaw(&a, &aSize));
    const std::vector<uint8_t> fromShuffled(a, a + aSize);
    ASSERT_TRUE(expected->SaveRaw(&b, &bSize));
    EXPECT_EQ(fromShuffled, std::vector<uint8_t>(b, b + bSize));
}

TEST(XlsxHostilePackage, ManyReversedRowsLoadEveryCell) {
    // 20000 rows written from last to first, each with its own number in column B, for example row
    // 7 holds B7 = 7.
    constexpr int kRows = 20000;
    std::string data;
    for (int row = kRows; row >= 1; --row) {
        data +=
            "<row r=\"" + std::to_string(row) + "\">" + NumberCell("B" + std::to_string(row), row) + "</row>";
    }
    BookPtr book = Loaded(PackageOf({data}));
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->LastRow(), kRows);
    // A 0-based row index holds the file row one higher, so index 19999 reads 20000.
    for (int row : {0, 1, kRows / 2, kRows - 1}) EXPECT_EQ(sheet->ReadNum(row, 1, nullptr), row + 1);
}

// Twenty thousand filler entries follow the real parts, so a part lookup has to search a large
// archive.
TEST(XlsxHostilePackage, PartsAreFoundWhateverTheirCaseAmongManyEntries) {
    Entries entries = PackageOf({"<row r=\"1\">" + NumberCell("A1", 5) + "</row>"});
    for (int i = 0; i < 20000; ++i) entries.push_back({"xl/media/extra" + std::to_string(i) + ".bin", "x"});
    // The workbook relationship still targets lower-case worksheets/sheet1.xml, so the load only
    // works if names match regardless of case.
    entries[4].name = "XL/Worksheets/SHEET1.xml";  // part names match without regard to case
    BookPtr book = Loaded(entries);
    ASSERT_EQ(book->SheetCount(), 1);
    EXPECT_EQ(book->GetSheet(0)->ReadNum(0, 0, nullptr), 5);

    // The archive is rebuilt from the renamed entries, so it stores the upper-case sheet name. The
    // fillers run from extra0 to extra19999, which is why extra20000 must be absent.
    const std::vector<uint8_t> bytes = fuzz::WriteStoredZip(entries);
    ZipReader zip(bytes);
    EXPECT_TRUE(zip.Has("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(zip.Has("xl/MEDIA/EXTRA19999.BIN"));
    EXPECT_FALSE(zip.Has("xl/media/extra20000.bin"));
    EXPECT_FALSE(zip.Has(""));
    EXPECT_EQ(zip.Read("XL/MEDIA/extra7.bin"), std::optional<std::string>("x"));
}

// Three sheets with numbers, texts, formulas and a merged range: what a partial load skips must come
// back from a save.
Entries ThreeSheets() {
    std::vector<std::string> data;
    for (int s = 1; s <= 3; ++s) {
        std::string rows;
        for (int row = 1; row <= 6; ++row) {
            const std::string r = std::to_string(row);
            rows += "<row r=\"" + r + "\">" + NumberCell("A" + r, s * 100 + row) + "<c r=\"B" + r +
                    "\" t=\"inlineStr\"><is><t>s" + std::to_string(s) + "r" + r + "</t></is></c>" +
                    FormulaCell("C" + r, "A" + r + "*2", 2.0 * (s * 100 + row)) + "</row>";
        }
        data.push_back(rows);
    }
    return PackageOf(data);
}

// rowFirst and rowLast are 0-based and inclusive; index row is checked against file row row+1, and
// the defaults cover all six rows.
void ExpectSheetAsInFile(ISheetT* sheet, int s, int rowFirst = 0, int rowLast = 5) {
    ASSERT_NE(sheet, nullptr);
    for (int row = rowFirst; row <= rowLast; ++row) {
        SCOPED_TRACE("sheet " + std::to_string(s) + " row " + std::to_string(row));
        EXPECT_EQ(sheet->ReadNum(row, 0, nullptr), s * 100 + row + 1);
        EXPECT_EQ(testing::Utf8(sheet->ReadStr(row, 1, nullptr)),
                  "s" + std::to_string(s) + "r" + std::to_string(row + 1));
        EXPECT_EQ(testing::Utf8(sheet->ReadFormula(row, 2, nullptr)), "A" + std::to_string(row + 1) + "*2");
    }
}

class XlsxPartialSave : public ::testing::Test {
  protected:
    // A fresh copy of the three-sheet file is written before every test, so a test that saves over
    // it cannot affect the next one.
    void SetUp() override {
        path_ = dir_.File("three.xlsx");
        testing::WriteBytes(path_, fuzz::WriteStoredZip(ThreeSheets()));
    }
    std::u16string Path() const { return ToUtf16(path_); }
    // A whole load of whatever the test last saved, used to check what the file now holds.
    BookPtr Reloaded() const {
        BookPtr book = NewXlsxBook();
        EXPECT_TRUE(book->Load(Path().c_str(), u"")) << book->ErrorMessage();
        return book;
    }

    TempDir dir_;
    std::string path_;
};

TEST_F(XlsxPartialSave, LoadSheetThenSaveKeepsEveryOtherSheet) {
    BookPtr book = NewXlsxBook();
    // Loads only sheet index 1 ("S2"); sheets 0 and 2 stay empty in the model.
    ASSERT_TRUE(book->LoadSheet(Path().c_str(), 1, u"")) << book->ErrorMessage();
    EXPECT_EQ(book->GetSheet(0)->LastRow(), 0) << "the skipped sheets show nothing";
    book->GetSheet(1)->WriteNum(9, 0, 42, nullptr);
    ASSERT_TRUE(book->Save(Path().c_str(), true)) << book->ErrorMessage();
    // The save writes the skipped sheets back into the file but does not load them into the book.
    EXPECT_EQ(book->GetSheet(0)->LastRow(), 0) << "the save does not show the skipped sheets";

    BookPtr whole = Reloaded();
    ASSERT_EQ(whole->SheetCount(), 3);
    ExpectSheetAsInFile(whole->GetSheet(0), 1);
    ExpectSheetAsInFile(whole->GetSheet(1), 2);
    EXPECT_EQ(whole->GetSheet(1)->ReadNum(9, 0, nullptr), 42);
    ExpectSheetAsInFile(whole->GetSheet(2), 3);
}

TEST_F(XlsxPartialSave, SkippedSheetsFollowTheirSheetThroughMovesAndDeletes) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadSheet(Path().c_str(), 0, u""));
    // Order becomes S3, S1, S2; deleting index 2 then removes S2, leaving the skipped S3 ahead of
    // the loaded S1.
    ASSERT_TRUE(book->MoveSheet(2, 0));
    ASSERT_TRUE(book->DelSheet(2));
    ASSERT_TRUE(book->Save(Path().c_str(), true)) << book->ErrorMessage();
    BookPtr whole = Reloaded();
    ASSERT_EQ(whole->SheetCount(), 2);
    EXPECT_EQ(testing::Utf8(whole->GetSheetName(0)), "S3");
    ExpectSheetAsInFile(whole->GetSheet(0), 3);
    ExpectSheetAsInFile(whole->GetSheet(1), 1);
}

TEST_F(XlsxPartialSave, LoadPartiallyThenSaveKeepsTheSkippedRows) {
    BookPtr book = NewXlsxBook();
    // Sheet 1 with rows from index 2, as FirstRow shows. Row 3 is writable, and rows 0–2 and 4–5
    // come back from the file after the save.
    ASSERT_TRUE(book->LoadPartially(Path().c_str(), 1, 2, 3, u"")) << book->ErrorMessage();
    ISheetT* sheet = book->GetSheet(1);
    EXPECT_EQ(sheet->FirstRow(), 2);
    sheet->WriteNum(3, 0, -1, nullptr);
    // Null out-parameters make SaveRaw fail, and the following Save still succeeds.
    ASSERT_TRUE(book->SaveRaw(nullptr, nullptr) ==
                false);  // no place for the bytes: refused, nothing changes
    ASSERT_TRUE(book->Save(Path().c_str(), true)) << book->ErrorMessage();

    BookPtr whole = Reloaded();
    ExpectSheetAsInFile(whole->GetSheet(0), 1);
    ExpectSheetAsInFile(whole->GetSheet(1), 2, 0, 2);
    EXPECT_EQ(whole->GetSheet(1)->ReadNum(3, 0, nullptr), -1);
    ExpectSheetAsInFile(whole->GetSheet(1), 2, 4, 5);
    ExpectSheetAsInFile(whole->GetSheet(2), 3);
}

// Where what a partial load skipped cannot be put back correctly, the save is refused with the reason
// and the file stays as it was.
TEST_F(XlsxPartialSave, SavesThatWouldLoseDataAreRefused) {
    // Each case pairs a load with a change that a save could not write back, plus a fragment of
    // the error message that must explain the refusal.
    struct Case {
        const char* what;
        std::function<bool(IBookT&)> load;
        std::function<void(IBookT&)> change;
        const char* messagePart;
    };
    // Held in a local so the load lambdas can capture it by reference for the whole loop.
    const std::u16string path = Path();
    const std::vector<Case> cases = {
        {"LoadInfo reads no cells", [&](IBookT& b) { return b.LoadInfo(path.c_str()); }, [](IBookT&) {},
         "sheet list only"},
        {"a cell written into a skipped sheet", [&](IBookT& b) { return b.LoadSheet(path.c_str(), 0, u""); },
         [](IBookT& b) { b.GetSheet(2)->WriteNum(0, 0, 1, nullptr); }, "\"S3\" was not loaded"},
        {"a cell written outside the loaded rows",
         [&](IBookT& b) { return b.LoadPartially(path.c_str(), 0, 1, 2, u""); },
         [](IBookT& b) { b.GetSheet(0)->WriteNum(5, 0, 1, nullptr); }, "outside the rows that were loaded"},
        {"rows inserted push loaded rows out",
         [&](IBookT& b) { return b.LoadPartially(path.c_str(), 0, 1, 2, u""); },
         [](IBookT& b) { b.GetSheet(0)->InsertRow(0, 1, true); }, "outside the rows that were loaded"},
    };
    // Read once; every case compares the file against these bytes, so a refused save in any case
    // must leave the file untouched.
    const std::vector<uint8_t> before = testing::ReadBytes(path_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookPtr book = NewXlsxBook();
        ASSERT_TRUE(c.load(*book)) << book->ErrorMessage();
        c.change(*book);
        EXPECT_FALSE(book->Save(path.c_str(), true));
        EXPECT_NE(std::string(book->ErrorMessage()).find(c.messagePart), std::string::npos)
            << book->ErrorMessage();
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        // The refusal covers saving to memory as well, not only to a path.
        EXPECT_FALSE(book->SaveRaw(&data, &size));
        EXPECT_EQ(testing::ReadBytes(path_), before);
        // A whole load afterwards makes the workbook savable again.
        ASSERT_TRUE(book->Load(path.c_str(), u""));
        EXPECT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    }
}

}  // namespace
}  // namespace kit::xlsx

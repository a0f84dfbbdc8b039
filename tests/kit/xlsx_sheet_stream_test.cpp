// Worksheet parts are read as a stream: what surrounds the cells (other elements before and after the
// sheet data, comments, indentation, extension elements inside a cell) must not change what is read,
// and damage anywhere in the part, also after the cells, is refused.
#include <gtest/gtest.h>

#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Only Default entries by extension, with no Override for the workbook or worksheet part; the
// successful loads below show the reader works with just these.
const char* const kContentTypes =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";

const char* const kRootRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// One sheet, "Data", whose r:id is resolved through kWorkbookRels.
const char* const kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";

// The target is relative to xl/, naming the part xl/worksheets/sheet1.xml that Package writes.
const char* const kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(</Relationships>)";

// Indented as many writers indent, with the elements a spreadsheet program puts around the cells.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
  <sheetPr><outlinePr summaryBelow="1"/></sheetPr>
  <dimension ref="A1:D4"/>
  <sheetViews><sheetView workbookViewId="0"/></sheetViews>
  <cols><col min="1" max="1" width="10"/></cols>
  <sheetData>
    <!-- a comment between rows -->
    <row r="1" spans="1:4">
      <c r="A1"><v>1.5</v></c>
      <c r="B1" t="inlineStr"><is><t xml:space="preserve"> a &amp; b </t></is></c>
      <c r="C1"><f>A1&lt;2</f><v>1</v></c>
      <c r="D1"><v><![CDATA[42]]></v></c>
    </row>
    <row r="3">
      <c r="A3" s="0"/>
      <c r="B3"><extLst><ext><v>99</v><row r="7"><c r="A7"><v>1</v></c></row></ext></extLst><v>7</v></c>
      <c r="C3" t="str"><v>line1&#10;line2</v></c>
      <c r="D3"><v>2</v><f>B3*2</f></c>
    </row>
    <row r="4"><c r="A4"><v>&#x34;</v></c><c r="B4"><v>
      5
    </v></c></row>
  </sheetData>
  <sheetData><row r="9"><c r="A9"><v>5</v></c></row></sheetData>
  <mergeCells count="1"><mergeCell ref="A5:B5"/></mergeCells>
  <pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>
</worksheet>
)";

// Builds a minimal package around one worksheet part; only that part varies between tests.
std::vector<uint8_t> Package(const std::string& sheetXml) {
    return WriteZip({{"[Content_Types].xml", kContentTypes},
                     {"_rels/.rels", kRootRels},
                     {"xl/workbook.xml", kWorkbook},
                     {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                     {"xl/worksheets/sheet1.xml", sheetXml}});
}

// Writes the FF FE byte order mark, then each UTF-16 unit low byte first; characters beyond the
// BMP are already surrogate pairs from ToUtf16.
std::string AsUtf16Le(const std::string& utf8) {
    std::u16string text = ToUtf16(utf8);
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

void ExpectSheetCells(IBookT& book) {
    ASSERT_EQ(book.SheetCount(), 1);
    ISheetT* sheet = book.GetSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 1.5);
    EXPECT_EQ(Utf8(sheet->ReadStr(0, 1, nullptr)), " a & b ");
    EXPECT_EQ(Utf8(sheet->ReadFormula(0, 2, nullptr)), "A1<2");
    EXPECT_EQ(sheet->ReadNum(0, 2, nullptr), 1);
    EXPECT_EQ(sheet->ReadNum(0, 3, nullptr), 42);
    EXPECT_EQ(sheet->CellType(1, 0), CellType::Empty);
    // A3 has only a style index and no value, so it is a Blank cell; row 2 was never given, so A2
    // stays Empty.
    EXPECT_EQ(sheet->CellType(2, 0), CellType::Blank);
    // The value of a cell is its own <v>, not one inside an extension element.
    EXPECT_EQ(sheet->ReadNum(2, 1, nullptr), 7);
    // The &#10; reference inside a t="str" value becomes a line feed.
    EXPECT_EQ(Utf8(sheet->ReadStr(2, 2, nullptr)), "line1\nline2");
    EXPECT_EQ(Utf8(sheet->ReadFormula(2, 3, nullptr)), "B3*2");
    // The <f> written after the <v> is still taken, so the order of the two inside a <c> does not
    // matter.
    EXPECT_EQ(sheet->ReadNum(2, 3, nullptr), 2);
    // &#x34; decodes to "4"; B4's value is surrounded by line breaks and spaces yet still reads as
    // 5.
    EXPECT_EQ(sheet->ReadNum(3, 0, nullptr), 4);
    EXPECT_EQ(sheet->ReadNum(3, 1, nullptr), 5);
    // Rows inside extension elements and a second sheet data element are not cells of the sheet.
    EXPECT_EQ(sheet->CellType(6, 0), CellType::Empty);
    EXPECT_EQ(sheet->CellType(8, 0), CellType::Empty);
}

TEST(XlsxSheetStream, ReadsCellsAmongOtherElements) {
    std::vector<uint8_t> bytes = Package(kSheet);
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
        << book->ErrorMessage();
    ExpectSheetCells(*book);
}

TEST(XlsxSheetStream, ReadsUtf16Parts) {
    std::string sheet = kSheet;
    // The first "UTF-8" is the one in the XML declaration, which must name the encoding the bytes
    // are now in.
    sheet.replace(sheet.find("UTF-8"), 5, "UTF-16");
    std::vector<uint8_t> bytes = Package(AsUtf16Le(sheet));
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
        << book->ErrorMessage();
    ExpectSheetCells(*book);
}

TEST(XlsxSheetStream, DamageAfterTheCellsIsRefused) {
    // Each pair replaces the first match in kSheet: an unclosed attribute quote, an unterminated
    // end tag, a missing end tag, a second root element and a stray ampersand. All of them lie
    // after </sheetData>.
    const std::pair<const char*, const char*> damages[] = {
        {"<mergeCells count=\"1\">", "<mergeCells count=\"1>"},
        {"</worksheet>", "</worksheet"},
        {"</worksheet>", ""},
        {"</worksheet>", "</worksheet><worksheet/>"},
        {"<pageMargins left", "<pageMargins &left"},
    };
    for (const auto& [from, to] : damages) {
        std::string sheet = kSheet;
        sheet.replace(sheet.find(from), std::string_view(from).size(), to);
        std::vector<uint8_t> bytes = Package(sheet);
        BookPtr book = NewXlsxBook();
        // The book holds a sheet before the load; the checks after the failure show that a refused
        // load keeps the earlier content.
        ASSERT_TRUE(book->AddSheet(u"Keep", nullptr)->WriteNum(0, 0, 1, nullptr));
        EXPECT_FALSE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1)) << to;
        EXPECT_TRUE(
            std::string(book->ErrorMessage())
                .starts_with("file is not an XLSX package: part xl/worksheets/sheet1.xml is damaged ("))
            << to << ": " << book->ErrorMessage();
        ASSERT_EQ(book->SheetCount(), 1) << to;
        EXPECT_EQ(Utf8(book->GetSheetName(0)), "Keep") << to;
        EXPECT_EQ(book->GetSheet(0)->ReadNum(0, 0, nullptr), 1) << to;
    }
}

}  // namespace
}  // namespace kit::xlsx::testing

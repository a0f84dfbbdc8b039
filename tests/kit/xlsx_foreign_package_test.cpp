// Packages shaped the way other writers shape them: prefixed namespaces, inline and rich-text strings,
// shared formulas, cells and rows without references, ISO dates, missing optional parts.
#include <gtest/gtest.h>

#include "model/sheet.h"
#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

const char* const kContentTypes =
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";

const char* const kRootRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="a" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/book/main.xml"/>)"
    R"(</Relationships>)";

// The workbook sits in a folder of its own and uses prefixes for both namespaces.
const char* const kWorkbook =
    R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<x:bookViews><x:workbookView activeTab="1"/></x:bookViews>)"
    R"(<x:sheets><x:sheet name="Chart" sheetId="3" rel:id="c1"/><x:sheet name="Cells" sheetId="1" rel:id="s1"/></x:sheets>)"
    R"(</x:workbook>)";

const char* const kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/cells.xml"/>)"
    R"(<Relationship Id="c1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="charts/c.xml"/>)"
    R"(<Relationship Id="t" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="../book/strings.xml"/>)"
    R"(</Relationships>)";

const char* const kStrings =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<si><t>plain</t></si>)"
    R"(<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space="preserve">text </t></r><rPh sb="0" eb="1"><t>PH</t></rPh></si>)"
    R"(</sst>)";

const char* const kSheet =
    R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
    // A row without a number is row 1; its cells without references are columns A, B, C, D.
    R"(<x:row><x:c t="s"><x:v>0</x:v></x:c><x:c t="s"><x:v>1</x:v></x:c>)"
    R"(<x:c t="inlineStr"><x:is><x:r><x:t>in</x:t></x:r><x:r><x:t>line</x:t></x:r></x:is></x:c><x:c><x:v>4.5</x:v></x:c></x:row>)"
    // The next row without a number is row 2; a cell reference after a cell without one.
    R"(<x:row><x:c r="B2"><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c></x:row>)"
    // A shared formula over D5:D7 whose first cell holds the text.
    R"(<x:row r="5"><x:c r="D5"><x:f t="shared" ref="D5:D7" si="0">B5*$C$1+C5</x:f><x:v>1</x:v></x:c></x:row>)"
    R"(<x:row r="6"><x:c r="D6"><x:f t="shared" si="0"/><x:v>2</x:v></x:c></x:row>)"
    R"(<x:row r="7"><x:c r="D7"><x:f t="shared" si="0"/><x:v>3</x:v></x:c></x:row>)"
    // A formula without a cached value, a formula with a text result, an ISO date and an error.
    R"(<x:row r="9"><x:c r="A9"><x:f>SUM(A1:A2)</x:f></x:c><x:c r="B9" t="str"><x:f>"a"&amp;"b"</x:f><x:v>ab</x:v></x:c>)"
    R"(<x:c r="C9" t="d"><x:v>2024-02-29T12:00:00</x:v></x:c><x:c r="D9" t="e"><x:v>#REF!</x:v></x:c>)"
    R"(<x:c r="E9" t="b"><x:v>1</x:v></x:c></x:row>)"
    R"(</x:sheetData></x:worksheet>)";

std::vector<ZipEntry> ForeignEntries() {
    return {{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kRootRels},
            {"book/main.xml", kWorkbook},           {"book/_rels/main.xml.rels", kWorkbookRels},
            {"book/strings.xml", kStrings},         {"book/sheets/cells.xml", kSheet}};
}

std::vector<uint8_t> ForeignPackage() {
    return WriteZip(ForeignEntries());
}

std::u16string Str(ISheetT* sheet, int row, int col) {
    const char16_t* text = sheet->ReadStr(row, col, nullptr);
    return text ? text : u"(none)";
}

std::u16string FormulaOf(ISheetT* sheet, int row, int col) {
    const char16_t* text = sheet->ReadFormula(row, col, nullptr);
    return text ? text : u"(none)";
}

TEST(XlsxForeignPackage, ReadsWhatOtherWritersProduce) {
    std::vector<uint8_t> bytes = ForeignPackage();
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
        << book->ErrorMessage();
    ASSERT_EQ(book->SheetCount(), 2);
    EXPECT_EQ(book->SheetType(0), SheetType::Chart);
    EXPECT_EQ(book->SheetType(1), SheetType::Sheet);
    EXPECT_EQ(book->ActiveSheet(), 1);
    ISheetT* sheet = book->GetSheet(1);
    ASSERT_NE(sheet, nullptr);

    EXPECT_EQ(Str(sheet, 0, 0), u"plain");
    EXPECT_EQ(Str(sheet, 0, 1), u"rich text ");
    EXPECT_EQ(Str(sheet, 0, 2), u"inline");
    EXPECT_EQ(sheet->ReadNum(0, 3, nullptr), 4.5);
    EXPECT_EQ(sheet->ReadNum(1, 1, nullptr), 1);
    EXPECT_EQ(sheet->ReadNum(1, 2, nullptr), 2);
    EXPECT_EQ(sheet->CellType(1, 0), CellType::Empty);

    EXPECT_EQ(FormulaOf(sheet, 4, 3), u"B5*$C$1+C5");
    EXPECT_EQ(FormulaOf(sheet, 5, 3), u"B6*$C$1+C6");
    EXPECT_EQ(FormulaOf(sheet, 6, 3), u"B7*$C$1+C7");
    EXPECT_EQ(sheet->ReadNum(6, 3, nullptr), 3);

    EXPECT_EQ(FormulaOf(sheet, 8, 0), u"SUM(A1:A2)");
    EXPECT_EQ(FormulaOf(sheet, 8, 1), u"\"a\"&\"b\"");
    EXPECT_EQ(Str(sheet, 8, 1), u"ab");
    EXPECT_EQ(sheet->CellType(8, 2), CellType::Number);
    EXPECT_DOUBLE_EQ(sheet->ReadNum(8, 2, nullptr), 45351.5);  // 29 February 2024, noon
    EXPECT_EQ(sheet->ReadError(8, 3), ErrorType::Ref);
    EXPECT_TRUE(sheet->ReadBool(8, 4, nullptr));
    EXPECT_STREQ(book->ErrorMessage(), "ok");
}

// What was read from another writer's package is written again as a package of our own.
TEST(XlsxForeignPackage, SavesAgainWithWhatItRead) {
    std::vector<uint8_t> bytes = ForeignPackage();
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1));
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    BookPtr again = NewXlsxBook();
    ASSERT_TRUE(again->LoadRaw(data, size, -1, -1, -1)) << again->ErrorMessage();
    ISheetT* sheet = again->GetSheet(1);
    EXPECT_EQ(Str(sheet, 0, 1), u"rich text ");
    EXPECT_EQ(FormulaOf(sheet, 6, 3), u"B7*$C$1+C7");
    EXPECT_EQ(again->ActiveSheet(), 1);
}

// Parts the model does not know (charts, macros, custom XML) are read past and not written again.
TEST(XlsxForeignPackage, UnknownPartsAreDroppedOnSave) {
    std::vector<ZipEntry> entries = ForeignEntries();
    entries.push_back({"book/vbaProject.bin", std::string(100, '\x01')});
    entries.push_back({"book/charts/chart1.xml", "<c:chartSpace xmlns:c=\"urn:chart\"/>"});
    entries.push_back({"customXml/item1.xml", "<x/>"});
    std::vector<uint8_t> bytes = WriteZip(entries);
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
        << book->ErrorMessage();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    std::vector<uint8_t> saved(data, data + size);
    ZipReader reader(saved);
    for (const std::string& name : reader.Names()) {
        EXPECT_EQ(name.find("vba"), std::string::npos) << name;
        EXPECT_EQ(name.find("chart"), std::string::npos) << name;
        EXPECT_EQ(name.find("customXml"), std::string::npos) << name;
    }
    EXPECT_TRUE(reader.Has("xl/worksheets/sheet2.xml"));
}

}  // namespace
}  // namespace kit::xlsx::testing

// Formulas in XLSX files: function names with the file's prefixes, array formulas, shared formulas kept
// once, formulas without cached values, and cell values other programs spell differently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/formula.h"
#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/worksheet_formulas.h"
#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Widens each byte to one UTF-16 unit without decoding, so it gives the right text only for ASCII
// input, which is all these tests pass it.
std::u16string U16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Copies the buffer that SaveRaw hands back; when the save fails the expectation records it, and a
// null buffer yields an empty vector rather than a copy from null.
std::vector<uint8_t> SaveBytes(IBookT& book) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(book.SaveRaw(&data, &size)) << book.ErrorMessage();
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// Gives the named part's text, or an empty string when the package has no such part, so a later
// find on it yields npos and the expectation prints the part.
std::string Entry(const std::vector<uint8_t>& package, const std::string& name) {
    ZipReader reader(package);
    auto text = reader.Read(name);
    return text ? *text : std::string();
}

// A package of one sheet called `sheetName` whose <sheetData> is `sheetData`: a saved book with its
// sheet part's cells replaced.
std::vector<uint8_t> PackageWithSheetData(const std::string& sheetData, const char16_t* sheetName = u"Data") {
    // The sheet gets one cell so that its part carries a <sheetData>…</sheetData> pair for the
    // splice below to find; the name given here is the one that load errors quote, as in "sheet
    // 'Data'".
    BookPtr book = NewXlsxBook();
    book->AddSheet(sheetName, nullptr)->WriteNum(0, 0, 1, nullptr);
    const std::vector<uint8_t> saved = SaveBytes(*book);
    ZipReader reader(saved);
    std::vector<ZipEntry> entries;
    // Each part is copied unchanged except the first worksheet part, whose cells are swapped, so
    // styles, workbook and relationships stay those our writer made.
    for (const std::string& name : reader.Names()) {
        std::string data = *reader.Read(name);
        if (name == "xl/worksheets/sheet1.xml") {
            // The whole element from its opening tag to one past its closing tag is replaced, so
            // the placeholder cell A1 is gone and only the given rows remain.
            const size_t begin = data.find("<sheetData>");
            const size_t end = data.find("</sheetData>") + std::string("</sheetData>").size();
            data.replace(begin, end - begin, "<sheetData>" + sheetData + "</sheetData>");
        }
        entries.push_back({name, std::move(data)});
    }
    return WriteZip(entries);
}

// The last two arguments are the first and last row to load, as the partial-load test in the grid
// tests shows; -1 for both loads every row.
bool LoadBytes(IBookT& book, const std::vector<uint8_t>& bytes) {
    return book.LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1);
}

// Reaches the concrete Sheet's cell store to check what the sheet interface does not expose: array
// ranges, stored formula texts and cell flags.
const CellStore& CellsOf(ISheetT* sheet) {
    return dynamic_cast<Sheet*>(sheet)->cells();
}

// Each formula is written in its own row of column A, saved, found in the part with _xlfn. added,
// and read back without it. The last case keeps CONCAT( inside a string literal unprefixed, and
// SUM and LEN never take a prefix. The file form escapes > as &gt;.
TEST(XlsxFormulas, FunctionNamesTakeTheFilePrefixOnlyInTheFile) {
    struct Case {
        std::string formula;  // as written and read back
        std::string inFile;   // as the sheet part holds it (escaped)
    } cases[] = {
        {"CONCAT(\"a\",\"b\")", "<f>_xlfn.CONCAT(\"a\",\"b\")</f>"},
        {"IFS(A1>0,1,TRUE,2)", "<f>_xlfn.IFS(A1&gt;0,1,TRUE,2)</f>"},
        {"TEXTJOIN(\"-\",TRUE,B1:B3)", "<f>_xlfn.TEXTJOIN(\"-\",TRUE,B1:B3)</f>"},
        {"XLOOKUP(2,B1:B3,C1:C3)", "<f>_xlfn.XLOOKUP(2,B1:B3,C1:C3)</f>"},
        {"SUM(B1:B3)+LEN(\"CONCAT(\")", "<f>SUM(B1:B3)+LEN(\"CONCAT(\")</f>"},
    };
    BookPtr book = NewXlsxBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    // The row number is the case index and 1 is the cached value, so each case can be looked up by
    // the same index after the load.
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(cases)); ++row)
        ASSERT_TRUE(sheet->WriteFormulaNum(row, 0, U16(cases[row].formula).c_str(), 1, nullptr))
            << book->ErrorMessage();
    const std::vector<uint8_t> saved = SaveBytes(*book);
    const std::string part = Entry(saved, "xl/worksheets/sheet1.xml");
    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(*loaded, saved)) << loaded->ErrorMessage();
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(cases)); ++row) {
        // The part is searched as raw text, so the escaped form in inFile has to match byte for
        // byte.
        EXPECT_NE(part.find(cases[row].inFile), std::string::npos) << cases[row].inFile << "\n" << part;
        EXPECT_EQ(Utf8(loaded->GetSheet(0)->ReadFormula(row, 0, nullptr)), cases[row].formula);
    }
}

// The writer's one-pass prefixing gives what the formula layer gives through the syntax tree.
TEST(XlsxFormulas, OnePassPrefixingAgreesWithTheFormulaLayer) {
    // These cases hit what a text scan can get wrong: lower case, an existing _xlfn. prefix,
    // quoted sheet names holding "CONCAT(", doubled quotes inside sheet names and strings,
    // structured references, external workbook references, and a space between a name and its
    // parenthesis.
    const char* formulas[] = {
        "CONCAT(A1,B1)",
        "concat(A1,\"CONCAT(\")",
        "IFS(A1>0,XLOOKUP(1,B:B,C:C),TRUE,TEXTJOIN(\",\",TRUE,D1:D3))",
        "FILTER(A1:A9,B1:B9>2)",
        "_xlfn.CONCAT(A1)+CONCAT(B1)",
        "'CONCAT(x'!A1&CONCAT('It''s CONCAT('!B2)",
        "Table1[[#This Row],[CONCAT(]]&CONCAT(1)",
        "SUM(A1:A3)*2",
        "\"say \"\"IFS(\"\"\"&IFS(TRUE,1)",
        "[1]Sheet1!A1+MAXIFS(A:A,B:B,1)",
        "SUM( CONCAT (1) )",
    };
    for (const char* text : formulas) {
        const std::u16string formula = U16(text);
        const std::u16string expected = formula::AddFunctionPrefixes(formula);
        // An empty result stands for "nothing to prefix", so value_or compares the unchanged input
        // against what the syntax-tree route gives.
        const std::optional<std::u16string> fast = WithFilePrefixes(formula);
        EXPECT_EQ(Utf8(fast.value_or(formula).c_str()), Utf8(expected.c_str())) << text;
    }
}

// A known name read with _xlfn. loses the prefix; an unknown one keeps it, as the comment below
// says.
TEST(XlsxFormulas, PrefixedNamesFromAFileReadWithoutPrefix) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(
        *book,
        PackageWithSheetData("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>_xlfn.CONCAT(\"a\",B1)</f><v>a</v></c>"
                             "<c r=\"B1\"><f>_xlfn.NOTAFUNCTION(1)</f><v>1</v></c></row>")))
        << book->ErrorMessage();
    EXPECT_EQ(Utf8(book->GetSheet(0)->ReadFormula(0, 0, nullptr)), "CONCAT(\"a\",B1)");
    // A name the kit does not know keeps what the file had, so a save gives it back unchanged.
    EXPECT_EQ(Utf8(book->GetSheet(0)->ReadFormula(0, 1, nullptr)), "_xlfn.NOTAFUNCTION(1)");
}

// The array formula is anchored at A1 and spans A1:A2, while A2 holds only its cached value 4.
TEST(XlsxFormulas, ArrayFormulaSurvivesSaveAndLoad) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(
        *book,
        PackageWithSheetData("<row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"A1:A2\">B1:B2*2</f><v>2</v></c>"
                             "<c r=\"B1\"><v>1</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\"><v>4</v></c><c r=\"B2\"><v>2</v></c></row>")))
        << book->ErrorMessage();
    ISheetT* sheet = book->GetSheet(0);
    // The anchor reads back as the bare formula text, and both cells keep the cached values from
    // the file.
    EXPECT_EQ(Utf8(sheet->ReadFormula(0, 0, nullptr)), "B1:B2*2");
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 2);
    EXPECT_EQ(sheet->ReadNum(1, 0, nullptr), 4);

    const std::vector<uint8_t> saved = SaveBytes(*book);
    EXPECT_NE(Entry(saved, "xl/worksheets/sheet1.xml").find("<f t=\"array\" ref=\"A1:A2\">B1:B2*2</f>"),
              std::string::npos);
    BookPtr again = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(*again, saved)) << again->ErrorMessage();
    // After a second load the anchor still owns the range; rowLast 1 and colLast 0 are zero-based,
    // i.e. A2.
    const ArrayRange* range = CellsOf(again->GetSheet(0)).ArrayRangeOf(0, 0);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->rowLast, 1u);
    EXPECT_EQ(range->colLast, 0u);

    // Writing the anchor again makes an ordinary formula.
    ASSERT_TRUE(again->GetSheet(0)->WriteFormula(0, 0, u"B1*2", nullptr));
    // Overwriting the anchor drops its array range, and the save then writes a plain <f>.
    EXPECT_EQ(CellsOf(again->GetSheet(0)).ArrayRangeOf(0, 0), nullptr);
    EXPECT_NE(Entry(SaveBytes(*again), "xl/worksheets/sheet1.xml").find("<f>B1*2</f>"), std::string::npos);
}

// Three cells share group 7, with its text only in the anchor A1 over A1:A3; the members carry an
// empty <f> and cached values 1, 2, 3. The relative B1 shifts with the row, while the absolute
// $C$1 stays.
constexpr const char* kSharedRows =
    "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"7\">B1*$C$1</f><v>1</v></c></row>"
    "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"7\"/><v>2</v></c></row>"
    "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"7\"/><v>3</v></c></row>";

TEST(XlsxFormulas, SharedFormulaIsKeptOnceAndWrittenBackShared) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(*book, PackageWithSheetData(kSharedRows))) << book->ErrorMessage();
    ISheetT* sheet = book->GetSheet(0);
    // One stored text serves all three cells; members derive theirs by shifting, so A3, two rows
    // down, reads B3*$C$1.
    EXPECT_EQ(CellsOf(sheet).StoredFormulaTextCount(), 1u);
    EXPECT_EQ(Utf8(sheet->ReadFormula(0, 0, nullptr)), "B1*$C$1");
    EXPECT_EQ(Utf8(sheet->ReadFormula(2, 0, nullptr)), "B3*$C$1");
    EXPECT_TRUE(sheet->IsFormula(1, 0));

    const std::string part = Entry(SaveBytes(*book), "xl/worksheets/sheet1.xml");
    // The group is written back under index 0, not the file's 7, so indices are given out again on
    // save rather than kept from the load.
    EXPECT_NE(part.find("<f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*$C$1</f>"), std::string::npos) << part;
    EXPECT_NE(part.find("<c r=\"A3\"><f t=\"shared\" si=\"0\"/><v>3</v></c>"), std::string::npos) << part;
}

// Overwriting the anchor A1 with a number takes away the cell that held the group's text.
TEST(XlsxFormulas, SharedGroupWhoseAnchorChangesIsWrittenCellByCell) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(*book, PackageWithSheetData(kSharedRows))) << book->ErrorMessage();
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_TRUE(sheet->WriteNum(0, 0, 9, nullptr));
    const std::string part = Entry(SaveBytes(*book), "xl/worksheets/sheet1.xml");
    // With no anchor left, no shared markup is written: each remaining member gets its own shifted
    // formula.
    EXPECT_EQ(part.find("t=\"shared\""), std::string::npos) << part;
    EXPECT_NE(part.find("<c r=\"A2\"><f>B2*$C$1</f>"), std::string::npos) << part;
    EXPECT_NE(part.find("<c r=\"A3\"><f>B3*$C$1</f>"), std::string::npos) << part;
}

// Inserting a row at the top moves A1..A3 down by one. Every reference moves with it, the absolute
// $C$1 as well, so the old A1 (now row 1) reads B2*$C$2, and the old A3 (now row 3) reads B4*$C$2.
TEST(XlsxFormulas, GridEditsGiveSharedMembersTheirOwnShiftedTexts) {
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(*book, PackageWithSheetData(kSharedRows))) << book->ErrorMessage();
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_TRUE(sheet->InsertRow(0, 0, false)) << book->ErrorMessage();
    EXPECT_EQ(Utf8(sheet->ReadFormula(1, 0, nullptr)), "B2*$C$2");
    EXPECT_EQ(Utf8(sheet->ReadFormula(3, 0, nullptr)), "B4*$C$2");
    // After the edit each member holds its own text, and the group is dissolved.
    EXPECT_TRUE(CellsOf(sheet).sharedFormulas().empty());
}

// One long shared formula used by many cells: the store keeps its text once, however many cells use it.
TEST(XlsxFormulas, LongSharedFormulaOverManyCellsIsStoredOnce) {
    // The loop stops at 8190 characters (2730 times "B1+"), because one more would reach 8193.
    // resize then pads with "11" to exactly 8192, the most a cell's formula holds.
    constexpr int kCells = 100000;
    std::string formula;
    while (formula.size() + 3 < 8192) formula += "B1+";
    formula.resize(8192, '1');
    std::string rows = "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A" + std::to_string(kCells) +
                       "\" si=\"0\">" + formula + "</f></c></row>";
    // The reserve is a rough 48 bytes per member row, so the 99999 appends do not reallocate again
    // and again.
    rows.reserve(rows.size() + size_t{kCells} * 48);
    for (int r = 2; r <= kCells; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                "\"><f t=\"shared\" si=\"0\"/></c></row>";
    BookPtr book = NewXlsxBook();
    ASSERT_TRUE(LoadBytes(*book, PackageWithSheetData(rows))) << book->ErrorMessage();
    const CellStore& cells = CellsOf(book->GetSheet(0));
    // Shifted to row 100000, each B1 becomes B100000, so the last cell's text is about 2730 × 8
    // characters. The stored units stay within 8192 only because member texts are derived when
    // read, not kept.
    EXPECT_EQ(cells.CellCount(), size_t{kCells});
    EXPECT_EQ(cells.StoredFormulaTextCount(), 1u);
    EXPECT_LE(cells.StoredFormulaTextUnits(), 8192u);
    const std::string last = Utf8(book->GetSheet(0)->ReadFormula(kCells - 1, 0, nullptr));
    EXPECT_EQ(last.substr(0, 16), "B100000+B100000+");
}

TEST(XlsxFormulas, FormulaLongerThanACellHoldsIsRefusedNamingTheCell) {
    // "1", then 8191 zeros, then "+1" makes 8194 characters, two over the 8192 limit quoted in the
    // message.
    const std::string tooLong = "1" + std::string(8191, '0') + "+1";
    BookPtr book = NewXlsxBook();
    // The book holds a sheet before the failed load, so the check below can show that a refused
    // load leaves the book as it was.
    book->AddSheet(u"Kept", nullptr);
    EXPECT_FALSE(
        LoadBytes(*book, PackageWithSheetData("<row r=\"4\"><c r=\"B4\"><f>" + tooLong + "</f></c></row>")));
    EXPECT_EQ(std::string(book->ErrorMessage()),
              "sheet 'Data' cell B4: the formula has 8194 characters; a cell's formula holds at most 8192");
    EXPECT_EQ(Utf8(book->GetSheetName(0)), "Kept");

    ISheetT* sheet = book->GetSheet(0);
    // Writing the same text to zero-based (3, 1), i.e. B4, is refused too; this message names the
    // cell but no sheet.
    EXPECT_FALSE(sheet->WriteFormula(3, 1, U16(tooLong).c_str(), nullptr));
    EXPECT_EQ(std::string(book->ErrorMessage()),
              "cell B4: the formula has 8194 characters; a cell's formula holds at most 8192");
}

// Other writers spell booleans as words, write values that underflow a double, or pad numbers with
// spaces. Each case loads into a fresh book.
TEST(XlsxFormulas, CellValuesOtherWritersSpellAreRead) {
    struct Case {
        std::string cell;
        CellType type;
        double number;  // the number or the boolean as 0/1
    } cases[] = {
        {"<c r=\"A1\" t=\"b\"><v>true</v></c>", CellType::Boolean, 1},
        {"<c r=\"A1\" t=\"b\"><v>false</v></c>", CellType::Boolean, 0},
        {"<c r=\"A1\" t=\"b\"><v>1</v></c>", CellType::Boolean, 1},
        {"<c r=\"A1\"><v>1e-400</v></c>", CellType::Number, 0},
        {"<c r=\"A1\"><v>-1e-400</v></c>", CellType::Number, 0},
        {"<c r=\"A1\"><v> 2.5 </v></c>", CellType::Number, 2.5},
    };
    // A fresh book per case keeps one case's cell from hiding another's.
    for (const Case& c : cases) {
        BookPtr book = NewXlsxBook();
        ASSERT_TRUE(LoadBytes(*book, PackageWithSheetData("<row r=\"1\">" + c.cell + "</row>")))
            << c.cell << ": " << book->ErrorMessage();
        ISheetT* sheet = book->GetSheet(0);
        EXPECT_EQ(sheet->CellType(0, 0), c.type) << c.cell;
        if (c.type == CellType::Boolean)
            EXPECT_EQ(sheet->ReadBool(0, 0, nullptr), c.number != 0) << c.cell;
        else
            EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), c.number) << c.cell;
    }
}

// Infinity, an overflowing 1e400 and hexadecimal are refused, whereas an underflowing 1e-400 loads
// as zero. A bad boolean word and a non-numeric shared-string index are refused as well.
TEST(XlsxFormulas, UnreadableValueIsRefusedNamingSheetAndCell) {
    struct Case {
        std::string cell;
        std::string message;
    } cases[] = {
        {"<c r=\"C7\"><v>INF</v></c>", "sheet 'Data' cell C7: the number 'INF' cannot be read"},
        {"<c r=\"C7\"><v>1e400</v></c>", "sheet 'Data' cell C7: the number '1e400' cannot be read"},
        {"<c r=\"C7\"><v>0x10</v></c>", "sheet 'Data' cell C7: the number '0x10' cannot be read"},
        {"<c r=\"C7\" t=\"b\"><v>yes</v></c>", "sheet 'Data' cell C7: the boolean 'yes' cannot be read"},
        {"<c r=\"C7\" t=\"s\"><v>x</v></c>",
         "sheet 'Data' cell C7: the shared string index 'x' is not a number"},
    };
    for (const Case& c : cases) {
        BookPtr book = NewXlsxBook();
        // The earlier sheet and its value 5 must survive each refused load, unchanged.
        book->AddSheet(u"Before", nullptr)->WriteNum(0, 0, 5, nullptr);
        EXPECT_FALSE(LoadBytes(*book, PackageWithSheetData("<row r=\"7\">" + c.cell + "</row>"))) << c.cell;
        EXPECT_EQ(std::string(book->ErrorMessage()), c.message);
        ASSERT_EQ(book->SheetCount(), 1);
        EXPECT_EQ(Utf8(book->GetSheetName(0)), "Before");
        EXPECT_EQ(book->GetSheet(0)->ReadNum(0, 0, nullptr), 5);
    }
}

// A formula without a cached value reads the same with no <v> and with an empty one, and a save asks
// programs to calculate the workbook on load.
TEST(XlsxFormulas, FormulaWithoutCachedValueAsksForCalculationOnLoad) {
    // No <v> and an empty <v></v> must behave alike: the cell reads as the number 0, flagged as
    // having no cached value.
    for (const std::string value : {"", "<v></v>"}) {
        BookPtr book = NewXlsxBook();
        ASSERT_TRUE(LoadBytes(
            *book, PackageWithSheetData("<row r=\"1\"><c r=\"A1\"><f>1+1</f>" + value + "</c></row>")))
            << book->ErrorMessage();
        ISheetT* sheet = book->GetSheet(0);
        EXPECT_EQ(sheet->CellType(0, 0), CellType::Number) << value;
        EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 0) << value;
        const Cell* cell = CellsOf(sheet).Find(0, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->flags & Cell::kNoCachedValue, 0) << value;
        const std::vector<uint8_t> saved = SaveBytes(*book);
        // The save writes the formula without a <v>, and the workbook part asks for a full
        // calculation on load.
        EXPECT_NE(Entry(saved, "xl/worksheets/sheet1.xml").find("<c r=\"A1\"><f>1+1</f></c>"),
                  std::string::npos);
        EXPECT_NE(Entry(saved, "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    }
}

// With every formula cached, the workbook part carries no fullCalcOnLoad. One formula written
// without a value adds it, after refMode in the same element.
TEST(XlsxFormulas, CalculationOnLoadIsAskedOnlyWhenAValueIsMissing) {
    BookPtr book = NewXlsxBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    ASSERT_TRUE(sheet->WriteFormulaNum(0, 0, u"1+1", 2, nullptr));
    book->SetRefR1C1(true);
    std::string workbook = Entry(SaveBytes(*book), "xl/workbook.xml");
    EXPECT_EQ(workbook.find("fullCalcOnLoad"), std::string::npos) << workbook;

    ASSERT_TRUE(sheet->WriteFormula(1, 0, u"A1*2", nullptr));
    workbook = Entry(SaveBytes(*book), "xl/workbook.xml");
    EXPECT_NE(workbook.find("refMode=\"R1C1\" fullCalcOnLoad=\"1\""), std::string::npos) << workbook;
}

}  // namespace
}  // namespace kit::xlsx::testing

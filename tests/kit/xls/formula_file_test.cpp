// Formulas through whole XLS files: the text written comes back unchanged after our writer and reader
// (3-D references through the SUPBOOK and EXTERNSHEET records, functions newer than the format through
// their hidden names, quoted sheet names, every operator and reference form), cached values of every
// kind come back and xlrd reads them, R1C1 formulas are placed from their cell, and formulas the format
// cannot hold refuse the save with a message naming the cell.
#include <map>

#include "peer_support.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// A book whose sheets the formulas refer to.
BookPtr BookWithSheets() {
    BookPtr book = NewXlsBook();
    book->AddSheet(u"Data", nullptr);
    book->AddSheet(u"Other Sheet", nullptr);
    book->AddSheet(u"It's", nullptr);
    book->AddSheet(u"Last", nullptr);
    return book;
}

TEST(XlsFormulaFile, FormulaTextsComeBackUnchanged) {
    const char16_t* formulas[] = {
        u"1+2*3-4/5^2",
        u"(1+2)*3",
        u"-A1%",
        u"\"a\"&\"b\"",
        u"\"say \"\"hi\"\"\"",
        u"A1<>B2",
        u"A1<=B2",
        u"A1>=B2",
        u"$A$1+A$1+$A1+A1",
        u"SUM(A1:B10)",
        u"SUM($A$1:$B$10)",
        u"SUM(A:A)",
        u"SUM(1:1)",
        u"SUM(A1:B2 B2:C3)",
        u"SUM((A1:B2,C3:D4))",
        u"'Other Sheet'!A1",
        u"'It''s'!B2",
        u"SUM(Data:Last!A1:B2)",
        u"SUM('Other Sheet:Last'!C3)",
        u"Last!$IV$65536",
        u"PI()",
        u"ABS(-1)",
        u"IF(A1>0,\"yes\",\"no\")",
        u"IF(A1>0,\"yes\")",
        u"ROUND(A1,2)",
        u"VLOOKUP(A1,Data!A1:C10,2,FALSE)",
        u"SUM(1,2,3,4,5,6,7,8,9,10)",
        u"IF(AND(A1>0,OR(B1<1,NOT(C1))),SUM(A1:A3)*MAX(B1:B3),MIN(1,2))",
        u"CONCAT(\"a\",\"b\")",
        u"IFS(A1>0,1,TRUE,2)",
        u"ISERROR(1/0)",
        u"#REF!+1",
        u"TRUE",
        u"{1,2;3,4}",
    };
    BookPtr book = BookWithSheets();
    ISheetT* sheet = book->GetSheet(0);
    for (size_t i = 0; i < std::size(formulas); ++i)
        ASSERT_TRUE(sheet->WriteFormula(static_cast<int32_t>(i), 5, formulas[i], nullptr))
            << Utf8(formulas[i]) << ": " << book->ErrorMessage();
    BookPtr loaded = RoundTrip(book.get());
    ISheetT* read = loaded->GetSheet(0);
    for (size_t i = 0; i < std::size(formulas); ++i) {
        EXPECT_TRUE(read->IsFormula(static_cast<int32_t>(i), 5)) << Utf8(formulas[i]);
        EXPECT_EQ(Text(read->ReadFormula(static_cast<int32_t>(i), 5, nullptr)), formulas[i]);
    }
}

TEST(XlsFormulaFile, CachedValuesOfEveryKindComeBackAndXlrdReadsThem) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Values", nullptr);
    ASSERT_TRUE(sheet->WriteFormulaNum(0, 0, u"1+1", 2, nullptr));
    ASSERT_TRUE(sheet->WriteFormulaStr(1, 0, u"\"a\"&\"b\"", u"ab", nullptr));
    ASSERT_TRUE(sheet->WriteFormulaStr(2, 0, u"\"\"", u"", nullptr));
    ASSERT_TRUE(sheet->WriteFormulaBool(3, 0, u"1<2", true, nullptr));
    ASSERT_TRUE(sheet->WriteFormulaNum(4, 0, u"1/0", 0, nullptr));
    sheet->WriteError(4, 0, ErrorType::Div0, nullptr);
    ASSERT_TRUE(sheet->WriteFormula(4, 0, u"1/0", nullptr)) << "a formula over the error keeps it cached";

    BookPtr loaded = RoundTrip(book.get());
    ISheetT* read = loaded->GetSheet(0);
    EXPECT_EQ(read->ReadNum(0, 0, nullptr), 2);
    EXPECT_EQ(Text(read->ReadStr(1, 0, nullptr)), u"ab");
    EXPECT_EQ(read->CellType(2, 0), CellType::String);
    EXPECT_EQ(Text(read->ReadStr(2, 0, nullptr)), u"");
    EXPECT_EQ(read->CellType(3, 0), CellType::Boolean);
    EXPECT_TRUE(read->ReadBool(3, 0, nullptr));
    EXPECT_EQ(Text(read->ReadFormula(4, 0, nullptr)), u"1/0");

    TempDir dir;
    const std::string path = dir.File("values.xls");
    WriteBytes(path, Save(book.get()));
    std::string output;
    ASSERT_EQ(RunPython("xlrd_read.py", {path}, &output, dir), 0) << output;
    std::map<std::string, std::string> seen;  // "row,col" -> "type value"
    for (const auto& fields : ParseLines(output))
        if (fields[0] == "cell" && fields.size() == 6)
            seen[fields[1] + "," + fields[2]] = fields[3] + " " + fields[4];
    EXPECT_EQ(seen["0,0"], "number 2.0");
    EXPECT_EQ(seen["1,0"], "text ab");
    EXPECT_EQ(seen["3,0"], "bool 1");
}

TEST(XlsFormulaFile, R1C1FormulasArePlacedFromTheirCell) {
    BookPtr book = NewXlsBook();
    book->SetRefR1C1(true);
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    ASSERT_TRUE(sheet->WriteFormula(2, 2, u"R1C1+RC[-1]+R[-1]C", nullptr)) << book->ErrorMessage();
    BookPtr loaded = RoundTrip(book.get());
    EXPECT_TRUE(loaded->RefR1C1());
    // The file holds references, not text: relative ones are placed from the formula's own cell (C3)
    // and read back in the A1 style the file's reader gives.
    EXPECT_EQ(Text(loaded->GetSheet(0)->ReadFormula(2, 2, nullptr)), u"$A$1+B3+C2");
    // The book keeps the formula in the A1 style from the start, so the loaded book saves again.
    EXPECT_EQ(Text(sheet->ReadFormula(2, 2, nullptr)), u"$A$1+B3+C2");
    BookPtr again = RoundTrip(loaded.get());
    EXPECT_EQ(Text(again->GetSheet(0)->ReadFormula(2, 2, nullptr)), u"$A$1+B3+C2");
    EXPECT_TRUE(again->RefR1C1());
    EXPECT_FALSE(sheet->WriteFormula(0, 0, u"R[-1]C", nullptr));
    EXPECT_NE(std::string(book->ErrorMessage()).find("leaves the grid"), std::string::npos)
        << book->ErrorMessage();
}

// A formula the file cannot hold refuses the whole save, names the cell, and leaves the book as it was;
// one outside the XLS grid is refused already when it is written, and the cell keeps its value.
TEST(XlsFormulaFile, FormulasTheFormatCannotHoldAreRefused) {
    std::u16string longSum = u"1";
    for (int i = 0; i < 1400; ++i) longSum += u"+A1";  // 8,401 bytes of tokens
    const struct {
        const char16_t* formula;
        bool refusedWhenWritten;
        const char* message;
    } cases[] = {
        {u"NOSUCHFUNCTION(1)", false, "the formula in S!B3 cannot be saved as XLS: "},
        {u"A70000+1", true, "formula: reference A70000 is outside the grid"},
        {u"XFD1", true, "formula: reference XFD1 is outside the grid"},
        {longSum.c_str(), false, "the formula in S!B3 cannot be saved as XLS: "},
    };
    for (const auto& c : cases) {
        BookPtr book = NewXlsBook();
        ISheetT* sheet = book->AddSheet(u"S", nullptr);
        sheet->WriteNum(0, 0, 1, nullptr);
        sheet->WriteNum(2, 1, 7, nullptr);
        if (c.refusedWhenWritten) {
            EXPECT_FALSE(sheet->WriteFormula(2, 1, c.formula, nullptr));
            EXPECT_EQ(std::string(book->ErrorMessage()).substr(0, std::string(c.message).size()), c.message)
                << book->ErrorMessage();
            EXPECT_FALSE(sheet->IsFormula(2, 1));
            EXPECT_EQ(sheet->ReadNum(2, 1, nullptr), 7);
            continue;
        }
        ASSERT_TRUE(sheet->WriteFormula(2, 1, c.formula, nullptr)) << book->ErrorMessage();
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        EXPECT_FALSE(book->SaveRaw(&data, &size)) << Utf8(c.formula).substr(0, 40);
        EXPECT_EQ(std::string(book->ErrorMessage()).substr(0, std::string(c.message).size()), c.message)
            << book->ErrorMessage();
        EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 1);
        EXPECT_TRUE(sheet->IsFormula(2, 1));
    }
}

}  // namespace
}  // namespace kit::xls::testing

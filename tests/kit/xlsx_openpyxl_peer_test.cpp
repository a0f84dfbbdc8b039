// openpyxl, an independent reader, sees in a workbook we wrote the sheets, values, formulas with their
// cached values, and comments that we put in.
#include <gtest/gtest.h>

#include "xlsx/xml_writer.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Builds one line of the text the peer script compares against: each field passed through
// EscapeField, fields joined by tabs, and a newline at the end. The escaping keeps values that
// contain newlines, such as A2's, on one line.
std::string Line(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + EscapeField(field);
    return line + "\n";
}

TEST(XlsxOpenpyxlPeer, SeesWhatWeWrote) {
    TempDir dir;
    BookPtr book = NewXlsxBook();
    std::string expected;

    ISheetT* data = book->AddSheet(u"Data", nullptr);
    // A name with accented and CJK letters and a space, so the workbook's sheet list must carry
    // non-ASCII text through openpyxl's reading.
    ISheetT* other = book->AddSheet(u"\u00c9t\u00e9 \u540d\u524d", nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(book->AddSheet(u"Empty", nullptr), nullptr);
    // The index is zero-based, as the "active 1" line expects openpyxl to report it.
    book->SetActiveSheet(1);
    expected += Line({"sheets", "Data", "\u00c9t\u00e9 \u540d\u524d", "Empty"});
    expected += Line({"active", "1"});

    ASSERT_TRUE(data->WriteStr(0, 0, u"Hello <&> \"world\"", nullptr, CellType::String));
    // Leading and trailing spaces and an embedded newline must all survive, which needs whitespace
    // to be kept on write.
    ASSERT_TRUE(data->WriteStr(1, 0, u" two\nlines ", nullptr, CellType::String));
    ASSERT_TRUE(data->WriteStr(2, 0, u"Hello <&> \"world\"", nullptr, CellType::String));  // shared again
    expected += Line({"cell", "Data", "A1", "str", "Hello <&> \"world\""});
    expected += Line({"cell", "Data", "A2", "str", " two\nlines "});
    expected += Line({"cell", "Data", "A3", "str", "Hello <&> \"world\""});

    ASSERT_TRUE(data->WriteNum(0, 1, 0.1, nullptr));
    ASSERT_TRUE(data->WriteNum(1, 1, -123456789.125, nullptr));
    // A value near the bottom of the double range; the expected text comes from FormatDouble, so
    // writer and expectation share one number format.
    ASSERT_TRUE(data->WriteNum(2, 1, 1e-300, nullptr));
    // Rows here are one-based cell names, while the writes above use zero-based rows 0 to 2.
    for (auto [row, value] : {std::pair{1, 0.1}, {2, -123456789.125}, {3, 1e-300}}) {
        expected += Line({"cell", "Data", "B" + std::to_string(row), "num", FormatDouble(value)});
    }
    ASSERT_TRUE(data->WriteBool(0, 2, true, nullptr, ErrorType::NoError));
    ASSERT_TRUE(data->WriteBool(1, 2, false, nullptr, ErrorType::NoError));
    expected += Line({"cell", "Data", "C1", "bool", "1"});
    expected += Line({"cell", "Data", "C2", "bool", "0"});
    data->WriteError(0, 3, ErrorType::Div0, nullptr);
    data->WriteError(1, 3, ErrorType::Name, nullptr);
    expected += Line({"cell", "Data", "D1", "error", "#DIV/0!"});
    expected += Line({"cell", "Data", "D2", "error", "#NAME?"});

    ASSERT_TRUE(data->WriteFormulaNum(0, 4, u"B1*2", 0.2, nullptr));
    ASSERT_TRUE(data->WriteFormulaStr(1, 4, u"A1&\"!\"", u"Hello!", nullptr));
    ASSERT_TRUE(data->WriteFormulaBool(2, 4, u"NOT(C2)", true, nullptr));
    // No cached value is given, so no "cached" line is expected for E4.
    ASSERT_TRUE(data->WriteFormula(3, 4, u"SUM(B1:B3)", nullptr));
    expected += Line({"cell", "Data", "E1", "formula", "B1*2"});
    expected += Line({"cached", "Data", "E1", "num", "0.2"});
    expected += Line({"cell", "Data", "E2", "formula", "A1&\"!\""});
    expected += Line({"cached", "Data", "E2", "str", "Hello!"});
    expected += Line({"cell", "Data", "E3", "formula", "NOT(C2)"});
    expected += Line({"cached", "Data", "E3", "bool", "1"});
    expected += Line({"cell", "Data", "E4", "formula", "SUM(B1:B3)"});

    data->WriteComment(0, 0, u"A note\nover two lines", u"Ann", 200, 100);
    data->WriteComment(5, 5, u"Second note", u"Bob", 129, 75);
    expected += Line({"comment", "Data", "A1", "Ann", "A note\nover two lines"});
    expected += Line({"comment", "Data", "F6", "Bob", "Second note"});

    ASSERT_TRUE(other->WriteStr(0, 0, u"\u65e5\u672c\u8a9e \U0001F600", nullptr, CellType::String));
    // The last row and column an XLSX sheet allows, which openpyxl must report as XFD1048576.
    ASSERT_TRUE(other->WriteNum(1048575, 16383, 7, nullptr));
    expected += Line({"cell", "\u00c9t\u00e9 \u540d\u524d", "A1", "str", "\u65e5\u672c\u8a9e \U0001F600"});
    expected += Line({"cell", "\u00c9t\u00e9 \u540d\u524d", "XFD1048576", "num", "7"});

    const std::string file = dir.File("peer.xlsx");
    std::u16string path = ToUtf16(file);
    ASSERT_TRUE(book->Save(path.c_str(), false)) << book->ErrorMessage();
    const std::string expectedFile = dir.File("expected.txt");
    // Written in binary mode so the newlines in the expected text reach the script unchanged.
    std::ofstream(expectedFile, std::ios::binary) << expected;

    std::string output;
    // The script reads the workbook and the expected file; the test passes only on exit code 0,
    // and the script's output is printed on failure.
    EXPECT_EQ(RunPeerScript("openpyxl_check.py", {file, expectedFile}, &output, dir), 0) << output;
}

}  // namespace
}  // namespace kit::xlsx::testing

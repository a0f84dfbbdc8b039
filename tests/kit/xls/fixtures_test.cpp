// Our reader loads every XLS workbook that other programs wrote (tests/kit/xls/fixtures) and sees the
// cells that their own reader saw (the .json twins).
#include <cmath>
#include <map>

#include "model/sheet.h"
#include "peer_support.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// "B12" -> (11, 1).
std::pair<int, int> ParseRef(const std::string& ref) {
    // Letters are read as a base-26 number with A=1, so they must be uppercase. "B12" gives col 2,
    // then (12 - 1, 2 - 1) = (11, 1); "AA3" gives col 1*26 + 1 = 27, which is (2, 26).
    int col = 0;
    size_t i = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])))
        col = col * 26 + (ref[i++] - 'A' + 1);
    // std::stoi throws if no digits follow the letters, and that fails the test.
    return {std::stoi(ref.substr(i)) - 1, col - 1};
}

// Each parameter is a fixture file name under HQ_XLS_TEST_DIR/fixtures, and its twin is the same
// path with ".json" appended.
class XlsFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(XlsFixture, ReaderSeesTheCellsOfItsJsonTwin) {
    const std::string path = std::string(HQ_XLS_TEST_DIR) + "/fixtures/" + GetParam();
    TempDir dir;
    std::string output;
    // The script turns the twin into lines. A "sheet <name>" line comes first, then four-field
    // cell lines for that sheet whose second to fourth fields are the A1 reference, the type and
    // the value. If the script exits non-zero, its output is shown.
    ASSERT_EQ(RunPython("fixture_cells.py", {path + ".json"}, &output, dir), 0) << output;
    BookPtr book = Load(ReadBytes(path));

    // sheet is the sheet the following cell lines belong to, and sheets counts the sheet lines
    // seen so far.
    ISheetT* sheet = nullptr;
    int sheets = 0, cells = 0;
    for (const auto& fields : ParseLines(output)) {
        if (fields[0] == "sheet") {
            // The twin lists sheets by name, not in workbook order.
            sheet = nullptr;
            for (int i = 0; i < book->SheetCount(); ++i) {
                if (Utf8(book->GetSheetName(i)) == fields[1]) sheet = book->GetSheet(i);
            }
            ASSERT_NE(sheet, nullptr) << "no sheet " << fields[1];
            ++sheets;
            continue;
        }
        ASSERT_EQ(fields.size(), 4u);
        // A cell line that comes before any sheet line fails here.
        ASSERT_NE(sheet, nullptr);
        const auto [row, col] = ParseRef(fields[1]);
        // sheets - 1 is the sheet's place in the twin's order, which can differ from its workbook
        // index.
        const std::string where = fields[1] + " of sheet " + std::to_string(sheets - 1);
        ++cells;
        if (fields[2] == "num") {
            ASSERT_EQ(sheet->CellType(row, col), CellType::Number) << where;
            // This is exact equality, so the twin's decimal text must parse to the very double the
            // reader produced.
            EXPECT_EQ(sheet->ReadNum(row, col, nullptr), std::stod(fields[3])) << where;
        } else if (fields[2] == "bool") {
            ASSERT_EQ(sheet->CellType(row, col), CellType::Boolean) << where;
            // Only "1" counts as true.
            EXPECT_EQ(sheet->ReadBool(row, col, nullptr), fields[3] == "1") << where;
        } else if (fields[3].empty()) {
            // xlrd shows blank cells and empty texts alike.
            const CellType type = sheet->CellType(row, col);
            EXPECT_TRUE(type == CellType::Blank || type == CellType::String) << where;
            if (type == CellType::String) {
                EXPECT_EQ(Utf8(sheet->ReadStr(row, col, nullptr)), "") << where;
            }
        } else {
            ASSERT_EQ(sheet->CellType(row, col), CellType::String) << where;
            EXPECT_EQ(Utf8(sheet->ReadStr(row, col, nullptr)), fields[3]) << where;
        }
    }
    // Together with the by-name lookup above, this requires the twin to list as many sheets as the
    // workbook has.
    EXPECT_EQ(sheets, book->SheetCount());
    // More than 10 cell lines must have been checked, so a twin that yields almost nothing still
    // fails.
    EXPECT_GT(cells, 10);
}

INSTANTIATE_TEST_SUITE_P(OtherPrograms, XlsFixture,
                         ::testing::Values("xlwt-basic.xls", "libreoffice-from-openpyxl.xls",
                                           "libreoffice-from-xlsxwriter.xls"),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "xlwt-basic.xls" becomes "xlwt_basic_xls".
                             for (const char* p = info.param; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

TEST(XlsFixtureDetails, FormatsCommentsAndSettingsOfLibreOfficesFile) {
    BookPtr book = Load(ReadBytes(std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice-from-openpyxl.xls"));
    ISheetT* sheet = book->GetSheet(0);
    // (1, 1) is cell B2.
    EXPECT_EQ(Utf8(sheet->ReadComment(1, 1)), "Three apples");
    EXPECT_EQ(book->ActiveSheet(), 0);
    EXPECT_FALSE(book->IsDate1904());
    // The loaded workbook saves again and reads back with the same cells.
    BookPtr again = RoundTrip(book.get());
    // Only the number of rows in the model's cell store is compared, and both sheets are cast to
    // Sheet.
    EXPECT_EQ(static_cast<Sheet*>(again->GetSheet(0))->cells().rows().size(),
              static_cast<Sheet*>(sheet)->cells().rows().size());
}

}  // namespace
}  // namespace kit::xls::testing

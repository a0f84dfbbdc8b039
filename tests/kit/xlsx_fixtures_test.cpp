// Our reader sees in workbooks written by other programs the cells their own readers see.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "model/book.h"
#include "model/cell_ref.h"
#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// kind is "formula", "num", "date" or "bool". ExpectCell checks any other kind as a string cell.
struct ExpectedCell {
    std::string kind;
    std::string value;
};

struct ExpectedSheet {
    std::string name;
    std::map<std::string, ExpectedCell> cells;  // by reference
    std::map<std::string, Comment> comments;    // by reference; UTF-8 in UTF-16 fields converted
};

// Runs the peer script on the fixture's JSON twin and the workbook, and turns its lines into
// expected sheets. A sheet line opens a sheet, a cell line lands in the last opened one, and a
// comment line goes to the sheet of that name.
std::vector<ExpectedSheet> ExpectedSheets(const std::string& fixture, const TempDir& dir) {
    const std::string xlsx = std::string(HQ_FIXTURES_DIR) + "/" + fixture;
    std::string output;
    int status = RunPeerScript("fixture_cells.py", {xlsx + ".json", xlsx}, &output, dir);
    // This uses EXPECT rather than ASSERT because the function returns a value. A failed run
    // leaves no sheets, and the caller's check on an empty result catches that.
    EXPECT_EQ(status, 0) << output;
    std::vector<ExpectedSheet> sheets;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields = SplitLine(line);
        if (fields[0] == "sheet" && fields.size() == 2) {
            sheets.push_back({fields[1], {}, {}});
        } else if (fields[0] == "cell" && fields.size() == 5 && !sheets.empty()) {
            sheets.back().cells[fields[2]] = {fields[3], fields[4]};
        } else if (fields[0] == "comment" && fields.size() == 5) {
            // A comment for a sheet the twin never named is dropped without a failure.
            for (ExpectedSheet& sheet : sheets) {
                if (sheet.name == fields[1]) {
                    sheet.comments[fields[2]] = Comment{ToUtf16(fields[4]), ToUtf16(fields[3])};
                }
            }
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    return sheets;
}

void ExpectCell(ISheetT* sheet, const std::string& ref, const ExpectedCell& expected,
                const std::string& where) {
    // The text becomes the zero-based row and column that the sheet calls take.
    auto pos = ParseCellRef(ref);
    ASSERT_TRUE(pos) << where;
    const int row = pos->row, col = pos->col;
    if (expected.kind == "formula") {
        const char16_t* formula = sheet->ReadFormula(row, col, nullptr);
        EXPECT_EQ(Utf8(formula), expected.value) << where;
    } else if (expected.kind == "num" || expected.kind == "date") {
        EXPECT_EQ(sheet->CellType(row, col), CellType::Number) << where;
        EXPECT_FALSE(sheet->IsFormula(row, col)) << where;
        const double value = sheet->ReadNum(row, col, nullptr);
        // Numbers must match exactly, since a tolerance of 0.0 allows no difference. For dates,
        // 1e-8 of a day is about 0.86 ms.
        const double want = std::stod(expected.value);
        // Dates go through a calendar and back in the peer; a millisecond is far below what they hold.
        EXPECT_NEAR(value, want, expected.kind == "date" ? 1e-8 : 0.0) << where;
        if (expected.kind == "date") {
            EXPECT_TRUE(sheet->IsDate(row, col)) << where;
        }
    } else if (expected.kind == "bool") {
        EXPECT_EQ(sheet->CellType(row, col), CellType::Boolean) << where;
        // The twin writes true as "1". Any other text expects false.
        EXPECT_EQ(sheet->ReadBool(row, col, nullptr), expected.value == "1") << where;
    } else {
        EXPECT_EQ(sheet->CellType(row, col), CellType::String) << where;
        EXPECT_EQ(Utf8(sheet->ReadStr(row, col, nullptr)), expected.value) << where;
    }
}

class XlsxFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(XlsxFixtures, ReaderSeesTheCellsOfTheTwin) {
    TempDir dir;
    const std::string fixture = GetParam();
    std::vector<ExpectedSheet> expected = ExpectedSheets(fixture, dir);
    // An empty list means the peer run failed or listed nothing, and either way there is nothing
    // to compare.
    ASSERT_FALSE(expected.empty());

    BookPtr book = NewXlsxBook();
    std::u16string path = ToUtf16(std::string(HQ_FIXTURES_DIR) + "/" + fixture);
    ASSERT_TRUE(book->Load(path.c_str(), nullptr)) << book->ErrorMessage();
    // The twins list their sheets sorted by name, so sheets are matched by name.
    ASSERT_EQ(book->SheetCount(), static_cast<int32_t>(expected.size()));
    std::map<std::string, int32_t> indexByName;
    // Sheet names are turned into UTF-8 so they match the names the twin gives.
    for (int32_t i = 0; i < book->SheetCount(); ++i) indexByName[Utf8(book->GetSheetName(i))] = i;
    for (const ExpectedSheet& want : expected) {
        ASSERT_TRUE(indexByName.count(want.name)) << fixture << ": no sheet " << want.name;
        ISheetT* sheet = book->GetSheet(indexByName[want.name]);
        ASSERT_NE(sheet, nullptr);
        for (const auto& [ref, cell] : want.cells)
            ExpectCell(sheet, ref, cell, fixture + " " + want.name + "!" + ref);

        // The comments, with their authors, and no others.
        const auto& comments = static_cast<Sheet*>(sheet)->cells().comments();
        // Equal counts, plus a match for each expected reference, leave no room for extra
        // comments.
        EXPECT_EQ(comments.size(), want.comments.size()) << fixture << " " << want.name;
        for (const auto& [ref, comment] : want.comments) {
            auto pos = ParseCellRef(ref);
            ASSERT_TRUE(pos);
            const Comment* ours = static_cast<Sheet*>(sheet)->cells().CommentAt(pos->row, pos->col);
            ASSERT_NE(ours, nullptr) << fixture << " " << want.name << "!" << ref;
            EXPECT_EQ(ToUtf8(ours->text), ToUtf8(comment.text)) << ref;
            EXPECT_EQ(ToUtf8(ours->author), ToUtf8(comment.author)) << ref;
        }

        // Nothing beyond them: every cell with a value that we read is one the twin lists.
        for (const RowCells& row : static_cast<Sheet*>(sheet)->cells().rows()) {
            for (const Cell& cell : row.cells) {
                // Blank cells without a formula hold no value and are skipped. A blank cell that
                // holds a formula must still be listed by the twin.
                if (cell.kind == CellKind::Blank && !cell.HasFormula()) continue;
                // The zero-based position is turned back into text such as "A1", the form of the
                // twin's keys.
                const std::string ref = FormatCellRef(static_cast<int32_t>(row.row), cell.col);
                EXPECT_TRUE(want.cells.count(ref))
                    << fixture << " " << want.name << "!" << ref << " is extra";
            }
        }
    }
}

// Each fixture runs as its own test instance. The name generator turns every character other than
// a letter or digit into '_', as test names require, so "openpyxl-features.xlsx" becomes
// "openpyxl_features_xlsx".
INSTANTIATE_TEST_SUITE_P(OtherWriters, XlsxFixtures,
                         ::testing::Values("openpyxl-features.xlsx", "xlsxwriter-features.xlsx",
                                           "libreoffice-from-xlwt.xlsx"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 // The cast to unsigned char keeps isalnum defined for bytes above
                                 // 127.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace kit::xlsx::testing

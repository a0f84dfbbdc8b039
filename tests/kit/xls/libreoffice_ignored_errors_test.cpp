// Our XLS file with ignored errors (FEATHEADR/FEAT), protection flags and a sorted auto-filter (SORT)
// opens whole in LibreOffice: scripts/libreoffice-xls-ignored-errors-check saved the sample in
// fixtures/libreoffice and recorded the cells, filter range and protection LibreOffice found in it. Our
// reader sees the same, and the records LibreOffice does not read.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/cell_ref.h"
#include "model/sheet.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

const std::string kSample = std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice/ignored-errors-sort";

std::vector<std::vector<std::string>> Facts() {
    std::ifstream in(kSample + ".txt");
    std::vector<std::vector<std::string>> facts;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        if (!fields.empty()) facts.push_back(fields);
    }
    return facts;
}

TEST(XlsIgnoredErrorsLibreOffice, LibreOfficeFindsTheCellsFilterAndProtectionWeRead) {
    const std::vector<std::vector<std::string>> facts = Facts();
    ASSERT_FALSE(facts.empty()) << "no answers recorded in " << kSample << ".txt";
    BookPtr book = Load(ReadBytes(kSample + ".xls"));
    ISheetT* sheet = book->GetSheet(0);
    Sheet& model = *static_cast<Sheet*>(sheet);
    size_t cells = 0;
    bool sawFilter = false, sawProtection = false;
    for (const std::vector<std::string>& fact : facts) {
        SCOPED_TRACE(fact[0] + " " + (fact.size() > 1 ? fact[1] : ""));
        if (fact[0] == "cell") {
            ASSERT_EQ(fact.size(), 4u);
            const std::optional<CellRef> ref = ParseCellRef(fact[1]);
            ASSERT_TRUE(ref.has_value());
            ++cells;
            if (fact[2] == "s" || fact[2] == "str") {
                EXPECT_EQ(Utf8(sheet->ReadStr(ref->row, ref->col, nullptr)), fact[3]);
            } else if (fact[2] == "e") {
                // The formula cells we wrote, whose errors LibreOffice computed on opening.
                EXPECT_EQ(fact[3], "#DIV/0!");
                EXPECT_EQ(Utf8(sheet->ReadFormula(ref->row, ref->col, nullptr)), "A1/0");
            } else {
                EXPECT_EQ(sheet->ReadNum(ref->row, ref->col, nullptr), std::stod(fact[3]));
            }
        } else if (fact[0] == "autofilter") {
            sawFilter = true;
            ASSERT_TRUE(model.content().filters.autoFilter.has_value());
            const CellRange& range = model.content().filters.autoFilter->range;
            EXPECT_EQ(
                fact[1],
                FormatCellRef(static_cast<int32_t>(range.rowFirst), static_cast<int32_t>(range.colFirst)) +
                    ":" +
                    FormatCellRef(static_cast<int32_t>(range.rowLast), static_cast<int32_t>(range.colLast)));
        } else if (fact[0] == "protected") {
            sawProtection = true;
            EXPECT_EQ(fact[1] == "1", model.content().protection.on);
        }
    }
    EXPECT_EQ(cells, 8u);
    EXPECT_TRUE(sawFilter);
    EXPECT_TRUE(sawProtection);
    EXPECT_EQ(model.content().filters.ignoredErrors.size(), 3u);
    EXPECT_TRUE(model.content().filters.autoFilter->sort.set);
}

}  // namespace
}  // namespace kit::xls::testing

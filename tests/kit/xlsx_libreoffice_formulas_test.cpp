// Our XLSX formulas against what LibreOffice calculated for them (recorded by
// scripts/record-libreoffice-calculations into fixtures/formulas-libreoffice.tsv): the same workbook is
// made again through the kit, and its formulas and cached values must agree with LibreOffice's file
// and answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// The formulas the recording script writes into column E, one per row, without values.
const char* const kWritten[] = {
    "CONCAT(\"a\",\"b\",C1)",
    "IFS(B1>1,\"big\",B2>1,\"bigger\",TRUE,\"none\")",
    "TEXTJOIN(\"-\",TRUE,C1:C3)",
    "XLOOKUP(2,B1:B3,C1:C3)",
};

struct Recorded {
    std::string formula;  // as LibreOffice's own file holds it
    std::string before, ours, own;
};

std::map<std::string, Recorded> ReadFixture() {
    std::map<std::string, Recorded> cells;
    std::istringstream in(ReadText(std::string(HQ_FIXTURES_DIR) + "/formulas-libreoffice.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields.size() == 5) cells[fields[0]] = Recorded{fields[1], fields[2], fields[3], fields[4]};
    }
    return cells;
}

// The <f> element and the <v> text of each cell of a sheet part, with entities decoded.
struct PartCell {
    std::string f, v;
};
std::string Unescape(std::string text) {
    for (auto [from, to] : {std::pair{"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}}) {
        for (size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, std::string(from).size(), to);
    }
    return text;
}
std::map<std::string, PartCell> CellsOfPart(const std::string& xml) {
    std::map<std::string, PartCell> cells;
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"[^>]*?(?:/>|>(.*?)</c>)");
    const std::regex f("<f[^>]*?(?:/>|>.*?</f>)");
    const std::regex v("<v>(.*?)</v>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::string inner = (*it)[2];
        PartCell found;
        std::smatch m;
        if (std::regex_search(inner, m, f)) found.f = Unescape(m[0]);
        if (std::regex_search(inner, m, v)) found.v = Unescape(m[1]);
        cells[(*it)[1]] = found;
    }
    return cells;
}

// LibreOffice spells the logical constants as functions (TRUE()) and names it does not know in lower
// case; neither changes what the formula means.
std::string Comparable(std::string formula) {
    for (size_t at; (at = formula.find("TRUE()")) != std::string::npos;) formula.erase(at + 4, 2);
    std::transform(formula.begin(), formula.end(), formula.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return formula;
}

class LibreOfficeFormulas : public ::testing::Test {
  protected:
    void SetUp() override {
        recorded_ = ReadFixture();
        ASSERT_FALSE(recorded_.empty());
        BookPtr book = NewXlsxBook();
        const std::u16string source = ToUtf16(std::string(HQ_FIXTURES_DIR) + "/formulas-source.xlsx");
        ASSERT_TRUE(book->Load(source.c_str(), nullptr)) << book->ErrorMessage();
        ISheetT* sheet = book->GetSheet(0);
        for (int32_t row = 0; row < static_cast<int32_t>(std::size(kWritten)); ++row)
            ASSERT_TRUE(sheet->WriteFormula(row, 4, ToUtf16(kWritten[row]).c_str(), nullptr))
                << book->ErrorMessage();
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
        const std::vector<uint8_t> bytes(data, data + size);
        ZipReader zip(bytes);
        cells_ = CellsOfPart(*zip.Read("xl/worksheets/sheet1.xml"));
        workbook_ = *zip.Read("xl/workbook.xml");
    }

    std::map<std::string, Recorded> recorded_;
    std::map<std::string, PartCell> cells_;
    std::string workbook_;
};

// The array formulas keep their form and cached values, and LibreOffice calculated the same values
// in the file we saved as in the file before.
TEST_F(LibreOfficeFormulas, ArrayFormulasKeepTheirValues) {
    EXPECT_EQ(cells_["A1"].f, "<f t=\"array\" ref=\"A1\">" + recorded_["A1"].formula + "</f>");
    EXPECT_EQ(cells_["D1"].f, "<f t=\"array\" ref=\"D1:D3\">" + recorded_["D1"].formula + "</f>");
    for (const char* cell : {"A1", "D1", "D2", "D3"}) {
        const Recorded& lo = recorded_[cell];
        EXPECT_EQ(lo.before, lo.ours) << cell;
        EXPECT_EQ(lo.ours, lo.own) << cell;
        EXPECT_EQ(std::stod(cells_[cell].v), std::stod(lo.ours)) << cell;
    }
}

// The formulas written without values are spelled as LibreOffice spells them in its own file, carry
// no cached value, and the workbook asks for a calculation on load; LibreOffice then calculated the
// same in our file as in its own.
TEST_F(LibreOfficeFormulas, NewerFunctionsAreSpelledAsLibreOfficeSpellsThem) {
    EXPECT_NE(workbook_.find("fullCalcOnLoad=\"1\""), std::string::npos) << workbook_;
    for (int row = 0; row < static_cast<int>(std::size(kWritten)); ++row) {
        const std::string cell = "E" + std::to_string(row + 1);
        const Recorded& lo = recorded_[cell];
        const std::string& f = cells_[cell].f;
        ASSERT_EQ(f.rfind("<f>", 0), 0u) << cell << ": " << f;
        EXPECT_EQ(Comparable(f.substr(3, f.size() - 7)), Comparable(lo.formula)) << cell;
        EXPECT_TRUE(cells_[cell].v.empty()) << cell;
        EXPECT_EQ(lo.ours, lo.own) << cell;
    }
    EXPECT_EQ(recorded_["E1"].ours, "abone");
    EXPECT_EQ(recorded_["E2"].ours, "bigger");
    EXPECT_EQ(recorded_["E3"].ours, "one-two-three");
}

}  // namespace
}  // namespace kit::xlsx::testing

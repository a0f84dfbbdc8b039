// Our names, hyperlinks and tables are what LibreOffice reads. scripts/record-libreoffice-names-links
// wrote fixtures/libreoffice/names-links.xlsx with our writer (a table XlsxWriter made, names in the
// book's and each sheet's scope, a hidden name, formulas over the names, hyperlinks of every kind),
// let LibreOffice convert it to XLSX and CSV, and recorded the names, hyperlinks and tables it wrote and
// the values it calculated (names-links.json). Our reading of the sample must agree with all of it, but
// for what LibreOffice cannot hold: hidden names, tooltips, links over more than one cell.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "json_fixture.h"
#include "model/book.h"
#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

using kit::testing::Json;

const std::string kFolder = std::string(HQ_FIXTURES_DIR) + "/libreoffice/";

std::string WithoutQuotes(std::string text) {
    std::erase(text, '\'');
    if (!text.empty() && text[0] == '=') text.erase(0, 1);
    return text;
}

class LibreOfficeNamesLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        answers_ = Json::Parse(ReadText(kFolder + "names-links.json"));
        ASSERT_TRUE(book_->Load(ToUtf16(kFolder + answers_["sample"].Text()).c_str(), nullptr))
            << book_->ErrorMessage();
    }

    Book& model() { return static_cast<Book&>(*book_); }

    int32_t SheetIndex(const std::string& name) {
        for (int32_t i = 0; i < book_->SheetCount(); ++i)
            if (Utf8(book_->GetSheetName(i)) == name) return i;
        return -1;
    }

    std::string RangeText(ISheetT& sheet, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                          int32_t colLast) {
        std::string text = Utf8(sheet.RowColToAddr(rowFirst, colFirst, true, true));
        if (rowFirst != rowLast || colFirst != colLast)
            text += ":" + Utf8(sheet.RowColToAddr(rowLast, colLast, true, true));
        return text;
    }

    // The sum of the numbers of a named range, looked up from `sheet`; the range's cells are on `sheet`.
    double SumOf(ISheetT& sheet, const char16_t* name, int32_t scope = -2) {
        int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
        bool hidden = false;
        EXPECT_TRUE(sheet.GetNamedRange(name, &rowFirst, &rowLast, &colFirst, &colLast, scope, &hidden))
            << Utf8(name) << ": " << book_->ErrorMessage();
        double sum = 0;
        for (int32_t row = rowFirst; row <= rowLast; ++row)
            for (int32_t col = colFirst; col <= colLast; ++col) sum += sheet.ReadNum(row, col, nullptr);
        return sum;
    }

    Json answers_;
    BookPtr book_ = NewXlsxBook();
};

TEST_F(LibreOfficeNamesLinks, LibreOfficeKeepsEveryNameWithItsScopeHiddenFlagAndRange) {
    int32_t userNames = 0;
    for (const Json& entry : answers_["names"].Items()) {
        const std::string name = entry[0].Text();
        if (name.rfind("_xlnm.", 0) == 0) continue;  // reserved names belong to the print and filter settings
        ++userNames;
        const int32_t scope = entry[1].Int();
        const DefinedName* found = nullptr;
        for (const DefinedName& ours : model().names().all()) {
            const int32_t ourScope = ours.scope ? SheetIndex(ToUtf8(ours.scope->name())) : -1;
            if (ToUtf8(ours.name) == name && ourScope == scope) found = &ours;
        }
        ASSERT_NE(found, nullptr) << name << " in scope " << scope;
        // LibreOffice has no hidden names: it writes every name visible.
        if (!found->hidden) {
            EXPECT_FALSE(entry[2].Bool()) << name;
        }
        EXPECT_EQ(WithoutQuotes(ToUtf8(found->definition)), WithoutQuotes(entry[3].Text())) << name;
    }
    EXPECT_EQ(book_->GetSheet(0)->NamedRangeSize(), userNames);
}

TEST_F(LibreOfficeNamesLinks, LibreOfficeKeepsEveryHyperlinkWithItsRangeTargetAndTooltip) {
    std::vector<const Json*> bySheet[2];
    for (const Json& entry : answers_["hyperlinks"].Items()) {
        const int32_t index = SheetIndex(entry[0].Text());
        ASSERT_TRUE(index == 0 || index == 1) << entry[0].Text();
        bySheet[index].push_back(&entry);
    }
    for (int32_t index = 0; index < 2; ++index) {
        ISheetT* sheet = book_->GetSheet(index);
        ASSERT_EQ(sheet->HyperlinkSize(), static_cast<int32_t>(bySheet[index].size())) << "sheet " << index;
        for (int32_t i = 0; i < sheet->HyperlinkSize(); ++i) {
            const Json& lo = *bySheet[index][i];
            int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
            const std::string target = Utf8(sheet->Hyperlink(i, &rowFirst, &rowLast, &colFirst, &colLast));
            // LibreOffice links cells, not ranges: a link over a range is on the range's first cell.
            EXPECT_EQ(RangeText(*sheet, rowFirst, rowFirst, colFirst, colFirst), WithoutQuotes(lo[1].Text()))
                << target;
            if (target[0] == '#') {
                EXPECT_EQ(WithoutQuotes(target.substr(1)), WithoutQuotes(lo[3].Text())) << target;
                EXPECT_EQ(lo[2].Text(), "") << target;
            } else {
                EXPECT_EQ(target, lo[2].Text());
            }
            // LibreOffice writes no tooltips; where it does, they are ours.
            const Hyperlink& link = static_cast<Sheet&>(*sheet).content().hyperlinks[static_cast<size_t>(i)];
            if (!lo[4].Text().empty()) {
                EXPECT_EQ(ToUtf8(link.tooltip), lo[4].Text()) << target;
            }
        }
    }
}

TEST_F(LibreOfficeNamesLinks, LibreOfficeKeepsTheTableWithItsHeaderAndTotalsRows) {
    const Json& tables = answers_["tables"];
    ASSERT_EQ(tables.size(), 1u);
    ISheetT* sheet = book_->GetSheet(SheetIndex(tables[0][0].Text()));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->TableSize(), 1);
    int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0, header = 0, totals = 0;
    const std::string name =
        Utf8(sheet->Table(0, &rowFirst, &rowLast, &colFirst, &colLast, &header, &totals));
    EXPECT_EQ(name, tables[0][1].Text());
    EXPECT_EQ(RangeText(*sheet, rowFirst, rowLast, colFirst, colLast), tables[0][2].Text());
    EXPECT_EQ(header, tables[0][3].Int());
    EXPECT_EQ(totals, tables[0][4].Int());
}

// The values LibreOffice calculated for the formulas over the names and for the table's totals row equal
// what the names and the table's range select from the cells as we read them.
TEST_F(LibreOfficeNamesLinks, LibreOfficeCalculatesOverTheCellsTheNamesSelect) {
    ISheetT* data = book_->GetSheet(SheetIndex("Data"));
    ISheetT* other = book_->GetSheet(SheetIndex("Other"));
    ASSERT_TRUE(data && other);
    int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0, header = 0, totals = 0;
    ASSERT_NE(data->Table(0, &rowFirst, &rowLast, &colFirst, &colLast, &header, &totals), nullptr);
    double qtyTotal = 0, priceTotal = 0, sumProduct = 0;
    const int32_t items = rowLast - totals - rowFirst - header + 1;
    for (int32_t row = rowFirst + header; row <= rowLast - totals; ++row) {
        qtyTotal += data->ReadNum(row, colFirst + 1, nullptr);
        priceTotal += data->ReadNum(row, colFirst + 2, nullptr);
        sumProduct += data->ReadNum(row, colFirst + 1, nullptr) * data->ReadNum(row, colFirst + 2, nullptr);
    }
    const double rate = SumOf(*data, u"Rate");
    struct Case {
        std::string sheet;
        std::string cell;
        double expected;
    };
    const Case cases[] = {
        {"Data", "A9", SumOf(*data, u"Qty")},
        {"Data", "B9", SumOf(*data, u"Prices", 0)},
        {"Data", "C9", sumProduct * rate},
        {"Other", "B1", SumOf(*other, u"Local", 1)},
        {"Other", "B2", SumOf(*data, u"Qty") * rate},
        {"Data", Utf8(data->RowColToAddr(rowLast, colFirst + 1, true, true)), qtyTotal},
        {"Data", Utf8(data->RowColToAddr(rowLast, colFirst + 2, true, true)), priceTotal / items},
    };
    EXPECT_EQ(SumOf(*data, u"Qty"), qtyTotal);
    for (const Case& c : cases) {
        const Json* shown = nullptr;
        for (const Json& entry : answers_["csv"].Items())
            if (entry[0].Text() == c.sheet && entry[1].Text() == c.cell) shown = &entry;
        ASSERT_NE(shown, nullptr) << c.sheet << "!" << c.cell;
        EXPECT_NEAR(std::stod((*shown)[2].Text()), c.expected, 1e-9 * std::fabs(c.expected) + 1e-12)
            << c.sheet << "!" << c.cell;
    }
}

}  // namespace
}  // namespace kit::xlsx::testing

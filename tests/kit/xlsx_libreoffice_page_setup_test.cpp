// Page setup, view and protection as other programs see them. scripts/record-libreoffice-page-setup
// wrote fixtures/libreoffice/page-setup.xlsx with our writer, let LibreOffice print it to PDF (the
// size, rows, titles, header and footer texts of every page) and convert it to XLSX (the page setup
// it kept), and recorded both in page-setup.json. It also recorded in fixtures-page-setup.json what
// openpyxl reads of the page setup, view and protection of the books openpyxl and XlsxWriter wrote.
// Our reading of each book must agree: LibreOffice prints our sample as our reader says it is set up.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "json_fixture.h"
#include "model/sheet.h"
#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

using kit::testing::Json;

const std::string kFolder = std::string(HQ_FIXTURES_DIR) + "/libreoffice/";

// LibreOffice writes booleans as "true"/"false", others as "1"/"0".
bool Flag(const Json& attributes, const char* name) {
    if (attributes.IsNull() || !attributes.Has(name)) return false;
    const std::string& text = attributes[name].Text();
    return text == "true" || text == "1";
}

double Number(const Json& attributes, const char* name) {
    return std::stod(attributes[name].Text());
}

std::string ColumnLetters(int32_t col) {
    std::string letters;
    for (++col; col > 0; col = (col - 1) / 26) letters.insert(letters.begin(), char('A' + (col - 1) % 26));
    return letters;
}

// The page size in points of a paper, portrait.
struct PaperSize {
    Paper paper;
    double width, height;
};
const PaperSize kPapers[] = {
    {Paper::Letter, 612, 792},
    {Paper::A4, 595.28, 841.89},
    {Paper::A5, 419.53, 595.28},
};

BookPtr LoadBook(const std::string& path) {
    BookPtr book = NewXlsxBook();
    EXPECT_TRUE(book->Load(ToUtf16(path).c_str(), nullptr)) << path << ": " << book->ErrorMessage();
    return book;
}

ISheetT* SheetNamed(IBookT& book, const std::string& name) {
    for (int32_t i = 0; i < book.SheetCount(); ++i)
        if (Utf8(book.GetSheetName(i)) == name) return book.GetSheet(i);
    return nullptr;
}

std::vector<int32_t> Breaks(ISheetT& sheet, bool rows) {
    std::vector<int32_t> breaks;
    const int32_t count = rows ? sheet.GetHorPageBreakSize() : sheet.GetVerPageBreakSize();
    for (int32_t i = 0; i < count; ++i)
        breaks.push_back(rows ? sheet.GetHorPageBreak(i) : sheet.GetVerPageBreak(i));
    return breaks;
}

std::vector<int32_t> Ints(const Json& list) {
    std::vector<int32_t> values;
    for (const Json& item : list.Items()) values.push_back(item.Int());
    return values;
}

// ---- what LibreOffice kept and printed of our sample ----

class LibreOfficePageSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        answers_ = Json::Parse(ReadText(kFolder + "page-setup.json"));
        book_ = LoadBook(kFolder + answers_["sample"].Text());
        ASSERT_TRUE(book_);
        sample_ = ReadBytes(kFolder + answers_["sample"].Text());
    }

    // An element's attributes in our sample's part for the sheet at `index`.
    std::string SampleAttributes(int32_t index, const std::string& element) {
        ZipReader zip(sample_);
        const std::string part = *zip.Read("xl/worksheets/sheet" + std::to_string(index + 1) + ".xml");
        std::smatch found;
        if (!std::regex_search(part, found, std::regex("<" + element + "( [^>]*?)/?>"))) return "";
        return found[1];
    }

    Json answers_;
    BookPtr book_;
    std::vector<uint8_t> sample_;
};

TEST_F(LibreOfficePageSetup, LibreOfficeKeepsPaperOrientationScaleAndFit) {
    for (const Json& lo : answers_["sheets"].Items()) {
        const std::string name = lo["sheet"].Text();
        ISheetT* sheet = SheetNamed(*book_, name);
        ASSERT_NE(sheet, nullptr) << name;
        const Json& setup = lo["pageSetup"];
        EXPECT_EQ(static_cast<int32_t>(Number(setup, "paperSize")), static_cast<int32_t>(sheet->Paper()))
            << name;
        EXPECT_EQ(setup["orientation"].Text() == "landscape", sheet->Landscape()) << name;
        int32_t wide = -1, tall = -1;
        const bool fit = sheet->GetPrintFit(&wide, &tall);
        EXPECT_EQ(Flag(lo["pageSetUpPr"], "fitToPage"), fit) << name;
        if (fit) {
            EXPECT_EQ(static_cast<int32_t>(Number(setup, "fitToWidth")), wide) << name;
            EXPECT_EQ(static_cast<int32_t>(Number(setup, "fitToHeight")), tall) << name;
        } else {
            EXPECT_EQ(static_cast<int32_t>(Number(setup, "scale")), sheet->PrintZoom()) << name;
        }
    }
}

TEST_F(LibreOfficePageSetup, LibreOfficeKeepsMarginsHeaderFooterAndPrintOptions) {
    for (const Json& lo : answers_["sheets"].Items()) {
        const std::string name = lo["sheet"].Text();
        ISheetT* sheet = SheetNamed(*book_, name);
        ASSERT_NE(sheet, nullptr) << name;
        const Json& margins = lo["pageMargins"];
        EXPECT_DOUBLE_EQ(Number(margins, "left"), sheet->MarginLeft()) << name;
        EXPECT_DOUBLE_EQ(Number(margins, "right"), sheet->MarginRight()) << name;
        EXPECT_DOUBLE_EQ(Number(margins, "top"), sheet->MarginTop()) << name;
        EXPECT_DOUBLE_EQ(Number(margins, "bottom"), sheet->MarginBottom()) << name;
        // LibreOffice has no header or footer margin without a header or footer: it writes its default.
        const std::string header = Utf8(sheet->Header()), footer = Utf8(sheet->Footer());
        if (!header.empty()) {
            EXPECT_DOUBLE_EQ(Number(margins, "header"), sheet->HeaderMargin()) << name;
        }
        if (!footer.empty()) {
            EXPECT_DOUBLE_EQ(Number(margins, "footer"), sheet->FooterMargin()) << name;
        }
        EXPECT_EQ(lo["oddHeader"].IsNull() ? "" : lo["oddHeader"].Text(), header) << name;
        EXPECT_EQ(lo["oddFooter"].IsNull() ? "" : lo["oddFooter"].Text(), footer) << name;
        const Json& options = lo["printOptions"];
        EXPECT_EQ(Flag(options, "gridLines"), sheet->PrintGridlines()) << name;
        EXPECT_EQ(Flag(options, "headings"), sheet->PrintRowCol()) << name;
        EXPECT_EQ(Flag(options, "horizontalCentered"), sheet->HCenter()) << name;
        EXPECT_EQ(Flag(options, "verticalCentered"), sheet->VCenter()) << name;
        EXPECT_EQ(Ints(lo["rowBreaks"]), Breaks(*sheet, true)) << name;
        EXPECT_EQ(Ints(lo["colBreaks"]), Breaks(*sheet, false)) << name;
    }
}

TEST_F(LibreOfficePageSetup, LibreOfficeKeepsPrintAreaAndTitles) {
    std::map<std::string, std::string> kept;  // "scope name" -> definition
    for (const Json& name : answers_["names"].Items())
        kept[std::to_string(name[1].Int()) + " " + name[0].Text()] = name[2].Text();
    for (int32_t index = 0; index < book_->SheetCount(); ++index) {
        ISheetT* sheet = book_->GetSheet(index);
        const std::string prefix = Utf8(sheet->Name()) + "!";
        int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
        const std::string scope = std::to_string(index) + " ";
        if (sheet->PrintArea(&rowFirst, &rowLast, &colFirst, &colLast)) {
            EXPECT_EQ(kept[scope + "_xlnm.Print_Area"],
                      prefix + "$" + ColumnLetters(colFirst) + "$" + std::to_string(rowFirst + 1) + ":$" +
                          ColumnLetters(colLast) + "$" + std::to_string(rowLast + 1));
        } else {
            EXPECT_EQ(kept.count(scope + "_xlnm.Print_Area"), 0u) << prefix;
        }
        std::string titles;
        if (sheet->PrintRepeatCols(&colFirst, &colLast))
            titles = prefix + "$" + ColumnLetters(colFirst) + ":$" + ColumnLetters(colLast);
        if (sheet->PrintRepeatRows(&rowFirst, &rowLast))
            titles += (titles.empty() ? "" : ",") + prefix + "$" + std::to_string(rowFirst + 1) + ":$" +
                      std::to_string(rowLast + 1);
        EXPECT_EQ(kept.count(scope + "_xlnm.Print_Titles") ? kept[scope + "_xlnm.Print_Titles"] : "", titles)
            << prefix;
    }
}

// LibreOffice keeps the sheet's protection with our hash of its password, the direction and the tab
// colour. (A conversion without a window keeps none of the view's zoom, panes, gridlines or top-left
// cell, whoever wrote the file, so those are not compared here.)
TEST_F(LibreOfficePageSetup, LibreOfficeKeepsProtectionDirectionAndTabColour) {
    for (int32_t index = 0; index < book_->SheetCount(); ++index) {
        const Json& lo = answers_["sheets"][static_cast<size_t>(index)];
        ISheetT* sheet = book_->GetSheet(index);
        const std::string name = Utf8(sheet->Name());
        ASSERT_EQ(lo["sheet"].Text(), name);
        EXPECT_EQ(Flag(lo["sheetProtection"], "sheet"), sheet->Protect()) << name;
        if (sheet->Protect()) {
            const std::string ours = SampleAttributes(index, "sheetProtection");
            for (const char* attribute : {"algorithmName", "hashValue", "saltValue", "spinCount"}) {
                const std::string value = lo["sheetProtection"][attribute].Text();
                EXPECT_NE(ours.find(std::string(attribute) + "=\"" + value + "\""), std::string::npos)
                    << name << " " << attribute << " " << value << " in" << ours;
            }
        }
        EXPECT_EQ(Flag(lo["sheetView"], "rightToLeft"), sheet->RightToLeft()) << name;
        const std::optional<int32_t>& tab = static_cast<Sheet&>(*sheet).content().view.tabColor;
        if (lo["tabColor"].IsNull()) {
            EXPECT_FALSE(tab.has_value()) << name;
        } else {
            ASSERT_TRUE(tab.has_value()) << name;
            int32_t red = 0, green = 0, blue = 0;
            book_->ColorUnpack(static_cast<Color>(*tab), &red, &green, &blue);
            char rgb[16];
            std::snprintf(rgb, sizeof rgb, "FF%02X%02X%02X", red, green, blue);
            EXPECT_EQ(lo["tabColor"]["rgb"].Text(), rgb) << name;
        }
    }
}

// The pages LibreOffice printed are the pages our settings make: the sheets in order; on each page the
// paper and orientation, the rows between the page breaks inside the print area, the repeated title row
// and column, the columns between the column breaks or all of them when fitted to one page wide, and
// the header and footer sections with their codes filled in.
TEST_F(LibreOfficePageSetup, LibreOfficePrintsThePagesOurSettingsMake) {
    const Json& pages = answers_["pages"];
    const int32_t total = static_cast<int32_t>(pages.size());
    int32_t page = 0;  // index into pages
    for (int32_t index = 0; index < book_->SheetCount(); ++index) {
        ISheetT* sheet = book_->GetSheet(index);
        const std::string name = Utf8(sheet->Name());
        // The sheet's rows and columns of cells (row 0 holds the titles, column A the row names).
        int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
        if (!sheet->PrintArea(&rowFirst, &rowLast, &colFirst, &colLast)) {
            rowFirst = sheet->FirstRow();
            rowLast = sheet->LastRow() - 1;
            colFirst = sheet->FirstCol();
            colLast = sheet->LastCol() - 1;
        }
        int32_t wide = 0, tall = 0;
        const bool fit = sheet->GetPrintFit(&wide, &tall);
        // Row bands: between the breaks, or one per page as long as the printed rows go on.
        std::vector<int32_t> rowStarts = {rowFirst + 1};
        for (int32_t brk : Breaks(*sheet, true))
            if (brk > rowFirst + 1 && brk <= rowLast) rowStarts.push_back(brk);
        std::vector<std::pair<int32_t, int32_t>> colBands;
        int32_t start = colFirst;
        for (int32_t brk : Breaks(*sheet, false)) {
            if (brk > colFirst && brk <= colLast) {
                colBands.push_back({start, brk - 1});
                start = brk;
            }
        }
        colBands.push_back({start, colLast});
        if (fit && wide == 1) colBands = {{colFirst, colLast}};

        const PaperSize* paper = nullptr;
        for (const PaperSize& p : kPapers)
            if (p.paper == sheet->Paper()) paper = &p;
        ASSERT_NE(paper, nullptr) << name;
        const double width = sheet->Landscape() ? paper->height : paper->width;
        const double height = sheet->Landscape() ? paper->width : paper->height;

        for (const auto& [colStart, colEnd] : colBands) {
            int32_t nextRow = rowFirst + 1;  // the first row not printed yet in this column band
            for (size_t band = 0; nextRow <= rowLast; ++band) {
                ASSERT_LT(page, total) << name << ": LibreOffice printed fewer pages";
                const Json& printed = pages[static_cast<size_t>(page)];
                const std::string where = name + ", page " + std::to_string(page + 1);
                EXPECT_NEAR(printed["width"].Number(), width, 0.5) << where;
                EXPECT_NEAR(printed["height"].Number(), height, 0.5) << where;
                // Row names are 1-based: row index r shows "row r+1".
                const std::vector<int32_t> rows = Ints(printed["rows"]);
                ASSERT_EQ(rows.size(), 2u) << where;
                EXPECT_EQ(rows[0], nextRow + 1) << where;
                if (!fit) {
                    // A page ends at the next break, the last one at the print area's end.
                    const int32_t bandEnd = band + 1 < rowStarts.size() ? rowStarts[band + 1] - 1 : rowLast;
                    EXPECT_EQ(rows[1], bandEnd + 1) << where;
                } else if (tall == 1) {
                    EXPECT_EQ(rows[1], rowLast + 1) << where;
                }
                nextRow = rows[1];  // the last row printed, as an index one past it
                // The titles: the repeated first column (when set) and the band's columns.
                std::set<std::string> titles;
                int32_t repeatFirst = 0, repeatLast = 0;
                if (sheet->PrintRepeatCols(&repeatFirst, &repeatLast))
                    for (int32_t c = repeatFirst; c <= repeatLast; ++c)
                        titles.insert("Title " + ColumnLetters(c));
                for (int32_t c = colStart; c <= colEnd; ++c) titles.insert("Title " + ColumnLetters(c));
                std::set<std::string> shown;
                for (const Json& title : printed["titles"].Items()) shown.insert(title.Text());
                // The title row shows on every page: printed as the first row, or repeated.
                EXPECT_EQ(shown, titles) << where;
                // Header and footer: each section with its codes filled in.
                std::set<std::string> texts;
                for (const Json& text : printed["texts"].Items()) texts.insert(text.Text());
                for (std::string section : {Utf8(sheet->Header()), Utf8(sheet->Footer())}) {
                    section = std::regex_replace(section, std::regex("&P"), std::to_string(page + 1));
                    section = std::regex_replace(section, std::regex("&N"), std::to_string(total));
                    section = std::regex_replace(section, std::regex("&A"), name);
                    section = std::regex_replace(section, std::regex("&F"), "page-setup.xlsx");
                    std::smatch part;
                    for (auto it = section.cbegin();
                         std::regex_search(it, section.cend(), part, std::regex("&[LCR]([^&]*)"));
                         it = part.suffix().first) {
                        if (!part[1].str().empty()) {
                            EXPECT_TRUE(texts.count(part[1].str())) << where << ": " << part[1];
                        }
                    }
                }
                ++page;
            }
        }
    }
    EXPECT_EQ(page, total) << "LibreOffice printed more pages";
}

// ---- what openpyxl reads of the books other programs wrote ----

TEST(OtherProgramsPageSetup, OurReaderSeesWhatOpenpyxlSees) {
    const Json readings = Json::Parse(ReadText(kFolder + "fixtures-page-setup.json"));
    for (const char* file : {"openpyxl-features.xlsx", "xlsxwriter-features.xlsx"}) {
        BookPtr book = LoadBook(std::string(HQ_FIXTURES_DIR) + "/" + file);
        ASSERT_TRUE(book);
        for (const Json& expected : readings[file].Items()) {
            const std::string name = expected["sheet"].Text();
            const std::string where = std::string(file) + " " + name;
            ISheetT* sheet = SheetNamed(*book, name);
            ASSERT_NE(sheet, nullptr) << where;
            EXPECT_EQ(expected["paperSize"].IsNull() ? 0 : expected["paperSize"].Int(),
                      static_cast<int32_t>(sheet->Paper()))
                << where;
            EXPECT_EQ(!expected["orientation"].IsNull() && expected["orientation"].Text() == "landscape",
                      sheet->Landscape())
                << where;
            int32_t wide = -1, tall = -1;
            EXPECT_EQ(expected["fitToPage"].Bool(), sheet->GetPrintFit(&wide, &tall)) << where;
            if (expected["fitToPage"].Bool()) {
                EXPECT_EQ(expected["fitToWidth"].IsNull() ? 1 : expected["fitToWidth"].Int(), wide) << where;
                EXPECT_EQ(expected["fitToHeight"].IsNull() ? 1 : expected["fitToHeight"].Int(), tall)
                    << where;
            } else {
                EXPECT_EQ(expected["scale"].IsNull() ? 100 : expected["scale"].Int(), sheet->PrintZoom())
                    << where;
            }
            const Json& margins = expected["margins"];
            EXPECT_DOUBLE_EQ(margins[0].Number(), sheet->MarginLeft()) << where;
            EXPECT_DOUBLE_EQ(margins[1].Number(), sheet->MarginRight()) << where;
            EXPECT_DOUBLE_EQ(margins[2].Number(), sheet->MarginTop()) << where;
            EXPECT_DOUBLE_EQ(margins[3].Number(), sheet->MarginBottom()) << where;
            EXPECT_DOUBLE_EQ(margins[4].Number(), sheet->HeaderMargin()) << where;
            EXPECT_DOUBLE_EQ(margins[5].Number(), sheet->FooterMargin()) << where;
            EXPECT_EQ(expected["gridLines"].Bool(), sheet->PrintGridlines()) << where;
            EXPECT_EQ(expected["headings"].Bool(), sheet->PrintRowCol()) << where;
            EXPECT_EQ(expected["horizontalCentered"].Bool(), sheet->HCenter()) << where;
            EXPECT_EQ(expected["verticalCentered"].Bool(), sheet->VCenter()) << where;
            EXPECT_EQ(expected["oddHeader"].Text(), Utf8(sheet->Header())) << where;
            EXPECT_EQ(expected["oddFooter"].Text(), Utf8(sheet->Footer())) << where;
            int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
            if (expected["printArea"].IsNull()) {
                EXPECT_FALSE(sheet->PrintArea(&rowFirst, &rowLast, &colFirst, &colLast)) << where;
            } else {
                ASSERT_TRUE(sheet->PrintArea(&rowFirst, &rowLast, &colFirst, &colLast)) << where;
                EXPECT_EQ(expected["printArea"][0].Text(),
                          "$" + ColumnLetters(colFirst) + "$" + std::to_string(rowFirst + 1) + ":$" +
                              ColumnLetters(colLast) + "$" + std::to_string(rowLast + 1))
                    << where;
            }
            if (expected["printTitleRows"].IsNull()) {
                EXPECT_FALSE(sheet->PrintRepeatRows(&rowFirst, &rowLast)) << where;
            } else {
                ASSERT_TRUE(sheet->PrintRepeatRows(&rowFirst, &rowLast)) << where;
                EXPECT_EQ(expected["printTitleRows"].Text(),
                          "$" + std::to_string(rowFirst + 1) + ":$" + std::to_string(rowLast + 1))
                    << where;
            }
            EXPECT_EQ(expected["printTitleCols"].IsNull(), !sheet->PrintRepeatCols(&colFirst, &colLast))
                << where;
            EXPECT_EQ(Ints(expected["rowBreaks"]), Breaks(*sheet, true)) << where;
            EXPECT_EQ(Ints(expected["colBreaks"]), Breaks(*sheet, false)) << where;
            int32_t splitRow = 0, splitCol = 0;
            if (expected["freezePanes"].IsNull()) {
                EXPECT_FALSE(sheet->SplitInfo(&splitRow, &splitCol)) << where;
            } else {
                ASSERT_TRUE(sheet->SplitInfo(&splitRow, &splitCol)) << where;
                int32_t row = 0, col = 0;
                sheet->AddrToRowCol(ToUtf16(expected["freezePanes"].Text()).c_str(), &row, &col, nullptr,
                                    nullptr);
                EXPECT_EQ(row, splitRow) << where;
                EXPECT_EQ(col, splitCol) << where;
            }
            EXPECT_EQ(expected["zoomScale"].IsNull() ? 100 : expected["zoomScale"].Int(), sheet->Zoom())
                << where;
            EXPECT_EQ(expected["showGridLines"].Bool(), sheet->DisplayGridlines()) << where;
            EXPECT_EQ(expected["rightToLeft"].Bool(), sheet->RightToLeft()) << where;
            EXPECT_EQ(expected["protected"].Bool(), sheet->Protect()) << where;
            EXPECT_EQ(expected["state"].Text() == "visible" ? SheetState::Visible : SheetState::Hidden,
                      sheet->Hidden())
                << where;
            const std::optional<int32_t>& tab = static_cast<Sheet&>(*sheet).content().view.tabColor;
            EXPECT_EQ(expected["tabColor"].IsNull(), !tab.has_value()) << where;
            if (tab && !expected["tabColor"].IsNull()) {
                int32_t red = 0, green = 0, blue = 0;
                book->ColorUnpack(static_cast<Color>(*tab), &red, &green, &blue);
                char rgb[16];
                std::snprintf(rgb, sizeof rgb, "FF%02X%02X%02X", red, green, blue);
                EXPECT_EQ(expected["tabColor"].Text(), rgb) << where;
            }
        }
    }
}

}  // namespace
}  // namespace kit::xlsx::testing

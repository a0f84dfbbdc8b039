// Our reader agrees with LibreOffice and xlrd on the page setup, view, sheet states and hyperlinks of a
// workbook our writer made. scripts/libreoffice-xls-page-check wrote the sample in fixtures/libreoffice,
// let LibreOffice convert it to XLSX, read the XLS file with xlrd, and recorded one fact a line: the
// reader, the sheet, the fact and its value. Our reading of the sample must give every fact the same
// value, but where LibreOffice is known to depart from what the file holds (listed below with what xlrd
// or the record holds instead).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/sheet.h"
#include "peer_support.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

const std::string kSample = std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice/page-view-links";

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Where LibreOffice shows something other than the file holds: the fact's key (reader, sheet, fact),
// and what our reader must show instead.
const std::map<std::string, std::string> kDepartures = {
    // LibreOffice has no very hidden state and writes such a sheet as hidden; xlrd reads visibility 2.
    {"libreoffice 5 state", "veryHidden"},
    // SETUP's paper 0 leaves the paper to the printer; LibreOffice puts its own default paper (A4) there.
    {"libreoffice 2 paper", "0"},
    {"libreoffice 3 paper", "0"},
    {"libreoffice 4 paper", "0"},
    {"libreoffice 5 paper", "0"},
    // LibreOffice keeps a header or footer margin only where the sheet has that header or footer text;
    // elsewhere it writes its own 1.3 cm.
    {"libreoffice 1 margin footer", "0.5"},
    {"libreoffice 2 margin header", "0.5"},
    {"libreoffice 2 margin footer", "0.5"},
    {"libreoffice 3 margin header", "0.5"},
    {"libreoffice 3 margin footer", "0.5"},
    {"libreoffice 4 margin header", "0.5"},
    {"libreoffice 4 margin footer", "0.5"},
    {"libreoffice 5 margin header", "0.5"},
    {"libreoffice 5 margin footer", "0.5"},
    // LibreOffice writes file links as URLs relative to the converted file; xlrd reads the paths as
    // stored.
    {"libreoffice 2 hyperlink A3", "C:\\Reports\\Year 2024.xls"},
    {"libreoffice 2 hyperlink A4", "..\\shared\\notes.txt"},
    // LibreOffice drops hyperlink tooltips; xlrd reads them from HLINKTOOLTIP.
    {"libreoffice 2 hyperlink A1 tooltip", "Open the example site"},
    {"libreoffice 2 hyperlink A5 tooltip", "Go to the other sheet"},
    {"libreoffice 2 hyperlink B5 tooltip", "Go to the other sheet"},
    {"libreoffice 2 hyperlink A6 tooltip", "Go to the other sheet"},
    {"libreoffice 2 hyperlink B6 tooltip", "Go to the other sheet"},
};

std::string Expected(const std::string& key, const std::string& seen) {
    const auto departure = kDepartures.find(key);
    return departure == kDepartures.end() ? seen : departure->second;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

std::string ColumnName(uint32_t col) {
    std::string name;
    for (uint32_t n = col + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

std::string CellName(uint32_t row, uint32_t col) {
    return ColumnName(col) + std::to_string(row + 1);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string Joined(const std::vector<uint32_t>& values) {
    std::string text;
    for (uint32_t value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

// A sheet name as a reference holds it: quoted when it is more than letters, digits and "_".
std::string Reference(const Sheet& sheet) {
    const std::string name = Utf8(sheet.name().c_str());
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "'" + name + "'";
    }
    return name;
}

std::string PrintArea(Sheet& sheet) {
    int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
    if (!sheet.PrintArea(&rowFirst, &rowLast, &colFirst, &colLast)) return "";
    const auto absolute = [](int32_t row, int32_t col) {
        return "$" + ColumnName(static_cast<uint32_t>(col)) + "$" + std::to_string(row + 1);
    };
    return Reference(sheet) + "!" + absolute(rowFirst, colFirst) + ":" + absolute(rowLast, colLast);
}

// The repeated columns, then the repeated rows, as the print titles name lists them.
std::string PrintTitles(Sheet& sheet) {
    std::string titles;
    int32_t first = 0, last = 0;
    if (sheet.PrintRepeatCols(&first, &last)) {
        titles = Reference(sheet) + "!$" + ColumnName(static_cast<uint32_t>(first)) + ":$" +
                 ColumnName(static_cast<uint32_t>(last));
    }
    if (sheet.PrintRepeatRows(&first, &last)) {
        titles += (titles.empty() ? "" : ",") + Reference(sheet) + "!$" + std::to_string(first + 1) + ":$" +
                  std::to_string(last + 1);
    }
    return titles;
}

std::string State(kit::SheetState state) {
    return state == kit::SheetState::Visible  ? "visible"
           : state == kit::SheetState::Hidden ? "hidden"
                                              : "veryHidden";
}

// LibreOffice's pane: state, the split across and down (columns and rows when frozen), the first cell of
// the lower right pane.
std::string LibreOfficePane(const SheetView& view) {
    if (!view.pane) return "none";
    const SheetPane& pane = *view.pane;
    const std::string cell = CellName(pane.row, pane.col);
    if (pane.frozen)
        return "frozen " + std::to_string(pane.col) + " " + std::to_string(pane.row) + " " + cell;
    return "split " + Number(pane.xSplit) + " " + Number(pane.ySplit) + " " + cell;
}

// The link whose range holds the cell, or nullptr.
const Hyperlink* LinkAt(const Sheet& sheet, uint32_t row, uint32_t col) {
    for (const Hyperlink& link : sheet.content().hyperlinks.all()) {
        if (row >= link.range.rowFirst && row <= link.range.rowLast && col >= link.range.colFirst &&
            col <= link.range.colLast)
            return &link;
    }
    return nullptr;
}

// The link over exactly the range "A5:B6" (or the one cell "A1"), or nullptr.
const Hyperlink* LinkOver(const Sheet& sheet, const std::string& ref) {
    for (const Hyperlink& link : sheet.content().hyperlinks.all()) {
        std::string own = CellName(link.range.rowFirst, link.range.colFirst);
        if (link.range.rowLast != link.range.rowFirst || link.range.colLast != link.range.colFirst)
            own += ":" + CellName(link.range.rowLast, link.range.colLast);
        if (own == ref) return &link;
    }
    return nullptr;
}

// "A5" as a row and column.
std::pair<uint32_t, uint32_t> CellOf(const std::string& ref) {
    size_t digits = 0;
    uint32_t col = 0;
    while (digits < ref.size() && std::isalpha(static_cast<unsigned char>(ref[digits])))
        col = col * 26 + static_cast<uint32_t>(ref[digits++] - 'A' + 1);
    return {static_cast<uint32_t>(std::stoul(ref.substr(digits))) - 1, col - 1};
}

// xlrd's kind of link and what it names.
std::string XlrdLink(const Hyperlink& link) {
    const std::string target = Utf8(link.target.c_str());
    if (link.IsInternal()) return "workbook " + target.substr(1);
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) return "url " + target;
    return "local file " + target;
}

// Our reading of a hyperlink fact: "hyperlink REF" or "hyperlink REF tooltip".
std::string LinkFact(const Sheet& sheet, const std::string& reader, const std::string& fact) {
    const size_t space = fact.find(' ', 10);
    const std::string ref = fact.substr(10, space - 10);
    const bool tooltip = space != std::string::npos;
    const Hyperlink* link = nullptr;
    if (reader == "xlrd") {
        link = LinkOver(sheet, ref);
    } else {
        const auto [row, col] = CellOf(ref);
        link = LinkAt(sheet, row, col);
    }
    if (!link) return "(no link)";
    if (tooltip) return Utf8(link->tooltip.c_str());
    return reader == "xlrd" ? XlrdLink(*link) : Utf8(link->target.c_str());
}

// Our reading of one recorded fact.
std::string Ours(const Book& book, Sheet& sheet, size_t index, const std::string& reader,
                 const std::string& fact) {
    const PageSetup& page = sheet.content().page;
    const SheetView& view = sheet.content().view;
    const PageMargins margins = sheet.Margins();
    const bool active = static_cast<size_t>(book.activeSheetIndex()) == index;
    if (fact == "name") return Utf8(sheet.name().c_str());
    if (fact.rfind("hyperlink ", 0) == 0) return LinkFact(sheet, reader, fact);
    if (fact == "rowBreaks") return Joined(page.rowBreaks);
    if (fact == "colBreaks") return Joined(page.colBreaks);
    if (fact == "showGridLines") return Flag(view.showGridlines);
    if (fact == "zoom") return std::to_string(view.zoom);
    if (fact == "selected") return Flag(active);  // the writer selects the active sheet's tab only
    if (reader == "xlrd") {
        const bool frozen = view.pane && view.pane->frozen;
        if (fact == "visibility") return std::to_string(static_cast<int32_t>(sheet.state()));
        if (fact == "frozen") return Flag(frozen);
        if (fact == "split") {
            if (!view.pane) return "0 0";
            return frozen ? std::to_string(view.pane->row) + " " + std::to_string(view.pane->col)
                          : Number(view.pane->ySplit) + " " + Number(view.pane->xSplit);
        }
        if (fact == "splitFirst")
            return view.pane ? std::to_string(view.pane->row) + " " + std::to_string(view.pane->col) : "0 0";
        if (fact == "topLeft") return std::to_string(view.topRow) + " " + std::to_string(view.leftCol);
        return "(unknown fact)";
    }
    const std::map<std::string, std::string> facts = {
        {"state", State(sheet.state())},
        {"active", Flag(active)},
        {"printArea", PrintArea(sheet)},
        {"printTitles", PrintTitles(sheet)},
        {"paper", std::to_string(page.paper)},
        {"orientation", page.landscape ? "landscape" : "portrait"},
        {"scale", std::to_string(page.printZoom)},
        {"fitToPage", Flag(page.fitToPage)},
        {"fitToWidth", std::to_string(page.fitWidth)},
        {"fitToHeight", std::to_string(page.fitHeight)},
        {"margin left", Number(margins.left)},
        {"margin right", Number(margins.right)},
        {"margin top", Number(margins.top)},
        {"margin bottom", Number(margins.bottom)},
        {"margin header", Number(margins.header)},
        {"margin footer", Number(margins.footer)},
        {"header", Utf8(page.header.c_str())},
        {"footer", Utf8(page.footer.c_str())},
        {"hCenter", Flag(page.hCenter)},
        {"vCenter", Flag(page.vCenter)},
        {"printGridlines", Flag(page.printGridlines)},
        {"printHeadings", Flag(page.printHeadings)},
        {"rightToLeft", Flag(view.rightToLeft)},
        {"topLeftCell", CellName(view.topRow, view.leftCol)},
        {"pane", LibreOfficePane(view)},
    };
    const auto found = facts.find(fact);
    return found == facts.end() ? "(unknown fact)" : found->second;
}

// Margins are compared as numbers: LibreOffice writes them back from its own units.
bool SameValue(const std::string& fact, const std::string& ours, const std::string& expected) {
    if (fact.rfind("margin ", 0) != 0) return ours == expected;
    try {
        return std::fabs(std::stod(ours) - std::stod(expected)) < 1e-6;
    } catch (const std::exception&) {
        return false;
    }
}

TEST(LibreOfficePageViewAgreement, PageSetupViewSheetStatesAndHyperlinks) {
    BookPtr book = Load(ReadBytes(kSample + ".xls"));
    const Book& model = Model(book.get());
    std::map<std::string, std::set<std::string>> factsPerReader;  // reader -> "sheet fact"
    size_t libreOfficeLinkCells = 0;
    for (const std::vector<std::string>& line : ParseLines(ReadText(kSample + ".txt"))) {
        ASSERT_EQ(line.size(), 4u);
        const std::string& reader = line[0];
        const size_t index = std::stoul(line[1]);
        ASSERT_LT(index, model.sheets().size());
        Sheet& sheet = *model.sheets()[index];
        const std::string key = reader + " " + line[1] + " " + line[2];
        const std::string ours = Ours(model, sheet, index, reader, line[2]);
        const std::string expected = Expected(key, line[3]);
        EXPECT_TRUE(SameValue(line[2], ours, expected))
            << key << ": ours " << ours << ", expected " << expected;
        factsPerReader[reader].insert(line[1] + " " + line[2]);
        if (reader == "libreoffice" && line[2].rfind("hyperlink ", 0) == 0 &&
            line[2].find(" tooltip") == std::string::npos)
            ++libreOfficeLinkCells;
    }
    // Both readers answered for every sheet, and saw every link (LibreOffice one per cell).
    for (const std::string reader : {"libreoffice", "xlrd"}) {
        for (size_t i = 0; i < model.sheets().size(); ++i)
            EXPECT_TRUE(factsPerReader[reader].count(std::to_string(i) + " name"))
                << reader << " sheet " << i;
    }
    size_t ourLinkCells = 0, ourLinks = 0;
    for (const auto& sheet : model.sheets()) {
        for (const Hyperlink& link : sheet->content().hyperlinks.all()) {
            ++ourLinks;
            ourLinkCells += (link.range.rowLast - link.range.rowFirst + 1) *
                            (link.range.colLast - link.range.colFirst + 1);
        }
    }
    EXPECT_EQ(libreOfficeLinkCells, ourLinkCells);
    size_t xlrdLinks = 0;
    for (const std::string& fact : factsPerReader["xlrd"]) {
        if (fact.find(" hyperlink ") != std::string::npos && fact.find(" tooltip") == std::string::npos)
            ++xlrdLinks;
    }
    EXPECT_EQ(xlrdLinks, ourLinks);
    EXPECT_GT(ourLinks, 0u);
}

}  // namespace
}  // namespace kit::xls::testing

// Hyperlinks of XLS sheets: written as HLINK (and HLINKTOOLTIP) records, read back by our reader with
// their ranges, targets and tooltips, and read by xlrd, an independent reader, with the same targets.
#include <algorithm>
#include <iterator>

#include "model/sheet.h"
#include "peer_support.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// Reaches the model's hyperlink list through a cast to Sheet, and the returned reference lets Add
// change the sheet itself.
Hyperlinks& LinksOf(ISheetT* sheet) {
    return static_cast<Sheet*>(sheet)->content().hyperlinks;
}

// Links of every target kind, with and without tooltips, over single cells and ranges.
const Hyperlink kLinks[] = {
    {{0, 0, 0, 0}, u"https://example.com/path?q=1", u""},
    {{1, 3, 1, 2}, u"mailto:someone@example.com", u"Write to us"},
    {{4, 4, 0, 0}, u"#'Other Sheet'!B7", u""},
    {{5, 5, 5, 5}, u"#Names", u"A named range"},
    {{6, 6, 0, 0}, u"C:\\Reports\\Jahresübersicht.xls", u""},
    {{7, 7, 0, 0}, u"..\\..\\shared\\data.csv", u""},
    {{8, 8, 0, 0}, u"notes\\日本語.txt", u""},
    {{9, 9, 0, 0}, u"https://example.com/page#section", u"ünïcödé tooltip"},
    {{65535, 65535, 255, 255}, u"http://last.example/", u""},
};

TEST(XlsHyperlinks, EveryTargetKindRoundTripsWithRangeAndTooltip) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Links", nullptr);
    // This sheet exists so that the link #'Other Sheet'!B7 names a real sheet. It is added after
    // Links, so Links stays at index 0.
    book->AddSheet(u"Other Sheet", nullptr);
    for (const Hyperlink& link : kLinks) LinksOf(sheet).Add(link);
    BookPtr loaded = RoundTrip(book.get());
    const Hyperlinks& read = LinksOf(loaded->GetSheet(0));
    // Links are compared by index, so the reader must return them in the order they were added.
    ASSERT_EQ(read.size(), std::size(kLinks));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(Utf8(read[i].target.c_str()), Utf8(kLinks[i].target.c_str())) << i;
        EXPECT_EQ(read[i].range, kLinks[i].range) << i;
        EXPECT_EQ(Utf8(read[i].tooltip.c_str()), Utf8(kLinks[i].tooltip.c_str())) << i;
    }
    // The second sheet must receive none of the links.
    EXPECT_EQ(LinksOf(loaded->GetSheet(1)).size(), 0u);
}

TEST(XlsHyperlinks, LongestTargetGoesOnInContinueRecordsAndComesBack) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Long", nullptr);
    const std::u16string target =
        u"https://example.com/" + std::u16string(kMaxHyperlinkLength - 20, u'\u0436');
    // A 300-character tooltip rides along in the same link.
    LinksOf(sheet).Add({{2, 2, 2, 2}, target, std::u16string(300, u'x')});
    BookPtr loaded = RoundTrip(book.get());
    const Hyperlinks& read = LinksOf(loaded->GetSheet(0));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].target == target);
    EXPECT_EQ(read[0].tooltip.size(), 300u);
}

TEST(XlsHyperlinks, TruncatedLinkRecordIsRefusedAsDamaged) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Links", nullptr);
    LinksOf(sheet).Add({{0, 0, 0, 0}, u"https://example.com/", u""});
    std::vector<uint8_t> bytes = Save(book.get());
    // The URL's byte count, stored right after the URL moniker's class id, made larger than the record.
    const uint8_t urlMoniker[] = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11};
    // Finds the first 8 bytes of the URL moniker's class id. A class id is 16 bytes long, so the
    // byte count begins at at[16].
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(urlMoniker), std::end(urlMoniker));
    ASSERT_NE(at, bytes.end());
    // Its two low bytes become 0x7FFF in little-endian order, which makes the count at least
    // 32,767 bytes.
    at[16] = 0xFF;
    at[17] = 0x7F;
    // LoadRefusal returns "loaded" only when the bytes load, so any other text means they were
    // refused.
    EXPECT_NE(LoadRefusal(bytes), "loaded");
}

TEST(XlrdReadsOurFiles, HyperlinkTargetsLocationsAndCells) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Links", nullptr);
    book->AddSheet(u"Other Sheet", nullptr);
    for (const Hyperlink& link : kLinks) LinksOf(sheet).Add(link);
    TempDir dir;
    const std::string path = dir.File("links.xls");
    WriteBytes(path, Save(book.get()));
    std::string output;
    // If the script exits non-zero, its output is shown.
    ASSERT_EQ(RunPython("xlrd_links.py", {path}, &output, dir), 0) << output;
    std::vector<std::vector<std::string>> seen;
    // Each parsed line is kept whole, with its fields in order.
    for (const auto& fields : ParseLines(output)) seen.push_back(fields);
    // Each line: sheet, first row, first col, type, url or path, place in the workbook, tooltip.
    const std::vector<std::vector<std::string>> expected = {
        {"Links", "0", "0", "url", "https://example.com/path?q=1", "", ""},
        {"Links", "1", "1", "url", "mailto:someone@example.com", "", "Write to us"},
        {"Links", "4", "0", "workbook", "", "'Other Sheet'!B7", ""},
        {"Links", "5", "5", "workbook", "", "Names", "A named range"},
        {"Links", "6", "0", "local file", "C:\\Reports\\Jahresübersicht.xls", "", ""},
        {"Links", "7", "0", "local file", "..\\..\\shared\\data.csv", "", ""},
        {"Links", "8", "0", "local file", "notes\\日本語.txt", "", ""},
        {"Links", "9", "0", "url", "https://example.com/page#section", "", "ünïcödé tooltip"},
        {"Links", "65535", "255", "url", "http://last.example/", "", ""},
    };
    // The lists are compared in order. Only a link's first row and column appear, so the range
    // B2:C4 shows as 1 1. In-workbook targets lose their leading '#'. The last link sits on the
    // grid's last cell, row 65535 and column 255.
    EXPECT_EQ(seen, expected) << output;
}

}  // namespace
}  // namespace kit::xls::testing

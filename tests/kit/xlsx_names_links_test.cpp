// Defined names, hyperlinks and tables in XLSX files: through our writer and reader, as openpyxl
// reads our files, and as we read a table that XlsxWriter wrote and save it back.
#include <gtest/gtest.h>

#include <string>

#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Holds a space, a non-ASCII letter, both quote marks and an ampersand; the round trip and
// openpyxl both expect this exact text back, so any change in how hyperlink targets are escaped on
// write or unescaped on read shows up here.
constexpr const char16_t* kTrickyTarget = u"https://example.com/a b/ü?q=\"x\"&r='y'";

// A book with names of each scope and a hidden one, hyperlinks of each kind and a sheet name to quote.
BookPtr BookWithNamesAndLinks() {
    BookPtr book = NewXlsxBook();
    ISheetT* data = book->AddSheet(u"Data", nullptr);
    ISheetT* other = book->AddSheet(u"Other sheet", nullptr);
    data->WriteStr(0, 0, u"x", nullptr, CellType::String);
    // Arguments are the name, first and last row, first and last column, a scope and a hidden
    // flag; the round trip below expects this scope of -2 to read back as -1, and openpyxl reports
    // the name with no local sheet ("-").
    EXPECT_TRUE(data->SetNamedRange(u"Prices", 1, 3, 2, 2, -2, false));
    // Scoped to sheet 1 and hidden: openpyxl reports scope 1 and hidden 1 for it.
    EXPECT_TRUE(other->SetNamedRange(u"Local", 0, 0, 0, 1, 1, true));
    EXPECT_TRUE(other->SetNamedRange(u"Größe", 4, 4, 4, 4, -1, false));
    data->AddHyperlink(kTrickyTarget, 0, 0, 0, 0);
    // One link over rows 1 to 2 of column 1; openpyxl reports it once per cell, as B2 and B3, both
    // pointing at the location without its leading '#'.
    data->AddHyperlink(u"#'Other sheet'!B2", 1, 2, 1, 1);
    // Spans row 5, columns 0 to 3, so openpyxl lists the same target four times, for A6 through
    // D6.
    data->AddHyperlink(u"mailto:someone@example.com?subject=a&b", 5, 5, 0, 3);
    // A relative file path with backslashes and a space, which must come back unchanged rather
    // than being turned into a URL form.
    other->AddHyperlink(u"..\\docs\\file name.xlsx", 0, 0, 0, 0);
    // The AddHyperlink results go unchecked, so the book's error message is what shows that none
    // of the calls above failed.
    EXPECT_EQ(std::string(book->ErrorMessage()), "ok");
    return book;
}

TEST(XlsxNamesLinks, RoundTripKeepsNamesAndLinks) {
    BookPtr book = BookWithNamesAndLinks();
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&bytes, &size)) << book->ErrorMessage();
    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->LoadRaw(bytes, size, -1, -1, -1)) << loaded->ErrorMessage();
    ISheetT* data = loaded->GetSheet(0);
    ISheetT* other = loaded->GetSheet(1);
    // All three names are listed through the first sheet, including the two set through the other
    // sheet.
    ASSERT_EQ(data->NamedRangeSize(), 3);
    int32_t r1 = 0, r2 = 0, c1 = 0, c2 = 0, scope = 0;
    bool hidden = true;
    EXPECT_EQ(Utf8(data->NamedRange(0, &r1, &r2, &c1, &c2, &scope, &hidden)), "Prices");
    // The written scope of -2 comes back as -1, while rows and columns keep their zero-based
    // values.
    EXPECT_EQ(std::vector<int32_t>({r1, r2, c1, c2, scope}), std::vector<int32_t>({1, 3, 2, 2, -1}));
    EXPECT_FALSE(hidden);
    EXPECT_EQ(Utf8(data->NamedRange(1, &r1, &r2, &c1, &c2, &scope, &hidden)), "Local");
    EXPECT_EQ(scope, 1);
    EXPECT_TRUE(hidden);
    // The stored name starts with a capital G, so this lookup finds it only if matching ignores
    // the case of that letter.
    EXPECT_TRUE(other->GetNamedRange(u"größe", &r1, nullptr, nullptr, nullptr, -2, nullptr));
    EXPECT_EQ(r1, 4);

    ASSERT_EQ(data->HyperlinkSize(), 3);
    EXPECT_EQ(Utf8(data->Hyperlink(0, &r1, &r2, &c1, &c2)), Utf8(kTrickyTarget));
    EXPECT_EQ(Utf8(data->Hyperlink(1, &r1, &r2, &c1, &c2)), "#'Other sheet'!B2");
    EXPECT_EQ(std::vector<int32_t>({r1, r2, c1, c2}), std::vector<int32_t>({1, 2, 1, 1}));
    // Null out-pointers are accepted when only the target is wanted.
    EXPECT_EQ(Utf8(data->Hyperlink(2, nullptr, nullptr, nullptr, nullptr)),
              "mailto:someone@example.com?subject=a&b");
    ASSERT_EQ(other->HyperlinkSize(), 1);
    EXPECT_EQ(Utf8(other->Hyperlink(0, nullptr, nullptr, nullptr, nullptr)), "..\\docs\\file name.xlsx");
}

TEST(XlsxNamesLinks, OpenpyxlReadsOurNamesAndLinks) {
    TempDir dir;
    BookPtr book = BookWithNamesAndLinks();
    const std::string file = dir.File("names.xlsx");
    ASSERT_TRUE(book->Save(ToUtf16(file).c_str(), false)) << book->ErrorMessage();
    std::string output;
    ASSERT_EQ(RunPeerScript("names_links_peer.py", {file}, &output, dir), 0) << output;
    // Names are turned into absolute one-based references, so rows 1 to 3 of column 2 become
    // $C$2:$C$4, and a sheet name with a space is quoted.
    const std::string expected =
        "name\tPrices\t-\tData!$C$2:$C$4\t0\n"
        "name\tLocal\t1\t'Other sheet'!$A$1:$B$1\t1\n"
        "name\tGröße\t-\t'Other sheet'!$E$5\t0\n"
        "link\tData\tA1\thttps://example.com/a b/ü?q=\"x\"&r='y'\t-\n"
        "link\tData\tB2\t-\t'Other sheet'!B2\n"
        "link\tData\tB3\t-\t'Other sheet'!B2\n"
        "link\tData\tA6\tmailto:someone@example.com?subject=a&b\t-\n"
        "link\tData\tB6\tmailto:someone@example.com?subject=a&b\t-\n"
        "link\tData\tC6\tmailto:someone@example.com?subject=a&b\t-\n"
        "link\tData\tD6\tmailto:someone@example.com?subject=a&b\t-\n"
        "link\tOther sheet\tA1\t..\\docs\\file name.xlsx\t-\n";
    EXPECT_EQ(output, expected);
}

// XlsxWriter's file (made by tests/kit/fixtures' generator) holds a table and a name: they load, come
// back out through our writer, and openpyxl still reads them.
TEST(XlsxNamesLinks, TableFromXlsxWriterSurvivesOurWriter) {
    TempDir dir;
    BookPtr book = NewXlsxBook();
    const std::u16string fixture = ToUtf16(std::string(HQ_FIXTURES_DIR) + "/xlsxwriter-features.xlsx");
    ASSERT_TRUE(book->Load(fixture.c_str(), nullptr)) << book->ErrorMessage();
    ISheetT* table = book->GetSheet(1);
    ASSERT_EQ(table->TableSize(), 1);
    int32_t r1 = 0, r2 = 0, c1 = 0, c2 = 0, header = 0, totals = 9;
    // Totals starts at 9, so the expected 0 proves the call wrote it.
    EXPECT_EQ(Utf8(table->Table(0, &r1, &r2, &c1, &c2, &header, &totals)), "Sales");
    // Zero-based rows 1 to 4 and columns 1 to 3, which is B2:D5 in the peer's output below.
    EXPECT_EQ(std::vector<int32_t>({r1, r2, c1, c2, header, totals}),
              std::vector<int32_t>({1, 4, 1, 3, 1, 0}));
    EXPECT_EQ(table->NamedRangeSize(), 1);
    ISheetT* links = book->GetSheet(0);
    ASSERT_EQ(links->HyperlinkSize(), 2);
    EXPECT_EQ(Utf8(links->Hyperlink(0, &r1, nullptr, &c1, nullptr)), "https://example.org/");
    // Row 6, column 0 is A7, which matches the first link line in the peer's output.
    EXPECT_EQ(std::vector<int32_t>({r1, c1}), std::vector<int32_t>({6, 0}));
    EXPECT_EQ(Utf8(links->Hyperlink(1, nullptr, nullptr, nullptr, nullptr)), "#'Sheet A'!A1");
    EXPECT_TRUE(table->GetNamedRange(u"Answer", &r1, nullptr, &c1, nullptr, -2, nullptr));
    EXPECT_EQ(std::vector<int32_t>({r1, c1}), std::vector<int32_t>({2, 2}));

    const std::string file = dir.File("again.xlsx");
    ASSERT_TRUE(book->Save(ToUtf16(file).c_str(), false)) << book->ErrorMessage();
    std::string output;
    ASSERT_EQ(RunPeerScript("names_links_peer.py", {file}, &output, dir), 0) << output;
    EXPECT_EQ(output,
              "name\tAnswer\t-\tTable!$C$3\t0\n"
              "link\tSheet A\tA7\thttps://example.org/\t-\n"
              "link\tSheet A\tA8\t-\t'Sheet A'!A1\n"
              "table\tTable\tSales\tB2:D5\t1\t0\tKey,X,Y\n");

    // Rows inserted inside the table make it longer; the saved part says so.
    ASSERT_TRUE(table->InsertRow(3, 4, true));
    // The two rows inserted at 3 and 4 and the column inserted at 2 all fall inside B2:D5, so the
    // table grows to B2:E7, and the name at C3 moves to D3 because its column is at or after the
    // insertion.
    ASSERT_TRUE(table->InsertCol(2, 2, true));
    ASSERT_TRUE(book->Save(ToUtf16(file).c_str(), false)) << book->ErrorMessage();
    ASSERT_EQ(RunPeerScript("names_links_peer.py", {file}, &output, dir), 0) << output;
    // The new column gets a generated header, Column4, placed between Key and X; the links are on
    // the other sheet and do not change.
    EXPECT_EQ(output,
              "name\tAnswer\t-\tTable!$D$3\t0\n"
              "link\tSheet A\tA7\thttps://example.org/\t-\n"
              "link\tSheet A\tA8\t-\t'Sheet A'!A1\n"
              "table\tTable\tSales\tB2:E7\t1\t0\tKey,Column4,X,Y\n");
}

}  // namespace
}  // namespace kit::xlsx::testing

// A sheet's print settings, view, protection and hidden state through the XLS codec: read back by our
// reader and by xlrd.
#include <cstdio>
#include <random>

#include "model/sheet.h"
#include "model/sheet_protection.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

void Configure(ISheetT& sheet) {
    // Breaks go in at row 20 before row 8, and the reader test expects index 0 to be 8, so the
    // saved breaks come back in ascending order.
    sheet.SetHorPageBreak(20, true);
    sheet.SetHorPageBreak(8, true);
    sheet.SetVerPageBreak(3, true);
    sheet.SetPrintGridlines(true);
    sheet.SetPrintRowCol(true);
    sheet.SetPrintZoom(80);
    sheet.SetLandscape(true);
    sheet.SetPaper(kit::Paper::A4);
    // The Ä is outside ASCII, so the reader test checks that header text keeps such characters
    // next to codes like &C and &P.
    sheet.SetHeader(u"&CQuarter Ä &P", 0.4);
    sheet.SetFooter(u"&RPrinted &D", 0.45);
    sheet.SetHCenter(true);
    sheet.SetVCenter(true);
    sheet.SetMarginLeft(1.25);
    sheet.SetMarginRight(0.5);
    sheet.SetMarginTop(1.5);
    sheet.SetMarginBottom(0.25);
    sheet.Split(2, 1);
    sheet.SetDisplayGridlines(false);
    sheet.SetZoom(150);
    sheet.SetRightToLeft(true);
    sheet.SetTopLeftView(4, 2);
}

TEST(XlsPageViewRecords, SettingsSurviveOurWriterAndReader) {
    BookPtr book = NewXlsBook();
    book->AddSheet(u"Front", nullptr);
    ISheetT* sheet = book->AddSheet(u"Back", nullptr);
    Configure(*sheet);
    sheet->SetProtect(true, u"", kit::Protection::Default);
    ASSERT_TRUE(sheet->SetHidden(kit::SheetState::Hidden));
    // ErrorMessage still reading "ok" shows that none of the setters above failed before the book
    // is saved.
    ASSERT_STREQ(book->ErrorMessage(), "ok");

    BookPtr loaded = RoundTrip(book.get());
    // Index 1 is Back; index 0, Front, is checked at the end to stay visible while its neighbour
    // is hidden.
    ISheetT* back = loaded->GetSheet(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHorPageBreakSize(), 2);
    EXPECT_EQ(back->GetHorPageBreak(0), 8);
    EXPECT_EQ(back->GetHorPageBreak(1), 20);
    EXPECT_EQ(back->GetVerPageBreak(0), 3);
    EXPECT_TRUE(back->PrintGridlines());
    EXPECT_TRUE(back->PrintRowCol());
    EXPECT_EQ(back->PrintZoom(), 80);
    EXPECT_TRUE(back->Landscape());
    EXPECT_EQ(back->Paper(), kit::Paper::A4);
    EXPECT_EQ(Text(back->Header()), u"&CQuarter Ä &P");
    EXPECT_EQ(Text(back->Footer()), u"&RPrinted &D");
    EXPECT_DOUBLE_EQ(back->HeaderMargin(), 0.4);
    EXPECT_DOUBLE_EQ(back->FooterMargin(), 0.45);
    EXPECT_TRUE(back->HCenter());
    EXPECT_TRUE(back->VCenter());
    EXPECT_DOUBLE_EQ(back->MarginLeft(), 1.25);
    EXPECT_DOUBLE_EQ(back->MarginRight(), 0.5);
    EXPECT_DOUBLE_EQ(back->MarginTop(), 1.5);
    EXPECT_DOUBLE_EQ(back->MarginBottom(), 0.25);
    // Both are reused for SplitInfo and GetTopLeftView; starting them at -1 means an output left
    // unwritten cannot pass as 2, 1 or 4, 2.
    int32_t row = -1, col = -1;
    EXPECT_TRUE(back->SplitInfo(&row, &col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(back->DisplayGridlines());
    EXPECT_EQ(back->Zoom(), 150);
    EXPECT_TRUE(back->RightToLeft());
    back->GetTopLeftView(&row, &col);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 2);
    EXPECT_TRUE(back->Protect());
    EXPECT_EQ(back->Hidden(), kit::SheetState::Hidden);
    EXPECT_EQ(loaded->GetSheet(0)->Hidden(), kit::SheetState::Visible);
}

TEST(XlsPageViewRecords, FitToPagesAndTheLegacyPasswordHashSurvive) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Only", nullptr);
    // Two pages wide and 0 tall; the read-back checks that both values are kept exactly, the 0
    // included.
    sheet->SetPrintFit(2, 0);
    // The password is made up at run time; the file keeps only its 16-bit hash.
    std::u16string password;
    std::random_device device;
    for (int i = 0; i < 10; ++i) password += static_cast<char16_t>(u'a' + device() % 26);
    sheet->SetProtect(true, password.c_str(), kit::Protection::Default);
    const std::vector<uint8_t> bytes = Save(book.get());
    // Every character is between a and z, so narrowing each char16_t to char copies the password
    // exactly for the byte search below.
    const std::string ascii(password.begin(), password.end());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(ascii), std::string::npos);

    BookPtr loaded = Load(bytes);
    ISheetT* only = loaded->GetSheet(0);
    int32_t w = -1, h = -1;
    EXPECT_TRUE(only->GetPrintFit(&w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 0);
    // The hash is read from the model rather than through the sheet interface, and must equal
    // LegacyPasswordHash of the same random password.
    const auto& protection = Model(loaded.get()).sheets()[0]->content().protection;
    ASSERT_TRUE(protection.legacyHash.has_value());
    EXPECT_EQ(*protection.legacyHash, LegacyPasswordHash(password));
}

TEST(XlsPageViewRecords, XlrdReadsTheBreaksViewAndStates) {
    BookPtr book = NewXlsBook();
    book->AddSheet(u"Front", nullptr);
    ISheetT* sheet = book->AddSheet(u"Back", nullptr);
    Configure(*sheet);
    // VeryHidden here, where the first test used Hidden; the peer's expected lines below give Back
    // visibility 2 and Front 0.
    ASSERT_TRUE(sheet->SetHidden(kit::SheetState::VeryHidden));
    TempDir dir;
    const std::string path = dir.File("page.xls");
    {
        const std::vector<uint8_t> bytes = Save(book.get());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the peer script opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Both paths sit in single quotes for the shell, and 2>&1 puts the script's error output into
    // `output`, which is printed when the exit status check fails.
    const std::string command = std::string(HQ_PYTHON3) + " '" + HQ_XLS_TEST_DIR +
                                "/../../peers/xls_page_view_peer.py' '" + path + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    EXPECT_EQ(pclose(pipe), 0) << output;
    const char* const expected[] = {
        "Front\tvisibility\t0",
        "Back\tvisibility\t2",
        "Back\tbreaks\t[8, 20] [3]",
        "Back\tview\t0 150 4 2",
        "Back\tpane\t1 2 1",
    };
    // Each expected line must be followed by a newline, so a longer line that merely starts with
    // it, such as one ending in 20 instead of 2, does not count.
    for (const char* line : expected)
        EXPECT_NE(output.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << output;
}

}  // namespace
}  // namespace kit::xls::testing

// Workbooks written by our XLS writer read back by our reader with every cell kind, format and font
// property, number format, setting and comment they held.
#include <cmath>
#include <limits>

#include "model/sheet.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// 536870911 and -536870912 are the ends of a 30-bit signed integer range and 536870912 is one past
// it. 4503599627370497 is 2^52 + 1, and denorm_min is the smallest positive double.
TEST(XlsRoundTrip, NumbersOfEveryFormKeepTheirExactValue) {
    // Integers and hundredths fit the RK form, the others need NUMBER records; runs become MULRK.
    const double values[] = {0,
                             1,
                             -1,
                             536870911,
                             -536870912,
                             536870912,
                             1.5,
                             0.1,
                             123.45,
                             -0.01,
                             1e-300,
                             1e300,
                             3.14159265358979,
                             -0.0,
                             2.5e-5,
                             4503599627370497.0,
                             std::numeric_limits<double>::denorm_min()};
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Numbers", nullptr);
    int i = 0;
    for (double v : values) {
        // With 17 values, i / 8 and i % 8 fill rows 0 and 1 with eight adjacent cells each and put
        // one cell in row 2.
        sheet->WriteNum(i / 8, i % 8, v, nullptr);  // rows of 8 adjacent cells
        // The same values, each alone in rows 100-116 of column 3, so each one is also written
        // without neighbours.
        sheet->WriteNum(100 + i, 3, v, nullptr);    // single cells
        ++i;
    }
    BookPtr loaded = RoundTrip(book.get());
    ISheetT* read = loaded->GetSheet(0);
    i = 0;
    for (double v : values) {
        // Every value is checked in both its run cell and its single cell.
        for (auto [row, col] : {std::pair{i / 8, i % 8}, std::pair{100 + i, 3}}) {
            ASSERT_EQ(read->CellType(row, col), CellType::Number) << v;
            const double got = read->ReadNum(row, col, nullptr);
            // -0.0 compares equal to 0.0, so only signbit shows whether the sign survived.
            EXPECT_EQ(std::signbit(got), std::signbit(v)) << v;
            EXPECT_EQ(got, v) << "row " << row << " col " << col;
        }
        ++i;
    }
}

TEST(XlsRoundTrip, TextsBooleansErrorsAndBlanks) {
    // Texts include an empty one, a surrogate pair (the emoji), 32767 characters, and 20003
    // characters that need 16 bits each and must span CONTINUE records.
    const std::u16string texts[] = {u"",
                                    u"plain",
                                    u"Grüße aus Köln",
                                    u"日本語と中文",
                                    u"emoji \U0001F600 pair",
                                    std::u16string(32767, u'x'),
                                    std::u16string(20000, u'\u0436') + u"end"};
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Tëxts ✓", nullptr);
    for (size_t i = 0; i < std::size(texts); ++i)
        ASSERT_TRUE(sheet->WriteStr(static_cast<int>(i), 0, texts[i].c_str(), nullptr, CellType::String));
    sheet->WriteBool(0, 1, true, nullptr, ErrorType::NoError);
    sheet->WriteBool(1, 1, false, nullptr, ErrorType::NoError);
    const ErrorType errors[] = {ErrorType::Null, ErrorType::Div0, ErrorType::Value, ErrorType::Ref,
                                ErrorType::Name, ErrorType::Num,  ErrorType::NA};
    for (size_t i = 0; i < std::size(errors); ++i)
        sheet->WriteError(static_cast<int>(i), 2, errors[i], nullptr);
    IFormatT* format = book->AddFormat(nullptr);
    format->SetFillPattern(FillPattern::Solid);
    // Four formatted blanks side by side in row 0, columns 3-6, and one alone at (5, 9).
    for (int col = 3; col < 7; ++col) sheet->WriteBlank(0, col, format);  // a MULBLANK run
    sheet->WriteBlank(5, 9, format);

    BookPtr loaded = RoundTrip(book.get());
    EXPECT_EQ(Text(loaded->GetSheetName(0)), u"Tëxts ✓");
    ISheetT* read = loaded->GetSheet(0);
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(read->CellType(static_cast<int>(i), 0), CellType::String);
        EXPECT_EQ(Text(read->ReadStr(static_cast<int>(i), 0, nullptr)), texts[i]) << i;
    }
    EXPECT_TRUE(read->ReadBool(0, 1, nullptr));
    EXPECT_EQ(read->CellType(1, 1), CellType::Boolean);
    EXPECT_FALSE(read->ReadBool(1, 1, nullptr));
    for (size_t i = 0; i < std::size(errors); ++i)
        EXPECT_EQ(read->ReadError(static_cast<int>(i), 2), errors[i]);
    // The two ends of the run and the single blank must keep both the Blank type and the format.
    for (auto [row, col] : {std::pair{0, 3}, std::pair{0, 6}, std::pair{5, 9}}) {
        EXPECT_EQ(read->CellType(row, col), CellType::Blank);
        EXPECT_EQ(read->CellFormat(row, col)->FillPattern(), FillPattern::Solid);
    }
    // Column 7 lies just past the run and was never written, so it must stay Empty.
    EXPECT_EQ(read->CellType(0, 7), CellType::Empty);
}

TEST(XlsRoundTrip, ManyTextsSpanningContinueRecords) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    // The text length varies with i % 40, U+4E00 forces 16-bit characters, and the last character
    // 0x100 + i differs on every row, so each of the 5000 texts is distinct.
    for (int i = 0; i < 5000; ++i) {
        const std::u16string text = u"text number " + std::u16string(static_cast<size_t>(i % 40), u'é') +
                                    u"\u4E00" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        sheet->WriteStr(i, 0, (text + u" " + std::u16string(1, static_cast<char16_t>(0x100 + i))).c_str(),
                        nullptr, CellType::String);
    }
    BookPtr loaded = RoundTrip(book.get());
    for (int i = 0; i < 5000; ++i) {
        const std::u16string text = u"text number " + std::u16string(static_cast<size_t>(i % 40), u'é') +
                                    u"\u4E00" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        ASSERT_EQ(Text(loaded->GetSheet(0)->ReadStr(i, 0, nullptr)),
                  text + u" " + std::u16string(1, static_cast<char16_t>(0x100 + i)));
    }
}

// Sets every alignment, border, fill and protection field away from its default, so a field the
// writer or reader drops makes the comparison fail.
FormatRecord RichFormat(uint32_t font, int32_t numFormat) {
    FormatRecord f;
    f.numFormat = numFormat;
    f.alignH = AlignH::Distributed;
    f.alignV = AlignV::Justify;
    f.wrap = true;
    f.rotation = 135;
    f.indent = 7;
    f.shrinkToFit = true;
    f.left = {BorderStyle::Thin, Color::Red};
    f.right = {BorderStyle::MediumDashDotDot, Color::Gray25};
    f.top = {BorderStyle::Double, Color::Blue};
    f.bottom = {BorderStyle::SlantDashDot, Color::Gold};
    f.diagonal = BorderDiagonal::Both;
    f.diagonalLine = {BorderStyle::Hair, Color::Plum};
    f.fillPattern = FillPattern::ThinDiagCrossHatch;
    f.patternForeground = Color::Lime;
    f.patternBackground = Color::Indigo;
    f.locked = false;
    f.hidden = true;
    f.font = font;
    return f;
}

TEST(XlsRoundTrip, EveryFormatAndFontPropertyAndNumberFormat) {
    BookPtr book = NewXlsBook();
    Book& model = Model(book.get());
    ISheetT* sheet = book->AddSheet(u"Styles", nullptr);
    FontRecord font;
    font.name = u"Courier New";
    font.size = 14;
    font.bold = true;
    font.italic = true;
    font.strikeOut = true;
    font.color = Color::Teal;
    font.script = Script::Super;
    font.underline = Underline::DoubleAcc;
    // Fonts 1-5, so one lands past the index 4 that the file format skips.
    for (int i = 0; i < 5; ++i) {
        // Font sizes 9 to 13, one per added font.
        font.size = 9 + i;
        model.styles().AddFontRecord(font);
    }
    const int32_t custom = book->AddCustomNumFormat(u"#,##0.000;[Red]-#,##0.000");
    const int32_t date = book->AddCustomNumFormat(u"yyyy-mm-dd hh:mm");
    std::vector<FormatRecord> formats;
    for (uint32_t i = 0; i < 6; ++i) {
        // Rows with i % 3 == 0 get the custom number format, i % 3 == 1 the date format, and the
        // rest built-in format 10.
        FormatRecord f = RichFormat(i, i % 3 == 0 ? custom : i % 3 == 1 ? date : 10);
        // Rotations 0, 30, ..., 120 for rows 0-4, and the vertical marker for row 5.
        f.rotation = i == 5 ? rotation::kVertical : static_cast<int32_t>(i * 30);
        f.alignH = static_cast<AlignH>(i);
        f.alignV = static_cast<AlignV>(i % 5);
        formats.push_back(f);
        const uint32_t index = model.styles().AddFormatRecord(f);
        sheet->WriteNum(static_cast<int>(i), 0, 44000.25, model.FormatObject(index));
    }

    BookPtr loaded = RoundTrip(book.get());
    const StyleTables& read = Model(loaded.get()).styles();
    // Font 0 plus the five added fonts.
    ASSERT_EQ(read.FontCount(), 6u);
    for (uint32_t i = 1; i < 6; ++i) {
        FontRecord want = font;
        // Font i was added on pass i - 1, so font 1 has size 9 and font 5 has size 13.
        want.size = 9 + static_cast<int32_t>(i) - 1;
        EXPECT_EQ(read.FontAt(i), want) << "font " << i;
    }
    EXPECT_EQ(read.FontAt(0), model.styles().FontAt(0));
    // Format 0 is the default FormatRecord, ahead of the six added formats.
    ASSERT_EQ(read.FormatCount(), formats.size() + 1);
    EXPECT_EQ(read.FormatAt(0), FormatRecord{});
    for (uint32_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(read.FormatAt(i + 1), formats[i]) << "format " << i;
    EXPECT_EQ(Text(loaded->CustomNumFormat(custom)), u"#,##0.000;[Red]-#,##0.000");
    EXPECT_EQ(Text(loaded->CustomNumFormat(date)), u"yyyy-mm-dd hh:mm");
    // Row 1 has the yyyy-mm-dd format, while row 0 has the custom number format, which is not a
    // date.
    EXPECT_TRUE(loaded->GetSheet(0)->IsDate(1, 0));
    EXPECT_FALSE(loaded->GetSheet(0)->IsDate(0, 0));
}

TEST(XlsRoundTrip, RgbColoursAreStoredAsTheirNearestPaletteColour) {
    BookPtr book = NewXlsBook();
    book->SetRgbMode(true);
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    IFormatT* format = book->AddFormat(nullptr);
    format->SetFillPattern(FillPattern::Solid);
    // (250, 2, 3) is expected to read back as the palette's Red.
    format->SetPatternForegroundColor(book->ColorPack(250, 2, 3));  // nearly red
    sheet->WriteNum(0, 0, 1, format);
    BookPtr loaded = RoundTrip(book.get());
    EXPECT_EQ(loaded->GetSheet(0)->CellFormat(0, 0)->PatternForegroundColor(), Color::Red);
}

TEST(XlsRoundTrip, SettingsActiveSheetAndSheetOrder) {
    for (bool flag : {false, true}) {
        BookPtr book = NewXlsBook();
        book->AddSheet(u"First", nullptr);
        book->AddSheet(u"Second", nullptr);
        book->AddSheet(u"Third", nullptr);
        // One pass keeps the defaults with sheet 1 active; the other turns every setting on and
        // picks sheet 2, so each setting is seen both ways.
        book->SetActiveSheet(flag ? 2 : 1);
        book->SetDate1904(flag);
        book->SetRefR1C1(flag);
        BookPtr loaded = RoundTrip(book.get());
        EXPECT_EQ(loaded->IsDate1904(), flag);
        EXPECT_EQ(loaded->RefR1C1(), flag);
        EXPECT_EQ(loaded->ActiveSheet(), flag ? 2 : 1);
        ASSERT_EQ(loaded->SheetCount(), 3);
        EXPECT_EQ(Text(loaded->GetSheetName(2)), u"Third");
    }
}

TEST(XlsRoundTrip, CommentsKeepTextAuthorAndSize) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Notes", nullptr);
    sheet->WriteComment(0, 0, u"first", u"Ann", 129, 75);
    sheet->WriteComment(10, 3, u"Ünïcödé ✓ note\nsecond line", u"Jörg", 300, 200);
    // The grid's last cell with an empty author; the next comment has 10000 CJK characters.
    sheet->WriteComment(65535, 255, u"corner", u"", 50, 20);
    sheet->WriteComment(5, 5, std::u16string(10000, u'\u4E00').c_str(), u"long", 400, 90);
    book->AddSheet(u"Plain", nullptr)->WriteNum(0, 0, 1, nullptr);
    book->AddSheet(u"More", nullptr)->WriteComment(2, 2, u"on a third sheet", u"B", 129, 75);

    BookPtr loaded = RoundTrip(book.get());
    const CellStore& read = static_cast<Sheet*>(loaded->GetSheet(0))->cells();
    // The whole comment set of the first sheet is compared: text, author and size.
    EXPECT_EQ(read.comments(), static_cast<Sheet*>(sheet)->cells().comments());
    EXPECT_EQ(Text(loaded->GetSheet(2)->ReadComment(2, 2)), u"on a third sheet");
    // A sheet without comments may answer either null or an empty string.
    EXPECT_TRUE(loaded->GetSheet(1)->ReadComment(0, 0) == nullptr ||
                Text(loaded->GetSheet(1)->ReadComment(0, 0)).empty());
}

TEST(XlsRoundTrip, PartialLoads) {
    BookPtr book = NewXlsBook();
    for (int s = 0; s < 3; ++s) {
        ISheetT* sheet =
            book->AddSheet((u"S" + std::u16string(1, static_cast<char16_t>(u'0' + s))).c_str(), nullptr);
        // The value s * 100 + row tells sheet and row apart, so 149 is sheet 1, row 49.
        for (int row = 0; row < 50; ++row) sheet->WriteNum(row, 0, s * 100 + row, nullptr);
        sheet->WriteComment(40, 1, u"late note", u"x", 129, 75);
    }
    const std::vector<uint8_t> bytes = Save(book.get());

    // The first ReadOptions field picks the only sheet whose cells load; the other sheets still
    // exist but come back empty.
    BookPtr one = Load(bytes, ReadOptions{1, -1, -1, false});
    EXPECT_EQ(one->SheetCount(), 3);
    EXPECT_EQ(one->GetSheet(0)->CellType(0, 0), CellType::Empty);
    EXPECT_EQ(one->GetSheet(1)->ReadNum(49, 0, nullptr), 149);

    // Rows 10 to 20 load inclusively; row 9, row 21 and the comment at row 40 do not.
    BookPtr rows = Load(bytes, ReadOptions{-1, 10, 20, false});
    EXPECT_EQ(rows->GetSheet(2)->CellType(9, 0), CellType::Empty);
    EXPECT_EQ(rows->GetSheet(2)->ReadNum(10, 0, nullptr), 210);
    EXPECT_EQ(rows->GetSheet(2)->ReadNum(20, 0, nullptr), 220);
    EXPECT_EQ(rows->GetSheet(2)->CellType(21, 0), CellType::Empty);
    EXPECT_EQ(rows->GetSheet(0)->ReadComment(40, 1), nullptr);

    // The last field loads only the sheet list and names, with no cells.
    BookPtr info = Load(bytes, ReadOptions{-1, -1, -1, true});
    EXPECT_EQ(info->SheetCount(), 3);
    EXPECT_EQ(Text(info->GetSheetName(1)), u"S1");
    EXPECT_EQ(info->GetSheet(1)->CellType(0, 0), CellType::Empty);

    EXPECT_EQ(std::string([&] {
                  try {
                      // Only sheets 0-2 exist, so index 3 must be refused with this message.
                      Load(bytes, ReadOptions{3, -1, -1, false});
                  } catch (const XlsError& e) {
                      return std::string(e.what());
                  }
                  return std::string("loaded");
              }()),
              "invalid sheet index");
}

TEST(XlsRoundTrip, SameWorkbookGivesTheSameBytes) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    sheet->WriteStr(0, 0, u"a", nullptr, CellType::String);
    sheet->WriteComment(1, 1, u"note", u"me", 129, 75);
    // Saving twice must give identical bytes.
    EXPECT_EQ(Save(book.get()), Save(book.get()));
}

TEST(XlsRoundTrip, BigSheetSpanningManyRowBlocks) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Big", nullptr);
    // Every third row up to 2999 and every 17th column (0, 17, ..., 255), so the cells span many
    // row blocks and reach column 255.
    for (int row = 0; row < 3000; row += 3)
        for (int col = 0; col < 256; col += 17) sheet->WriteNum(row, col, row * 1000.5 + col, nullptr);
    BookPtr loaded = RoundTrip(book.get());
    // The whole cell store is compared, including position and value of every cell.
    EXPECT_EQ(static_cast<Sheet*>(loaded->GetSheet(0))->cells(), static_cast<Sheet*>(sheet)->cells());
}

}  // namespace
}  // namespace kit::xls::testing

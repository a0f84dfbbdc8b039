// The workbook's format, font, number format, date, colour and settings operations, with the refusals
// that keep a workbook intact.
#include <gtest/gtest.h>

#include <string>

#include "kit/font.h"
#include "kit/format.h"
#include "model_test_support.h"

namespace kit::testing {
namespace {

// True when the workbook's message reads "ok", which the tests take to mean that no call was
// refused.
bool Ok(const BookPtr& book) {
    return Message(*book) == "ok";
}

// Matches only part of the message, so a test pins the reason for a refusal and not its whole
// wording.
bool MessageHas(const BookPtr& book, const std::string& part) {
    return Message(*book).find(part) != std::string::npos;
}

// A new XLSX book starts with one format and one font, Calibri 11, and reports BIFF version 0; a
// new XLS book starts with Arial 10 and version 0x0600.
TEST(StylesBook, NewBooksHaveOneDefaultFormatAndFont) {
    auto xlsx = NewXlsx();
    EXPECT_EQ(xlsx->FormatSize(), 1);
    EXPECT_EQ(xlsx->FontSize(), 1);
    int32_t size = 0;
    EXPECT_EQ(Text(xlsx->DefaultFont(&size)), u"Calibri");
    EXPECT_EQ(size, 11);
    EXPECT_EQ(xlsx->BiffVersion(), 0);

    auto xls = NewXls();
    EXPECT_EQ(Text(xls->DefaultFont(&size)), u"Arial");
    EXPECT_EQ(size, 10);
    EXPECT_EQ(xls->BiffVersion(), 0x0600);
}

// Format and Font hand back the same object for an index on every call, and a new format uses font
// 0.
TEST(StylesBook, FormatAndFontViewsAreStable) {
    auto book = NewXlsx();
    IFormatT* added = book->AddFormat(nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(book->FormatSize(), 2);
    EXPECT_EQ(book->Format(1), added);
    EXPECT_EQ(book->Format(1), book->Format(1));
    EXPECT_EQ(added->Font(), book->Font(0));

    // Index 2 equals FormatSize, one past the last, so it is refused and the message names it. -1,
    // and font 1 of a book with one font, are refused too.
    EXPECT_EQ(book->Format(2), nullptr);
    EXPECT_TRUE(MessageHas(book, "invalid format index 2")) << Message(*book);
    EXPECT_EQ(book->Format(-1), nullptr);
    EXPECT_EQ(book->Font(1), nullptr);
    EXPECT_TRUE(MessageHas(book, "invalid font index 1")) << Message(*book);
}

// Every property of the source is set away from its default, so the checks below show that each
// one was copied and not defaulted.
TEST(StylesBook, AddFormatCopiesEveryPropertyOfItsSource) {
    auto book = NewXlsx();
    IFormatT* source = book->AddFormat(nullptr);
    IFontT* font = book->AddFont(nullptr);
    ASSERT_TRUE(source->SetFont(font));
    source->SetNumFormat(10);
    source->SetAlignH(AlignH::Right);
    source->SetAlignV(AlignV::Top);
    source->SetWrap(true);
    // 255 is accepted, although 181 to 254 are refused, as the range test further down shows.
    ASSERT_TRUE(source->SetRotation(255));
    source->SetIndent(3);
    source->SetShrinkToFit(true);
    source->SetBorderLeft(BorderStyle::Thick);
    source->SetBorderBottomColor(Color::Red);
    source->SetBorderDiagonal(BorderDiagonal::Both);
    source->SetBorderDiagonalStyle(BorderStyle::Dotted);
    source->SetFillPattern(FillPattern::Gray25);
    source->SetPatternBackgroundColor(Color::Gold);
    source->SetLocked(false);
    source->SetHidden(true);
    ASSERT_TRUE(Ok(book)) << Message(*book);

    IFormatT* copy = book->AddFormat(source);
    ASSERT_NE(copy, nullptr) << Message(*book);
    ASSERT_NE(copy, source);
    // The copy shares the source's font object; it does not get a font of its own.
    EXPECT_EQ(copy->Font(), font);
    EXPECT_EQ(copy->NumFormat(), 10);
    EXPECT_EQ(copy->AlignH(), AlignH::Right);
    EXPECT_EQ(copy->AlignV(), AlignV::Top);
    EXPECT_TRUE(copy->Wrap());
    EXPECT_EQ(copy->Rotation(), 255);
    EXPECT_EQ(copy->Indent(), 3);
    EXPECT_TRUE(copy->ShrinkToFit());
    EXPECT_EQ(copy->BorderLeft(), BorderStyle::Thick);
    EXPECT_EQ(copy->BorderBottomColor(), Color::Red);
    EXPECT_EQ(copy->BorderDiagonal(), BorderDiagonal::Both);
    EXPECT_EQ(copy->BorderDiagonalStyle(), BorderStyle::Dotted);
    EXPECT_EQ(copy->FillPattern(), FillPattern::Gray25);
    EXPECT_EQ(copy->PatternBackgroundColor(), Color::Gold);
    EXPECT_FALSE(copy->Locked());
    EXPECT_TRUE(copy->Hidden());

    // The copy is a table entry of its own.
    copy->SetIndent(5);
    EXPECT_EQ(source->Indent(), 3);
}

// AddFont with no source starts from the default font as it stands, so SetDefaultFont changes what
// a plain new font gets.
TEST(StylesBook, AddFontCopiesItsSourceAndStartsFromTheDefaultFont) {
    auto book = NewXlsx();
    book->SetDefaultFont(u"Arial", 12);
    IFontT* plain = book->AddFont(nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Text(plain->Name()), u"Arial");
    EXPECT_EQ(plain->Size(), 12);
    EXPECT_FALSE(plain->Bold());

    ASSERT_TRUE(plain->SetName(u"Courier New"));
    plain->SetSize(20);
    plain->SetBold(true);
    plain->SetItalic(true);
    plain->SetStrikeOut(true);
    plain->SetColor(Color::Blue);
    plain->SetScript(Script::Sub);
    plain->SetUnderline(Underline::DoubleAcc);
    IFontT* copy = book->AddFont(plain);
    ASSERT_NE(copy, nullptr) << Message(*book);
    // There are three fonts: the default at index 0, the plain one and its copy.
    EXPECT_EQ(book->FontSize(), 3);
    EXPECT_EQ(Text(copy->Name()), u"Courier New");
    EXPECT_EQ(copy->Size(), 20);
    EXPECT_TRUE(copy->Bold());
    EXPECT_TRUE(copy->Italic());
    EXPECT_TRUE(copy->StrikeOut());
    EXPECT_EQ(copy->Color(), Color::Blue);
    EXPECT_EQ(copy->Script(), Script::Sub);
    EXPECT_EQ(copy->Underline(), Underline::DoubleAcc);
}

// Formats and fonts from another workbook are refused by AddFormat, AddFont and SetFont, and
// SetFont also refuses a null font.
TEST(StylesBook, RefusesFormatsAndFontsOfAnotherWorkbook) {
    auto book = NewXlsx();
    auto other = NewXlsx();
    IFormatT* foreignFormat = other->AddFormat(nullptr);
    IFontT* foreignFont = other->AddFont(nullptr);
    IFormatT* format = book->AddFormat(nullptr);

    EXPECT_EQ(book->AddFormat(foreignFormat), nullptr);
    EXPECT_TRUE(MessageHas(book, "another workbook")) << Message(*book);
    EXPECT_EQ(book->AddFont(foreignFont), nullptr);
    EXPECT_TRUE(MessageHas(book, "another workbook")) << Message(*book);
    EXPECT_FALSE(format->SetFont(foreignFont));
    EXPECT_TRUE(MessageHas(book, "another workbook")) << Message(*book);
    EXPECT_FALSE(format->SetFont(nullptr));
    EXPECT_TRUE(MessageHas(book, "no font")) << Message(*book);

    // Nothing was added or changed, in either workbook.
    EXPECT_EQ(book->FormatSize(), 2);
    // book holds the default format plus the one added above and still one font; other's counts of
    // 2 are its defaults plus the foreign format and font.
    EXPECT_EQ(book->FontSize(), 1);
    EXPECT_EQ(format->Font(), book->Font(0));
    EXPECT_EQ(other->FormatSize(), 2);
    EXPECT_EQ(other->FontSize(), 2);
}

// SetBorder and SetBorderColor set the four sides only; the diagonal style and colour set before
// them survive both calls.
TEST(StylesBook, SetBorderAndSetBorderColorLeaveTheDiagonal) {
    auto book = NewXlsx();
    IFormatT* f = book->AddFormat(nullptr);
    f->SetBorderDiagonalStyle(BorderStyle::Hair);
    f->SetBorderDiagonalColor(Color::Green);
    f->SetBorder(BorderStyle::Thin);
    f->SetBorderColor(Color::Red);
    for (BorderStyle s : {f->BorderLeft(), f->BorderRight(), f->BorderTop(), f->BorderBottom()}) {
        EXPECT_EQ(s, BorderStyle::Thin);
    }
    for (Color c :
         {f->BorderLeftColor(), f->BorderRightColor(), f->BorderTopColor(), f->BorderBottomColor()}) {
        EXPECT_EQ(c, Color::Red);
    }
    EXPECT_EQ(f->BorderDiagonalStyle(), BorderStyle::Hair);
    EXPECT_EQ(f->BorderDiagonalColor(), Color::Green);
}

// In each case a setter refuses a value. The message must name the property, and the value read
// back must be the one held before.
TEST(StylesBook, RefusesPropertyValuesOutOfRangeAndKeepsTheOldValue) {
    auto book = NewXlsx();
    IFormatT* f = book->AddFormat(nullptr);
    // Setting a rotation of 45 first lets the rotation checks tell a kept value apart from a reset
    // to 0.
    f->SetRotation(45);

    struct Case {
        const char* what;
        bool (*apply)(IFormatT*);
        bool (*unchanged)(IFormatT*);
    };
    // Only SetRotation answers with a bool. The other setters give none, so their lambdas return
    // true, and only the message and the value are checked.
    const Case cases[] = {
        {"rotation", [](IFormatT* x) { return x->SetRotation(181); },
         [](IFormatT* x) { return x->Rotation() == 45; }},
        {"rotation", [](IFormatT* x) { return x->SetRotation(-1); },
         [](IFormatT* x) { return x->Rotation() == 45; }},
        {"rotation", [](IFormatT* x) { return x->SetRotation(254); },
         [](IFormatT* x) { return x->Rotation() == 45; }},
        {"number format",
         [](IFormatT* x) {
             // 23 is a gap in the built-in ids, and 164 is a custom id this book never added, so
             // both leave the default 0.
             x->SetNumFormat(23);
             return true;
         },
         [](IFormatT* x) { return x->NumFormat() == 0; }},
        {"number format",
         [](IFormatT* x) {
             x->SetNumFormat(164);
             return true;
         },
         [](IFormatT* x) { return x->NumFormat() == 0; }},
        {"colour",
         [](IFormatT* x) {
             // These colour values are ones the setters refuse. The format starts with black
             // borders and the default foreground.
             x->SetBorderLeftColor(static_cast<Color>(66));
             return true;
         },
         [](IFormatT* x) { return x->BorderLeftColor() == Color::Black; }},
        {"colour",
         [](IFormatT* x) {
             x->SetPatternForegroundColor(static_cast<Color>(-5));
             return true;
         },
         [](IFormatT* x) { return x->PatternForegroundColor() == Color::DefaultForeground; }},
        {"colour",
         [](IFormatT* x) {
             // SetBorderColor is refused for all four sides at once; the top side is checked for
             // them.
             x->SetBorderColor(static_cast<Color>(0x02FF0000));
             return true;
         },
         [](IFormatT* x) { return x->BorderTopColor() == Color::Black; }},
        {"horizontal alignment",
         [](IFormatT* x) {
             x->SetAlignH(static_cast<AlignH>(8));
             return true;
         },
         [](IFormatT* x) { return x->AlignH() == AlignH::General; }},
        {"vertical alignment",
         [](IFormatT* x) {
             x->SetAlignV(static_cast<AlignV>(-1));
             return true;
         },
         [](IFormatT* x) { return x->AlignV() == AlignV::Bottom; }},
        {"border style",
         [](IFormatT* x) {
             // Enumeration values just past the named ones are refused, which keeps defaults such
             // as None, General and Bottom.
             x->SetBorder(static_cast<BorderStyle>(14));
             return true;
         },
         [](IFormatT* x) { return x->BorderLeft() == BorderStyle::None; }},
        {"diagonal border",
         [](IFormatT* x) {
             x->SetBorderDiagonal(static_cast<BorderDiagonal>(4));
             return true;
         },
         [](IFormatT* x) { return x->BorderDiagonal() == BorderDiagonal::None; }},
        {"fill pattern",
         [](IFormatT* x) {
             x->SetFillPattern(static_cast<FillPattern>(19));
             return true;
         },
         [](IFormatT* x) { return x->FillPattern() == FillPattern::None; }},
        {"indent",
         [](IFormatT* x) {
             // An XLSX workbook refuses an indent of 251; an XLS one stops at 15, as the next test
             // shows.
             x->SetIndent(251);
             return true;
         },
         [](IFormatT* x) { return x->Indent() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one format and run in order, and each one checks the message right after
        // its own call.
        const bool answer = c.apply(f);
        EXPECT_TRUE(MessageHas(book, c.what)) << Message(*book);
        // what is a C string, so it is compared through std::string; only the rotation cases check
        // the answer.
        if (std::string(c.what) == "rotation") {
            EXPECT_FALSE(answer);
        }
        EXPECT_TRUE(c.unchanged(f));
    }
    // 0 and 180 are the ends of the accepted range, and after these successful calls the message
    // reads "ok" again.
    EXPECT_TRUE(f->SetRotation(180));
    EXPECT_TRUE(f->SetRotation(0));
    EXPECT_TRUE(Ok(book));
}

// In an XLS book the indent runs from 0 to 15; the refused 16 keeps the 15 set before it.
TEST(StylesBook, IndentLimitDependsOnTheFileFormat) {
    auto xls = NewXls();
    IFormatT* f = xls->AddFormat(nullptr);
    f->SetIndent(15);
    EXPECT_TRUE(Ok(xls));
    f->SetIndent(16);
    EXPECT_TRUE(MessageHas(xls, "0 to 15 in an XLS workbook")) << Message(*xls);
    EXPECT_EQ(f->Indent(), 15);
}

// Sizes 0 and 410 are refused, and so are an underline or script value of 3, colour 100, and an
// empty, null or 32-character name; a 31-character name is accepted.
TEST(StylesBook, RefusesFontValuesOutOfRange) {
    auto book = NewXlsx();
    IFontT* font = book->AddFont(nullptr);
    font->SetSize(0);
    EXPECT_TRUE(MessageHas(book, "font size")) << Message(*book);
    font->SetSize(410);
    EXPECT_TRUE(MessageHas(book, "font size"));
    font->SetUnderline(static_cast<Underline>(3));
    EXPECT_TRUE(MessageHas(book, "underline"));
    font->SetScript(static_cast<Script>(3));
    EXPECT_TRUE(MessageHas(book, "script"));
    font->SetColor(static_cast<Color>(100));
    EXPECT_TRUE(MessageHas(book, "invalid colour 100"));
    EXPECT_FALSE(font->SetName(u""));
    EXPECT_TRUE(MessageHas(book, "name"));
    EXPECT_FALSE(font->SetName(nullptr));
    EXPECT_FALSE(font->SetName(std::u16string(32, u'x').c_str()));
    EXPECT_TRUE(MessageHas(book, "too long"));
    EXPECT_TRUE(font->SetName(std::u16string(31, u'x').c_str()));

    // The refused setters left the new font at the defaults it started with.
    EXPECT_EQ(font->Size(), 11);
    EXPECT_EQ(font->Underline(), Underline::None);
    EXPECT_EQ(font->Script(), Script::Normal);
    EXPECT_EQ(font->Color(), Color::Black);

    // SetDefaultFont refuses a size of 0 or a null name, and the default stays Calibri 11.
    book->SetDefaultFont(u"Arial", 0);
    EXPECT_TRUE(MessageHas(book, "font size"));
    book->SetDefaultFont(nullptr, 10);
    EXPECT_TRUE(MessageHas(book, "name"));
    int32_t size = 0;
    EXPECT_EQ(Text(book->DefaultFont(&size)), u"Calibri");
    EXPECT_EQ(size, 11);
}

// The workbook hands out custom ids the way the custom table does: 164 and up, the same id for a
// repeated code, and -1 for an empty or null code.
TEST(StylesBook, CustomNumberFormats) {
    auto book = NewXlsx();
    EXPECT_EQ(book->AddCustomNumFormat(u"0.000"), 164);
    EXPECT_EQ(book->AddCustomNumFormat(u"yyyy-mm-dd hh:mm"), 165);
    EXPECT_EQ(book->AddCustomNumFormat(u"0.000"), 164);
    EXPECT_EQ(Text(book->CustomNumFormat(165)), u"yyyy-mm-dd hh:mm");
    // The lookup also answers built-in ids: id 2 reads 0.00.
    EXPECT_EQ(Text(book->CustomNumFormat(2)), u"0.00");
    EXPECT_TRUE(Ok(book));

    EXPECT_EQ(book->CustomNumFormat(166), nullptr);
    EXPECT_TRUE(MessageHas(book, "unknown number format id 166")) << Message(*book);
    EXPECT_EQ(book->AddCustomNumFormat(u""), -1);
    EXPECT_TRUE(MessageHas(book, "format code"));
    EXPECT_EQ(book->AddCustomNumFormat(nullptr), -1);

    IFormatT* f = book->AddFormat(nullptr);
    f->SetNumFormat(165);
    EXPECT_TRUE(Ok(book));
    EXPECT_EQ(f->NumFormat(), 165);
    // NumFormat::Text is stored as id 49.
    f->SetNumFormat(static_cast<int32_t>(NumFormat::Text));
    EXPECT_EQ(f->NumFormat(), 49);
}

// IsDate reads the number format of the cell's format. A built-in date and a custom date code
// count. A code with a quoted word does not, and neither does a cell written with no format.
TEST(StylesBook, IsDateFollowsTheCellsNumberFormat) {
    auto book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    IFormatT* builtInDate = book->AddFormat(nullptr);
    builtInDate->SetNumFormat(static_cast<int32_t>(NumFormat::Date));
    IFormatT* customDate = book->AddFormat(nullptr);
    customDate->SetNumFormat(book->AddCustomNumFormat(u"d mmm yyyy"));
    IFormatT* quoted = book->AddFormat(nullptr);
    quoted->SetNumFormat(book->AddCustomNumFormat(u"0 \"days\""));
    // 45351 is 29 February 2024 in the 1900 system, as the next test checks.
    ASSERT_TRUE(sheet->WriteNum(0, 0, 45351, builtInDate));
    ASSERT_TRUE(sheet->WriteNum(0, 1, 45351, customDate));
    ASSERT_TRUE(sheet->WriteNum(0, 2, 45351, quoted));
    ASSERT_TRUE(sheet->WriteNum(0, 3, 45351, nullptr));
    EXPECT_TRUE(sheet->IsDate(0, 0));
    EXPECT_TRUE(sheet->IsDate(0, 1));
    EXPECT_FALSE(sheet->IsDate(0, 2));
    EXPECT_FALSE(sheet->IsDate(0, 3));
}

TEST(StylesBook, DatesFollowTheWorkbooksDateSystem) {
    auto book = NewXlsx();
    // In the 1900 system, 29 February 2024 is 45351 and 1 March 1900 is 61. Switching to 1904
    // takes 1462 days off every serial.
    EXPECT_EQ(book->DatePack(2024, 2, 29, 0, 0, 0, 0), 45351);
    EXPECT_EQ(book->DatePack(1900, 3, 1, 0, 0, 0, 0), 61);
    book->SetDate1904(true);
    EXPECT_TRUE(book->IsDate1904());
    EXPECT_EQ(book->DatePack(2024, 2, 29, 0, 0, 0, 0), 45351 - 1462);

    int32_t y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    const double value = book->DatePack(2010, 6, 15, 10, 30, 15, 0);
    // Packing and then unpacking 15 June 2010 10:30:15 gives back every part.
    ASSERT_TRUE(book->DateUnpack(value, &y, &m, &d, &h, &mi, &s, &ms));
    EXPECT_EQ((std::vector<int32_t>{y, m, d, h, mi, s, ms}),
              (std::vector<int32_t>{2010, 6, 15, 10, 30, 15, 0}));
    // Null outputs are allowed for the parts that are not wanted.
    EXPECT_TRUE(book->DateUnpack(value, &y, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

    // 1 March 1900 is before the first day of the 1904 system, so it packs to 0 and leaves a
    // message.
    EXPECT_EQ(book->DatePack(1900, 3, 1, 0, 0, 0, 0), 0);
    EXPECT_TRUE(MessageHas(book, "1 January 1904")) << Message(*book);
    // A negative serial is refused and the outputs are zeroed: y held 2010 from the unpack above.
    EXPECT_FALSE(book->DateUnpack(-1, &y, &m, &d, &h, &mi, &s, &ms));
    EXPECT_TRUE(MessageHas(book, "not a date"));
    EXPECT_EQ(y, 0);
}

TEST(StylesBook, ColourPackingInPaletteAndRgbMode) {
    auto book = NewXlsx();
    EXPECT_FALSE(book->RgbMode());
    // Outside RGB mode, ColorPack picks the nearest palette colour, so 250, 10, 5 is also Red.
    EXPECT_EQ(book->ColorPack(255, 0, 0), Color::Red);
    EXPECT_EQ(book->ColorPack(250, 10, 5), Color::Red);

    book->SetRgbMode(true);
    EXPECT_TRUE(book->RgbMode());
    const Color rgb = book->ColorPack(0x12, 0x34, 0x56);
    // In RGB mode the value is 0x01 followed by the red, green and blue bytes: 0x12, 0x34 and 0x56
    // give 0x01123456.
    EXPECT_EQ(static_cast<int32_t>(rgb), 0x01123456);
    int32_t r = -1, g = -1, b = -1;
    book->ColorUnpack(rgb, &r, &g, &b);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{0x12, 0x34, 0x56}));
    // A palette colour unpacks to its components too: Gold gives FF, CC, 00.
    book->ColorUnpack(Color::Gold, &r, &g, &b);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{0xFF, 0xCC, 0x00}));

    // A format keeps an RGB colour; outside RGB mode it reads as the nearest palette colour.
    IFormatT* f = book->AddFormat(nullptr);
    f->SetPatternForegroundColor(book->ColorPack(0xFF, 0x99, 0x01));
    IFontT* font = book->AddFont(nullptr);
    font->SetColor(book->ColorPack(0, 0, 0xFE));
    EXPECT_EQ(static_cast<int32_t>(f->PatternForegroundColor()), 0x01FF9901);
    book->SetRgbMode(false);
    // With RGB mode off, FF9901 reads as Lightorange and 0000FE as Blue. Turning the mode back on
    // returns the exact value, so the stored colour was not rounded.
    EXPECT_EQ(f->PatternForegroundColor(), Color::Lightorange);
    EXPECT_EQ(font->Color(), Color::Blue);
    book->SetRgbMode(true);
    EXPECT_EQ(static_cast<int32_t>(font->Color()), 0x010000FE);

    // A component over 255 packs to -1, with a message that names it. ColorUnpack refuses colour
    // 70.
    EXPECT_EQ(static_cast<int32_t>(book->ColorPack(256, 0, 0)), -1);
    EXPECT_TRUE(MessageHas(book, "colour component 256"));
    book->ColorUnpack(static_cast<Color>(70), &r, &g, &b);
    EXPECT_TRUE(MessageHas(book, "invalid colour 70"));
}

// Both flags start false and follow their setters.
TEST(StylesBook, SettingsFlags) {
    auto book = NewXlsx();
    EXPECT_FALSE(book->RefR1C1());
    book->SetRefR1C1(true);
    EXPECT_TRUE(book->RefR1C1());
    EXPECT_FALSE(book->IsTemplate());
    book->SetTemplate(true);
    EXPECT_TRUE(book->IsTemplate());
    book->SetTemplate(false);
    EXPECT_FALSE(book->IsTemplate());
}

TEST(StylesBook, Locale) {
    auto book = NewXlsx();
    // A bare codeset and a full locale name are accepted. An unknown name and a null pointer are
    // refused, each with its own message.
    EXPECT_TRUE(book->SetLocale("UTF-8"));
    EXPECT_TRUE(Ok(book));
    EXPECT_TRUE(book->SetLocale("en_US.UTF-8"));
    EXPECT_FALSE(book->SetLocale("tlh_QO.KLINGON"));
    EXPECT_TRUE(MessageHas(book, "unknown locale")) << Message(*book);
    EXPECT_FALSE(book->SetLocale(nullptr));
    EXPECT_TRUE(MessageHas(book, "no locale")) << Message(*book);
}

TEST(StylesBook, FormatsAndFontsFromBeforeALoadAreRefused) {
    auto source = NewXlsx();
    ASSERT_NE(source->AddSheet(u"S", nullptr), nullptr);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The saved bytes are copied into a vector, so the test holds them apart from the source
    // workbook.
    ASSERT_TRUE(source->SaveRaw(&data, &size)) << Message(*source);
    const std::vector<uint8_t> bytes(data, data + size);

    auto book = NewXlsx();
    IFormatT* format = book->AddFormat(nullptr);
    IFontT* font = book->AddFont(nullptr);
    // Loading replaces the workbook's contents, so the format and font taken before the load no
    // longer belong to it.
    ASSERT_TRUE(book->LoadRaw(bytes.data(), size, -1, -1, -1)) << Message(*book);

    // A stale format reads as 0 and a stale font name as null, and setting a value on either is
    // refused; each call leaves a message.
    EXPECT_EQ(format->Indent(), 0);
    EXPECT_TRUE(MessageHas(book, "no longer part of its workbook")) << Message(*book);
    format->SetIndent(2);
    EXPECT_TRUE(MessageHas(book, "no longer part"));
    EXPECT_EQ(font->Name(), nullptr);
    EXPECT_TRUE(MessageHas(book, "no longer part"));
    // A stale format is refused as a source for AddFormat, and the loaded book holds a single
    // format.
    EXPECT_EQ(book->AddFormat(format), nullptr);
    EXPECT_TRUE(MessageHas(book, "loaded again")) << Message(*book);
    EXPECT_EQ(book->FormatSize(), 1);
}

}  // namespace
}  // namespace kit::testing

// Automatic column widths: the text a number shows under its format, text widths from the font table,
// the units of widths and heights, and the widths columns get when their book is saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/font.h"
#include "kit/format.h"
#include "model/char_widths.h"
#include "model/grid_units.h"
#include "model/message_text.h"
#include "model/shown_number.h"
#include "model_test_support.h"

namespace kit {
namespace {

using testing::BookPtr;
using testing::Message;
using testing::NewXlsx;

// A negative value under a format with a second section shows without its minus, as (1,234), while
// a one-section format keeps the minus. A third section serves zero. [Red] and the *- fill add no
// text, and a date format shows a negative serial as empty.
TEST(ShownNumber, NumbersShowAsTheirFormatSays) {
    struct Case {
        double value;
        const char16_t* code;
        const char16_t* shown;
    };
    // General shows 0.1 + 0.2 as 0.3 and 1/3 with nine decimals. Very big or tiny values go to E
    // form: 123456789012 becomes 1.23457E+11. The trailing comma of #,##0, divides by 1000 and
    // rounds, so 1234567 shows 1,235. ?/8 rounds 0.3 × 8 = 2.4 to 2/8.
    const Case cases[] = {
        {1234.5, u"General", u"1234.5"},
        {0.1 + 0.2, u"General", u"0.3"},
        {-7, u"General", u"-7"},
        {123456789012, u"General", u"1.23457E+11"},
        {2.5e-10, u"General", u"2.5E-10"},
        {1.0 / 3, u"General", u"0.333333333"},
        {-5, u"0", u"-5"},
        {12, u"000", u"012"},
        {0.5, u"#.00", u".50"},
        {0.5, u"0.0#", u"0.5"},
        {1234567.891, u"#,##0.00", u"1,234,567.89"},
        {1234567, u"#,##0,", u"1,235"},
        {0.256, u"0.0%", u"25.6%"},
        {12345.678, u"0.00E+00", u"1.23E+04"},
        {0.00012, u"0.0E+0", u"1.2E-4"},
        {-1234, u"#,##0;(#,##0)", u"(1,234)"},
        {-1234, u"#,##0", u"-1,234"},
        {0, u"0.00;-0.00;\"zero\"", u"zero"},
        {1234.5, u"\"$\"#,##0.00", u"$1,234.50"},
        {1234.5, u"[$\u20ac-407] #,##0.00", u"\u20ac 1,234.50"},
        {1234.5, u"[Red]0.0", u"1234.5"},
        {3, u"0_)", u"3)"},
        {3, u"*-0", u"3"},
        {5, u"@", u"5"},
        {1.25, u"# ?/?", u"1 1/4"},
        {0.3, u"?/8", u"2/8"},
        {45351, u"yyyy-mm-dd", u"2024-02-29"},
        {45351, u"dddd, mmmm d", u"Thursday, February 29"},
        {45351, u"d-mmm-yy", u"29-Feb-24"},
        {45351.5, u"d mmm yyyy h:mm AM/PM", u"29 Feb 2024 12:00 PM"},
        {0.75, u"h:mm:ss", u"18:00:00"},
        {0.75 + 1.5 / 86400, u"mm:ss.0", u"00:01.5"},
        {1.5, u"[h]:mm", u"36:00"},
        {-1, u"yyyy-mm-dd", u""},
    };
    // Serial 45351 is 29 February 2024 in the 1900 system, and fractions are parts of a day. So .5
    // is noon, 0.75 is 18:00, and [h] lets 1.5 days run on to 36 hours.
    for (const Case& c : cases) {
        EXPECT_EQ(ShownNumber(c.value, c.code, DateSystem::k1900), c.shown)
            << MessageText(c.code) << " showing " << c.value;
    }
    // In the 1904 system serial 0 is 1 January 1904, a Friday.
    EXPECT_EQ(ShownNumber(0, u"yyyy-mm-dd", DateSystem::k1904), u"1904-01-01");
    EXPECT_EQ(ShownNumber(0, u"dddd", DateSystem::k1904), u"Friday");
}

// Calibri 11 and Arial 10 have 7-pixel digits and Courier New 10 has 8. A 1-point font still gets
// 1 pixel.
TEST(CharWidths, TextIsMeasuredByFontSizeAndWeight) {
    FontRecord calibri;  // Calibri 11
    FontRecord arial{u"Arial", 10};
    FontRecord courier{u"Courier New", 10};
    EXPECT_EQ(MaxDigitWidthPixels(calibri), 7);
    EXPECT_EQ(MaxDigitWidthPixels(arial), 7);
    EXPECT_EQ(MaxDigitWidthPixels(courier), 8);
    EXPECT_EQ(MaxDigitWidthPixels(FontRecord{u"Calibri", 1}), 1);

    // Ten Calibri 11 digits come to about 74.4 pixels. Courier New gives every character the same
    // width.
    const double digits = TextWidthPixels(u"0123456789", calibri);
    EXPECT_NEAR(digits, 74.4, 0.5);
    EXPECT_LT(TextWidthPixels(u"iiii", calibri), TextWidthPixels(u"WWWW", calibri));
    EXPECT_DOUBLE_EQ(TextWidthPixels(u"abc", courier), TextWidthPixels(u"WW@", courier));

    // Width scales with size, so 22 points measures exactly twice 11. Bold widens letters but not
    // digits.
    FontRecord large = calibri;
    large.size = 22;
    EXPECT_NEAR(TextWidthPixels(u"Total", large), 2 * TextWidthPixels(u"Total", calibri), 1e-9);
    FontRecord bold = calibri;
    bold.bold = true;
    EXPECT_GT(TextWidthPixels(u"Total", bold), TextWidthPixels(u"Total", calibri));
    EXPECT_DOUBLE_EQ(TextWidthPixels(u"2024", bold), TextWidthPixels(u"2024", calibri))
        << "bold digits keep their width";

    // A wide character takes an em, size × 96 / 72 pixels: 11 × 96 / 72 ≈ 14.67, so two take about
    // 29.33. A character needing two code units still takes one em, and a combining accent adds
    // nothing. An unknown font, or Arial named in capitals, measures like Arial 10.
    EXPECT_NEAR(TextWidthPixels(u"\u65e5\u672c", calibri), 2 * 11 * 96.0 / 72, 1e-9)
        << "wide characters: an em";
    EXPECT_NEAR(TextWidthPixels(u"\U0001F600", calibri), 11 * 96.0 / 72, 1e-9) << "one character, two units";
    EXPECT_DOUBLE_EQ(TextWidthPixels(u"e\u0301", calibri), TextWidthPixels(u"e", calibri));
    EXPECT_DOUBLE_EQ(TextWidthPixels(u"Hello", FontRecord{u"Unknown Sans", 10}),
                     TextWidthPixels(u"Hello", arial));
    EXPECT_DOUBLE_EQ(TextWidthPixels(u"Hello", FontRecord{u"ARIAL", 10}), TextWidthPixels(u"Hello", arial));
}

// Eight 7-pixel digits make a default of 8.43 characters. File widths add 5 pixels of padding and
// keep 1/256 steps: 18 characters is 18 × 7 + 5 = 131 pixels, and 131 / 7 × 256 ≈ 4790.9 is kept
// as 4790 / 256 = 18.7109375.
TEST(GridUnits, WidthsConvertBetweenCharactersAndFileUnits) {
    EXPECT_DOUBLE_EQ(DefaultColumnWidth(8, 7), 8.43);
    EXPECT_DOUBLE_EQ(FileColumnWidth(8.43, 7), 9.140625);
    EXPECT_DOUBLE_EQ(FileColumnWidth(18, 7), 18.7109375);
    EXPECT_DOUBLE_EQ(FileColumnWidth(0, 7), 0);
    EXPECT_DOUBLE_EQ(ColumnWidthFromFile(18.7109375, 7), 18);
    // File width 20 reads back as 19.29 characters, and 0.5 as 0.
    EXPECT_DOUBLE_EQ(ColumnWidthFromFile(20, 7), 19.29);
    EXPECT_DOUBLE_EQ(ColumnWidthFromFile(0.5, 7), 0);
    EXPECT_DOUBLE_EQ(DefaultRowHeight(FontRecord{}), 15);
    EXPECT_DOUBLE_EQ(DefaultRowHeight(FontRecord{u"Arial", 10}), 12.75);
    // Every width to 1/100 comes back from its file width unchanged.
    for (int hundredths = 1; hundredths <= 25500; ++hundredths) {
        // The loop covers 0.01-255 characters for digits of 7, 8 and 11 pixels, and ASSERT stops
        // at the first width that fails.
        const double chars = hundredths / 100.0;
        for (int digit : {7, 8, 11}) {
            ASSERT_DOUBLE_EQ(ColumnWidthFromFile(FileColumnWidth(chars, digit), digit), chars)
                << chars << " " << digit;
        }
    }
}

class AutoFitTest : public ::testing::Test {
  protected:
    // The width a column gets for a text in the default font: its pixels, in characters rounded up.
    static double WidthFor(std::u16string_view text, const FontRecord& font = FontRecord{}) {
        // Pixels are rounded up to whole pixels, divided by 7 (the Calibri 11 digit), then rounded
        // up to 1/100. For example, 74.4 pixels become 75, and 75 / 7 = 10.714… gives 10.72.
        return std::ceil(std::ceil(TextWidthPixels(text, font)) / 7 * 100) / 100;
    }
    // Saving is what fits the columns, and the bytes are not kept. An ASSERT failure here returns
    // only from Save, so the test carries on.
    void Save() {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(book->SaveRaw(&data, &size)) << Message(*book);
    }

    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Fit", nullptr);
};

TEST_F(AutoFitTest, AColumnTakesTheWidthOfItsWidestCellWhenTheBookIsSaved) {
    sheet->WriteStr(0, 0, u"Name", nullptr, CellType::String);
    sheet->WriteStr(1, 0, u"A considerably longer text", nullptr, CellType::String);
    sheet->WriteStr(2, 0, u"two\nlines of which the second is longer", nullptr, CellType::String);
    sheet->WriteNum(0, 1, 7.5, book->Format(0));
    IFormatT* money = book->AddFormat(nullptr);
    money->SetNumFormat(static_cast<int32_t>(NumFormat::NumberSepD2));
    sheet->WriteNum(1, 1, 1234567.891, money);
    sheet->WriteBool(0, 2, false, nullptr, ErrorType::NoError);
    sheet->WriteError(0, 3, ErrorType::Div0, nullptr);
    // Width -1 on columns 0-4 asks for a fit, and reads back as -1 until the save.
    ASSERT_TRUE(sheet->SetCol(0, 4, -1, nullptr, false));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), -1);

    Save();
    // The widest line counts, not the whole text, and a number is measured as its format shows it.
    // Columns 2 and 3 measure FALSE and #DIV/0!.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), WidthFor(u"lines of which the second is longer"));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(1), WidthFor(u"1,234,567.89"));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(2), WidthFor(u"FALSE"));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(3), WidthFor(u"#DIV/0!"));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(4), 8.43) << "nothing to measure: the default width";
    EXPECT_GT(sheet->ColWidth(0), sheet->ColWidth(1));
}

TEST_F(AutoFitTest, EachCellIsMeasuredInItsOwnFont) {
    IFormatT* big = book->AddFormat(nullptr);
    IFontT* font = book->AddFont(nullptr);
    font->SetSize(20);
    font->SetBold(true);
    ASSERT_TRUE(big->SetFont(font));
    sheet->WriteStr(0, 0, u"Heading", big, CellType::String);
    sheet->WriteStr(1, 0, u"Heading!", nullptr, CellType::String);
    ASSERT_TRUE(sheet->SetCol(0, 0, -1, nullptr, false));
    Save();
    FontRecord record;
    record.size = 20;
    record.bold = true;
    // The width is the bold 20-point text's pixels over the default font's 7-pixel digit. So the
    // bigger cell sets the width, not the longer default-font text below it.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), WidthFor(u"Heading", record));
}

TEST_F(AutoFitTest, OnlyCellsOfTheAreaCountAndMergedRangesAcrossColumnsDoNot) {
    sheet->WriteStr(0, 0, u"A title far wider than the data below it", nullptr, CellType::String);
    sheet->WriteStr(1, 0, u"data", nullptr, CellType::String);
    sheet->WriteStr(2, 0, u"more data", nullptr, CellType::String);
    sheet->WriteStr(5, 0, u"a footnote wider than the data", nullptr, CellType::String);
    sheet->WriteStr(0, 1, u"merged across two columns, not measured", nullptr, CellType::String);
    sheet->WriteStr(1, 1, u"short", nullptr, CellType::String);
    sheet->WriteStr(2, 1, u"merged down, measured", nullptr, CellType::String);
    // One merge runs across columns 1-2 in row 0 and another down rows 2-3 of column 1. Only the
    // second is measured.
    ASSERT_TRUE(sheet->SetMerge(0, 0, 1, 2));
    ASSERT_TRUE(sheet->SetMerge(2, 3, 1, 1));
    ASSERT_TRUE(sheet->SetCol(0, 1, -1, nullptr, false));
    // The fit area leaves out the title in row 0 and the footnote in row 5, so column 0 fits more
    // data.
    sheet->SetAutoFitArea(1, 0, 4, -1);
    Save();
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), WidthFor(u"more data"));
    EXPECT_DOUBLE_EQ(sheet->ColWidth(1), WidthFor(u"merged down, measured"));

    // Columns outside the area have nothing to measure.
    ASSERT_TRUE(sheet->SetCol(0, 0, -1, nullptr, false));
    // This area leaves column 0 out, so it has nothing to measure and gets 8.43.
    sheet->SetAutoFitArea(0, 1, -1, -1);
    Save();
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), 8.43);
}

TEST_F(AutoFitTest, AFormulaWithoutAValueShowsNothingAndVeryLongTextsStopAtTheWidestColumn) {
    sheet->WriteFormula(0, 0, u"REPT(\"x\",500)", nullptr);
    sheet->WriteStr(0, 1, std::u16string(2000, u'W').c_str(), nullptr, CellType::String);
    ASSERT_TRUE(sheet->SetCol(0, 1, -1, nullptr, false));
    Save();
    // A formula with no stored value shows nothing, leaving the default. 2000 W's stop at 255, the
    // widest column.
    EXPECT_DOUBLE_EQ(sheet->ColWidth(0), 8.43);
    EXPECT_DOUBLE_EQ(sheet->ColWidth(1), 255);
}

}  // namespace
}  // namespace kit

// The styles part: every format and font property through our writer and reader (alone and in a whole
// package), what openpyxl sees in what we wrote, what we see in files of other programs, and lenient
// reading of malformed entries.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

#include "kit/font.h"
#include "kit/format.h"
#include "model/book.h"
#include "model/colors.h"
#include "xlsx/package_error.h"
#include "xlsx/styles_part.h"
#include "xlsx/workbook_settings.h"
#include "xlsx/xml_writer.h"
#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// Reaches the internal Book behind the public interface so tests can compare style tables
// directly. The static cast assumes every BookPtr passed here holds a Book.
Book& Model(const BookPtr& book) {
    return *static_cast<Book*>(book.get());
}

// An RGB colour rather than a palette name. It is used in font, border and fill cases so that
// packed RGB values also travel through the writer and the reader.
const Color kRgbTeal = static_cast<Color>(PackRgbColor({0x12, 0x80, 0x9A}));

// One format per case, each changing properties away from their defaults, so that a property the writer or
// the reader drops shows as a difference.
const std::vector<std::function<void(IBookT*, IFormatT*)>>& FormatCases() {
    // Built once on the first call and shared by every later call. Each use of SampleBook applies
    // the same lambdas in the same order, so format indices stay the same between tests.
    static const std::vector<std::function<void(IBookT*, IFormatT*)>> cases = {
        [](IBookT*, IFormatT* f) { f->SetNumFormat(10); },
        [](IBookT* b, IFormatT* f) { f->SetNumFormat(b->AddCustomNumFormat(u"#,##0.000 \"kg\"")); },
        [](IBookT* b, IFormatT* f) { f->SetNumFormat(b->AddCustomNumFormat(u"yyyy-mm-dd\\ hh:mm")); },
        [](IBookT*, IFormatT* f) {
            // Less common alignment values, so a reader that maps only the usual ones fails this
            // round trip.
            f->SetAlignH(AlignH::Merge);
            f->SetAlignV(AlignV::Distributed);
        },
        [](IBookT*, IFormatT* f) {
            f->SetAlignH(AlignH::Fill);
            f->SetAlignV(AlignV::Top);
            f->SetWrap(true);
            f->SetRotation(135);
            // 250 is the largest indent the reader keeps (the malformed test reads 9999 back as
            // 250), so this case sits at the top of the range.
            f->SetIndent(250);
            f->SetShrinkToFit(true);
        },
        [](IBookT*, IFormatT* f) { f->SetRotation(255); },
        [](IBookT*, IFormatT* f) {
            f->SetBorderLeft(BorderStyle::SlantDashDot);
            f->SetBorderRight(BorderStyle::MediumDashDotDot);
            f->SetBorderTop(BorderStyle::Hair);
            f->SetBorderBottom(BorderStyle::Double);
            f->SetBorderLeftColor(Color::Red);
            f->SetBorderRightColor(kRgbTeal);
            // Auto and DefaultForeground are special colour values, neither a palette entry nor
            // RGB, so each kind of colour appears on some edge.
            f->SetBorderTopColor(Color::Auto);
            f->SetBorderBottomColor(Color::DefaultForeground);
        },
        [](IBookT*, IFormatT* f) {
            // Both diagonals at once. The next two cases set one direction each, so the up and
            // down flags are also checked apart.
            f->SetBorderDiagonal(BorderDiagonal::Both);
            f->SetBorderDiagonalStyle(BorderStyle::MediumDashed);
            f->SetBorderDiagonalColor(Color::Gray80);
        },
        [](IBookT*, IFormatT* f) { f->SetBorderDiagonal(BorderDiagonal::Up); },
        [](IBookT*, IFormatT* f) { f->SetBorderDiagonal(BorderDiagonal::Down); },
        [](IBookT*, IFormatT* f) {
            f->SetFillPattern(FillPattern::Solid);
            f->SetPatternForegroundColor(Color::Yellow);
        },
        [](IBookT*, IFormatT* f) {
            // Foreground as RGB and background as a named colour in one fill, so each side's
            // colour is written on its own.
            f->SetFillPattern(FillPattern::ThinDiagCrossHatch);
            f->SetPatternForegroundColor(kRgbTeal);
            f->SetPatternBackgroundColor(Color::Tooltip);
        },
        [](IBookT*, IFormatT* f) { f->SetFillPattern(FillPattern::Gray6P25); },
        [](IBookT*, IFormatT* f) { f->SetFillPattern(FillPattern::Gray12P5); },
        [](IBookT*, IFormatT* f) { f->SetPatternBackgroundColor(static_cast<Color>(3)); },
        [](IBookT*, IFormatT* f) { f->SetLocked(false); },
        [](IBookT*, IFormatT* f) { f->SetHidden(true); },
        [](IBookT* b, IFormatT* f) {
            // Each font case adds its own font, so the font table grows by one per case. After
            // reading, the format must point at the right font index.
            IFontT* font = b->AddFont(nullptr);
            font->SetName(u"Times New Roman");
            font->SetSize(18);
            font->SetBold(true);
            font->SetItalic(true);
            font->SetStrikeOut(true);
            font->SetColor(kRgbTeal);
            font->SetScript(Script::Super);
            font->SetUnderline(Underline::SingleAcc);
            f->SetFont(font);
        },
        [](IBookT* b, IFormatT* f) {
            // Name, size and weight keep their defaults here, so this font differs from the
            // default only in colour, script and underline.
            IFontT* font = b->AddFont(nullptr);
            font->SetColor(Color::Auto);
            font->SetScript(Script::Sub);
            font->SetUnderline(Underline::Double);
            f->SetFont(font);
        },
        [](IBookT* b, IFormatT* f) {
            IFontT* font = b->AddFont(nullptr);
            // Non-ASCII letters together with &, < and > check that the name is escaped on writing
            // and unescaped on reading.
            font->SetName(u"\u00c9l\u00e9gant & <Co>");
            font->SetUnderline(Underline::Single);
            font->SetColor(Color::White);
            f->SetFont(font);
        },
        [](IBookT* b, IFormatT* f) {
            IFontT* font = b->AddFont(nullptr);
            font->SetUnderline(Underline::DoubleAcc);
            f->SetFont(font);
        },
    };
    return cases;
}

// A workbook with one format per case (and the fonts they need), plus an unused custom number format.
BookPtr SampleBook() {
    // Formats are added in case order after the book's default format, so case k becomes format k
    // + 1. The whole-save test relies on this numbering to pick rows.
    BookPtr book = NewXlsxBook();
    for (const auto& apply : FormatCases()) {
        IFormatT* f = book->AddFormat(nullptr);
        apply(book.get(), f);
        // Checked after every case, so a setter that refuses a value is caught at the case that
        // passed it.
        EXPECT_STREQ(book->ErrorMessage(), "ok");
    }
    // The two custom codes added by the cases take the ids before it, so this third one gets 166.
    // No format uses it, so the round trips also check that unused custom codes are kept.
    EXPECT_EQ(book->AddCustomNumFormat(u"0.0;[Red]-0.0"), 166);
    return book;
}

void ExpectSameTables(const StyleTables& expected, const StyleTables& actual) {
    // Counts are asserted before each loop so the index never runs past the shorter table. A count
    // mismatch ends the comparison there.
    ASSERT_EQ(actual.FormatCount(), expected.FormatCount());
    for (uint32_t i = 0; i < expected.FormatCount(); ++i) {
        EXPECT_TRUE(actual.FormatAt(i) == expected.FormatAt(i)) << "format " << i;
    }
    ASSERT_EQ(actual.FontCount(), expected.FontCount());
    for (uint32_t i = 0; i < expected.FontCount(); ++i) {
        EXPECT_TRUE(actual.FontAt(i) == expected.FontAt(i)) << "font " << i;
    }
    // The number format table is compared whole, which also covers custom codes that no format
    // refers to.
    EXPECT_TRUE(actual.numFormats() == expected.numFormats());
}

std::string StylesXml(const Book& book) {
    XmlWriter out;
    // AllClosed fails the test when some element the writer opened was never closed.
    WriteStylesPart(book, out);
    EXPECT_TRUE(out.AllClosed());
    return out.Take();
}

void ReadStyles(const std::string& xml, Book& book, std::vector<uint32_t>& xfMap) {
    pugi::xml_document doc;
    // A parse failure returns from this helper only. The calling test then goes on with whatever
    // the book holds.
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    // xfMap receives, for each cellXfs entry in document order, the index of the model format it
    // became.
    ReadStylesPart(doc.document_element(), book, xfMap);
}

TEST(StylesPart, EveryPropertySurvivesTheWriterAndTheReader) {
    BookPtr book = SampleBook();
    const std::string xml = StylesXml(Model(book));

    // The XML is read into a separate book, so nothing of the writer's book can reach the result.
    Book loaded(FileKind::Xlsx);
    std::vector<uint32_t> xfMap;
    ReadStyles(xml, loaded, xfMap);
    ExpectSameTables(Model(book).styles(), loaded.styles());
    ASSERT_EQ(xfMap.size(), Model(book).styles().FormatCount());
    // The writer emits formats in table order, so each xf maps to the format with the same index.
    for (uint32_t i = 0; i < xfMap.size(); ++i) EXPECT_EQ(xfMap[i], i);

    // Writing what was read gives the same text.
    EXPECT_EQ(StylesXml(loaded), xml);
}

TEST(StylesPart, FormatsAndSettingsSurviveAWholeSaveAndLoad) {
    BookPtr book = SampleBook();
    // Cells give the formats something to sit on, so the package round trip also checks how cells
    // map to xf indices.
    ISheetT* sheet = book->AddSheet(u"Styled", nullptr);
    ASSERT_NE(sheet, nullptr);
    // Format 0 is the default. Each later format i goes to row i, column 0, so after loading, row
    // i must carry format i.
    for (int32_t i = 1; i < book->FormatSize(); ++i) {
        ASSERT_TRUE(sheet->WriteNum(i, 0, 45351.5, book->Format(i))) << book->ErrorMessage();
    }
    // All three workbook settings move away from their defaults, so the workbook part and the
    // content types must both carry them.
    book->SetDate1904(true);
    book->SetRefR1C1(true);
    book->SetTemplate(true);

    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    // The saved bytes are copied into a vector the test owns before the book is used again.
    std::vector<uint8_t> bytes(data, data + size);

    ZipReader zip(bytes);
    const std::optional<std::string> types = zip.Read("[Content_Types].xml");
    ASSERT_TRUE(types);
    // The template flag changes the workbook's content type in the package manifest, not only
    // something inside workbook.xml.
    EXPECT_NE(types->find("spreadsheetml.template.main+xml"), std::string::npos);
    const std::optional<std::string> workbook = zip.Read("xl/workbook.xml");
    ASSERT_TRUE(workbook);
    EXPECT_NE(workbook->find("date1904=\"1\""), std::string::npos) << *workbook;
    EXPECT_NE(workbook->find("refMode=\"R1C1\""), std::string::npos) << *workbook;

    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->LoadRaw(bytes.data(), size, -1, -1, -1)) << loaded->ErrorMessage();
    // Comparing after a full package load also covers how the package reader finds and applies the
    // styles part.
    ExpectSameTables(Model(book).styles(), Model(loaded).styles());
    EXPECT_TRUE(loaded->IsDate1904());
    EXPECT_TRUE(loaded->RefR1C1());
    EXPECT_TRUE(loaded->IsTemplate());

    ISheetT* read = loaded->GetSheet(0);
    ASSERT_NE(read, nullptr);
    // Formats are compared by pointer. The loaded sheet's cells must point at the loaded book's
    // own format with the same index.
    for (int32_t i = 1; i < loaded->FormatSize(); ++i) {
        EXPECT_EQ(read->CellFormat(i, 0), loaded->Format(i)) << i;
    }
    EXPECT_TRUE(read->IsDate(3, 0));   // the custom date format of case 3
    EXPECT_FALSE(read->IsDate(2, 0));  // "#,##0.000 "kg""

    // The default settings write no date system, no reference style and the ordinary content type.
    BookPtr plain = NewXlsxBook();
    // A book with one sheet and no settings changed. It is saved through the same data and size
    // variables and shows that the defaults leave these attributes out.
    ASSERT_NE(plain->AddSheet(u"S", nullptr), nullptr);
    ASSERT_TRUE(plain->SaveRaw(&data, &size));
    bytes.assign(data, data + size);
    ZipReader plainZip(bytes);
    // Absence is checked as text, so writing these attributes even with default values fails.
    EXPECT_EQ(plainZip.Read("xl/workbook.xml")->find("date1904"), std::string::npos);
    EXPECT_EQ(plainZip.Read("xl/workbook.xml")->find("refMode"), std::string::npos);
    EXPECT_NE(plainZip.Read("[Content_Types].xml")->find("spreadsheetml.sheet.main+xml"), std::string::npos);
    BookPtr plainLoaded = NewXlsxBook();
    ASSERT_TRUE(plainLoaded->LoadRaw(bytes.data(), size, -1, -1, -1));
    // A fresh book already reads false here, so these checks show that loading a file without the
    // attributes does not set the flags.
    EXPECT_FALSE(plainLoaded->IsDate1904());
    EXPECT_FALSE(plainLoaded->RefR1C1());
    EXPECT_FALSE(plainLoaded->IsTemplate());
}

TEST(StylesPart, OpenpyxlSeesTheFormatsWeWrote) {
    // The workbook is saved to a real file and read by an openpyxl script. The script prints one
    // line per cell listing font, fill, border, alignment, protection and number format as
    // openpyxl sees them.
    BookPtr book = NewXlsxBook();
    ISheetT* sheet = book->AddSheet(u"Styles", nullptr);
    ASSERT_NE(sheet, nullptr);

    IFontT* font = book->AddFont(nullptr);
    font->SetName(u"Arial");
    font->SetSize(14);
    font->SetBold(true);
    font->SetItalic(true);
    font->SetStrikeOut(true);
    font->SetUnderline(Underline::Double);
    font->SetScript(Script::Super);
    // Palette colours are written as indexes, and red appears in the expected line as idx:10.
    font->SetColor(Color::Red);
    IFormatT* withFont = book->AddFormat(nullptr);
    withFont->SetFont(font);

    // RGB mode is switched on before ColorPack, so the packed value is an RGB colour. The script
    // reports it as rgb:FF123456 rather than a palette index.
    book->SetRgbMode(true);
    IFormatT* fill = book->AddFormat(nullptr);
    fill->SetFillPattern(FillPattern::Solid);
    fill->SetPatternForegroundColor(book->ColorPack(0x12, 0x34, 0x56));
    // The named background colour is written as a palette index, reported as idx:13.
    fill->SetPatternBackgroundColor(Color::Yellow);

    IFormatT* border = book->AddFormat(nullptr);
    border->SetBorderLeft(BorderStyle::Thin);
    border->SetBorderRight(BorderStyle::Medium);
    border->SetBorderRightColor(Color::Blue);
    border->SetBorderTop(BorderStyle::Dashed);
    border->SetBorderBottom(BorderStyle::Double);
    // Both diagonals give the trailing 1,1 of the border field, and the diagonal style fills the
    // fifth style slot.
    border->SetBorderDiagonal(BorderDiagonal::Both);
    border->SetBorderDiagonalStyle(BorderStyle::DashDot);

    IFormatT* align = book->AddFormat(nullptr);
    align->SetAlignH(AlignH::Center);
    align->SetAlignV(AlignV::Top);
    align->SetRotation(45);
    align->SetWrap(true);
    align->SetIndent(2);
    align->SetShrinkToFit(true);

    IFormatT* protection = book->AddFormat(nullptr);
    protection->SetLocked(false);
    protection->SetHidden(true);

    IFormatT* number = book->AddFormat(nullptr);
    // A custom code comes back as its text. The next format uses a built-in id, which openpyxl
    // reports as #,##0.00.
    number->SetNumFormat(book->AddCustomNumFormat(u"0.000%"));
    IFormatT* builtIn = book->AddFormat(nullptr);
    builtIn->SetNumFormat(static_cast<int32_t>(NumFormat::NumberSepD2));
    // Checked once after all setters, so any refusal above stops the test before the file is
    // written.
    ASSERT_STREQ(book->ErrorMessage(), "ok");

    IFormatT* formats[] = {withFont, fill, border, align, protection, number, builtIn};
    // Row r holds format r of this list and the value r, matching A1 to A7 in the expected output.
    for (int32_t row = 0; row < 7; ++row) ASSERT_TRUE(sheet->WriteNum(row, 0, row, formats[row]));
    book->SetDate1904(true);

    TempDir dir;
    const std::string path = dir.File("styles.xlsx");
    ASSERT_TRUE(book->Save(ToUtf16(path).c_str(), false)) << book->ErrorMessage();
    std::string output;
    // A nonzero exit code fails the test, and the script's output is printed to show why.
    ASSERT_EQ(RunPeerScript("styles_peer.py", {path}, &output, dir), 0) << output;

    // The fields of a format that leaves that property alone, as openpyxl reports them. plainFont
    // shows the book's default font is Calibri 11.
    const char* plainFont = "font=Calibri,11,0,0,0,none,baseline,-";
    const char* noFill = "fill=none,rgb:00000000,rgb:00000000";  // openpyxl fills in black
    const char* noBorder = "border=none:-/none:-/none:-/none:-/none:-,0,0";
    const char* plainAlign = "align=general,bottom,0,0,0,0";
    // Builds one expected line: the cell name and the six fields separated by spaces, with the
    // number format prefixed by num=.
    auto line = [&](const std::string& cell, const std::string& f, const std::string& fl,
                    const std::string& b, const std::string& a, const std::string& p, const std::string& n) {
        return cell + " " + f + " " + fl + " " + b + " " + a + " " + p + " num=" + n + "\n";
    };
    // The script's last line reports the date system, matching SetDate1904(true) above.
    const std::string expected =
        line("A1", "font=Arial,14,1,1,1,double,superscript,idx:10", noFill, noBorder, plainAlign, "prot=1,0",
             "General") +
        line("A2", plainFont, "fill=solid,rgb:FF123456,idx:13", noBorder, plainAlign, "prot=1,0", "General") +
        line("A3", plainFont, noFill, "border=thin:-/medium:idx:12/dashed:-/double:-/dashDot:-,1,1",
             plainAlign, "prot=1,0", "General") +
        line("A4", plainFont, noFill, noBorder, "align=center,top,45,1,2,1", "prot=1,0", "General") +
        line("A5", plainFont, noFill, noBorder, plainAlign, "prot=0,1", "General") +
        line("A6", plainFont, noFill, noBorder, plainAlign, "prot=1,0", "0.000%") +
        line("A7", plainFont, noFill, noBorder, plainAlign, "prot=1,0", "#,##0.00") + "date1904=1\n";
    EXPECT_EQ(output, expected);
}

// Loads a fixture by name from HQ_FIXTURES_DIR. A failed load is only an EXPECT, so each test
// asserts GetSheet succeeded before using the sheet.
struct FixtureBook {
    BookPtr book = NewXlsxBook();
    explicit FixtureBook(const char* name) {
        const std::string path = std::string(HQ_FIXTURES_DIR) + "/" + name;
        EXPECT_TRUE(book->Load(ToUtf16(path).c_str(), nullptr)) << book->ErrorMessage();
    }
};

TEST(StylesPart, ReadsTheFormatsOpenpyxlWrote) {
    FixtureBook fixture("openpyxl-features.xlsx");
    IBookT* book = fixture.book.get();
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_NE(sheet, nullptr) << book->ErrorMessage();

    // CellFormat takes row, then column, so these five checks walk along row 0.
    IFontT* font = sheet->CellFormat(0, 0)->Font();
    EXPECT_EQ(Utf8(font->Name()), "Arial");
    EXPECT_EQ(font->Size(), 14);
    EXPECT_TRUE(font->Bold());
    EXPECT_EQ(font->Color(), Color::Red);  // rgb 00FF0000, shown as the palette colour

    IFormatT* fill = sheet->CellFormat(0, 1);
    EXPECT_EQ(fill->FillPattern(), FillPattern::Solid);
    EXPECT_EQ(fill->PatternForegroundColor(), Color::Yellow);

    IFormatT* border = sheet->CellFormat(0, 2);
    EXPECT_EQ(border->BorderLeft(), BorderStyle::Thin);
    EXPECT_EQ(border->BorderRight(), BorderStyle::Medium);
    EXPECT_EQ(border->BorderRightColor(), Color::Blue);
    EXPECT_EQ(border->BorderTop(), BorderStyle::Dashed);
    EXPECT_EQ(border->BorderBottom(), BorderStyle::Double);

    IFormatT* align = sheet->CellFormat(0, 3);
    EXPECT_EQ(align->AlignH(), AlignH::Center);
    EXPECT_EQ(align->AlignV(), AlignV::Top);
    EXPECT_EQ(align->Rotation(), 45);
    EXPECT_TRUE(align->Wrap());

    IFormatT* protection = sheet->CellFormat(0, 4);
    EXPECT_FALSE(protection->Locked());
    EXPECT_TRUE(protection->Hidden());

    // Row 1, column 2 holds the built-in id 2 itself.
    EXPECT_EQ(sheet->CellFormat(1, 2)->NumFormat(), 2);
    const int32_t dateFormat = sheet->CellFormat(1, 5)->NumFormat();
    // Custom codes are looked up through CustomNumFormat with the id the cell's format holds.
    EXPECT_EQ(Utf8(book->CustomNumFormat(dateFormat)), "yyyy-mm-dd");
    EXPECT_EQ(Utf8(book->CustomNumFormat(sheet->CellFormat(2, 2)->NumFormat())), "$#,##0.00");
    EXPECT_EQ(Utf8(book->CustomNumFormat(sheet->CellFormat(2, 5)->NumFormat())), "dd/mm/yyyy hh:mm");

    // The "When" column: dates across 1 March 1900.
    EXPECT_TRUE(sheet->IsDate(1, 5));
    EXPECT_TRUE(sheet->IsDate(2, 5));
    EXPECT_TRUE(sheet->IsDate(3, 5));
    EXPECT_FALSE(sheet->IsDate(1, 2));
    EXPECT_FALSE(sheet->IsDate(2, 2));
    // Each row is checked both ways: unpacking the stored serial gives the fields, and packing the
    // fields gives the stored serial exactly.
    struct When {
        int row;
        int year, month, day, hour, minute;
    };
    for (const When& w :
         {When{1, 2024, 2, 29, 0, 0}, When{2, 2023, 12, 31, 23, 59}, When{3, 1900, 3, 1, 0, 0}}) {
        int32_t y, m, d, h, mi, s, ms;
        ASSERT_TRUE(book->DateUnpack(sheet->ReadNum(w.row, 5, nullptr), &y, &m, &d, &h, &mi, &s, &ms));
        EXPECT_EQ((std::vector<int32_t>{y, m, d, h, mi}),
                  (std::vector<int32_t>{w.year, w.month, w.day, w.hour, w.minute}));
        // Exact equality with zero seconds and milliseconds expects each stored value to be a
        // whole minute.
        EXPECT_EQ(book->DatePack(w.year, w.month, w.day, w.hour, w.minute, 0, 0),
                  sheet->ReadNum(w.row, 5, nullptr));
    }
}

TEST(StylesPart, ReadsTheFormatsXlsxWriterWrote) {
    FixtureBook fixture("xlsxwriter-features.xlsx");
    IBookT* book = fixture.book.get();
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_NE(sheet, nullptr) << book->ErrorMessage();

    // Without RGB mode, an RGB colour from the file is reported as a palette colour. The comments
    // give the file's own value.
    IFormatT* header = sheet->CellFormat(0, 0);
    EXPECT_TRUE(header->Font()->Bold());
    EXPECT_EQ(header->Font()->Color(), Color::Blue);
    EXPECT_EQ(header->FillPattern(), FillPattern::Solid);
    EXPECT_EQ(header->PatternForegroundColor(), Color::Gray25);  // rgb FFC0C0C0
    EXPECT_EQ(header->PatternBackgroundColor(), Color::DefaultForeground);
    EXPECT_EQ(header->BorderBottom(), BorderStyle::Thin);
    EXPECT_EQ(header->BorderBottomColor(), Color::Auto);
    // Turning RGB mode on after loading changes how the same stored colours are reported: 0x01 in
    // the top byte with red, green and blue below. The last test shows the same layout, where
    // ColorPack(1, 2, 3) gives 0x01010203.
    book->SetRgbMode(true);
    EXPECT_EQ(static_cast<int32_t>(header->PatternForegroundColor()), 0x01C0C0C0);
    EXPECT_EQ(static_cast<int32_t>(header->Font()->Color()), 0x010000FF);

    // The "Date" column: 43831, 36525 and 50424 with "d mmm yyyy".
    EXPECT_EQ(Utf8(book->CustomNumFormat(sheet->CellFormat(1, 2)->NumFormat())), "d mmm yyyy");
    for (int row = 1; row <= 3; ++row) EXPECT_TRUE(sheet->IsDate(row, 2)) << row;
    // The third date is compared by packing its calendar date, so the row 3 serial must be 19
    // January 2038 at midnight exactly.
    EXPECT_EQ(book->DatePack(2038, 1, 19, 0, 0, 0, 0), sheet->ReadNum(3, 2, nullptr));

    // The hyperlink cell: underlined, in the theme's hyperlink colour.
    IFontT* link = sheet->CellFormat(6, 0)->Font();
    // RGB mode is still on from above, so the link colour reads as packed RGB: pure blue in the
    // low bytes.
    EXPECT_EQ(link->Underline(), Underline::Single);
    EXPECT_EQ(static_cast<int32_t>(link->Color()), 0x010000FF);
    EXPECT_EQ(Utf8(link->Name()), "Calibri");
}

TEST(StylesPart, ReadsTheFormatsLibreOfficeWrote) {
    FixtureBook fixture("libreoffice-from-xlwt.xlsx");
    IBookT* book = fixture.book.get();
    ISheetT* sheet = book->GetSheet(0);
    ASSERT_NE(sheet, nullptr) << book->ErrorMessage();

    // This file spells booleans as true and false and defines a custom code equal to General,
    // spellings the other fixtures do not use.
    IFormatT* a1 = sheet->CellFormat(0, 0);
    EXPECT_EQ(a1->NumFormat(), 0);    // a custom "General" is the built-in General
    EXPECT_TRUE(a1->Font()->Bold());  // <b val="true"/>
    EXPECT_EQ(a1->Font()->Color(), Color::Red);
    EXPECT_EQ(Utf8(a1->Font()->Name()), "Arial");
    EXPECT_EQ(a1->Font()->Size(), 10);
    EXPECT_EQ(a1->FillPattern(), FillPattern::Solid);
    EXPECT_EQ(a1->PatternForegroundColor(), Color::Yellow);
    EXPECT_EQ(a1->BorderLeft(), BorderStyle::Thin);
    EXPECT_EQ(a1->BorderBottom(), BorderStyle::Double);
    // The reader must take diagonalUp by its value. Treating the attribute's mere presence as set
    // would give Up here.
    EXPECT_EQ(a1->BorderDiagonal(), BorderDiagonal::None);  // diagonalUp="false"

    EXPECT_TRUE(sheet->IsDate(0, 3));  // "yyyy\-mm\-dd"
    int32_t y, m, d;
    // Null pointers are passed for the time parts, and the test expects DateUnpack to fill only
    // the outputs it is given.
    ASSERT_TRUE(
        book->DateUnpack(sheet->ReadNum(0, 3, nullptr), &y, &m, &d, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<int32_t>{y, m, d}), (std::vector<int32_t>{2001, 9, 9}));
    EXPECT_FALSE(sheet->IsDate(0, 1));
}

// Every entry below is out of range, unknown or missing something. The reader keeps going and uses
// the nearest value the model can hold. The x: prefix checks that prefixed elements are still
// recognised.
TEST(StylesPart, MalformedEntriesFallBackToTheNearestTheModelHolds) {
    const std::string xml =
        "<x:styleSheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<x:numFmts><x:numFmt numFmtId=\"170\" formatCode=\"0.0&quot;x&quot;\"/><x:numFmt "
        "formatCode=\"lost\"/>"
        "<x:numFmt numFmtId=\"171\" formatCode=\"\"/></x:numFmts>"
        "<x:fonts><x:font><x:sz val=\"10.6\"/><x:name val=\"Verdana\"/><x:color theme=\"4\" "
        "tint=\"-0.5\"/></x:font>"
        "<x:font><x:sz val=\"5000\"/><x:u val=\"wavy\"/><x:color rgb=\"zz\"/><x:b val=\"0\"/></x:font>"
        "<x:font><x:name val=\"A name much longer than thirty-one characters\"/><x:color "
        "indexed=\"99\"/></x:font>"
        "</x:fonts>"
        "<x:fills><x:fill><x:patternFill patternType=\"sparkly\"/></x:fill>"
        "<x:fill><x:gradientFill><x:stop position=\"0\"><x:color "
        "rgb=\"FF00FF00\"/></x:stop></x:gradientFill></x:fill>"
        "</x:fills>"
        "<x:borders><x:border><x:start style=\"thick\"/><x:end style=\"wobbly\"/></x:border></x:borders>"
        "<x:colors><x:indexedColors>"
        "<x:rgbColor rgb=\"FF000000\"/><x:rgbColor rgb=\"FFFFFFFF\"/><x:rgbColor rgb=\"FFFF0000\"/>"
        "<x:rgbColor rgb=\"FF00FF00\"/><x:rgbColor rgb=\"FF0000FF\"/><x:rgbColor rgb=\"FFFFFF00\"/>"
        "<x:rgbColor rgb=\"FFFF00FF\"/><x:rgbColor rgb=\"FF00FFFF\"/><x:rgbColor rgb=\"FF000000\"/>"
        "<x:rgbColor rgb=\"FFFFFFFF\"/><x:rgbColor rgb=\"FF123456\"/>"
        "</x:indexedColors></x:colors>"
        "<x:cellXfs>"
        "<x:xf numFmtId=\"9999\" fontId=\"99\" fillId=\"-1\" borderId=\"7\"/>"
        "<x:xf numFmtId=\"170\" fontId=\"1\" fillId=\"1\" borderId=\"0\">"
        "<x:alignment horizontal=\"sideways\" vertical=\"middle\" textRotation=\"500\" "
        "indent=\"9999\"/></x:xf>"
        "<x:xf numFmtId=\"171\" fontId=\"2\" fillId=\"0\"><x:protection locked=\"maybe\"/></x:xf>"
        "<x:xf numFmtId=\"30\"/>"
        "<x:xf numFmtId=\"24\"/>"
        "</x:cellXfs></x:styleSheet>";
    Book book(FileKind::Xlsx);
    std::vector<uint32_t> xfMap;
    ReadStyles(xml, book, xfMap);
    const StyleTables& styles = book.styles();
    // Five xf entries give five formats, so the reader puts no default format in front of the ones
    // it reads.
    ASSERT_EQ(styles.FormatCount(), 5u);
    ASSERT_EQ(xfMap.size(), 5u);

    const FormatRecord& first = styles.FormatAt(0);
    // numFmtId 9999, font 99 and fill -1 all point at nothing, so they fall back to General, font
    // 0 and no fill.
    EXPECT_EQ(first.numFormat, 0);
    EXPECT_EQ(first.font, 0u);
    EXPECT_EQ(first.fillPattern, FillPattern::None);
    EXPECT_EQ(first.left.style, BorderStyle::Thick);  // border 7 is past the end: border 0

    const FormatRecord& second = styles.FormatAt(1);
    // The numFmt without a numFmtId is dropped, and custom code 170 is renumbered to the model's
    // first custom id, 164.
    EXPECT_EQ(second.numFormat, 164);
    EXPECT_EQ(styles.numFormats().Code(164), u"0.0\"x\"");
    // The gradient fill becomes a solid fill in the colour of its first stop: FF00FF00, which is
    // RGB 0, FF, 0.
    EXPECT_EQ(second.fillPattern, FillPattern::Solid);
    EXPECT_EQ(static_cast<int32_t>(second.patternForeground), PackRgbColor({0, 0xFF, 0}));
    // Unknown horizontal and vertical values fall back to General and Bottom. Rotation 500 becomes
    // 0, and indent 9999 is capped at 250.
    EXPECT_EQ(second.alignH, AlignH::General);
    EXPECT_EQ(second.alignV, AlignV::Bottom);
    EXPECT_EQ(second.rotation, 0);
    EXPECT_EQ(second.indent, 250);

    const FormatRecord& third = styles.FormatAt(2);
    EXPECT_EQ(third.numFormat, 0);  // an empty code shows as General
    // locked="maybe" is not a boolean, so locked keeps its default.
    EXPECT_TRUE(third.locked);
    EXPECT_EQ(styles.FormatAt(3).numFormat, 14);  // an East Asian date id shows as the date format
    // Id 24 reads as General.
    EXPECT_EQ(styles.FormatAt(4).numFormat, 0);

    const FontRecord& verdana = styles.FontAt(0);
    EXPECT_EQ(verdana.name, u"Verdana");
    // The fractional size 10.6 reads as 11.
    EXPECT_EQ(verdana.size, 11);
    // Accent 1 of the Office theme (4F81BD) darkened by half: 244062 as spreadsheet programs show it.
    const auto darkened = ColorToRgb(static_cast<int32_t>(verdana.color));
    // The theme colour with its tint becomes a plain RGB colour. The tolerance of 2 per channel
    // allows for rounding in the tint arithmetic.
    ASSERT_TRUE(darkened && IsRgbColor(static_cast<int32_t>(verdana.color)));
    EXPECT_NEAR(darkened->red, 0x24, 2);
    EXPECT_NEAR(darkened->green, 0x40, 2);
    EXPECT_NEAR(darkened->blue, 0x62, 2);
    const FontRecord& odd = styles.FontAt(1);
    // Size 5000 is capped at 409, the unknown underline wavy becomes Single, the unreadable rgb zz
    // becomes Black, and b val="0" is off.
    EXPECT_EQ(odd.size, 409);
    EXPECT_EQ(odd.underline, Underline::Single);
    EXPECT_EQ(odd.color, Color::Black);
    EXPECT_FALSE(odd.bold);
    // The long name is cut to 31 characters, and indexed 99 reads as Auto.
    EXPECT_EQ(styles.FontAt(2).name.size(), 31u);
    EXPECT_EQ(styles.FontAt(2).color, Color::Auto);
    // The border's start and end elements feed the left and right sides. start's thick gave the
    // Thick left above, and end's unknown wobbly leaves the right side None.
    EXPECT_EQ(first.right.style, BorderStyle::None);
}

TEST(StylesPart, ChangedPaletteEntriesReadAsTheirRgbColour) {
    // The file's own indexed palette changes entry 10 to 123456 and keeps entry 9 white. The file
    // has no cellXfs.
    const std::string xml =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts><font><color indexed=\"10\"/></font><font><color indexed=\"9\"/></font>"
        "<font><color indexed=\"64\"/></font></fonts>"
        "<colors><indexedColors>"
        "<rgbColor rgb=\"FF000000\"/><rgbColor rgb=\"FFFFFFFF\"/><rgbColor rgb=\"FFFF0000\"/>"
        "<rgbColor rgb=\"FF00FF00\"/><rgbColor rgb=\"FF0000FF\"/><rgbColor rgb=\"FFFFFF00\"/>"
        "<rgbColor rgb=\"FFFF00FF\"/><rgbColor rgb=\"FF00FFFF\"/><rgbColor rgb=\"FF000000\"/>"
        "<rgbColor rgb=\"FFFFFFFF\"/><rgbColor rgb=\"FF123456\"/>"
        "</indexedColors></colors></styleSheet>";
    Book book(FileKind::Xlsx);
    std::vector<uint32_t> xfMap;
    ReadStyles(xml, book, xfMap);
    // Red is index 10 in the standard palette (the openpyxl test writes Red as idx:10). Changed
    // here, the entry reads as its RGB value.
    EXPECT_EQ(static_cast<int32_t>(book.styles().FontAt(0).color), PackRgbColor({0x12, 0x34, 0x56}));
    // Entry 9 keeps its standard colour, so it still reads as the palette name.
    EXPECT_EQ(book.styles().FontAt(1).color, Color::White);
    // Index 64 is not taken from the list and reads as DefaultForeground.
    EXPECT_EQ(book.styles().FontAt(2).color, Color::DefaultForeground);
    EXPECT_TRUE(xfMap.empty());
    EXPECT_EQ(book.styles().FormatCount(), 1u);  // no cellXfs: the default format alone
}

TEST(StylesPart, RefusesMoreFontsThanAWorkbookHoldsAndKeepsItsTables) {
    // i runs from 0 to 64000 inclusive, so the part holds 64001 fonts, a count the reader refuses.
    std::string xml = "<styleSheet><fonts>";
    for (int i = 0; i <= 64000; ++i) xml += "<font/>";
    xml += "</fonts></styleSheet>";
    Book book(FileKind::Xlsx);
    // The book starts with its default font. With this one added it holds two, the count checked
    // after the refusal.
    book.AddFont(nullptr);
    std::vector<uint32_t> xfMap;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    // ReadStylesPart refuses by throwing PackageError, so reaching FAIL means it returned
    // normally.
    try {
        ReadStylesPart(doc.document_element(), book, xfMap);
        FAIL() << "no refusal";
    } catch (const PackageError& e) {
        EXPECT_NE(std::string(e.what()).find("64001 fonts"), std::string::npos) << e.what();
    }
    // Still two fonts: the refused read leaves the book's tables as they were, not partly filled.
    EXPECT_EQ(book.styles().FontCount(), 2u);
}

TEST(StylesPart, WorkbookContentTypes) {
    Book book(FileKind::Xlsx);
    // The workbook content type follows the template flag.
    EXPECT_FALSE(IsTemplateContentType(WorkbookContentType(book)));
    book.SetTemplate(true);
    EXPECT_TRUE(IsTemplateContentType(WorkbookContentType(book)));
    // A macro-enabled workbook type does not count as a template type.
    EXPECT_FALSE(IsTemplateContentType("application/vnd.ms-excel.sheet.macroEnabled.main+xml"));
}

}  // namespace
}  // namespace kit::xlsx::testing

namespace kit::xlsx::testing {
namespace {

// A load takes the date system, reference style and template flag from the file; RGB mode and the
// locale belong to the program using the workbook and stay as they were.
TEST(StylesPart, LoadKeepsRgbModeAndLocaleButTakesTheFileSettings) {
    // The saved file carries 1904 dates and R1C1 references. The target sets RGB mode and a locale
    // first, then loads it.
    BookPtr source = NewXlsxBook();
    ASSERT_NE(source->AddSheet(u"Data", nullptr), nullptr);
    source->SetDate1904(true);
    source->SetRefR1C1(true);
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(source->SaveRaw(&bytes, &size)) << source->ErrorMessage();
    const std::vector<uint8_t> saved(bytes, bytes + size);

    BookPtr target = NewXlsxBook();
    target->SetRgbMode(true);
    ASSERT_TRUE(target->SetLocale("en_US.UTF-8")) << target->ErrorMessage();
    ASSERT_TRUE(target->LoadRaw(saved.data(), static_cast<uint32_t>(saved.size()), -1, -1, -1))
        << target->ErrorMessage();
    EXPECT_TRUE(target->RgbMode());
    EXPECT_TRUE(target->IsDate1904());
    EXPECT_TRUE(target->RefR1C1());
    // In RGB mode ColorPack(1, 2, 3) gives 0x01010203, with 0x01 in the top byte and then red,
    // green and blue, so RGB mode is still active after the load.
    EXPECT_EQ(static_cast<int32_t>(target->ColorPack(1, 2, 3)), 0x01010203);
}

}  // namespace
}  // namespace kit::xlsx::testing

// The sample workbooks of scripts/libreoffice-xls-check, written by our XLS codec: every cell kind, the
// format properties (font, number format, alignment, borders, fill, protection) one cell at a time, and
// comments on several sheets.
//
//     libreoffice-xls-samples OUTDIR
//
// writes OUTDIR/cells-and-formats.xls and OUTDIR/comments.xls.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/font.h"
#include "kit/format.h"
#include "kit/sheet.h"
#include "libreoffice_xls_sample.h"
#include "model/book.h"
#include "xls/xls_codec.h"

namespace {

using namespace kit;

using xls_sample::BookPtr;
using xls_sample::Check;
using xls_sample::Save;

// Cells down one column of a sheet, each with a format of its own made by `style` (none when empty).
class Column {
  public:
    // Holds references, so a Column must not outlive its book or sheet. Each Number fills the next
    // row from row 0 down, so the five helpers give the Formats sheet columns A to E, one kind of
    // property each.
    Column(IBookT& book, ISheetT& sheet, int32_t col) : book_(book), sheet_(sheet), col_(col) {}

    // A number in the next row with a new format that `style` sets up (and a new font when it asks).
    void Number(double value, const std::function<void(IFormatT&, IFontT&)>& style) {
        // Every cell gets a fresh format and a fresh font, even when style touches only one, so no
        // two cells share formatting.
        IFormatT* format = book_.AddFormat(nullptr);
        IFontT* font = book_.AddFont(nullptr);
        // A refused creation stops here, before style works on the returned objects.
        Check(book_, "a new format and font");
        style(*format, *font);
        // The font is attached after style runs, so a style that sets only format properties still
        // carries a new, untouched font.
        format->SetFont(font);
        Check(book_, "a format's properties");
        sheet_.WriteNum(row_++, col_, value, format);
        Check(book_, "a formatted number");
    }

  private:
    IBookT& book_;
    ISheetT& sheet_;
    int32_t col_;
    int32_t row_ = 0;
};

// Every cell kind: numbers, texts, booleans, errors, blanks with a format, and dates with date formats.
void WriteCellKinds(IBookT& book) {
    // Columns on sheet Cells: A numbers, B texts, C booleans, D errors, E to G blanks, H dates.
    ISheetT* sheet = book.AddSheet(u"Cells", nullptr);
    Check(book, "sheet Cells");
    // Covers zero, a negative, a binary-exact fraction, a large value with an exact .125 part, a
    // tiny value, a huge exponent and 0.1, which binary cannot hold exactly.
    const double numbers[] = {0, -1, 1.5, 123456789.125, 1e-5, -2.5e300, 0.1};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(numbers)); ++i)
        sheet->WriteNum(i, 0, numbers[i], nullptr);
    // Includes non-ASCII letters, CJK text, a character outside the BMP (a surrogate pair in
    // UTF-16), a newline, an empty string and surrounding spaces.
    const char16_t* texts[] = {
        u"plain", u"Grüße aus Köln", u"日本語と中文", u"emoji \U0001F600 pair", u"line one\nline two",
        u"",      u" padded  "};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(texts)); ++i)
        sheet->WriteStr(i, 1, texts[i], nullptr, CellType::String);
    sheet->WriteBool(0, 2, true, nullptr, ErrorType::NoError);
    sheet->WriteBool(1, 2, false, nullptr, ErrorType::NoError);
    const ErrorType errors[] = {ErrorType::Null, ErrorType::Div0, ErrorType::Value, ErrorType::Ref,
                                ErrorType::Name, ErrorType::Num,  ErrorType::NA};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(errors)); ++i)
        sheet->WriteError(i, 3, errors[i], nullptr);

    // One format is shared by every blank. E1:G1 form a run of adjacent blanks, and F3 stands
    // alone.
    IFormatT* filled = book.AddFormat(nullptr);
    filled->SetFillPattern(FillPattern::Solid);
    filled->SetPatternForegroundColor(Color::Yellow);
    for (int32_t col = 4; col < 7; ++col) sheet->WriteBlank(0, col, filled);  // a run of blanks
    sheet->WriteBlank(2, 5, filled);

    // Built-in NumFormat values and an id from AddCustomNumFormat are mixed as int32_t, hence the
    // casts. The time is a fraction of a day: 13:45:30 is 49530 seconds, and 49530 / 86400 ≈
    // 0.573264.
    const std::pair<int32_t, double> dates[] = {
        {static_cast<int32_t>(NumFormat::Date), book.DatePack(2024, 2, 29, 0, 0, 0, 0)},
        {static_cast<int32_t>(NumFormat::CustomMdyyyyHmm), book.DatePack(1999, 12, 31, 23, 59, 0, 0)},
        {static_cast<int32_t>(NumFormat::CustomHmmss),
         (13 * 3600 + 45 * 60 + 30) / 86400.0},  // a time of day
        {book.AddCustomNumFormat(u"yyyy-mm-dd"), book.DatePack(1900, 3, 1, 0, 0, 0, 0)},
    };
    int32_t row = 0;
    for (const auto& [numFormat, serial] : dates) {
        IFormatT* format = book.AddFormat(nullptr);
        format->SetNumFormat(numFormat);
        sheet->WriteNum(row++, 7, serial, format);
    }
    // A single Check follows all writes on the sheet, so any failure is reported as "the cells of
    // sheet Cells".
    Check(book, "the cells of sheet Cells");
}

void WriteFonts(IBookT& book, ISheetT& sheet) {
    Column fonts(book, sheet, 0);
    fonts.Number(1, [](IFormatT&, IFontT& f) { f.SetBold(true); });
    fonts.Number(2, [](IFormatT&, IFontT& f) { f.SetItalic(true); });
    // The value 3 is written four times, once per underline kind, on consecutive rows.
    for (Underline u : {Underline::Single, Underline::Double, Underline::SingleAcc, Underline::DoubleAcc})
        fonts.Number(3, [u](IFormatT&, IFontT& f) { f.SetUnderline(u); });
    fonts.Number(4, [](IFormatT&, IFontT& f) { f.SetStrikeOut(true); });
    fonts.Number(5, [](IFormatT&, IFontT& f) { f.SetScript(Script::Super); });
    fonts.Number(6, [](IFormatT&, IFontT& f) { f.SetScript(Script::Sub); });
    fonts.Number(7, [](IFormatT&, IFontT& f) { f.SetColor(Color::Red); });
    fonts.Number(8, [](IFormatT&, IFontT& f) { f.SetSize(16); });
    fonts.Number(9, [](IFormatT&, IFontT& f) { f.SetName(u"Courier New"); });
    fonts.Number(10, [](IFormatT&, IFontT& f) {
        f.SetName(u"Times New Roman");
        f.SetSize(14);
        f.SetBold(true);
        f.SetItalic(true);
        f.SetColor(Color::Blue);
    });
}

void WriteNumberFormats(IBookT& book, ISheetT& sheet) {
    Column numbers(book, sheet, 1);
    for (NumFormat id :
         {NumFormat::NumberD2, NumFormat::NumberSepD2, NumFormat::Percent, NumFormat::PercentD2,
          NumFormat::ScientificD2, NumFormat::FractionOnedig, NumFormat::Text}) {
        // The built-ins are shown on a positive value. The custom codes below use a negative one,
        // so a code's second, negative section such as [Blue]-0.00 is the one applied.
        numbers.Number(1234.5678, [id](IFormatT& f, IFontT&) { f.SetNumFormat(static_cast<int32_t>(id)); });
    }
    for (const char16_t* code : {u"0.000", u"#,##0.00 \"EUR\"", u"[Red]0.00;[Blue]-0.00", u"00000"}) {
        // The id is captured by value in the lambda, so each cell keeps its own custom format.
        const int32_t id = book.AddCustomNumFormat(code);
        Check(book, "a custom number format");
        numbers.Number(-1234.5678, [id](IFormatT& f, IFontT&) { f.SetNumFormat(id); });
    }
}

void WriteAlignments(IBookT& book, ISheetT& sheet) {
    Column aligned(book, sheet, 2);
    for (AlignH h : {AlignH::Left, AlignH::Center, AlignH::Right, AlignH::Fill, AlignH::Justify,
                     AlignH::Merge, AlignH::Distributed}) {
        aligned.Number(1, [h](IFormatT& f, IFontT&) { f.SetAlignH(h); });
    }
    for (AlignV v : {AlignV::Top, AlignV::Center, AlignV::Justify, AlignV::Distributed})
        aligned.Number(2, [v](IFormatT& f, IFontT&) { f.SetAlignV(v); });
    aligned.Number(3, [](IFormatT& f, IFontT&) { f.SetWrap(true); });
    // kVertical is listed beside plain degree values.
    for (int32_t rotation : {45, 90, 135, 180, kit::rotation::kVertical})
        aligned.Number(4, [rotation](IFormatT& f, IFontT&) { f.SetRotation(rotation); });
    aligned.Number(5, [](IFormatT& f, IFontT&) {
        f.SetAlignH(AlignH::Left);
        f.SetIndent(3);
    });
    aligned.Number(6, [](IFormatT& f, IFontT&) { f.SetShrinkToFit(true); });
}

void WriteBorders(IBookT& book, ISheetT& sheet) {
    Column borders(book, sheet, 3);
    // Steps through BorderStyle as integers from Thin to SlantDashDot, so it relies on those
    // enumerators being contiguous. Each cell's value is its style's integer.
    for (int32_t style = static_cast<int32_t>(BorderStyle::Thin);
         style <= static_cast<int32_t>(BorderStyle::SlantDashDot); ++style) {
        borders.Number(style,
                       [style](IFormatT& f, IFontT&) { f.SetBorder(static_cast<BorderStyle>(style)); });
    }
    // Each side gets its own style and colour, unlike SetBorder above, which sets them all at
    // once.
    borders.Number(20, [](IFormatT& f, IFontT&) {
        f.SetBorderLeft(BorderStyle::Thin);
        f.SetBorderLeftColor(Color::Red);
        f.SetBorderRight(BorderStyle::Medium);
        f.SetBorderRightColor(Color::Blue);
        f.SetBorderTop(BorderStyle::Dashed);
        f.SetBorderTopColor(Color::Green);
        f.SetBorderBottom(BorderStyle::Double);
        f.SetBorderBottomColor(Color::Gold);
    });
    // The style and colour stay the same across the three rows, and only the diagonal's direction
    // changes.
    for (BorderDiagonal d : {BorderDiagonal::Down, BorderDiagonal::Up, BorderDiagonal::Both}) {
        borders.Number(21, [d](IFormatT& f, IFontT&) {
            f.SetBorderDiagonal(d);
            f.SetBorderDiagonalStyle(BorderStyle::Hair);
            f.SetBorderDiagonalColor(Color::Plum);
        });
    }
}

void WriteFillsAndProtection(IBookT& book, ISheetT& sheet) {
    Column fills(book, sheet, 4);
    fills.Number(1, [](IFormatT& f, IFontT&) {
        f.SetFillPattern(FillPattern::Solid);
        f.SetPatternForegroundColor(Color::Red);
    });
    for (FillPattern p : {FillPattern::Gray50, FillPattern::HorStripe, FillPattern::ThinDiagCrossHatch,
                          FillPattern::Gray12P5, FillPattern::Gray6P25}) {
        fills.Number(2, [p](IFormatT& f, IFontT&) {
            f.SetFillPattern(p);
            f.SetPatternForegroundColor(Color::Lime);
            f.SetPatternBackgroundColor(Color::Indigo);
        });
    }
    // The last two rows change protection flags, not fill.
    fills.Number(3, [](IFormatT& f, IFontT&) { f.SetLocked(false); });
    fills.Number(4, [](IFormatT& f, IFontT&) { f.SetHidden(true); });
}

// Sheets are added in the order Cells, Formats, then the non-ASCII sheet. SetActiveSheet(1) is
// called only after all three exist.
void WriteCellsAndFormats(const std::filesystem::path& path) {
    BookPtr book(CreateXlsBook());
    WriteCellKinds(*book);
    ISheetT* formats = book->AddSheet(u"Formats", nullptr);
    Check(*book, "sheet Formats");
    WriteFonts(*book, *formats);
    WriteNumberFormats(*book, *formats);
    WriteAlignments(*book, *formats);
    WriteBorders(*book, *formats);
    WriteFillsAndProtection(*book, *formats);
    ISheetT* named = book->AddSheet(u"Ünïcode ✓", nullptr);
    Check(*book, "a sheet with a non-ASCII name");
    named->WriteStr(0, 0, u"third sheet", nullptr, CellType::String);
    book->SetActiveSheet(1);
    Save(*book, path);
}

void WriteComments(const std::filesystem::path& path) {
    BookPtr book(CreateXlsBook());
    ISheetT* notes = book->AddSheet(u"Notes", nullptr);
    notes->WriteStr(0, 0, u"has a note", nullptr, CellType::String);
    notes->WriteComment(0, 0, u"A plain note", u"Alice", 129, 75);
    notes->WriteNum(2, 1, 42, nullptr);
    // Covers comments on a text cell, a number cell, an empty cell and a cell with a blank author,
    // plus a long text, each with its own sizes.
    notes->WriteComment(2, 1, u"Line one\nLine two", u"Bob Builder", 300, 150);
    notes->WriteComment(4, 2, u"Ünïcode ✓ 日本 on an empty cell", u"Zoë", 129, 75);
    notes->WriteStr(6, 3, u"nobody's", nullptr, CellType::String);
    notes->WriteComment(6, 3, u"a note without an author", u"", 129, 75);
    std::u16string longText;
    for (int i = 0; i < 30; ++i)
        longText += u"long note " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    notes->WriteComment(1, 4, longText.c_str(), u"Alice", 200, 100);
    Check(*book, "sheet Notes");
    // A sheet with no comments sits between the two commented sheets.
    book->AddSheet(u"Plain", nullptr)->WriteNum(0, 0, 1, nullptr);
    ISheetT* more = book->AddSheet(u"More notes", nullptr);
    // The comment is written before the cell's value here, the reverse of the order used on Notes.
    more->WriteComment(3, 3, u"on the third sheet", u"Carol", 129, 75);
    more->WriteBool(3, 3, true, nullptr, ErrorType::NoError);
    Check(*book, "sheet More notes");
    Save(*book, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        // The files are written in order, so a failure in the first leaves the second unwritten.
        WriteCellsAndFormats(dir / "cells-and-formats.xls");
        WriteComments(dir / "comments.xls");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "libreoffice-xls-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}

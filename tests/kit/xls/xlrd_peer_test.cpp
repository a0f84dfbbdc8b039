// xlrd, an independent reader, reads the XLS files we write with the same sheet names, values, cell
// types, formats (font, number format, alignment, borders, fill, protection) and date mode.
#include <map>

#include "model/sheet.h"
#include "peer_support.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

struct PeerCell {
    std::string type, value, style;
};

struct PeerView {
    std::string datemode;
    std::vector<std::string> sheets;
    std::map<std::string, PeerCell> cells;  // "sheet!row,col"
};

// Saves the book through the codec into a temporary file, runs xlrd_read.py on it and turns its
// printed lines into a PeerView. Each line is matched by its first field. A "cell" line is kept
// only when it has exactly six fields, and it is filed under the sheet named by the latest "sheet"
// line, so the script must print a sheet's line before that sheet's cells.
PeerView ReadWithXlrd(IBookT* book) {
    TempDir dir;
    const std::string path = dir.File("ours.xls");
    WriteBytes(path, Save(book));
    std::string output;
    // EXPECT rather than ASSERT, so the view is still built from whatever the script printed; that
    // output, including its error text, is shown when the status is not 0.
    EXPECT_EQ(RunPython("xlrd_read.py", {path}, &output, dir), 0) << output;
    PeerView view;
    for (const auto& fields : ParseLines(output)) {
        if (fields[0] == "datemode") view.datemode = fields[1];
        if (fields[0] == "sheet") view.sheets.push_back(fields[1]);
        if (fields[0] == "cell" && fields.size() == 6) {
            // Key example: the cell at row 3, column 0 of "Données" is filed as "Données!3,0", the
            // form the expected table below uses.
            view.cells[view.sheets.back() + "!" + fields[1] + "," + fields[2]] = {fields[3], fields[4],
                                                                                  fields[5]};
        }
    }
    return view;
}

// Padding both strings with spaces makes this a whole-word match. "bold=1" is found in "font=Arial
// bold=1" but not in "bold=10", and the first and last facts of the string match too.
bool Has(const std::string& style, const std::string& fact) {
    return (" " + style + " ").find(" " + fact + " ") != std::string::npos;
}

TEST(XlrdReadsOurFiles, SheetsValuesTypesAndDateMode) {
    BookPtr book = NewXlsBook();
    // The date mode is written to the file, so xlrd must report datemode "1" rather than "0".
    book->SetDate1904(true);
    // The non-ASCII sheet name checks that the name xlrd reads back is the same text when compared
    // as UTF-8.
    ISheetT* data = book->AddSheet(u"Données", nullptr);
    data->WriteNum(0, 0, 42, nullptr);
    data->WriteNum(0, 1, 0.1, nullptr);
    // The expected texts are the script's spelling of each value: 42 prints as "42.0" and 1e100 as
    // "1e+100".
    data->WriteNum(0, 2, 1e100, nullptr);
    data->WriteStr(1, 0, u"Grüße ✓", nullptr, CellType::String);
    data->WriteBool(2, 0, true, nullptr, ErrorType::NoError);
    // xlrd reports an error cell by its numeric code, so the expectation below holds "7" rather
    // than the error's text.
    data->WriteError(2, 1, ErrorType::Div0, nullptr);
    // The blank cell is given a format of its own; it must come back as type "blank" with the
    // value ''.
    data->WriteBlank(2, 2, book->AddFormat(nullptr));
    IFormatT* dateFormat = book->AddFormat(nullptr);
    // With a date number format, xlrd classifies 40000 as "date" while its value stays the serial
    // number 40000.0.
    dateFormat->SetNumFormat(static_cast<int32_t>(NumFormat::Date));
    data->WriteNum(3, 0, 40000, dateFormat);
    // 10000 characters take more than the 8224 bytes of data that one BIFF8 record holds, so xlrd
    // must join the text back together across records.
    book->AddSheet(u"Second", nullptr)
        ->WriteStr(0, 0, std::u16string(10000, u'z').c_str(), nullptr, CellType::String);

    const PeerView view = ReadWithXlrd(book.get());
    EXPECT_EQ(view.datemode, "1");
    EXPECT_EQ(view.sheets, (std::vector<std::string>{"Données", "Second"}));
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Données!0,0", {"number", "42.0"}},
        {"Données!0,1", {"number", "0.1"}},
        {"Données!0,2", {"number", "1e+100"}},
        {"Données!1,0", {"text", "Grüße ✓"}},
        {"Données!2,0", {"bool", "1"}},
        {"Données!2,1", {"error", "7"}},
        {"Données!2,2", {"blank", "''"}},
        {"Données!3,0", {"date", "40000.0"}},
        {"Second!0,0", {"text", std::string(10000, 'z')}},
    };
    // The size check catches extra cells that xlrd found but that the loop below would not look
    // at.
    EXPECT_EQ(view.cells.size(), expected.size());
    for (const auto& [where, want] : expected) {
        auto it = view.cells.find(where);
        // ASSERT stops here, because the lines after it dereference `it`.
        ASSERT_NE(it, view.cells.end()) << where;
        EXPECT_EQ(it->second.type, want.first) << where;
        EXPECT_EQ(it->second.value, want.second) << where;
    }
}

TEST(XlrdReadsOurFiles, FormatsAndFonts) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Styles", nullptr);
    IFontT* font = book->AddFont(nullptr);
    font->SetName(u"Times New Roman");
    // Size 16 points is expected as height=320, since xlrd gives font height in twentieths of a
    // point (16 × 20).
    font->SetSize(16);
    font->SetBold(true);
    font->SetItalic(true);
    font->SetUnderline(Underline::Double);
    font->SetStrikeOut(true);
    font->SetScript(Script::Sub);
    font->SetColor(Color::Red);
    IFormatT* format = book->AddFormat(nullptr);
    format->SetFont(font);
    format->SetNumFormat(book->AddCustomNumFormat(u"0.0000"));
    format->SetAlignH(AlignH::Right);
    format->SetAlignV(AlignV::Top);
    format->SetWrap(true);
    format->SetRotation(45);
    format->SetIndent(3);
    format->SetShrinkToFit(true);
    format->SetBorderLeft(BorderStyle::Thick);
    format->SetBorderLeftColor(Color::Blue);
    format->SetBorderBottom(BorderStyle::Dotted);
    format->SetBorderBottomColor(Color::Green);
    format->SetBorderDiagonal(BorderDiagonal::Up);
    format->SetBorderDiagonalStyle(BorderStyle::Dashed);
    format->SetBorderDiagonalColor(Color::Violet);
    format->SetFillPattern(FillPattern::Gray25);
    format->SetPatternForegroundColor(Color::Yellow);
    format->SetPatternBackgroundColor(Color::Teal);
    format->SetLocked(false);
    format->SetHidden(true);
    sheet->WriteNum(0, 0, 1.25, format);
    sheet->WriteNum(0, 1, 2, nullptr);

    const PeerView view = ReadWithXlrd(book.get());
    // at() throws if xlrd reported no cell there, which ends the test with an exception rather
    // than an expectation failure.
    const std::string styled = view.cells.at("Styles!0,0").style;
    // Facts are in the script's spelling. Spaces in the font name become underscores, so the name
    // stays one space-separated word for Has; borders and fill print as slash-joined numbers.
    for (const char* fact : {"font=Times_New_Roman",
                             "height=320",
                             "bold=1",
                             "italic=1",
                             "underline=2",
                             "strike=1",
                             "script=2",
                             "fontcolour=10",
                             "numfmt=0.0000",
                             "halign=3",
                             "valign=0",
                             "wrap=1",
                             "rotation=45",
                             "indent=3",
                             "shrink=1",
                             "left=5/12",
                             "bottom=4/17",
                             "diag=3/20/0/1",
                             "fill=4/13/21",
                             "locked=0",
                             "hidden=1"}) {
        EXPECT_TRUE(Has(styled, fact)) << fact << " in " << styled;
    }
    const std::string plain = view.cells.at("Styles!0,1").style;
    // The defaults of a cell written without a format: Arial at height 200 (10 points × 20),
    // General number format, locked and not hidden.
    for (const char* fact : {"font=Arial", "height=200", "bold=0", "numfmt=General", "halign=0", "valign=2",
                             "left=0/8", "fill=0/64/65", "locked=1", "hidden=0"}) {
        EXPECT_TRUE(Has(plain, fact)) << fact << " in " << plain;
    }
}

}  // namespace
}  // namespace kit::xls::testing

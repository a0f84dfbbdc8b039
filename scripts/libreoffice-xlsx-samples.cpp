// The sample workbooks of the LibreOffice recording scripts, written by our XLSX writer through the
// kit's public interface:
//
//     libreoffice-xlsx-samples names-links SOURCE.xlsx OUT.xlsx
//         loads SOURCE (a table with a header and a totals row, a hyperlink with a tooltip) and adds
//         workbook and sheet names, a hidden name, formulas over the names and hyperlinks to a URL, a
//         mailto: address and places in the workbook;
//     libreoffice-xlsx-samples page-setup OUT.xlsx
//         three sheets with paper, orientation, zoom or fit to pages, margins, header and footer codes,
//         print area, repeated rows and columns, page breaks, printed gridlines and headings, centring,
//         and the view and protection settings of a sheet;
//     libreoffice-xlsx-samples filters OUT.xlsx
//         one sheet of the same data per filter case, each with an auto-filter and its filter columns,
//         not applied: every row stays visible;
//     libreoffice-xlsx-samples pictures PNG JPEG OUT.xlsx
//         the PNG placed twice and the JPEG once, one placement per position mode.
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/autofilter.h"
#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"

namespace {

using namespace kit;

struct ReleaseBook {
    void operator()(IBookT* book) const { book->Release(); }
};
using BookPtr = std::unique_ptr<IBookT, ReleaseBook>;

std::u16string Utf16(const std::string& text) {
    // The paths and texts here are ASCII.
    return std::u16string(text.begin(), text.end());
}

// Stops at the first operation the kit refuses, with its message.
void Check(IBookT& book, const std::string& what) {
    if (std::string(book.ErrorMessage()) != "ok") throw std::runtime_error(what + ": " + book.ErrorMessage());
}

void Save(IBookT& book, const std::string& path) {
    if (!book.Save(Utf16(path).c_str(), false))
        throw std::runtime_error("save " + path + ": " + book.ErrorMessage());
}

void Text(ISheetT& sheet, int32_t row, int32_t col, const std::string& text) {
    sheet.WriteStr(row, col, Utf16(text).c_str(), nullptr, CellType::String);
}

// ---- names, hyperlinks and a table ----

void WriteNamesLinks(const std::string& source, const std::string& out) {
    BookPtr book(CreateXmlBook());
    if (!book->Load(Utf16(source).c_str(), nullptr)) throw std::runtime_error("load " + source);
    ISheetT* data = book->GetSheet(0);
    ISheetT* other = book->GetSheet(1);
    // The table "Sales" covers A1:C6 of Data: a header row, four rows of items, a totals row.
    data->SetNamedRange(u"Qty", 1, 4, 1, 1, -1, false);
    Check(*book, "workbook name Qty");
    data->SetNamedRange(u"Prices", 1, 4, 2, 2, 0, false);
    Check(*book, "Data's name Prices");
    data->SetNamedRange(u"Rate", 0, 0, 6, 6, -1, true);
    Check(*book, "hidden name Rate");
    other->SetNamedRange(u"Local", 0, 1, 0, 0, 1, false);
    Check(*book, "Other's name Local");
    data->WriteNum(0, 6, 0.25, nullptr);
    data->WriteFormula(8, 0, u"SUM(Qty)", nullptr);
    data->WriteFormula(8, 1, u"SUM(Prices)", nullptr);
    data->WriteFormula(8, 2, u"SUMPRODUCT(Qty,Prices)*Rate", nullptr);
    other->WriteNum(0, 0, 4, nullptr);
    other->WriteNum(1, 0, 6, nullptr);
    other->WriteFormula(0, 1, u"SUM(Local)", nullptr);
    other->WriteFormula(1, 1, u"SUM(Qty)*Rate", nullptr);
    Check(*book, "formulas over the names");
    data->AddHyperlink(u"https://example.com/report?id=7&lang=en", 10, 10, 0, 0);
    data->AddHyperlink(u"mailto:team@example.com", 11, 11, 0, 1);
    data->AddHyperlink(u"#Other!B2", 12, 12, 0, 0);
    other->AddHyperlink(u"#'Data'!A1:C6", 3, 3, 0, 0);
    Check(*book, "hyperlinks");
    Text(*data, 10, 0, "report");
    Text(*data, 11, 0, "mail");
    Text(*data, 12, 0, "to Other");
    Text(*other, 3, 0, "to Data");
    Save(*book, out);
}

// ---- page setup and view ----

// A grid of `rows` rows and `cols` columns: a title row ("Title A", ...) and rows whose first cell
// names the row ("row 2", ...) so that a page's text shows which rows it holds.
void FillGrid(ISheetT& sheet, int32_t rows, int32_t cols) {
    for (int32_t col = 0; col < cols; ++col) Text(sheet, 0, col, "Title " + std::string(1, char('A' + col)));
    for (int32_t row = 1; row < rows; ++row) {
        Text(sheet, row, 0, "row " + std::to_string(row + 1));
        for (int32_t col = 1; col < cols; ++col) sheet.WriteNum(row, col, row * 100 + col, nullptr);
    }
}

void WritePageSetup(const std::string& out) {
    BookPtr book(CreateXmlBook());
    // Letter, portrait, zoom 80, breaks, print area, repeated title row and first column, both centrings.
    ISheetT* letter = book->AddSheet(u"Letter", nullptr);
    FillGrid(*letter, 70, 12);
    letter->SetPaper(Paper::Letter);
    letter->SetLandscape(false);
    letter->SetPrintZoom(80);
    letter->SetMarginLeft(0.5);
    letter->SetMarginRight(0.6);
    letter->SetMarginTop(1.1);
    letter->SetMarginBottom(0.9);
    letter->SetHeader(u"&LLeft head&CPage &P of &N&RRight head", 0.4);
    letter->SetFooter(u"&CSheet &A&RFoot", 0.35);
    letter->SetPrintArea(0, 59, 0, 9);
    letter->SetPrintRepeatRows(0, 0);
    letter->SetPrintRepeatCols(0, 0);
    letter->SetHorPageBreak(20, true);
    letter->SetHorPageBreak(45, true);
    letter->SetVerPageBreak(5, true);
    letter->SetPrintGridlines(true);
    letter->SetPrintRowCol(true);
    letter->SetHCenter(true);
    letter->SetVCenter(true);
    letter->Split(1, 1);
    letter->SetZoom(150);
    letter->SetDisplayGridlines(false);
    letter->SetTabColor(255, 128, 0);
    Check(*book, "sheet Letter");
    // A4 landscape, fitted to one page wide and as many tall as needed.
    ISheetT* wide = book->AddSheet(u"Wide", nullptr);
    FillGrid(*wide, 120, 20);
    wide->SetPaper(Paper::A4);
    wide->SetLandscape(true);
    wide->SetPrintFit(1, 0);
    wide->SetHeader(u"&CWide &P/&N", 0.3);
    wide->SetFooter(u"&L&F", 0.3);
    wide->SetPrintRepeatRows(0, 0);
    wide->SetProtect(true, u"secret", Protection::Default);
    wide->SetRightToLeft(true);
    wide->SetTopLeftView(10, 2);
    Check(*book, "sheet Wide");
    // A5 landscape fitted to one page.
    ISheetT* fit = book->AddSheet(u"Fit", nullptr);
    FillGrid(*fit, 80, 6);
    fit->SetPaper(Paper::A5);
    fit->SetLandscape(true);
    fit->SetPrintFit(1, 1);
    fit->SetMarginLeft(0.25);
    fit->SetMarginRight(0.25);
    fit->SetHeader(u"&RFit head", 0.2);
    Check(*book, "sheet Fit");
    Save(*book, out);
}

// ---- filters ----

struct FilterCase {
    const char* sheet;
    std::function<void(IAutoFilterT&)> set;
};

// The data every filter sheet holds: A Name (texts, one blank), B Qty (numbers, one blank, one text),
// C Price (numbers), D Note (texts with blanks).
void FillFilterData(ISheetT& sheet) {
    Text(sheet, 0, 0, "Name");
    Text(sheet, 0, 1, "Qty");
    Text(sheet, 0, 2, "Price");
    Text(sheet, 0, 3, "Note");
    struct Row {
        const char* name;
        double qty;  // -1: blank, -2: the text "n/a"
        double price;
        const char* note;
    };
    const Row rows[] = {
        {"apple", 3, 1.5, "fresh"},   {"Pear", 7.5, 2, ""},       {"plum", 12, 0.75, "ripe"},
        {"Apple", 1, 1.25, ""},       {"kiwi", 9, 3.5, "fresh"},  {"", 4, 2.25, "none"},
        {"peach", -1, 5, ""},         {"grape", 20, 0.5, "sour"}, {"pineapple", 2, 4, "fresh"},
        {"banana", 15, 1, ""},        {"cherry", -2, 6, "ripe"},  {"lime", 5, 0.25, "sour"},
        {"mango", 8, 2.75, "fresh"},  {"papaya", 3, 3, ""},       {"melon", 11, 4.5, "ripe"},
        {"orange", 6, 1.75, "fresh"},
    };
    int32_t r = 1;
    for (const Row& row : rows) {
        if (*row.name) Text(sheet, r, 0, row.name);
        if (row.qty == -2)
            Text(sheet, r, 1, "n/a");
        else if (row.qty != -1)
            sheet.WriteNum(r, 1, row.qty, nullptr);
        sheet.WriteNum(r, 2, row.price, nullptr);
        if (*row.note) Text(sheet, r, 3, row.note);
        ++r;
    }
}

const std::vector<FilterCase>& FilterCases() {
    static const std::vector<FilterCase> cases = {
        {"Names",
         [](IAutoFilterT& f) {
             f.Column(0)->AddFilter(u"apple");
             f.Column(0)->AddFilter(u"PEAR");
             f.Column(0)->AddFilter(u"kiwi");
         }},
        {"Numbers",
         [](IAutoFilterT& f) {
             f.Column(1)->AddFilter(u"3");
             f.Column(1)->AddFilter(u"7.5");
             f.Column(1)->AddFilter(u"20");
         }},
        {"Blanks", [](IAutoFilterT& f) { f.Column(3)->AddFilter(u""); }},
        {"ValuesAndBlanks",
         [](IAutoFilterT& f) {
             f.Column(3)->AddFilter(u"ripe");
             f.Column(3)->AddFilter(u"");
         }},
        {"Greater",
         [](IAutoFilterT& f) {
             f.Column(1)->SetCustomFilter(Operator::GreaterThan, u"5", Operator::Equal, u"", true);
         }},
        {"Between",
         [](IAutoFilterT& f) {
             f.Column(2)->SetCustomFilter(Operator::GreaterThanOrEqual, u"1", Operator::LessThan, u"3", true);
         }},
        {"Outside",
         [](IAutoFilterT& f) {
             f.Column(1)->SetCustomFilter(Operator::LessThanOrEqual, u"3", Operator::GreaterThan, u"11",
                                          false);
         }},
        {"NotEqual",
         [](IAutoFilterT& f) {
             f.Column(3)->SetCustomFilter(Operator::NotEqual, u"fresh", Operator::Equal, u"", true);
         }},
        {"Wildcards",
         [](IAutoFilterT& f) {
             f.Column(0)->SetCustomFilter(Operator::Equal, u"p*", Operator::NotEqual, u"*e", true);
         }},
        {"Single",
         [](IAutoFilterT& f) {
             f.Column(0)->SetCustomFilter(Operator::Equal, u"?ime", Operator::Equal, u"k*", false);
         }},
        {"Top3", [](IAutoFilterT& f) { f.Column(1)->SetTop10(3, true, false); }},
        {"Bottom2", [](IAutoFilterT& f) { f.Column(2)->SetTop10(2, false, false); }},
        {"Top25Percent", [](IAutoFilterT& f) { f.Column(2)->SetTop10(25, true, true); }},
        {"TwoColumns",
         [](IAutoFilterT& f) {
             f.Column(3)->AddFilter(u"fresh");
             f.Column(2)->SetCustomFilter(Operator::LessThan, u"3", Operator::Equal, u"", true);
         }},
    };
    return cases;
}

void WriteFilters(const std::string& out) {
    BookPtr book(CreateXmlBook());
    for (const FilterCase& filterCase : FilterCases()) {
        ISheetT* sheet = book->AddSheet(Utf16(filterCase.sheet).c_str(), nullptr);
        FillFilterData(*sheet);
        IAutoFilterT* filter = sheet->AutoFilter();
        filter->SetRef(0, 16, 0, 3);
        filterCase.set(*filter);
        Check(*book, std::string("filter sheet ") + filterCase.sheet);
    }
    Save(*book, out);
}

// ---- pictures ----

void WritePictures(const std::string& png, const std::string& jpeg, const std::string& out) {
    BookPtr book(CreateXmlBook());
    ISheetT* sheet = book->AddSheet(u"Pictures", nullptr);
    sheet->SetCol(3, 3, 20, nullptr, false);
    sheet->SetRow(12, 40, nullptr, false);
    const int32_t pngId = book->AddPicture(Utf16(png).c_str());
    const int32_t jpegId = book->AddPicture(Utf16(jpeg).c_str());
    Check(*book, "pictures");
    sheet->SetPicture(2, 2, pngId, 1.0, 0, 0, Position::MoveAndSize);
    sheet->SetPicture(9, 5, pngId, 2.0, 5, 7, Position::OnlyMove);
    sheet->SetPicture2(14, 1, jpegId, 100, 50, 0, 0, Position::Absolute);
    sheet->SetPicture2(11, 3, jpegId, -1, -1, 12, 3, Position::MoveAndSize);
    Check(*book, "placements");
    Save(*book, out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "names-links") {
            WriteNamesLinks(args[1], args[2]);
        } else if (args.size() == 2 && args[0] == "page-setup") {
            WritePageSetup(args[1]);
        } else if (args.size() == 2 && args[0] == "filters") {
            WriteFilters(args[1]);
        } else if (args.size() == 4 && args[0] == "pictures") {
            WritePictures(args[1], args[2], args[3]);
        } else {
            std::fprintf(stderr,
                         "usage: %s names-links SOURCE OUT | page-setup OUT | filters OUT | "
                         "pictures PNG JPEG OUT\n",
                         argv[0]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "libreoffice-xlsx-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}

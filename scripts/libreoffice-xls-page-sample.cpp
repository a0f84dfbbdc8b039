// The sample workbook of scripts/libreoffice-xls-page-check, written by our XLS codec through the kit's
// own operations: sheets with paper, orientation, print zoom or fit to pages, margins, header and footer
// codes, centring, printed gridlines and headings, page breaks, print area and titles; frozen panes on
// one sheet and a split pane (as a loaded file holds it) on another; view zoom, hidden gridlines,
// right-to-left and the top-left cell; a hidden and a very hidden sheet, the active sheet; hyperlinks to
// a URL, a mail address, a file and a place in the workbook, with tooltips.
//
//     libreoffice-xls-page-sample OUTDIR
//
// writes OUTDIR/page-view-links.xls.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"
#include "libreoffice_xls_sample.h"
#include "model/book.h"
#include "model/sheet.h"
#include "xls/xls_codec.h"

namespace {

using namespace kit;

using xls_sample::BookPtr;
using xls_sample::Check;
using xls_sample::Save;

// Some text in the first cells so every sheet has something to print.
void Fill(IBookT& book, ISheetT* sheet, int32_t rows, int32_t cols) {
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) sheet->WriteNum(row, col, row * 100.0 + col, nullptr);
    }
    Check(book, "cells");
}

// Landscape A4 at 80 %, own margins, header and footer codes, centred both ways, gridlines and headings
// printed, breaks both ways, a print area and repeated rows and columns; frozen panes.
void PrintedSheet(IBookT& book, ISheetT* sheet) {
    Fill(book, sheet, 40, 8);
    sheet->SetPaper(Paper::A4);
    sheet->SetLandscape(true);
    sheet->SetPrintZoom(80);
    sheet->SetMarginLeft(0.5);
    sheet->SetMarginRight(0.625);
    sheet->SetMarginTop(1.25);
    sheet->SetMarginBottom(1.5);
    sheet->SetHeader(u"&LLeft head&C&A&RPage &P of &N", 0.4);
    sheet->SetFooter(u"&L&D &T&C&F&R&\"Arial,Bold\"&12Foot", 0.35);
    sheet->SetHCenter(true);
    sheet->SetVCenter(true);
    sheet->SetPrintGridlines(true);
    sheet->SetPrintRowCol(true);
    sheet->SetHorPageBreak(10, true);
    sheet->SetHorPageBreak(25, true);
    sheet->SetVerPageBreak(4, true);
    sheet->SetPrintArea(0, 35, 0, 6);
    sheet->SetPrintRepeatRows(0, 1);
    sheet->SetPrintRepeatCols(0, 0);
    Check(book, "page setup");
    sheet->Split(2, 1);
    sheet->SetZoom(150);
    Check(book, "frozen panes");
}

// Portrait Letter fitted to one page wide by as many as needed; a split pane, hidden gridlines,
// right-to-left and a view that starts further down.
void FittedSheet(IBookT& book, ISheetT* sheet) {
    Fill(book, sheet, 60, 12);
    sheet->SetPaper(Paper::Letter);
    sheet->SetLandscape(false);
    sheet->SetPrintFit(1, 0);
    sheet->SetHeader(u"&CFit head", 0.3);
    Check(book, "fit to pages");
    sheet->SetDisplayGridlines(false);
    sheet->SetRightToLeft(true);
    sheet->SetZoom(75);
    sheet->SetTopLeftView(5, 2);
    Check(book, "view");
    // A split pane is what a loaded file may hold (the kit's own operation freezes): its lower right pane
    // starts at row 13, column D, the split 2000 twips across and 1500 down.
    SheetPane pane;
    pane.row = 12;
    pane.col = 3;
    pane.frozen = false;
    pane.xSplit = 2000;
    pane.ySplit = 1500;
    static_cast<Sheet*>(sheet)->content().view.pane = pane;
}

// Every kind of hyperlink, two of them with tooltips.
void LinkedSheet(IBookT& book, ISheetT* sheet) {
    Fill(book, sheet, 6, 2);
    sheet->AddHyperlink(u"https://example.com/path?q=1&r=two", 0, 0, 0, 0);
    sheet->AddHyperlink(u"mailto:someone@example.com?subject=Hello", 1, 1, 0, 0);
    sheet->AddHyperlink(u"C:\\Reports\\Year 2024.xls", 2, 2, 0, 0);
    sheet->AddHyperlink(u"..\\shared\\notes.txt", 3, 3, 0, 0);
    sheet->AddHyperlink(u"#'Other sheet'!B2", 4, 5, 0, 1);
    Check(book, "hyperlinks");
    Hyperlinks& links = static_cast<Sheet*>(sheet)->content().hyperlinks;
    std::vector<Hyperlink> all = links.all();
    all[0].tooltip = u"Open the example site";
    all[4].tooltip = u"Go to the other sheet";
    while (links.size() > 0) links.Erase(0);
    for (Hyperlink& link : all) links.Add(std::move(link));
}

void WritePageViewLinks(const std::filesystem::path& path) {
    BookPtr book(CreateXlsBook());
    ISheetT* printed = book->AddSheet(u"Printed", nullptr);
    ISheetT* fitted = book->AddSheet(u"Fitted", nullptr);
    ISheetT* links = book->AddSheet(u"Links", nullptr);
    ISheetT* other = book->AddSheet(u"Other sheet", nullptr);
    ISheetT* hidden = book->AddSheet(u"Hidden", nullptr);
    ISheetT* veryHidden = book->AddSheet(u"Very hidden", nullptr);
    Check(*book, "sheets");
    PrintedSheet(*book, printed);
    FittedSheet(*book, fitted);
    LinkedSheet(*book, links);
    Fill(*book, other, 3, 3);
    Fill(*book, hidden, 1, 1);
    Fill(*book, veryHidden, 1, 1);
    hidden->SetHidden(SheetState::Hidden);
    veryHidden->SetHidden(SheetState::VeryHidden);
    Check(*book, "hidden sheets");
    book->SetActiveSheet(2);
    Check(*book, "active sheet");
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
        WritePageViewLinks(dir / "page-view-links.xls");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "libreoffice-xls-page-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}

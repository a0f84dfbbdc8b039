// Page setup and printing: page breaks, print gridlines and headings, zoom and fit, orientation, paper,
// header and footer, centring and margins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/book.h"
#include "model/sheet.h"

namespace kit {

namespace {

// %g gives a short form, for example 0.75 as "0.75" and 2 as "2". A NaN or an infinity becomes
// text such as "nan" or "inf" in the margin messages.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

PageMargins Sheet::Margins() const {
    // Stored margins take precedence. When none are stored, each call builds the defaults for the
    // book's file kind again.
    return content_.page.margins.value_or(DefaultPageMargins(book_->fileKind()));
}

// ---- Page breaks ----

namespace {

// On a bad index this fails on the book and returns -1. Otherwise it sets success and returns the
// row or column of the break.
int32_t BreakAt(Book& book, const std::vector<uint32_t>& breaks, int32_t index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= breaks.size()) {
        book.Fail("invalid " + std::string(what) + " page break index " + std::to_string(index) +
                  (breaks.empty() ? std::string(": the sheet has none")
                                  : ": use 0 to " + std::to_string(breaks.size() - 1)));
        return -1;
    }
    book.Ok();
    return static_cast<int32_t>(breaks[static_cast<size_t>(index)]);
}

void SetBreak(std::vector<uint32_t>& breaks, uint32_t line, bool on) {
    auto at = std::lower_bound(breaks.begin(), breaks.end(), line);
    const bool present = at != breaks.end() && *at == line;
    if (on && !present) breaks.insert(at, line);
    if (!on && present) breaks.erase(at);
}

}  // namespace

int32_t Sheet::GetHorPageBreak(int32_t index) {
    if (!Usable()) return -1;
    return BreakAt(*book_, content_.page.rowBreaks, index, "horizontal");
}

int32_t Sheet::GetHorPageBreakSize() {
    if (!Usable()) return 0;
    book_->Ok();
    return static_cast<int32_t>(content_.page.rowBreaks.size());
}

int32_t Sheet::GetVerPageBreak(int32_t index) {
    if (!Usable()) return -1;
    return BreakAt(*book_, content_.page.colBreaks, index, "vertical");
}

int32_t Sheet::GetVerPageBreakSize() {
    if (!Usable()) return 0;
    book_->Ok();
    return static_cast<int32_t>(content_.page.colBreaks.size());
}

bool Sheet::SetHorPageBreak(int32_t row, bool pageBreak) {
    // A single row is checked through CheckRows with both bounds equal.
    if (!Usable() || !CheckRows(row, row)) return false;
    SetBreak(content_.page.rowBreaks, static_cast<uint32_t>(row), pageBreak);
    book_->Ok();
    return true;
}

bool Sheet::SetVerPageBreak(int32_t col, bool pageBreak) {
    if (!Usable() || !CheckCols(col, col)) return false;
    SetBreak(content_.page.colBreaks, static_cast<uint32_t>(col), pageBreak);
    book_->Ok();
    return true;
}

// ---- Flags, zoom, fit, orientation and paper ----

bool Sheet::PrintGridlines() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.page.printGridlines;
}

void Sheet::SetPrintGridlines(bool print) {
    if (!Usable()) return;
    content_.page.printGridlines = print;
    book_->Ok();
}

bool Sheet::PrintRowCol() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.page.printHeadings;
}

void Sheet::SetPrintRowCol(bool print) {
    if (!Usable()) return;
    content_.page.printHeadings = print;
    book_->Ok();
}

int32_t Sheet::PrintZoom() {
    if (!Usable()) return 0;
    book_->Ok();
    return content_.page.printZoom;
}

void Sheet::SetPrintZoom(int32_t zoom) {
    if (!Usable()) return;
    // The accepted zoom runs from kMinPrintZoom to kMaxPrintZoom inclusive.
    if (zoom < kMinPrintZoom || zoom > kMaxPrintZoom) {
        book_->Fail("invalid print zoom " + std::to_string(zoom) + ": use 10 to 400 percent");
        return;
    }
    content_.page.printZoom = zoom;
    // Setting a zoom turns fit-to-page off, and SetPrintFit turns it back on, so the two scaling
    // modes exclude each other.
    content_.page.fitToPage = false;
    book_->Ok();
}

bool Sheet::Landscape() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.page.landscape;
}

void Sheet::SetLandscape(bool landscape) {
    if (!Usable()) return;
    content_.page.landscape = landscape;
    book_->Ok();
}

bool Sheet::GetPrintFit(int32_t* wPages, int32_t* hPages) {
    // The outputs are zeroed first, so a caller reading them after an unusable sheet gets 0 pages
    // rather than stale values.
    if (wPages) *wPages = 0;
    if (hPages) *hPages = 0;
    if (!Usable()) return false;
    // The page counts are given even when fit-to-page is off; the return value says whether they
    // apply.
    if (wPages) *wPages = content_.page.fitWidth;
    if (hPages) *hPages = content_.page.fitHeight;
    book_->Ok();
    return content_.page.fitToPage;
}

void Sheet::SetPrintFit(int32_t wPages, int32_t hPages) {
    if (!Usable()) return;
    // Both counts are checked before either is stored, so a bad height also leaves the width
    // unchanged.
    for (int32_t pages : {wPages, hPages}) {
        if (pages < 0 || pages > kMaxFitPages) {
            book_->Fail("invalid page count " + std::to_string(pages) +
                        " to fit to: use 0 (as many as needed) to 32767");
            return;
        }
    }
    content_.page.fitToPage = true;
    content_.page.fitWidth = wPages;
    content_.page.fitHeight = hPages;
    book_->Ok();
}

kit::Paper Sheet::Paper() {
    if (!Usable()) return kit::Paper::Default;
    book_->Ok();
    // The stored code is cast back to the enum as it is. SetPaper lets in only codes that
    // IsKnownPaper accepts.
    return static_cast<kit::Paper>(content_.page.paper);
}

void Sheet::SetPaper(kit::Paper paper) {
    if (!Usable()) return;
    const auto code = static_cast<int32_t>(paper);
    if (!IsKnownPaper(code)) {
        book_->Fail("unknown paper code " + std::to_string(code) + ": use one of the paper constants");
        return;
    }
    content_.page.paper = code;
    book_->Ok();
}

// ---- Header and footer ----

namespace {

bool CheckMargin(Book& book, double margin, const char* what) {
    // NaN fails isfinite, so it is refused along with infinities and negatives. Zero is allowed.
    if (std::isfinite(margin) && margin >= 0) return true;
    return book.Fail("invalid " + std::string(what) + " margin " + Number(margin) +
                     ": a margin is a finite number of inches, not negative");
}

}  // namespace

const char16_t* Sheet::Header() {
    if (!Usable()) return nullptr;
    // Like the other text getters here, this returns the pointer Book::KeepText gives for the
    // stored text.
    const char16_t* text = book_->KeepText(content_.page.header);
    book_->Ok();
    return text;
}

const char16_t* Sheet::Footer() {
    if (!Usable()) return nullptr;
    const char16_t* text = book_->KeepText(content_.page.footer);
    book_->Ok();
    return text;
}

bool Sheet::SetHeader(const char16_t* header, double margin) {
    if (!Usable()) return false;
    // A null header stores empty text.
    const std::u16string text = header ? std::u16string(header) : std::u16string();
    // The length is checked in UTF-16 code units against kMaxHeaderFooterLength, and the margin is
    // checked after it. Either failure returns before anything is stored.
    if (text.size() > kMaxHeaderFooterLength)
        return book_->Fail("the header has " + std::to_string(text.size()) +
                           " characters; a header holds at most 255");
    if (!CheckMargin(*book_, margin, "header")) return false;
    // Copying Margins() fills the other sides from the defaults when none are stored. Storing the
    // whole set means later reads use these stored values rather than the defaults.
    PageMargins margins = Margins();
    margins.header = margin;
    content_.page.margins = margins;
    content_.page.header = text;
    book_->Ok();
    return true;
}

bool Sheet::SetFooter(const char16_t* footer, double margin) {
    if (!Usable()) return false;
    const std::u16string text = footer ? std::u16string(footer) : std::u16string();
    if (text.size() > kMaxHeaderFooterLength)
        return book_->Fail("the footer has " + std::to_string(text.size()) +
                           " characters; a footer holds at most 255");
    if (!CheckMargin(*book_, margin, "footer")) return false;
    PageMargins margins = Margins();
    margins.footer = margin;
    content_.page.margins = margins;
    content_.page.footer = text;
    book_->Ok();
    return true;
}

// This reads the stored or default header margin, the one SetHeader writes.
double Sheet::HeaderMargin() {
    if (!Usable()) return 0;
    book_->Ok();
    return Margins().header;
}

double Sheet::FooterMargin() {
    if (!Usable()) return 0;
    book_->Ok();
    return Margins().footer;
}

// ---- Centring and margins ----

bool Sheet::HCenter() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.page.hCenter;
}

void Sheet::SetHCenter(bool hCenter) {
    if (!Usable()) return;
    content_.page.hCenter = hCenter;
    book_->Ok();
}

bool Sheet::VCenter() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.page.vCenter;
}

void Sheet::SetVCenter(bool vCenter) {
    if (!Usable()) return;
    content_.page.vCenter = vCenter;
    book_->Ok();
}

namespace {

// side is a pointer to a member of PageMargins, so one helper serves all four margins.
double ReadMargin(Sheet& sheet, double PageMargins::*side) {
    if (!sheet.Usable()) return 0;
    sheet.book().Ok();
    return sheet.Margins().*side;
}

// The margin is checked first. On failure nothing is stored, and CheckMargin has already reported
// the reason.
void WriteMargin(Sheet& sheet, double PageMargins::*side, double margin, const char* what) {
    if (!sheet.Usable() || !CheckMargin(sheet.book(), margin, what)) return;
    PageMargins margins = sheet.Margins();
    margins.*side = margin;
    sheet.content().page.margins = margins;
    sheet.book().Ok();
}

}  // namespace

double Sheet::MarginLeft() {
    return ReadMargin(*this, &PageMargins::left);
}
void Sheet::SetMarginLeft(double margin) {
    WriteMargin(*this, &PageMargins::left, margin, "left");
}
double Sheet::MarginRight() {
    return ReadMargin(*this, &PageMargins::right);
}
void Sheet::SetMarginRight(double margin) {
    WriteMargin(*this, &PageMargins::right, margin, "right");
}
double Sheet::MarginTop() {
    return ReadMargin(*this, &PageMargins::top);
}
void Sheet::SetMarginTop(double margin) {
    WriteMargin(*this, &PageMargins::top, margin, "top");
}
double Sheet::MarginBottom() {
    return ReadMargin(*this, &PageMargins::bottom);
}
void Sheet::SetMarginBottom(double margin) {
    WriteMargin(*this, &PageMargins::bottom, margin, "bottom");
}

}  // namespace kit

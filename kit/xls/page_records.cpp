/*
 * Writes and reads the BIFF8 records of one sheet's print setup, view and protection, and maps
 * them onto the sheet's PageSetup, SheetView and SheetProtection. The write functions are split by
 * where their records sit in the sheet stream, and the caller places them among the other records;
 * WsBoolWithFit only adjusts a WSBOOL value that the caller writes itself. ReadPageOrViewRecord
 * takes one record at a time, drops or clamps numbers that are out of range, and returns false for
 * any record it does not handle. WINDOW2 must be read before PANE: a frozen WINDOW2 creates an
 * empty pane, and PANE reads its numbers as frozen or split depending on whether a pane already
 * exists.
 */
#include "xls/page_records.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/book.h"
#include "model/colors.h"
#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/byte_writer.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

// These are the record type numbers of the records handled here.
constexpr uint16_t kPrintHeaders = 0x002A;
constexpr uint16_t kPrintGridlines = 0x002B;
constexpr uint16_t kHorizontalPageBreaks = 0x001B;
constexpr uint16_t kVerticalPageBreaks = 0x001A;
constexpr uint16_t kHeader = 0x0014;
constexpr uint16_t kFooter = 0x0015;
constexpr uint16_t kHCenter = 0x0083;
constexpr uint16_t kVCenter = 0x0084;
constexpr uint16_t kLeftMargin = 0x0026;
constexpr uint16_t kRightMargin = 0x0027;
constexpr uint16_t kTopMargin = 0x0028;
constexpr uint16_t kBottomMargin = 0x0029;
constexpr uint16_t kSetup = 0x00A1;
constexpr uint16_t kProtect = 0x0012;
constexpr uint16_t kPassword = 0x0013;
constexpr uint16_t kWsBool = 0x0081;
constexpr uint16_t kWindow2 = 0x023E;
constexpr uint16_t kScl = 0x00A0;
constexpr uint16_t kPane = 0x0041;
constexpr uint16_t kSelection = 0x001D;

// Only this bit of WSBOOL belongs to the page setup; the caller supplies the other bits.
constexpr uint16_t kWsBoolFitToPage = 0x0100;

// Writes a record whose data is a single 16-bit value, as the flag records are.
void U16Record(RecordWriter& out, uint16_t type, uint16_t value) {
    out.Begin(type);
    out.bytes().U16(value);
    out.End();
}

// Writes a record whose data is a single 64-bit float, as the four margin records are.
void F64Record(RecordWriter& out, uint16_t type, double value) {
    out.Begin(type);
    out.bytes().F64(value);
    out.End();
}

// A break record: the count, then per break the line it starts a page at and the span it runs across.
void WriteBreaks(RecordWriter& out, uint16_t type, const std::vector<uint32_t>& breaks, uint16_t acrossLast) {
    // When there are no breaks, no record is written at all.
    if (breaks.empty()) return;
    // At most 1026 breaks are written; any further breaks are dropped.
    const size_t count = std::min<size_t>(breaks.size(), 1026);
    out.Begin(type);
    out.bytes().U16(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        out.bytes().U16(static_cast<uint16_t>(breaks[i]));
        // Each break spans from 0 to acrossLast: 255 (the last column) for row breaks and 65535
        // (the last row) for column breaks, as WritePageRecords passes them.
        out.bytes().U16(0);
        out.bytes().U16(acrossLast);
    }
    out.End();
}

// HEADER and FOOTER: an XLUnicodeString, stored uncompressed; an empty text is an empty record.
void WriteText(RecordWriter& out, uint16_t type, const std::u16string& text) {
    out.Begin(type);
    // An empty record reads back as empty text, because ReadText needs at least 3 bytes.
    if (!text.empty()) {
        out.bytes().U16(static_cast<uint16_t>(text.size()));
        out.bytes().U8(1);
        for (char16_t unit : text) out.bytes().U16(static_cast<uint16_t>(unit));
    }
    out.End();
}

}  // namespace

void WritePrintFlagRecords(const Sheet& sheet, RecordWriter& out) {
    U16Record(out, kPrintHeaders, sheet.content().page.printHeadings ? 1 : 0);
    U16Record(out, kPrintGridlines, sheet.content().page.printGridlines ? 1 : 0);
}

// For example, a wsBool of 0x0001 becomes 0x0101 when fit-to-page is on, and stays 0x0001 when it
// is off.
uint16_t WsBoolWithFit(const Sheet& sheet, uint16_t wsBool) {
    return sheet.content().page.fitToPage ? static_cast<uint16_t>(wsBool | kWsBoolFitToPage)
                                          : static_cast<uint16_t>(wsBool & ~kWsBoolFitToPage);
}

void WritePageRecords(const Sheet& sheet, RecordWriter& out) {
    const PageSetup& page = sheet.content().page;
    // Margins come from sheet.Margins(), the same value the reader starts from when it updates a
    // margin.
    const PageMargins margins = sheet.Margins();
    WriteBreaks(out, kHorizontalPageBreaks, page.rowBreaks, 255);
    WriteBreaks(out, kVerticalPageBreaks, page.colBreaks, 65535);
    WriteText(out, kHeader, page.header);
    WriteText(out, kFooter, page.footer);
    U16Record(out, kHCenter, page.hCenter ? 1 : 0);
    U16Record(out, kVCenter, page.vCenter ? 1 : 0);
    F64Record(out, kLeftMargin, margins.left);
    F64Record(out, kRightMargin, margins.right);
    F64Record(out, kTopMargin, margins.top);
    F64Record(out, kBottomMargin, margins.bottom);
    out.Begin(kSetup);
    // The paper, zoom and fit counts are truncated to 16 bits.
    out.bytes().U16(static_cast<uint16_t>(page.paper));
    out.bytes().U16(static_cast<uint16_t>(page.printZoom));
    out.bytes().U16(1);  // first page number
    out.bytes().U16(static_cast<uint16_t>(page.fitWidth));
    out.bytes().U16(static_cast<uint16_t>(page.fitHeight));
    // Options: portrait bit (0x02) when not landscape; the paper, zoom and orientation are set (0x04 off).
    out.bytes().U16(page.landscape ? 0x0000 : 0x0002);
    out.bytes().U16(600);  // print resolution
    out.bytes().U16(600);  // vertical print resolution
    // The header and footer margins live inside SETUP rather than in records of their own; the
    // reader takes them from offsets 16 and 24.
    out.bytes().F64(margins.header);
    out.bytes().F64(margins.footer);
    out.bytes().U16(1);  // copies
    out.End();

    const SheetProtection& protection = sheet.content().protection;
    // PROTECT is written only for a protected sheet, and PASSWORD only when there is a legacy hash
    // as well.
    if (protection.on) {
        U16Record(out, kProtect, 1);
        if (protection.legacyHash) U16Record(out, kPassword, *protection.legacyHash);
    }
}

void WriteViewRecords(const Sheet& sheet, bool selected, RecordWriter& out) {
    const SheetView& view = sheet.content().view;
    // A pane that is split but not frozen leaves the frozen bits off.
    const bool frozen = view.pane && view.pane->frozen;
    uint16_t flags = 0x00B4;  // headers, zeros, default header colour, outline symbols
    if (view.showGridlines) flags |= 0x0002;
    if (frozen) flags |= 0x0008 | 0x0100;  // frozen, not split by the user
    if (view.rightToLeft) flags |= 0x0040;
    if (selected) flags |= 0x0600;
    out.Begin(kWindow2);
    out.bytes().U16(flags);
    out.bytes().U16(static_cast<uint16_t>(view.topRow));
    out.bytes().U16(static_cast<uint16_t>(view.leftCol));
    out.bytes().U32(64);  // header colour
    out.bytes().U16(0);
    out.bytes().U16(0);
    out.bytes().U32(0);
    out.End();
    // SCL stores the zoom as the fraction zoom/100; the reader multiplies back, so 150/100 gives
    // 150. At 100 the record is left out.
    if (view.zoom != 100) {
        out.Begin(kScl);
        out.bytes().U16(static_cast<uint16_t>(view.zoom));
        out.bytes().U16(100);
        out.End();
    }
    if (view.pane) {
        const SheetPane& pane = *view.pane;
        // The active pane is 0 when both a row and a column are frozen or split, 2 when only rows
        // are, and 1 otherwise. For example, freezing at row 3, column 0 gives 2.
        const uint8_t active = pane.row > 0 && pane.col > 0 ? 0 : pane.row > 0 ? 2 : 1;
        out.Begin(kPane);
        // A frozen pane writes its row and column counts as the split position, while a split pane
        // writes xSplit and ySplit. The reader undoes this mapping the same way.
        out.bytes().U16(frozen ? static_cast<uint16_t>(pane.col) : static_cast<uint16_t>(pane.xSplit));
        out.bytes().U16(frozen ? static_cast<uint16_t>(pane.row) : static_cast<uint16_t>(pane.ySplit));
        // The top-left cell of the far pane.
        out.bytes().U16(static_cast<uint16_t>(pane.row));
        out.bytes().U16(static_cast<uint16_t>(pane.col));
        out.bytes().U16(active);
        out.End();
        out.Begin(kSelection);
        // One selection in the active pane: the active cell is at the pane's row and column, and a
        // single range (index 0, count 1) covers just that cell.
        out.bytes().U8(active);
        out.bytes().U16(static_cast<uint16_t>(pane.row));
        out.bytes().U16(static_cast<uint16_t>(pane.col));
        out.bytes().U16(0);
        out.bytes().U16(1);
        out.bytes().U16(static_cast<uint16_t>(pane.row));
        out.bytes().U16(static_cast<uint16_t>(pane.row));
        // The columns of the range are one byte each; the reader also caps the pane column at 255.
        out.bytes().U8(static_cast<uint8_t>(pane.col));
        out.bytes().U8(static_cast<uint8_t>(pane.col));
        out.End();
    }
}

namespace {

std::vector<uint32_t> ReadBreaks(std::span<const uint8_t> d, uint32_t limit) {
    std::vector<uint32_t> breaks;
    if (d.size() < 2) return breaks;
    const size_t count = std::min<size_t>(LoadU16(d.data()), (d.size() - 2) / 6);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t line = LoadU16(d.data() + 2 + 6 * i);
        if (line > 0 && line < limit) breaks.push_back(line);
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

// The character count is capped by the bytes present. For example, a count of 10 with 8 bytes of
// 16-bit data yields 4 characters.
std::u16string ReadText(std::span<const uint8_t> d) {
    std::u16string text;
    if (d.size() < 3) return text;
    const size_t count = LoadU16(d.data());
    const bool wide = (d[2] & 1) != 0;
    const size_t room = (d.size() - 3) / (wide ? 2 : 1);
    for (size_t i = 0; i < std::min(count, room); ++i)
        text += wide ? static_cast<char16_t>(LoadU16(d.data() + 3 + 2 * i)) : static_cast<char16_t>(d[3 + i]);
    return text;
}

// Returns false, leaving *value unchanged, for data shorter than 8 bytes or for a value that is
// not finite or is negative.
bool Margin(std::span<const uint8_t> d, double* value) {
    if (d.size() < 8) return false;
    const double read = LoadF64(d.data());
    if (!std::isfinite(read) || read < 0) return false;
    *value = read;
    return true;
}

}  // namespace

bool ReadPageOrViewRecord(const Record& record, Sheet& sheet) {
    const std::span<const uint8_t> d = record.data;
    PageSetup& page = sheet.content().page;
    SheetView& view = sheet.content().view;
    // A record too short for its value counts as off.
    const auto flag = [&] { return d.size() >= 2 && LoadU16(d.data()) != 0; };
    // Starts from the current margins, changes one side, and stores the whole set only when that
    // side was read successfully.
    const auto margin = [&](double PageMargins::*side) {
        PageMargins margins = sheet.Margins();
        if (Margin(d, &(margins.*side))) page.margins = margins;
    };
    switch (record.type) {
        case kPrintHeaders:
            page.printHeadings = flag();
            return true;
        case kPrintGridlines:
            page.printGridlines = flag();
            return true;
        case kWsBool:
            // Only the fit bit is taken from WSBOOL here.
            page.fitToPage = d.size() >= 2 && (LoadU16(d.data()) & kWsBoolFitToPage) != 0;
            return true;
        case kHorizontalPageBreaks:
            page.rowBreaks = ReadBreaks(d, 65536);
            return true;
        case kVerticalPageBreaks:
            page.colBreaks = ReadBreaks(d, 256);
            return true;
        case kHeader:
            page.header = ReadText(d);
            return true;
        case kFooter:
            page.footer = ReadText(d);
            return true;
        case kHCenter:
            page.hCenter = flag();
            return true;
        case kVCenter:
            page.vCenter = flag();
            return true;
        case kLeftMargin:
            margin(&PageMargins::left);
            return true;
        case kRightMargin:
            margin(&PageMargins::right);
            return true;
        case kTopMargin:
            margin(&PageMargins::top);
            return true;
        case kBottomMargin:
            margin(&PageMargins::bottom);
            return true;
        case kSetup: {
            // A SETUP shorter than its 34 bytes is ignored entirely.
            if (d.size() < 34) return true;
            const uint16_t options = LoadU16(d.data() + 10);
            // When 0x0004 is set, the paper, zoom and orientation are not taken, but the fit
            // counts and the header and footer margins still are.
            const bool noSettings = (options & 0x0004) != 0;
            if (!noSettings) {
                if (IsKnownPaper(LoadU16(d.data()))) page.paper = LoadU16(d.data());
                const int32_t zoom = LoadU16(d.data() + 2);
                if (zoom >= kMinPrintZoom && zoom <= kMaxPrintZoom) page.printZoom = zoom;
                // A clear portrait bit means landscape.
                page.landscape = (options & 0x0002) == 0;
            }
            // The fit counts are clamped to kMaxFitPages rather than dropped.
            page.fitWidth = std::min<int32_t>(LoadU16(d.data() + 6), kMaxFitPages);
            page.fitHeight = std::min<int32_t>(LoadU16(d.data() + 8), kMaxFitPages);
            PageMargins margins = sheet.Margins();
            // The header and footer margins are stored only when both read successfully.
            if (Margin(d.subspan(16), &margins.header) && Margin(d.subspan(24), &margins.footer))
                page.margins = margins;
            return true;
        }
        case kProtect:
            sheet.content().protection.on = flag();
            return true;
        case kPassword:
            // A hash of zero is read as no password.
            if (d.size() >= 2 && LoadU16(d.data()) != 0)
                sheet.content().protection.legacyHash = LoadU16(d.data());
            return true;
        case kWindow2: {
            if (d.size() < 6) return true;
            const uint16_t flags = LoadU16(d.data());
            view.showGridlines = (flags & 0x0002) != 0;
            view.rightToLeft = (flags & 0x0040) != 0;
            const GridLimits grid = sheet.book().limits();
            const uint32_t top = LoadU16(d.data() + 2), left = LoadU16(d.data() + 4);
            // The top row and left column are taken together, and only when both lie inside the
            // book's grid.
            if (top < grid.rows && left < grid.columns) {
                view.topRow = top;
                view.leftCol = left;
            }
            if ((flags & 0x0008) != 0) view.pane = SheetPane{};  // frozen: PANE gives where
            return true;
        }
        case kScl:
            if (d.size() >= 4 && LoadU16(d.data() + 2) != 0) {
                // Integer division: 3/2 gives 150. A denominator of 0 is skipped by the check
                // above.
                const int32_t zoom = LoadU16(d.data()) * 100 / LoadU16(d.data() + 2);
                if (zoom >= kMinViewZoom && zoom <= kMaxViewZoom) view.zoom = zoom;
            }
            return true;
        case kPane: {
            if (d.size() < 8) return true;
            // Whether the pane is frozen depends on whether a pane already exists, which a frozen
            // WINDOW2 creates.
            const bool frozen = view.pane.has_value();
            SheetPane pane;
            pane.frozen = frozen;
            const uint16_t x = LoadU16(d.data()), y = LoadU16(d.data() + 2);
            if (frozen) {
                // For a frozen pane, the first two words are the column and row counts; the column
                // is capped at 255.
                pane.row = y;
                pane.col = std::min<uint32_t>(x, 255);
            } else {
                // For a split pane, the first two words are the split positions, and the top-left
                // cell of the far pane follows at offsets 4 and 6.
                pane.xSplit = x;
                pane.ySplit = y;
                pane.row = LoadU16(d.data() + 4);
                pane.col = std::min<uint32_t>(LoadU16(d.data() + 6), 255);
            }
            // A frozen pane at row 0, column 0 freezes nothing, so it is removed; a split pane is
            // kept in any case.
            if (pane.row > 0 || pane.col > 0 || !frozen) {
                view.pane = pane;
            } else {
                view.pane.reset();
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kit::xls

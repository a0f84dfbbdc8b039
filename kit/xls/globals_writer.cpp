/*
 * Writes the workbook globals substream as a fixed sequence of records into `out`, in an order the
 * format expects. Fonts, number formats, XFs and styles come from the book's style tables. One
 * BOUNDSHEET record is written per sheet with a zeroed offset field, and WriteGlobals returns
 * where each of those fields sits so the caller can patch it once the sheet substreams are placed.
 * Link records, the drawing group and the shared string table come from the context, and EOF ends
 * the substream.
 */
#include "xls/globals_writer.h"

#include <algorithm>

#include "model/book.h"
#include "model/sheet.h"
#include "xls/drawing_group.h"
#include "xls/font_records.h"
#include "xls/record_ids.h"
#include "xls/record_writer.h"
#include "xls/shared_string_table.h"
#include "xls/xf_records.h"

namespace kit::xls {

namespace {

// Writes a record whose whole body is one 16-bit value, as most of the setting and protection
// records here are.
void Small(RecordWriter& out, uint16_t type, uint16_t value) {
    out.Begin(type);
    out.bytes().U16(value);
    out.End();
}

void WriteBof(RecordWriter& out) {
    out.Begin(rec::kBof);
    ByteWriter& b = out.bytes();
    b.U16(0x0600);  // BIFF8
    b.U16(0x0005);  // workbook globals
    b.U16(0x0DBB);  // build
    b.U16(0x07CC);  // year
    b.U32(0);       // file history
    b.U32(0x0006);  // lowest version that reads the file
    out.End();
}

void WriteAccess(RecordWriter& out) {
    // The user name of the last writer, padded with spaces to 112 bytes.
    out.Begin(rec::kWriteAccess);
    // The 112-byte size is counted from just after Begin, so resize pads the stored name with
    // spaces, or would cut a longer one back to 112 bytes.
    const size_t start = out.position();
    PutString16(out.bytes(), u"HalvonQuelt");
    out.bytes().buffer().resize(start + 112, ' ');
    out.End();
}

void WriteWindow1(const Book& book, RecordWriter& out) {
    out.Begin(rec::kWindow1);
    ByteWriter& b = out.bytes();
    b.U16(0);       // left
    b.U16(0);       // top
    b.U16(0x4000);  // width
    b.U16(0x2000);  // height
    b.U16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
    // The active sheet index is narrowed to 16 bits.
    b.U16(static_cast<uint16_t>(book.activeSheetIndex()));
    b.U16(0);  // first tab shown
    b.U16(1);  // selected tabs
    b.U16(0x0258);
    out.End();
}

void WriteNumberFormats(const Book& book, RecordWriter& out) {
    const std::vector<std::u16string>& codes = book.styles().numFormats().codes();
    // Custom formats are numbered by position: code i gets id kFirstCustomNumFormatId + i, so the
    // third code gets the first id plus 2.
    for (size_t i = 0; i < codes.size(); ++i) {
        out.Begin(rec::kFormat);
        out.bytes().U16(static_cast<uint16_t>(kFirstCustomNumFormatId + i));
        PutString16(out.bytes(), codes[i]);
        out.End();
    }
}

}  // namespace

std::vector<size_t> WriteGlobals(const Book& book, const GlobalsWriteContext& context, RecordWriter& out) {
    WriteBof(out);
    Small(out, rec::kInterfaceHdr, 1200);
    Small(out, rec::kMms, 0);
    out.Begin(rec::kInterfaceEnd);
    out.End();
    WriteAccess(out);
    Small(out, rec::kCodePage, 1200);  // UTF-16
    Small(out, rec::kDsf, 0);
    out.Begin(rec::kTabId);
    // One tab id per sheet, numbered from 1: a book of three sheets writes 1, 2, 3.
    for (size_t i = 0; i < book.sheets().size(); ++i) out.bytes().U16(static_cast<uint16_t>(i + 1));
    out.End();
    Small(out, rec::kWindowProtect, 0);
    Small(out, rec::kProtect, 0);
    Small(out, rec::kPassword, 0);
    Small(out, rec::kProt4Rev, 0);
    Small(out, rec::kProt4RevPass, 0);
    WriteWindow1(book, out);
    Small(out, rec::kBackup, 0);
    Small(out, rec::kHideObj, 0);
    Small(out, rec::kDateMode, book.settings().date1904 ? 1 : 0);
    Small(out, rec::kPrecision, 1);  // full precision
    Small(out, rec::kRefreshAll, 0);
    Small(out, rec::kBookBool, 0);

    const StyleTables& styles = book.styles();
    for (uint32_t i = 0; i < styles.FontCount(); ++i) WriteFont(styles.FontAt(i), out);
    WriteNumberFormats(book, out);
    // WriteXfs takes a vector, so the format records are copied out of the style tables first.
    std::vector<FormatRecord> formats;
    formats.reserve(styles.FormatCount());
    for (uint32_t i = 0; i < styles.FormatCount(); ++i) formats.push_back(styles.FormatAt(i));
    WriteXfs(formats, out);
    WriteStyles(out);
    Small(out, rec::kUsesElfs, 0);

    std::vector<size_t> offsetFields;
    for (const auto& sheet : book.sheets()) {
        out.Begin(rec::kBoundSheet);
        // The position of the offset field is recorded before its placeholder zero is written; the
        // returned positions follow the order of book.sheets().
        offsetFields.push_back(out.position());
        out.bytes().U32(0);                                    // the sheet's BOF offset, patched later
        out.bytes().U8(static_cast<uint8_t>(sheet->state()));  // visible, hidden or very hidden
        out.bytes().U8(0);                                     // worksheet
        // Names longer than kMaxSheetNameLength UTF-16 units are cut to that length.
        PutString8(out.bytes(), std::u16string_view(sheet->name()).substr(0, kMaxSheetNameLength));
        out.End();
    }
    out.Begin(rec::kCountry);
    out.bytes().U16(1);
    out.bytes().U16(1);
    out.End();
    // writeLinks may be an empty function; calling an empty std::function would throw, so it is
    // checked first.
    if (context.writeLinks) context.writeLinks(out);
    WriteDrawingGroup(context.drawings, out);
    context.strings.Write(book.strings(), out);
    out.Begin(rec::kEof);
    out.End();
    return offsetFields;
}

}  // namespace kit::xls

/*
 * Writes and reads the SHEETEXT record that holds a sheet's tab colour. Both sides use one layout:
 * a 12-byte future record header, a 4-byte size field, a 4-byte colour index masked to 7 bits, and
 * in the long form a repeat of the index, a colour kind at offset 24 and the colour at offset 28.
 */
#include "xls/sheet_ext_records.h"

#include "model/colors.h"
#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/colors_in_file.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

// The record's own size field: the future record header (12 bytes), the size, the 7-bit colour index,
// and in the long form the flags and the colour.
constexpr uint32_t kShortSize = 0x14;
constexpr uint32_t kLongSize = 0x28;
constexpr uint8_t kDefaultTabColor = 0x7F;
// The colour kinds of the long form.
constexpr uint32_t kColorIndexed = 1;
constexpr uint32_t kColorRgb = 2;

// Repeats the record type and leaves the remaining header fields zero.
void FutureRecordHeader(ByteWriter& b) {
    b.U16(rec::kSheetExt);
    b.U16(0);
    b.U32(0);
    b.U32(0);
}

}  // namespace

void WriteSheetExt(const Sheet& sheet, RecordWriter& out) {
    const std::optional<int32_t> color = sheet.content().view.tabColor;
    if (!color) return;
    const uint8_t index = XfColor(static_cast<Color>(*color), kDefaultTabColor);
    // Only RGB colours take the long form; a palette colour is written as its index alone.
    const std::optional<Rgb> rgb = IsRgbColor(*color) ? ColorToRgb(*color) : std::nullopt;
    out.Begin(rec::kSheetExt);
    ByteWriter& b = out.bytes();
    FutureRecordHeader(b);
    b.U32(rgb ? kLongSize : kShortSize);
    b.U32(index);
    if (rgb) {
        b.U32(index);  // the index again, with no further flags
        b.U32(kColorRgb);
        b.U8(rgb->red);
        b.U8(rgb->green);
        b.U8(rgb->blue);
        b.U8(0xFF);
        b.U32(0);  // no tint
        b.U32(0);
    }
    out.End();
}

bool ReadSheetExt(const Record& record, const FilePalette* palette, Sheet& sheet) {
    if (record.type != rec::kSheetExt) return false;
    const std::span<const uint8_t> d = record.data;
    // A record shorter than the 20-byte short form is treated as handled, with no colour set.
    if (d.size() < kShortSize) return true;
    const uint32_t size = LoadU32(d.data() + 12);
    uint32_t index = LoadU32(d.data() + 16) & 0x7F;
    // The long fields are read only when both the size field and the actual data reach 40 bytes.
    if (size >= kLongSize && d.size() >= kLongSize) {
        const uint32_t kind = LoadU32(d.data() + 24);
        const uint8_t* value = d.data() + 28;
        if (kind == kColorRgb) {
            sheet.content().view.tabColor = PackRgbColor(Rgb{value[0], value[1], value[2]});
            return true;
        }
        if (kind == kColorIndexed) index = LoadU32(value) & 0x7F;
    }
    // The default index leaves the sheet's tab colour unset.
    if (index == kDefaultTabColor) return true;
    const Color fallback = static_cast<Color>(index);
    const Color color = palette ? palette->ToModel(static_cast<uint16_t>(index), fallback) : fallback;
    // Without a palette the index itself is the colour; a result that is not a valid colour is
    // dropped.
    if (IsValidColor(static_cast<int32_t>(color)))
        sheet.content().view.tabColor = static_cast<int32_t>(color);
    return true;
}

}  // namespace kit::xls

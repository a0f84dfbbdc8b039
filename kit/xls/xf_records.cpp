/*
 * Writes and reads BIFF8 XF records, the 20-byte cell and style formats, and the STYLE records
 * that name the built-in styles. WriteXfs places the model's formats among fixed style XFs so that
 * format 0 lands at XF 15 and format n at XF 20+n, the numbering CellXfIndex gives; WriteStyles
 * points its STYLE records at XFs 0 and 16-20 of that same layout. CellXf packs the bit fields
 * that ReadXf unpacks, and ReadXf replaces values outside the model's ranges with defaults.
 */
#include "xls/xf_records.h"

#include <algorithm>

#include "model/style_values.h"
#include "xls/byte_reader.h"
#include "xls/colors_in_file.h"
#include "xls/font_records.h"
#include "xls/record_ids.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

constexpr uint16_t kLocked = 0x0001;
constexpr uint16_t kHidden = 0x0002;
constexpr uint16_t kStyleXf = 0x0004;
// The parent index sits in the upper 12 bits of the protection field: a style XF sets all of them
// (0xFFF), while a cell XF leaves them 0, which names XF 0.
constexpr uint16_t kNoParent = 0xFFF0;
// The used-attribute flags (number format, font, alignment, borders, fill, protection): in a cell XF
// set means "this XF's own value"; in a style XF set means "not part of the style".
constexpr uint8_t kAllAttributes = 0xFC;
// Taking 0x08 out of 0xFC leaves the font part of the style; taking 0x04 out as well keeps the
// number format too.
constexpr uint8_t kStyleIgnoresAllButFont = 0xF4;
constexpr uint8_t kStyleIgnoresAllButNumberAndFont = 0xF0;

// Fields in record order; Put writes 2+2+2+1+1+1+1+4+4+2 = 20 bytes, the size ReadXf reads back.
struct RawXf {
    uint16_t font = 0;
    uint16_t numFormat = 0;
    uint16_t protection = 0;   // locked, hidden, style flag and parent index
    uint8_t alignment = 0x20;  // bottom
    uint8_t rotation = 0;
    uint8_t indent = 0;
    uint8_t used = 0;
    uint32_t borders = 0;
    uint32_t borderColors = 0;
    uint16_t fillColors = 0x20C0;  // system foreground and background
};

void Put(const RawXf& xf, RecordWriter& out) {
    ByteWriter& b = out.bytes();
    out.Begin(rec::kXf);
    b.U16(xf.font);
    b.U16(xf.numFormat);
    b.U16(xf.protection);
    b.U8(xf.alignment);
    b.U8(xf.rotation);
    b.U8(xf.indent);
    b.U8(xf.used);
    b.U32(xf.borders);
    b.U32(xf.borderColors);
    b.U16(xf.fillColors);
    out.End();
}

// A style XF keeps RawXf's default alignment, borders and fill, and differs only in font, number
// format and which attributes it claims.
RawXf StyleXf(uint16_t font, uint16_t numFormat, uint8_t used) {
    RawXf xf;
    xf.font = font;
    xf.numFormat = numFormat;
    xf.protection = kNoParent | kStyleXf | kLocked;
    xf.used = used;
    return xf;
}

RawXf CellXf(const FormatRecord& f) {
    RawXf xf;
    xf.font = FileFontIndex(f.font);
    // A negative format number is written as 0 and one past 0xFFFF as 0xFFFF.
    xf.numFormat = static_cast<uint16_t>(std::clamp(f.numFormat, 0, 0xFFFF));
    xf.protection =
        static_cast<uint16_t>((f.locked ? kLocked : 0) | (f.hidden ? kHidden : 0));  // parent: XF 0
    // Bits 0-2 hold the horizontal alignment, bit 3 the wrap and bits 4-6 the vertical one; for
    // example alignH 2, wrap and alignV 1 give 0x02|0x08|0x10 = 0x1A.
    xf.alignment = static_cast<uint8_t>((static_cast<int>(f.alignH) & 0x07) | (f.wrap ? 0x08 : 0) |
                                        ((static_cast<int>(f.alignV) & 0x07) << 4));
    xf.rotation = static_cast<uint8_t>(IsValidRotation(f.rotation) ? f.rotation : 0);
    // The indent is held to 0-15 in the low four bits (20 is written as 15), and bit 4 carries
    // shrink-to-fit.
    xf.indent = static_cast<uint8_t>(std::clamp(f.indent, 0, 15) | (f.shrinkToFit ? 0x10 : 0));
    xf.used = kAllAttributes;
    auto style = [](const BorderLine& line) { return static_cast<uint32_t>(line.style) & 0x0F; };
    auto color = [](const BorderLine& line) { return uint32_t{XfColor(line.color, kSystemForeground)}; };
    // Four 4-bit border styles fill bits 0-15, the left and right colours take 7 bits each from
    // bits 16 and 23, and the diagonal direction takes bits 30-31.
    xf.borders = style(f.left) | (style(f.right) << 4) | (style(f.top) << 8) | (style(f.bottom) << 12) |
                 (color(f.left) << 16) | (color(f.right) << 23) |
                 ((static_cast<uint32_t>(f.diagonal) & 0x03) << 30);
    // Top, bottom and diagonal colours take 7 bits each from bits 0, 7 and 14, the diagonal style
    // takes bits 21-24 and the fill pattern bits 26-31.
    xf.borderColors = color(f.top) | (color(f.bottom) << 7) | (color(f.diagonalLine) << 14) |
                      (style(f.diagonalLine) << 21) | ((static_cast<uint32_t>(f.fillPattern) & 0x3F) << 26);
    xf.fillColors = static_cast<uint16_t>(XfColor(f.patternForeground, kSystemForeground) |
                                          (XfColor(f.patternBackground, kSystemBackground) << 7));
    return xf;
}

// The built-in number styles of XFs 16-20: Comma, Comma [0], Currency, Currency [0], Percent.
struct BuiltInStyle {
    uint8_t style;
    uint16_t numFormat;
};
// Listed in XF order 16-20; WriteStyles pairs entry i with XF 16+i, so both writers must keep this
// order.
constexpr BuiltInStyle kNumberStyles[] = {{3, 43}, {6, 41}, {4, 44}, {7, 42}, {5, 9}};

}  // namespace

// Records are numbered by their position, so the order here is the XF numbering. For three
// formats: XF 0 Normal, 1-14 font-only styles, 15 formats[0], 16-20 number styles, then formats[1]
// at 21 and formats[2] at 22. An empty list still writes a default format at XF 15.
void WriteXfs(std::span<const FormatRecord> formats, RecordWriter& out) {
    Put(StyleXf(0, 0, 0), out);  // the Normal style: every attribute
    for (int i = 1; i < 15; ++i) Put(StyleXf(0, 0, kStyleIgnoresAllButFont), out);
    Put(CellXf(formats.empty() ? FormatRecord{} : formats[0]), out);
    for (const BuiltInStyle& style : kNumberStyles)
        Put(StyleXf(0, style.numFormat, kStyleIgnoresAllButNumberAndFont), out);
    for (size_t i = 1; i < formats.size(); ++i) Put(CellXf(formats[i]), out);
}

void WriteStyles(RecordWriter& out) {
    auto style = [&](uint16_t xf, uint8_t builtIn) {
        out.Begin(rec::kStyle);
        // The 0x8000 bit marks a built-in style, and the XF index goes in the low bits.
        out.bytes().U16(static_cast<uint16_t>(0x8000 | xf));
        out.bytes().U8(builtIn);
        out.bytes().U8(0xFF);
        out.End();
    };
    style(0, 0);  // Normal
    for (uint16_t i = 0; i < 5; ++i) style(static_cast<uint16_t>(16 + i), kNumberStyles[i].style);
}

// Reads the fields in the order Put writes them; the used-attribute byte is skipped, and the
// parent index in the protection field is ignored.
FileXf ReadXf(std::span<const uint8_t> data, const FilePalette& palette) {
    ByteReader in(data, "an XF record");
    FileXf xf;
    FormatRecord& f = xf.format;
    xf.fileFont = in.U16();
    f.numFormat = in.U16();
    const uint16_t protection = in.U16();
    const uint8_t alignment = in.U8();
    const uint8_t rotation = in.U8();
    const uint8_t indent = in.U8();
    in.Skip(1);
    const uint32_t borders = in.U32();
    const uint32_t borderColors = in.U32();
    const uint16_t fillColors = in.U16();

    xf.isStyle = (protection & kStyleXf) != 0;
    f.locked = (protection & kLocked) != 0;
    f.hidden = (protection & kHidden) != 0;
    const auto alignH = static_cast<AlignH>(alignment & 0x07);
    const auto alignV = static_cast<AlignV>((alignment >> 4) & 0x07);
    f.alignH = alignH;  // every 3-bit value is a horizontal alignment
    // A vertical value that the model does not know is read as Bottom.
    f.alignV = IsValidAlignV(alignV) ? alignV : AlignV::Bottom;
    f.wrap = (alignment & 0x08) != 0;
    f.rotation = IsValidRotation(rotation) ? rotation : 0;
    f.indent = indent & 0x0F;
    f.shrinkToFit = (indent & 0x10) != 0;

    // The style comes from the low 4 bits and the colour from the low 7; an unknown style becomes
    // None, and Black is passed to the palette as the fallback colour.
    auto line = [&](uint32_t style, uint32_t color) {
        const auto s = static_cast<BorderStyle>(style & 0x0F);
        return BorderLine{IsValidBorderStyle(s) ? s : BorderStyle::None,
                          palette.ToModel(static_cast<uint16_t>(color & 0x7F), Color::Black)};
    };
    // The same bit positions CellXf packs, shifted down, such as left colour at 16 and right
    // colour at 23.
    f.left = line(borders, borders >> 16);
    f.right = line(borders >> 4, borders >> 23);
    f.top = line(borders >> 8, borderColors);
    f.bottom = line(borders >> 12, borderColors >> 7);
    f.diagonalLine = line(borderColors >> 21, borderColors >> 14);
    f.diagonal = static_cast<BorderDiagonal>((borders >> 30) & 0x03);
    const auto pattern = static_cast<FillPattern>((borderColors >> 26) & 0x3F);
    f.fillPattern = IsValidFillPattern(pattern) ? pattern : FillPattern::None;
    f.patternForeground = palette.ToModel(fillColors & 0x7F, Color::DefaultForeground);
    f.patternBackground = palette.ToModel((fillColors >> 7) & 0x7F, Color::DefaultBackground);
    return xf;
}

}  // namespace kit::xls

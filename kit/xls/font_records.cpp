/*
 * Writes and reads one FONT record, mapping it to and from the model's FontRecord. Writing clamps
 * the size and cuts the name to what the model allows; reading clamps, replaces unknown script and
 * underline codes with defaults, and takes the colour through the file's palette.
 */
#include "xls/font_records.h"

#include <algorithm>

#include "model/style_values.h"
#include "xls/colors_in_file.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

// Bit 0 repeats the weight's boldness: BIFF8 readers may take it from there rather than from the weight.
constexpr uint16_t kBoldFlag = 0x0001;
constexpr uint16_t kItalic = 0x0002;
constexpr uint16_t kStrikeOut = 0x0008;
constexpr uint16_t kNormalWeight = 400;
constexpr uint16_t kBoldWeight = 700;

}  // namespace

void WriteFont(const FontRecord& font, RecordWriter& out) {
    ByteWriter& b = out.bytes();
    out.Begin(rec::kFont);
    // The point size is clamped before the multiply, so 11 points becomes 220 and the result
    // always fits in 16 bits.
    b.U16(static_cast<uint16_t>(std::clamp(font.size, kMinFontSize, kMaxFontSize) * 20));  // twips
    b.U16(static_cast<uint16_t>((font.bold ? kBoldFlag : 0) | (font.italic ? kItalic : 0) |
                                (font.strikeOut ? kStrikeOut : 0)));
    b.U16(FontColor(font.color));
    // Weight is written as 700 or 400 only; the reader below counts any weight of 600 or more as
    // bold.
    b.U16(font.bold ? kBoldWeight : kNormalWeight);
    b.U16(static_cast<uint16_t>(font.script));
    b.U8(static_cast<uint8_t>(font.underline));
    b.U8(0);  // family
    b.U8(0);  // character set
    b.U8(0);
    PutString8(b, std::u16string_view(font.name).substr(0, kMaxFontNameLength));
    out.End();
}

FontRecord ReadFont(RecordCursor& in, const FilePalette& palette) {
    FontRecord font;
    const uint16_t height = in.U16();
    const uint16_t flags = in.U16();
    const uint16_t color = in.U16();
    const uint16_t weight = in.U16();
    const uint16_t script = in.U16();
    const uint8_t underline = in.U8();
    in.Skip(3);
    std::u16string name = in.String8();
    // Heights are rounded to the nearest point: 230 twips gives (230 + 10) / 20 = 12 and 229 gives
    // 11.
    font.size = std::clamp((height + 10) / 20, kMinFontSize, kMaxFontSize);
    font.italic = (flags & kItalic) != 0;
    font.strikeOut = (flags & kStrikeOut) != 0;
    // Boldness comes from the weight alone; flag bit 0 is not read.
    font.bold = weight >= 600;
    font.color = palette.ToModel(color, Color::Auto);
    // Script codes above 2 fall back to Normal rather than producing an out-of-range enum value.
    font.script = script <= 2 ? static_cast<Script>(script) : Script::Normal;
    const auto uls = static_cast<Underline>(underline);
    font.underline = IsValidUnderline(uls) ? uls : Underline::Single;
    // An empty name in the file leaves the FontRecord's default name.
    if (!name.empty()) font.name = std::move(name);
    return font;
}

}  // namespace kit::xls

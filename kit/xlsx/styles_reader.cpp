/*
 * Reads a <styleSheet> into the book's style tables. The palette and the number format map come
 * first, because fonts, fills and borders need the palette and cell formats need the mapped ids.
 * Fonts, fills and borders are read into local tables. Each cellXfs entry is then resolved into a
 * complete FormatRecord that copies its fill and border values. The font and format counts are
 * checked before those entries are read, so an oversized part throws before the book is touched;
 * the new tables replace the old ones in one call at the end.
 */
#include "xlsx/styles_part.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "model/book.h"
#include "model/number_formats.h"
#include "model/style_tables.h"
#include "model/style_values.h"
#include "xlsx/package_error.h"
#include "xlsx/styles_colors.h"
#include "xlsx/styles_entries.h"
#include "xlsx/styles_names.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {
namespace {

// An element like <b/> or <b val="0"/>: present means on unless its val says otherwise.
bool FlagElement(const pugi::xml_node& parent, std::string_view name) {
    // An absent element reads as off and one present without val reads as on, so <b/> is bold and
    // <b val="0"/> is not.
    const pugi::xml_node element = Child(parent, name);
    return element && AttrBool(element, "val", true);
}

std::string_view Value(const pugi::xml_node& element, std::string_view attribute) {
    return Attribute(element, attribute).value();
}

// This only counts the children, so a limit can be checked before any entry is parsed.
size_t CountChildren(const pugi::xml_node& parent, std::string_view name) {
    size_t count = 0;
    for ([[maybe_unused]] pugi::xml_node child : Children(parent, name)) ++count;
    return count;
}

void CheckCount(size_t count, size_t limit, const char* what) {
    if (count > limit) {
        throw PackageError("the styles part holds " + std::to_string(count) + " " + what +
                           ", more than the " + std::to_string(limit) + " a workbook can hold");
    }
}

// A file's number format ids mapped to the book's: custom formats get the book's ids from 164 up.
class NumFormatMap {
  public:
    // Each numFmt that has a numFmtId is mapped, and one without an id is skipped. A code that
    // just spells out the built-in format of the same id keeps that id instead of becoming a
    // custom format. The clamp keeps huge or negative ids inside int range for the built-in
    // lookup.
    NumFormatMap(const pugi::xml_node& styleSheet, CustomNumFormats& numFormats) {
        for (pugi::xml_node numFmt : Children(Child(styleSheet, "numFmts"), "numFmt")) {
            const auto id = AttrInt(numFmt, "numFmtId");
            if (!id) continue;
            const std::u16string code = DecodeText(Value(numFmt, "formatCode"));
            const char* builtIn =
                BuiltInNumFormatCode(static_cast<int>(std::clamp<int64_t>(*id, -1, 0xFFFF)));
            if (builtIn && FindBuiltInNumFormat(code) == *id) continue;  // a built-in spelled out
            // An id defined twice maps to the result of its last definition, since the map entry
            // is overwritten.
            std::string error;
            // A code the model cannot hold (empty, too long) shows as General.
            fileToBook_[*id] = numFormats.Add(code, &error).value_or(0);
        }
    }

    // Ids the file defines win over built-ins, so a file that redefines id 14 gets its own code;
    // an absent numFmtId is General. For example, id 30 not defined by the file stays 30 if the
    // model knows it as built-in, and otherwise becomes the date format.
    int32_t Map(std::optional<int64_t> fileId) const {
        if (!fileId) return 0;
        if (auto it = fileToBook_.find(*fileId); it != fileToBook_.end()) return it->second;
        const int64_t id = *fileId;
        if (id >= 0 && id < 164 && IsBuiltInNumFormat(static_cast<int>(id))) return static_cast<int32_t>(id);
        // Locale-specific built-in dates (27-36 and 50-58 in East Asian versions) show as the date
        // format; any other id the file does not define shows as General.
        if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return static_cast<int32_t>(NumFormat::Date);
        return 0;
    }

  private:
    std::map<int64_t, int32_t> fileToBook_;
};

// Starts from FontRecord's defaults. A name longer than kMaxFontNameLength is cut, and an empty
// one keeps the default. sz is rounded and then clamped to the size limits, so 10.5 becomes 11.
FontRecord ReadFont(const pugi::xml_node& font, const FilePalette& palette) {
    FontRecord record;
    if (const pugi::xml_node name = Child(font, "name")) {
        std::u16string text = DecodeText(Value(name, "val"));
        if (text.size() > kMaxFontNameLength) text.resize(kMaxFontNameLength);
        if (!text.empty()) record.name = std::move(text);
    }
    if (const auto size = AttrDouble(Child(font, "sz"), "val"); size && std::isfinite(*size)) {
        record.size = static_cast<int32_t>(std::clamp<double>(std::round(*size), kMinFontSize, kMaxFontSize));
    }
    record.bold = FlagElement(font, "b");
    record.italic = FlagElement(font, "i");
    record.strikeOut = FlagElement(font, "strike");
    if (const pugi::xml_node u = Child(font, "u")) {
        const std::string_view val = Value(u, "val");
        // <u/> without val, or with a val not recognised, is a single underline; val="none" gives
        // no underline.
        record.underline =
            val.empty() ? Underline::Single : UnderlineFromName(val).value_or(Underline::Single);
    }
    const std::string_view vertAlign = Value(Child(font, "vertAlign"), "val");
    if (vertAlign == "superscript")
        record.script = Script::Super;
    else if (vertAlign == "subscript")
        record.script = Script::Sub;
    // Black stands in when <color> is missing or unusable, matching what the writer leaves out.
    record.color = ReadColor(Child(font, "color"), palette, Color::Black);
    return record;
}

Fill ReadFill(const pugi::xml_node& fill, const FilePalette& palette) {
    Fill out;
    if (const pugi::xml_node pattern = Child(fill, "patternFill")) {
        // An unknown or absent patternType reads as no pattern, but its colours are still read.
        out.pattern = FillPatternFromName(Value(pattern, "patternType")).value_or(FillPattern::None);
        out.foreground = ReadColor(Child(pattern, "fgColor"), palette, Color::DefaultForeground);
        out.background = ReadColor(Child(pattern, "bgColor"), palette, Color::DefaultBackground);
    } else if (const pugi::xml_node gradient = Child(fill, "gradientFill")) {
        // The model has no gradients: the nearest is a solid fill of the gradient's first colour.
        out.pattern = FillPattern::Solid;
        // Only the first stop's colour is used. Without a stop, ReadColor gets no element and
        // returns the default foreground.
        out.foreground =
            ReadColor(Child(Child(gradient, "stop"), "color"), palette, Color::DefaultForeground);
    }
    return out;
}

BorderLine ReadBorderLine(const pugi::xml_node& side, const FilePalette& palette) {
    BorderLine line;
    // A missing side is no line. A side whose style is unknown reads as None but keeps its colour.
    if (!side) return line;
    line.style = BorderStyleFromName(Value(side, "style")).value_or(BorderStyle::None);
    line.color = ReadColor(Child(side, "color"), palette, Color::Black);
    return line;
}

Border ReadBorder(const pugi::xml_node& border, const FilePalette& palette) {
    Border out;
    // start and end are the names of left and right in some writers.
    pugi::xml_node left = Child(border, "left"), right = Child(border, "right");
    // left and right win over start and end when both spellings are present.
    out.left = ReadBorderLine(left ? left : Child(border, "start"), palette);
    out.right = ReadBorderLine(right ? right : Child(border, "end"), palette);
    out.top = ReadBorderLine(Child(border, "top"), palette);
    out.bottom = ReadBorderLine(Child(border, "bottom"), palette);
    out.diagonalLine = ReadBorderLine(Child(border, "diagonal"), palette);
    const bool up = AttrBool(border, "diagonalUp", false), down = AttrBool(border, "diagonalDown", false);
    // Both flags set give Both; neither gives None.
    out.diagonal = up && down ? BorderDiagonal::Both
                   : up       ? BorderDiagonal::Up
                   : down     ? BorderDiagonal::Down
                              : BorderDiagonal::None;
    return out;
}

// The entry an xf names; entry 0 when the index is missing or out of range, and the default entry
// when the part has no such table. Returned by value: the default is a temporary of the caller.
template <typename T>
T EntryOr0(const std::vector<T>& entries, std::optional<int64_t> index) {
    if (entries.empty()) return T{};
    // With three fills, for example, fillId="5" or fillId="-1" gives fill 0.
    if (!index || *index < 0 || static_cast<uint64_t>(*index) >= entries.size()) return entries[0];
    return entries[static_cast<size_t>(*index)];
}

// The font stays an index into the book's font table and is only range-checked, while the fill and
// border values are copied into the record. Without <alignment> or <protection>, FormatRecord's
// defaults stand.
FormatRecord ReadCellFormat(const pugi::xml_node& xf, const NumFormatMap& numFormats, size_t fontCount,
                            const std::vector<Fill>& fills, const std::vector<Border>& borders,
                            FileKind kind) {
    FormatRecord f;
    f.numFormat = numFormats.Map(AttrInt(xf, "numFmtId"));
    const auto fontId = AttrInt(xf, "fontId");
    f.font = fontId && *fontId >= 0 && static_cast<uint64_t>(*fontId) < fontCount
                 ? static_cast<uint32_t>(*fontId)
                 : 0;

    const Fill fill = EntryOr0(fills, AttrInt(xf, "fillId"));
    f.fillPattern = fill.pattern;
    f.patternForeground = fill.foreground;
    f.patternBackground = fill.background;

    const Border border = EntryOr0(borders, AttrInt(xf, "borderId"));
    f.left = border.left;
    f.right = border.right;
    f.top = border.top;
    f.bottom = border.bottom;
    f.diagonalLine = border.diagonalLine;
    f.diagonal = border.diagonal;

    if (const pugi::xml_node alignment = Child(xf, "alignment")) {
        f.alignH = AlignHFromName(Value(alignment, "horizontal")).value_or(AlignH::General);
        f.alignV = AlignVFromName(Value(alignment, "vertical")).value_or(AlignV::Bottom);
        const auto rotation = AttrInt(alignment, "textRotation");
        // Only the validity test sees the clamped value; the clamp keeps the int32_t cast from
        // overflowing on huge input, and a rejected rotation reads as 0.
        f.rotation =
            rotation && IsValidRotation(static_cast<int32_t>(std::clamp<int64_t>(*rotation, -1, 256)))
                ? static_cast<int32_t>(*rotation)
                : 0;
        f.wrap = AttrBool(alignment, "wrapText", false);
        // The indent is clamped to 0..MaxIndent(kind), so a negative indent becomes 0 and one
        // above the limit becomes the kind's maximum.
        f.indent = static_cast<int32_t>(
            std::clamp<int64_t>(AttrInt(alignment, "indent").value_or(0), 0, MaxIndent(kind)));
        f.shrinkToFit = AttrBool(alignment, "shrinkToFit", false);
    }
    if (const pugi::xml_node protection = Child(xf, "protection")) {
        // A <protection> without a locked attribute leaves the cell locked.
        f.locked = AttrBool(protection, "locked", true);
        f.hidden = AttrBool(protection, "hidden", false);
    }
    return f;
}

}  // namespace

void ReadStylesPart(const pugi::xml_node& styleSheet, Book& book, std::vector<uint32_t>& xfMap) {
    // Cleared first, so xfMap holds only this part's entries and is empty if a count check throws.
    xfMap.clear();
    const FileKind kind = book.fileKind();
    const FilePalette palette(styleSheet);

    // Custom number formats go into a local table, filled by NumFormatMap's constructor, and reach
    // the book only with the other tables.
    CustomNumFormats customNumFormats;
    const NumFormatMap numFormats(styleSheet, customNumFormats);

    const pugi::xml_node fontsNode = Child(styleSheet, "fonts");
    CheckCount(CountChildren(fontsNode, "font"), MaxFonts(kind), "fonts");
    std::vector<FontRecord> fonts;
    for (pugi::xml_node font : Children(fontsNode, "font")) fonts.push_back(ReadFont(font, palette));

    // Fills and borders have no count check, because they end up copied into formats rather than
    // kept as tables of the book.
    std::vector<Fill> fills;
    for (pugi::xml_node fill : Children(Child(styleSheet, "fills"), "fill"))
        fills.push_back(ReadFill(fill, palette));
    std::vector<Border> borders;
    for (pugi::xml_node border : Children(Child(styleSheet, "borders"), "border")) {
        borders.push_back(ReadBorder(border, palette));
    }

    const pugi::xml_node cellXfs = Child(styleSheet, "cellXfs");
    CheckCount(CountChildren(cellXfs, "xf"), MaxFormats(kind), "cell formats");
    std::vector<FormatRecord> formats;
    for (pugi::xml_node xf : Children(cellXfs, "xf")) {
        // Each cellXfs entry becomes its own book format and equal entries are not merged, so
        // xfMap[N] is N.
        xfMap.push_back(static_cast<uint32_t>(formats.size()));
        formats.push_back(ReadCellFormat(xf, numFormats, fonts.size(), fills, borders, kind));
    }

    book.styles().ReplaceTables(std::move(formats), std::move(fonts), std::move(customNumFormats));
}

}  // namespace kit::xlsx

/*
 * Writes the book's style tables as a <styleSheet> document. Fonts, custom number formats and cell
 * formats go out one for one in the book's order. Fills and borders, which the book keeps inside
 * each format, are first gathered into tables of distinct entries, because each xf names them by
 * index. The sections are written in this order: numFmts, fonts, fills, borders, cellStyleXfs,
 * cellXfs, cellStyles.
 */
#include "xlsx/styles_part.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "model/book.h"
#include "model/colors.h"
#include "model/style_tables.h"
#include "xlsx/styles_entries.h"
#include "xlsx/styles_names.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {
namespace {

Fill FillOf(const FormatRecord& f) {
    return Fill{f.fillPattern, f.patternForeground, f.patternBackground};
}

Border BorderOf(const FormatRecord& f) {
    return Border{f.left, f.right, f.top, f.bottom, f.diagonalLine, f.diagonal};
}

// One list of distinct entries in the order first used, with the index of each format's entry.
template <typename Entry>
class Distinct {
  public:
    // The fixed entries take indices 0, 1, ... in the given order before any format is seen, and a
    // format whose entry equals one of them reuses that index.
    explicit Distinct(std::vector<Entry> fixed) {
        for (const Entry& e : fixed) Index(e);
    }
    uint32_t Index(const Entry& e) {
        // try_emplace inserts only when the key is new, giving it the next free index. For
        // example, after none and gray125, a first solid red fill gets 2 and every later equal
        // fill gets 2 too.
        auto [it, added] = index_.try_emplace(e.Key(), static_cast<uint32_t>(entries_.size()));
        if (added) entries_.push_back(e);
        return it->second;
    }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::map<decltype(std::declval<Entry>().Key()), uint32_t> index_;
};

// <name indexed="10"/>, <name rgb="FFRRGGBB"/> or <name auto="1"/>.
void WriteColor(XmlWriter& out, std::string_view element, Color color) {
    const auto value = static_cast<int32_t>(color);
    out.Open(element);
    // RGB values are tested first; of the rest, only the automatic value gets auto="1", and any
    // other value goes out as its palette index.
    if (IsRgbColor(value)) {
        char argb[9];
        // Nine bytes hold "FF" and six zero-padded hex digits plus the terminator. The alpha byte
        // is always FF, which ParseRgbHex drops on reading.
        std::snprintf(argb, sizeof argb, "FF%06X", static_cast<unsigned>(value & 0xFFFFFF));
        out.Attr("rgb", std::string_view(argb));
    } else if (value == kColorAuto) {
        out.Attr("auto", "1");
    } else {
        out.Attr("indexed", value);
    }
    out.Close();
}

void EmptyElement(XmlWriter& out, std::string_view name) {
    out.Open(name);
    out.Close();
}

void WriteNumFormats(const CustomNumFormats& numFormats, XmlWriter& out) {
    // Without custom formats no numFmts element is written. Custom format i gets id
    // kFirstCustomNumFormatId + i, and xf entries write f.numFormat as it is, so the book's ids
    // must follow that numbering.
    if (numFormats.size() == 0) return;
    out.Open("numFmts");
    out.Attr("count", static_cast<int64_t>(numFormats.size()));
    for (size_t i = 0; i < numFormats.size(); ++i) {
        out.Open("numFmt");
        out.Attr("numFmtId", static_cast<int64_t>(kFirstCustomNumFormatId + i));
        out.Attr("formatCode", std::u16string_view(numFormats.codes()[i]));
        out.Close();
    }
    out.Close();
}

// Child order is b, i, strike, u, vertAlign, sz, color, name. A single underline is written as
// <u/> with no val, which the reader reads back as single.
void WriteFont(const FontRecord& font, XmlWriter& out) {
    out.Open("font");
    if (font.bold) EmptyElement(out, "b");
    if (font.italic) EmptyElement(out, "i");
    if (font.strikeOut) EmptyElement(out, "strike");
    if (font.underline != Underline::None) {
        out.Open("u");
        if (font.underline != Underline::Single) out.Attr("val", UnderlineName(font.underline));
        out.Close();
    }
    if (font.script != Script::Normal) {
        out.Open("vertAlign");
        out.Attr("val", font.script == Script::Super ? "superscript" : "subscript");
        out.Close();
    }
    out.Open("sz");
    out.Attr("val", font.size);
    out.Close();
    // Black is left out because the reader's fallback for a font colour is Black.
    if (font.color != Color::Black) WriteColor(out, "color", font.color);
    out.Open("name");
    out.Attr("val", std::u16string_view(font.name));
    out.Close();
    out.Close();
}

void WriteFill(const Fill& fill, XmlWriter& out) {
    out.Open("fill");
    out.Open("patternFill");
    out.Attr("patternType", FillPatternName(fill.pattern));
    // Default colours are left out; the reader's fallbacks give the same defaults back.
    if (fill.foreground != Color::DefaultForeground) WriteColor(out, "fgColor", fill.foreground);
    if (fill.background != Color::DefaultBackground) WriteColor(out, "bgColor", fill.background);
    out.Close();
    out.Close();
}

void WriteBorderLine(std::string_view side, const BorderLine& line, XmlWriter& out) {
    out.Open(side);
    // Every side is written, even an empty one as a bare element. The style attribute is left out
    // for None and the colour for Black, which are the reader's defaults.
    if (line.style != BorderStyle::None) out.Attr("style", BorderStyleName(line.style));
    if (line.color != Color::Black) WriteColor(out, "color", line.color);
    out.Close();
}

void WriteBorder(const Border& border, XmlWriter& out) {
    out.Open("border");
    if (border.diagonal == BorderDiagonal::Up || border.diagonal == BorderDiagonal::Both)
        out.Attr("diagonalUp", "1");
    if (border.diagonal == BorderDiagonal::Down || border.diagonal == BorderDiagonal::Both) {
        out.Attr("diagonalDown", "1");
    }
    WriteBorderLine("left", border.left, out);
    WriteBorderLine("right", border.right, out);
    WriteBorderLine("top", border.top, out);
    WriteBorderLine("bottom", border.bottom, out);
    WriteBorderLine("diagonal", border.diagonalLine, out);
    out.Close();
}

// These defaults must match what the reader assumes when <alignment> is missing, since a format
// without this element reads back with those values.
bool HasAlignment(const FormatRecord& f) {
    return f.alignH != AlignH::General || f.alignV != AlignV::Bottom || f.wrap || f.rotation != 0 ||
           f.indent != 0 || f.shrinkToFit;
}

bool HasProtection(const FormatRecord& f) {
    // Locked and not hidden is what the reader assumes without <protection>, so only other
    // combinations need the element.
    return !f.locked || f.hidden;
}

// Every xf points to cell style format 0. The apply flags are set only for parts that differ from
// entry 0 or the defaults.
void WriteCellFormat(const FormatRecord& f, uint32_t fillId, uint32_t borderId, XmlWriter& out) {
    out.Open("xf");
    out.Attr("numFmtId", f.numFormat);
    out.Attr("fontId", f.font);
    out.Attr("fillId", fillId);
    out.Attr("borderId", borderId);
    out.Attr("xfId", 0);
    if (f.numFormat != 0) out.Attr("applyNumberFormat", "1");
    if (f.font != 0) out.Attr("applyFont", "1");
    if (fillId != 0) out.Attr("applyFill", "1");
    if (borderId != 0) out.Attr("applyBorder", "1");
    if (HasAlignment(f)) out.Attr("applyAlignment", "1");
    if (HasProtection(f)) out.Attr("applyProtection", "1");
    if (HasAlignment(f)) {
        out.Open("alignment");
        if (f.alignH != AlignH::General) out.Attr("horizontal", AlignHName(f.alignH));
        if (f.alignV != AlignV::Bottom) out.Attr("vertical", AlignVName(f.alignV));
        if (f.rotation != 0) out.Attr("textRotation", f.rotation);
        if (f.wrap) out.Attr("wrapText", "1");
        if (f.indent != 0) out.Attr("indent", f.indent);
        if (f.shrinkToFit) out.Attr("shrinkToFit", "1");
        out.Close();
    }
    if (HasProtection(f)) {
        out.Open("protection");
        if (!f.locked) out.Attr("locked", "0");
        if (f.hidden) out.Attr("hidden", "1");
        out.Close();
    }
    out.Close();
}

}  // namespace

void WriteStylesPart(const Book& book, XmlWriter& out) {
    const StyleTables& styles = book.styles();

    // Fill 0 and 1 are fixed by convention (spreadsheet programs expect "none" and "gray125" there);
    // border 0 is the empty border.
    Distinct<Fill> fills({Fill{}, Fill{FillPattern::Gray12P5}});
    Distinct<Border> borders({Border{}});
    // Fill and border indices are resolved for all formats up front, because the fills and borders
    // tables must be complete and written before cellXfs.
    std::vector<std::pair<uint32_t, uint32_t>> fillAndBorder;
    fillAndBorder.reserve(styles.FormatCount());
    for (uint32_t i = 0; i < styles.FormatCount(); ++i) {
        const FormatRecord& f = styles.FormatAt(i);
        fillAndBorder.emplace_back(fills.Index(FillOf(f)), borders.Index(BorderOf(f)));
    }

    out.Declaration();
    out.Open("styleSheet");
    out.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    WriteNumFormats(styles.numFormats(), out);

    out.Open("fonts");
    out.Attr("count", static_cast<int64_t>(styles.FontCount()));
    for (uint32_t i = 0; i < styles.FontCount(); ++i) WriteFont(styles.FontAt(i), out);
    out.Close();

    out.Open("fills");
    out.Attr("count", static_cast<int64_t>(fills.entries().size()));
    for (const Fill& fill : fills.entries()) WriteFill(fill, out);
    out.Close();

    out.Open("borders");
    out.Attr("count", static_cast<int64_t>(borders.entries().size()));
    for (const Border& border : borders.entries()) WriteBorder(border, out);
    out.Close();

    out.Open("cellStyleXfs");
    // A single cell style format with all ids 0 backs the Normal style, and every cellXfs entry's
    // xfId="0" refers to it.
    out.Attr("count", 1);
    out.Open("xf");
    out.Attr("numFmtId", 0);
    out.Attr("fontId", 0);
    out.Attr("fillId", 0);
    out.Attr("borderId", 0);
    out.Close();
    out.Close();

    out.Open("cellXfs");
    // Formats go out in the book's order, so the book's format N is cellXfs entry N.
    out.Attr("count", static_cast<int64_t>(styles.FormatCount()));
    for (uint32_t i = 0; i < styles.FormatCount(); ++i) {
        WriteCellFormat(styles.FormatAt(i), fillAndBorder[i].first, fillAndBorder[i].second, out);
    }
    out.Close();

    out.Open("cellStyles");
    out.Attr("count", 1);
    out.Open("cellStyle");
    out.Attr("name", "Normal");
    out.Attr("xfId", 0);
    out.Attr("builtinId", 0);
    out.Close();
    out.Close();

    out.Close();  // styleSheet
}

}  // namespace kit::xlsx

// The print area and titles as reserved defined names: their definitions made and parsed.
#include "model/print_names.h"

#include <vector>

#include "formula/formula.h"
#include "model/cell_ref.h"

namespace kit {

namespace {

// Widens each byte unchanged, so it is right only for ASCII text such as the letters, digits, "$"
// and ":" built here.
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string AbsoluteCell(uint32_t row, uint32_t col) {
    // Rows are zero-based, so row 9 is written as "10".
    return "$" + ColumnLetters(static_cast<int32_t>(col)) + "$" + std::to_string(row + 1);
}

std::u16string Prefix(std::u16string_view sheetName) {
    return formula::QuoteSheetName(sheetName) + u"!";
}

// Splits at commas outside quoted sheet names.
std::vector<std::u16string_view> Pieces(std::u16string_view text) {
    // The quote state flips on every apostrophe, so a doubled apostrophe inside a quoted name
    // flips twice and leaves it unchanged. "'a,b'!$A$1,S!$B$2" gives two pieces. Empty text gives
    // one empty piece, which ParseRange rejects for lacking a '!'.
    std::vector<std::u16string_view> pieces;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\'') quoted = !quoted;
        if (text[i] == u',' && !quoted) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// "$A$1:$C$9" (or one cell), "$1:$3" (whole rows) or "$A:$B" (whole columns), after the sheet.
struct ParsedRange {
    enum Kind { Cells, Rows, Cols } kind = Cells;
    CellRange range;
};

// A row number 1..kMaxRows, digits only.
std::optional<int32_t> RowNumber(std::string_view text) {
    // At most 7 digits keeps the running value small before the kMaxRows test. The result is
    // zero-based, so "3" gives 2.
    if (text.empty() || text.size() > 7) return std::nullopt;
    int64_t row = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + (c - '0');
    }
    if (row < 1 || row > kMaxRows) return std::nullopt;
    return static_cast<int32_t>(row - 1);
}

std::optional<ParsedRange> ParseRange(std::u16string_view piece) {
    // The last '!' is taken, so one inside a quoted sheet name before it is passed over.
    const size_t bang = piece.rfind(u'!');
    if (bang == std::u16string_view::npos) return std::nullopt;
    std::string bare;
    // Dropping every '$' makes absolute and relative forms parse alike. Any non-ASCII character
    // fails the piece.
    for (char16_t c : piece.substr(bang + 1)) {
        if (c > 0x7F) return std::nullopt;
        if (c != u'$') bare += static_cast<char>(c);
    }
    const size_t colon = bare.find(':');
    const std::string first = bare.substr(0, colon);
    // With no colon, last repeats first, so "$B$2" becomes the one-cell range B2:B2.
    const std::string last = colon == std::string::npos ? first : bare.substr(colon + 1);
    ParsedRange parsed;
    // The first kind that parses `first` decides the range's kind, and `last` must parse as that
    // same kind.
    if (std::optional<CellRef> a = ParseCellRef(first)) {
        std::optional<CellRef> b = ParseCellRef(last);
        if (!b) return std::nullopt;
        parsed.range = CellRange{static_cast<uint32_t>(a->row), static_cast<uint32_t>(b->row),
                                 static_cast<uint32_t>(a->col), static_cast<uint32_t>(b->col)};
    } else if (std::optional<int32_t> a = RowNumber(first)) {
        std::optional<int32_t> b = RowNumber(last);
        if (!b) return std::nullopt;
        parsed.kind = ParsedRange::Rows;
        parsed.range.rowFirst = static_cast<uint32_t>(*a);
        parsed.range.rowLast = static_cast<uint32_t>(*b);
    } else if (std::optional<int32_t> a = ParseColumnLetters(first)) {
        std::optional<int32_t> b = ParseColumnLetters(last);
        if (!b) return std::nullopt;
        parsed.kind = ParsedRange::Cols;
        parsed.range.colFirst = static_cast<uint32_t>(*a);
        parsed.range.colLast = static_cast<uint32_t>(*b);
    } else {
        return std::nullopt;
    }
    // Reversed ranges such as "$3:$1" are rejected, so later code can rely on first not exceeding
    // last.
    if (parsed.range.rowFirst > parsed.range.rowLast || parsed.range.colFirst > parsed.range.colLast)
        return std::nullopt;
    return parsed;
}

bool InGrid(const SheetPrintRanges& ranges, GridLimits grid) {
    // Only last indices are tested, since ParseRange already ensured first ≤ last. Indices are
    // zero-based, so a last equal to the limit is already outside.
    const auto spanFits = [](const std::optional<LineSpan>& span, uint32_t limit) {
        return !span || span->last < limit;
    };
    if (ranges.area && (ranges.area->rowLast >= grid.rows || ranges.area->colLast >= grid.columns))
        return false;
    return spanFits(ranges.repeatRows, grid.rows) && spanFits(ranges.repeatCols, grid.columns);
}

void StoreOne(DefinedNames& names, const Sheet& sheet, ReservedName kind, bool wanted,
              std::u16string definition) {
    if (!wanted) {
        names.RemoveReserved(sheet, kind);
        return;
    }
    const DefinedName* existing = names.FindReserved(sheet, kind);
    // The hidden flag is read before SetReserved replaces the name, so it carries over to the new
    // definition.
    const bool hidden = existing && existing->hidden;
    names.SetReserved(sheet, kind, std::move(definition), hidden);
}

}  // namespace

std::u16string PrintAreaDefinition(std::u16string_view sheetName, const CellRange& area) {
    return Prefix(sheetName) +
           Ascii(AbsoluteCell(area.rowFirst, area.colFirst) + ":" + AbsoluteCell(area.rowLast, area.colLast));
}

std::u16string PrintTitlesDefinition(std::u16string_view sheetName, const SheetPrintRanges& ranges) {
    std::u16string text;
    // Columns are written before rows, joined by a comma. Each part carries its own sheet prefix
    // so ParseRange can read each piece alone.
    if (ranges.repeatCols) {
        text +=
            Prefix(sheetName) + Ascii("$" + ColumnLetters(static_cast<int32_t>(ranges.repeatCols->first)) +
                                      ":$" + ColumnLetters(static_cast<int32_t>(ranges.repeatCols->last)));
    }
    if (ranges.repeatRows) {
        if (!text.empty()) text += u",";
        text += Prefix(sheetName) + Ascii("$" + std::to_string(ranges.repeatRows->first + 1) + ":$" +
                                          std::to_string(ranges.repeatRows->last + 1));
    }
    return text;
}

bool ParsePrintDefinition(std::u16string_view definition, bool titles, GridLimits grid,
                          SheetPrintRanges& ranges) {
    // Work happens on a copy, so a failure partway leaves `ranges` untouched. A later piece of the
    // same kind overwrites an earlier one.
    SheetPrintRanges parsed = ranges;
    for (std::u16string_view piece : Pieces(definition)) {
        std::optional<ParsedRange> range = ParseRange(piece);
        if (!range) return false;
        if (!titles) {
            // An area takes only cell ranges, and titles take only whole rows or columns. Any
            // other kind fails the whole definition.
            if (range->kind != ParsedRange::Cells) return false;
            parsed.area = range->range;
        } else if (range->kind == ParsedRange::Rows) {
            parsed.repeatRows = LineSpan{range->range.rowFirst, range->range.rowLast};
        } else if (range->kind == ParsedRange::Cols) {
            parsed.repeatCols = LineSpan{range->range.colFirst, range->range.colLast};
        } else {
            return false;
        }
    }
    if (!InGrid(parsed, grid)) return false;
    ranges = parsed;
    return true;
}

SheetPrintRanges PrintRangesOf(const DefinedNames& names, const Sheet& sheet, GridLimits grid) {
    SheetPrintRanges ranges;
    // Parse results are ignored: a failed parse leaves `ranges` as it was, so that part stays
    // unset. The titles parse copies the area already found and keeps it.
    if (const DefinedName* area = names.FindReserved(sheet, ReservedName::PrintArea))
        ParsePrintDefinition(area->definition, false, grid, ranges);
    if (const DefinedName* titles = names.FindReserved(sheet, ReservedName::PrintTitles))
        ParsePrintDefinition(titles->definition, true, grid, ranges);
    return ranges;
}

void StorePrintArea(DefinedNames& names, const Sheet& sheet, std::u16string_view sheetName,
                    const SheetPrintRanges& ranges) {
    // The empty definition for an unset area is never stored, because StoreOne removes the name
    // instead.
    StoreOne(names, sheet, ReservedName::PrintArea, ranges.area.has_value(),
             ranges.area ? PrintAreaDefinition(sheetName, *ranges.area) : std::u16string());
}

void StorePrintTitles(DefinedNames& names, const Sheet& sheet, std::u16string_view sheetName,
                      const SheetPrintRanges& ranges) {
    const bool titles = ranges.repeatRows || ranges.repeatCols;
    StoreOne(names, sheet, ReservedName::PrintTitles, titles,
             titles ? PrintTitlesDefinition(sheetName, ranges) : std::u16string());
}

}  // namespace kit

/*
 * Converts each sheet's print area and print titles to and from the reserved defined names
 * _xlnm.Print_Area and _xlnm.Print_Titles. Writing builds absolute A1 text with a quoted sheet
 * prefix. Reading finds the sheet by localSheetId, splits the text at unquoted commas and parses
 * each piece as cells, whole rows or whole columns. The pieces are merged into a copy of the
 * sheet's ranges, which replaces them only if every piece parses and the result fits the book's
 * grid.
 */
#include "xlsx/workbook_print_names.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "formula/sheet_names.h"
#include "model/book.h"
#include "model/cell_ref.h"
#include "model/sheet.h"
#include "model/text_codec.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

// Widens each byte, which is correct only for the ASCII text built from cell and row references
// here.
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// row is zero-based, so row 8 is written as 9.
std::string AbsoluteCell(uint32_t row, uint32_t col) {
    return "$" + ColumnLetters(static_cast<int32_t>(col)) + "$" + std::to_string(row + 1);
}

std::u16string Prefix(std::u16string_view sheetName) {
    return formula::QuoteSheetName(sheetName) + u"!";
}

// Splits at commas outside quoted sheet names.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        if (text[i] == ',' && !quoted) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// "$A$1:$C$9" (or one cell), "$1:$3" (whole rows) or "$A:$B" (whole columns), without the sheet.
struct ParsedRange {
    enum Kind { Cells, Rows, Cols } kind = Cells;
    CellRange range;
};

std::optional<int32_t> RowNumber(std::string_view text) {
    std::optional<int64_t> row = ParseInt(text);
    // Accepts 1..kMaxRows and returns it zero-based, so "3" gives 2.
    if (!row || *row < 1 || *row > kMaxRows) return std::nullopt;
    return static_cast<int32_t>(*row - 1);
}

std::optional<ParsedRange> ParseRange(std::string_view piece) {
    // The sheet name is ignored, because localSheetId picks the sheet. The last '!' is used, so a
    // '!' inside a quoted name does not split early.
    const size_t bang = piece.rfind('!');
    if (bang == std::string_view::npos) return std::nullopt;
    std::string bare;
    for (char c : piece.substr(bang + 1))
        if (c != '$') bare += c;
    const size_t colon = bare.find(':');
    const std::string first = bare.substr(0, colon);
    // Without a colon both ends are the same, so "A1" is a one-cell range.
    const std::string last = colon == std::string::npos ? first : bare.substr(colon + 1);
    ParsedRange parsed;
    // A cell reference is tried before a row number, and a row number before column letters. For
    // example, "$1:$3" is not a cell, so it parses as rows 0..2.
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
    // Reversed ends are refused, for example "$3:$1". A mixed piece such as "A1:3" already failed
    // above.
    if (parsed.range.rowFirst > parsed.range.rowLast || parsed.range.colFirst > parsed.range.colLast)
        return std::nullopt;
    return parsed;
}

}  // namespace

std::u16string PrintAreaText(std::u16string_view sheetName, const CellRange& area) {
    return Prefix(sheetName) +
           Ascii(AbsoluteCell(area.rowFirst, area.colFirst) + ":" + AbsoluteCell(area.rowLast, area.colLast));
}

std::u16string PrintTitlesText(std::u16string_view sheetName, const SheetPrintRanges& ranges) {
    std::u16string text;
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

// Works on a copy, so a bad piece leaves ranges unchanged. With several valid pieces of one kind,
// the last one wins; a cell piece in titles rejects the whole text.
bool ParsePrintNameText(std::string_view text, bool titles, SheetPrintRanges& ranges) {
    SheetPrintRanges parsed = ranges;
    for (std::string_view piece : Pieces(text)) {
        std::optional<ParsedRange> range = ParseRange(piece);
        if (!range) return false;
        if (!titles) {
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
    ranges = parsed;
    return true;
}

void WritePrintNames(XmlWriter& xml, const Book& book) {
    bool opened = false;
    // <definedNames> opens on the first name, so nothing is written when no sheet has print
    // settings. The caller must not have it open already.
    const auto name = [&](const char* reserved, size_t index, const std::u16string& text) {
        if (!opened) xml.Open("definedNames");
        opened = true;
        xml.Open("definedName");
        xml.Attr("name", reserved);
        xml.Attr("localSheetId", static_cast<int64_t>(index));
        xml.Text(std::u16string_view(text));
        xml.Close();
    };
    // Names in the order spreadsheet programs sort them: by name, then by sheet.
    for (size_t i = 0; i < book.sheets().size(); ++i) {
        const Sheet& sheet = *book.sheets()[i];
        if (sheet.content().printRanges.area)
            name("_xlnm.Print_Area", i, PrintAreaText(sheet.name(), *sheet.content().printRanges.area));
    }
    for (size_t i = 0; i < book.sheets().size(); ++i) {
        const Sheet& sheet = *book.sheets()[i];
        const SheetPrintRanges& ranges = sheet.content().printRanges;
        if (ranges.repeatRows || ranges.repeatCols)
            name("_xlnm.Print_Titles", i, PrintTitlesText(sheet.name(), ranges));
    }
    if (opened) xml.Close();
}

void ReadPrintNames(const pugi::xml_node& workbook, Book& book) {
    const GridLimits grid = book.limits();
    // Only the two reserved print names are handled here; every other defined name is passed over.
    for (pugi::xml_node node : Children(Child(workbook, "definedNames"), "definedName")) {
        const std::string_view name = Attribute(node, "name").value();
        const bool area = name == "_xlnm.Print_Area";
        if (!area && name != "_xlnm.Print_Titles") continue;
        std::optional<int64_t> index = AttrInt(node, "localSheetId");
        // A name without a valid localSheetId cannot be tied to a sheet and is skipped.
        if (!index || *index < 0 || static_cast<uint64_t>(*index) >= book.sheets().size()) continue;
        Sheet& sheet = *book.sheets()[static_cast<size_t>(*index)];
        // Starting from the current ranges lets a sheet's Print_Area and Print_Titles, read as
        // separate names, both take effect.
        SheetPrintRanges ranges = sheet.content().printRanges;
        if (!ParsePrintNameText(node.child_value(), !area, ranges)) continue;
        const auto inGrid = [&](const std::optional<LineSpan>& span, uint32_t limit) {
            return !span || span->last < limit;
        };
        // The merged result is checked against the grid. A range past the last row or column drops
        // only this name's change.
        if (ranges.area && (ranges.area->rowLast >= grid.rows || ranges.area->colLast >= grid.columns))
            continue;
        if (!inGrid(ranges.repeatRows, grid.rows) || !inGrid(ranges.repeatCols, grid.columns)) continue;
        sheet.content().printRanges = ranges;
    }
}

}  // namespace kit::xlsx

// The grid of a worksheet part besides its cells: the outline's summary sides (sheetPr), the default
// sizes and outline depths (sheetFormatPr), the column records (cols), the attributes of each row and
// the merged ranges (mergeCells). Widths are converted between the kit's characters and the file's
// padded width with the default font's digit width (grid_units.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/merged_ranges.h"
#include "model/row_records.h"

namespace kit {
class Sheet;
struct SheetGrid;
}  // namespace kit

namespace kit::xlsx {

class XmlPullParser;
class XmlWriter;

// Writing, each in its place of the schema's order: sheetPr, dimension, sheetViews, sheetFormatPr, cols,
// sheetData, ..., mergeCells, ... Each writes nothing when the sheet has nothing to say there, except
// sheetFormatPr, which always gives the default row height.
void WriteSheetProperties(XmlWriter& xml, const Sheet& sheet);
void WriteSheetFormat(XmlWriter& xml, const Sheet& sheet);
void WriteColumns(XmlWriter& xml, const Sheet& sheet);
void WriteMergedRanges(XmlWriter& xml, const Sheet& sheet);

// Reading: each is called on the start token of its element and consumes the element.
struct GridReadContext {
    const std::vector<uint32_t>& xfMap;  // file cell format index -> book format index
    int digitPixels;                     // the default font's widest digit, for column widths
};
// sheetPr: the outline sides, and the tab colour and fit-to-page flag (worksheet_page_view.h).
void ReadSheetProperties(XmlPullParser& parser, Sheet& sheet);
// fontRowHeight: the default row height the book's default font gives (a file's equal value is not kept).
void ReadSheetFormat(XmlPullParser& parser, SheetGrid& grid, const GridReadContext& context,
                     double fontRowHeight);
void ReadColumns(XmlPullParser& parser, SheetGrid& grid, const GridReadContext& context);
// Appends the ranges of <mergeCells> in file order; a reference that is not a range of the grid raises
// PackageError.
void ReadMergedRanges(XmlPullParser& parser, std::vector<CellRange>& ranges);
// The attributes of the <row> element that just started (before its cells are read).
RowAttributes ReadRowAttributes(const XmlPullParser& parser, const GridReadContext& context);

}  // namespace kit::xlsx

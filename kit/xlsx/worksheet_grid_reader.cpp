// Reads the grid parts of a worksheet besides its cells (see worksheet_grid.h). What other programs
// write differently is taken as spreadsheet programs take it: a row height counts only when marked
// custom (otherwise it is the height the program fitted, which readers fit again), a row format only
// when marked custom, outline levels beyond 7 are 7, column spans past the grid end at its edge and
// spans that overlap an earlier one are dropped.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "model/cell_ref.h"
#include "model/grid_units.h"
#include "model/sheet.h"
#include "model/sheet_grid.h"
#include "xlsx/package_error.h"
#include "xlsx/pull_attributes.h"
#include "xlsx/worksheet_grid.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {

namespace {

using Token = XmlPullParser::Token;

// A missing attribute reads as level 0. Negative levels become 0 and levels above kMaxOutlineLevel
// become that maximum, so the cast to uint8_t never truncates; for example, outlineLevel="9"
// yields kMaxOutlineLevel.
uint8_t OutlineLevel(const XmlPullParser& parser) {
    const int64_t level = IntAttribute(parser, "outlineLevel").value_or(0);
    return static_cast<uint8_t>(std::clamp<int64_t>(level, 0, kMaxOutlineLevel));
}

// Maps a file cell-format index through context.xfMap. An absent, negative or out-of-range index
// falls back to book format 0 instead of failing. With an xfMap of size 3, "2" gives xfMap[2] and
// "5" gives 0.
uint32_t FormatIndex(const XmlPullParser& parser, std::string_view name, const GridReadContext& context) {
    std::optional<int64_t> index = IntAttribute(parser, name);
    if (!index || *index < 0 || static_cast<uint64_t>(*index) >= context.xfMap.size()) return 0;
    return context.xfMap[static_cast<size_t>(*index)];
}

}  // namespace

void ReadSheetProperties(XmlPullParser& parser, Sheet& sheet) {
    SheetGrid& grid = sheet.grid();
    // Every child must be consumed. tabColor and pageSetUpPr return after their own reader has
    // taken the element, while outlinePr and unknown children fall through to SkipElement.
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "tabColor") return ReadTabColor(parser, sheet.content().view);
        if (name == "pageSetUpPr") return ReadPageSetUpProperties(parser, sheet.content().page);
        if (name == "outlinePr") {
            // Absent attributes read as true, so the writer only ever needs to write a side that
            // is false.
            grid.summaryBelow = BoolAttribute(parser, "summaryBelow", true);
            grid.summaryRight = BoolAttribute(parser, "summaryRight", true);
        }
        parser.SkipElement();
    });
}

void ReadSheetFormat(XmlPullParser& parser, SheetGrid& grid, const GridReadContext& context,
                     double fontRowHeight) {
    // A file default that equals this standard width is not stored, so grid.defaultColWidth stays
    // empty and the sheet keeps the width its font gives.
    const double standardWidth = DefaultColumnWidth(kDefaultBaseColumnWidth, context.digitPixels);
    std::optional<double> width;
    // defaultColWidth takes precedence over baseColWidth, and a negative value of either is
    // ignored. baseColWidth is capped before conversion, and the converted width is capped again
    // below.
    if (std::optional<double> file = DoubleAttribute(parser, "defaultColWidth"); file && *file >= 0) {
        width = ColumnWidthFromFile(*file, context.digitPixels);
    } else if (std::optional<double> base = DoubleAttribute(parser, "baseColWidth"); base && *base >= 0) {
        width = DefaultColumnWidth(std::min(*base, kMaxColumnWidth), context.digitPixels);
    }
    if (width && *width != standardWidth) grid.defaultColWidth = std::min(*width, kMaxColumnWidth);
    // The default row height is kept only when it lies in 0..kMaxRowHeight and differs from the
    // height the default font gives.
    std::optional<double> height = DoubleAttribute(parser, "defaultRowHeight");
    if (height && *height >= 0 && *height <= kMaxRowHeight && *height != fontRowHeight)
        grid.defaultRowHeight = height;
    parser.SkipElement();
}

void ReadColumns(XmlPullParser& parser, SheetGrid& grid, const GridReadContext& context) {
    // The sheet's default width in file units compares against each col's width. It uses
    // grid.defaultColWidth, so ReadSheetFormat must run before this for the file's own default to
    // count.
    const double defaultFileWidth = FileColumnWidth(
        grid.defaultColWidth.value_or(DefaultColumnWidth(kDefaultBaseColumnWidth, context.digitPixels)),
        context.digitPixels);
    std::vector<ColumnSpan> spans;
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "col") {
            // A missing min reads 0 and is dropped. A missing max means a single column, and max
            // is capped at kMaxCols; for example, min=3 with no max becomes span 2..2. Spans with
            // min > max are skipped.
            const int64_t min = IntAttribute(parser, "min").value_or(0);
            const int64_t max = std::min<int64_t>(IntAttribute(parser, "max").value_or(min), kMaxCols);
            if (min >= 1 && min <= max) {
                ColumnAttributes column;
                std::optional<double> width = DoubleAttribute(parser, "width");
                // A width counts as set when marked customWidth or when it differs from the
                // default. A width equal to the default without customWidth leaves widthKind at
                // its initial value.
                if (width && *width >= 0 &&
                    (BoolAttribute(parser, "customWidth", false) || *width != defaultFileWidth)) {
                    column.widthKind = WidthKind::Set;
                    column.width =
                        std::min(ColumnWidthFromFile(*width, context.digitPixels), kMaxColumnWidth);
                }
                column.format = FormatIndex(parser, "style", context);
                column.hidden = BoolAttribute(parser, "hidden", false);
                column.outlineLevel = OutlineLevel(parser);
                column.collapsed = BoolAttribute(parser, "collapsed", false);
                // File column numbers start at 1; spans are stored from 0.
                spans.push_back({static_cast<uint32_t>(min - 1), static_cast<uint32_t>(max - 1), column});
            }
        }
        parser.SkipElement();
    });
    // A stable sort orders spans by first column while keeping file order among spans that start
    // at the same column.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const ColumnSpan& a, const ColumnSpan& b) { return a.first < b.first; });
    grid.columns.Assign(std::move(spans));
}

void ReadMergedRanges(XmlPullParser& parser, std::vector<CellRange>& ranges) {
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "mergeCell") {
            // A ref without a colon names a single cell, which becomes a range from that cell to
            // itself.
            const std::string_view ref = parser.Attribute("ref").value_or(std::string_view());
            const size_t colon = ref.find(':');
            std::optional<CellRef> first = ParseCellRef(ref.substr(0, colon));
            std::optional<CellRef> last =
                colon == std::string_view::npos ? first : ParseCellRef(ref.substr(colon + 1));
            // Fail raises PackageError, so first and last are both engaged below.
            if (!first || !last) parser.Fail("a merged range is not a range of cells");
            // The corners are normalised, so "C5:A1" is stored as rows 0..4 and columns 0..2.
            ranges.push_back({static_cast<uint32_t>(std::min(first->row, last->row)),
                              static_cast<uint32_t>(std::max(first->row, last->row)),
                              static_cast<uint32_t>(std::min(first->col, last->col)),
                              static_cast<uint32_t>(std::max(first->col, last->col))});
        }
        parser.SkipElement();
    });
}

RowAttributes ReadRowAttributes(const XmlPullParser& parser, const GridReadContext& context) {
    RowAttributes attributes;
    std::optional<double> height = DoubleAttribute(parser, "ht");
    // A height without customHeight, for example ht="20" alone, leaves the row to be fitted. A
    // kept height is capped at kMaxRowHeight.
    if (height && *height >= 0 && BoolAttribute(parser, "customHeight", false)) {
        attributes.customHeight = true;
        attributes.height = std::min(*height, kMaxRowHeight);
    }
    // Without customFormat, the s attribute is ignored and format keeps its default.
    if (BoolAttribute(parser, "customFormat", false)) attributes.format = FormatIndex(parser, "s", context);
    attributes.hidden = BoolAttribute(parser, "hidden", false);
    attributes.outlineLevel = OutlineLevel(parser);
    attributes.collapsed = BoolAttribute(parser, "collapsed", false);
    return attributes;
}

}  // namespace kit::xlsx

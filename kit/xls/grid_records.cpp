/*
 * Translates a worksheet's grid settings between the model's SheetGrid and the records that hold
 * them. The writers turn outline depth, default sizes, column spans, merged ranges and row
 * attributes into GUTS, DEFAULTROWHEIGHT, WSBOOL, DEFCOLWIDTH, COLINFO, MERGEDCELLS and the tail
 * of ROW records. GridRecordReader works the other way: OnRecord keeps the raw values while the
 * substream is read, and Finish converts them once the fonts, and so the digit width, are known.
 * Both directions measure a column against the same FileWidth256 of the default width, so a column
 * left at the default is read back as not set.
 */
#include "xls/grid_records.h"
#include "xls/page_records.h"

#include <algorithm>
#include <cmath>

#include "model/book.h"
#include "model/grid_units.h"
#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/byte_writer.h"
#include "xls/record_ids.h"
#include "xls/record_writer.h"
#include "xls/xf_records.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

constexpr uint32_t kLastColumn = 255;
constexpr size_t kRangesPerMergedCells = 1026;  // 2 + 1,026 x 8 bytes fill one record's 8,224

// WSBOOL: automatic page breaks shown, outline symbols shown, and the summary sides.
constexpr uint16_t kWsBoolBase = 0x0401;
constexpr uint16_t kWsBoolSummaryBelow = 0x0040;
constexpr uint16_t kWsBoolSummaryRight = 0x0080;

// DEFAULTROWHEIGHT flag: the default height is not the default font's.
constexpr uint16_t kDefaultHeightUnsynced = 0x0001;

// COLINFO flags.
constexpr uint16_t kColHidden = 0x0001;
constexpr uint16_t kColUserSet = 0x0002;
constexpr uint16_t kColCollapsed = 0x1000;

// ROW flags.
constexpr uint16_t kRowCollapsed = 0x0010;
constexpr uint16_t kRowHidden = 0x0020;
constexpr uint16_t kRowUnsynced = 0x0040;  // the height was set, not fitted
constexpr uint16_t kRowFormatted = 0x0080;
constexpr uint16_t kRowReservedOne = 0x0100;

// Points become twips rounded to the nearest, clamped to 0..0x7FFF: 12.75 pt gives 255, and a
// negative height gives 0.
uint16_t Twips(double points) {
    return static_cast<uint16_t>(std::clamp(std::lround(points * 20), 0L, 0x7FFFL));
}

// The model's file width in characters, times 256 and rounded, clamped to 16 bits: a file width of
// 9.14 gives 2340.
uint16_t FileWidth256(double chars, int digitPixels) {
    return static_cast<uint16_t>(
        std::clamp(std::lround(FileColumnWidth(chars, digitPixels) * 256), 0L, 0xFFFFL));
}

// Gives the largest level any record returns, or 0 when there are no records.
template <typename Records, typename Level>
uint8_t DeepestLevel(const Records& records, Level level) {
    uint8_t deepest = 0;
    for (const auto& record : records) deepest = std::max(deepest, level(record));
    return deepest;
}

// The width in pixels of the outline area beside the grid for `levels` levels, as spreadsheet programs
// draw it; 0 without levels.
uint16_t GutterPixels(uint8_t levels) {
    // Two levels give 12 + 14 * 2 = 40 pixels.
    return levels == 0 ? 0 : static_cast<uint16_t>(12 + 14 * levels);
}

// The base width (whole characters, without padding) of DEFCOLWIDTH nearest to a default width.
uint16_t BaseWidthFor(double chars, int digitPixels) {
    // The default base is the first candidate, and the scan over 0..kMaxColumnWidth replaces it
    // only when another base is strictly nearer. Among equally near bases the lowest one wins.
    uint16_t best = static_cast<uint16_t>(kDefaultBaseColumnWidth);
    double bestDistance = std::abs(DefaultColumnWidth(best, digitPixels) - chars);
    for (uint16_t base = 0; base <= kMaxColumnWidth; ++base) {
        const double distance = std::abs(DefaultColumnWidth(base, digitPixels) - chars);
        if (distance < bestDistance) {
            best = base;
            bestDistance = distance;
        }
    }
    return best;
}

uint8_t OutlineLevelOf(uint16_t bits) {
    // Only the low three bits are read, capped at kMaxOutlineLevel: bits 0x0105 give level 5
    // before the cap.
    return static_cast<uint8_t>(std::min<uint16_t>(bits & 7, kMaxOutlineLevel));
}

}  // namespace

void WriteOutlineAndDefaults(const Sheet& sheet, RecordWriter& out) {
    const SheetGrid& grid = sheet.grid();
    const uint8_t rowLevels =
        DeepestLevel(grid.rows.records(), [](const RowRecord& r) { return r.attributes.outlineLevel; });
    const uint8_t colLevels =
        DeepestLevel(grid.columns.spans(), [](const ColumnSpan& s) { return s.attributes.outlineLevel; });
    out.Begin(rec::kGuts);
    out.bytes().U16(GutterPixels(rowLevels));
    out.bytes().U16(GutterPixels(colLevels));
    // A GUTS level count is the deepest level plus one: rows nested two deep write 3, and no
    // outline writes 0.
    out.bytes().U16(rowLevels == 0 ? 0 : static_cast<uint16_t>(rowLevels + 1));
    out.bytes().U16(colLevels == 0 ? 0 : static_cast<uint16_t>(colLevels + 1));
    out.End();

    out.Begin(rec::kDefaultRowHeight);
    // The flag is set only when the grid holds its own default height; the height written is the
    // sheet's effective one either way.
    out.bytes().U16(grid.defaultRowHeight ? kDefaultHeightUnsynced : 0);
    out.bytes().U16(Twips(sheet.DefaultRowHeight()));
    out.End();

    out.Begin(rec::kWsBool);
    // The fit-to-page bit belongs to the page setup.
    out.bytes().U16(WsBoolWithFit(
        sheet, static_cast<uint16_t>(kWsBoolBase | (grid.summaryBelow ? kWsBoolSummaryBelow : 0) |
                                     (grid.summaryRight ? kWsBoolSummaryRight : 0))));
    out.End();
}

void WriteColumnRecords(const Sheet& sheet, RecordWriter& out) {
    const int digit = sheet.DigitPixels();
    out.Begin(rec::kDefColWidth);
    out.bytes().U16(BaseWidthFor(sheet.DefaultColWidth(), digit));
    out.End();
    // Spans whose width is not Set are written with this same value. Finish compares against it to
    // recognise them when the file is read back.
    const uint16_t defaultWidth = FileWidth256(sheet.DefaultColWidth(), digit);
    for (const ColumnSpan& span : sheet.grid().columns.spans()) {
        const ColumnAttributes& column = span.attributes;
        // A width to be fitted was fitted before writing began; should one remain, it is the default.
        const bool userSet = column.widthKind == WidthKind::Set;
        // The outline level sits in bits 8 to 10: level 3 gives 0x0300.
        uint16_t flags = static_cast<uint16_t>((column.outlineLevel & 7) << 8);
        if (column.hidden) flags |= kColHidden;
        if (userSet) flags |= kColUserSet;
        if (column.collapsed) flags |= kColCollapsed;
        out.Begin(rec::kColInfo);
        out.bytes().U16(static_cast<uint16_t>(span.first));
        out.bytes().U16(static_cast<uint16_t>(span.last));
        out.bytes().U16(userSet ? FileWidth256(column.width, digit) : defaultWidth);
        out.bytes().U16(CellXfIndex(column.format));
        out.bytes().U16(flags);
        out.bytes().U16(0);
        out.End();
    }
}

void WriteMergedCells(const Sheet& sheet, RecordWriter& out) {
    const std::vector<CellRange>& ranges = sheet.grid().merges.ranges();
    // Ranges are split into records of at most kRangesPerMergedCells: 2,000 ranges give one record
    // of 1,026 and one of 974.
    for (size_t first = 0; first < ranges.size(); first += kRangesPerMergedCells) {
        const size_t count = std::min(kRangesPerMergedCells, ranges.size() - first);
        out.Begin(rec::kMergedCells);
        out.bytes().U16(static_cast<uint16_t>(count));
        for (size_t i = first; i < first + count; ++i) {
            out.bytes().U16(static_cast<uint16_t>(ranges[i].rowFirst));
            out.bytes().U16(static_cast<uint16_t>(ranges[i].rowLast));
            out.bytes().U16(static_cast<uint16_t>(ranges[i].colFirst));
            out.bytes().U16(static_cast<uint16_t>(ranges[i].colLast));
        }
        out.End();
    }
}

// Writes the height at offset 0, four zero bytes at 2, flags at 6 and the XF at 8. For example, a
// hidden level-2 row with a set height gets flags 0x0100 | 2 | 0x0020 | 0x0040 = 0x0162. Rows
// without a set height store the sheet's default height.
void StoreRowAttributes(uint8_t* at, const RowAttributes& attributes, const Sheet& sheet) {
    StoreU16(at, Twips(attributes.customHeight ? attributes.height : sheet.DefaultRowHeight()));
    StoreU32(at + 2, 0);
    uint16_t flags = static_cast<uint16_t>(kRowReservedOne | (attributes.outlineLevel & 7));
    if (attributes.collapsed) flags |= kRowCollapsed;
    if (attributes.hidden) flags |= kRowHidden;
    if (attributes.customHeight) flags |= kRowUnsynced;
    if (attributes.format != 0) flags |= kRowFormatted;
    StoreU16(at + 6, flags);
    // A row with no format of its own points at kDefaultCellXf and leaves the formatted flag
    // clear.
    StoreU16(at + 8, attributes.format != 0 ? CellXfIndex(attributes.format) : kDefaultCellXf);
}

std::vector<uint32_t> RowsWithAttributes(const Sheet& sheet) {
    std::vector<uint32_t> rows;
    rows.reserve(sheet.grid().rows.records().size());
    // Every row with a record in the grid is listed, in the order the grid holds them.
    for (const RowRecord& record : sheet.grid().rows.records()) rows.push_back(record.row);
    return rows;
}

// Returning false leaves the record to another reader. Too-short DEFCOLWIDTH, DEFAULTROWHEIGHT and
// WSBOOL records are skipped without error, while short COLINFO and ROW records throw.
bool GridRecordReader::OnRecord(const Record& record) {
    const std::span<const uint8_t> d = record.data;
    switch (record.type) {
        case rec::kColInfo:
            OnColumnInfo(record);
            return true;
        case rec::kRow:
            OnRow(record);
            return true;
        case rec::kMergedCells:
            OnMergedCells(record);
            return true;
        case rec::kDefColWidth:
            if (d.size() >= 2) defColWidth_ = LoadU16(d.data());
            return true;
        case rec::kDefaultRowHeight:
            // The height is the second field; the flags at offset 0 are not kept.
            if (d.size() >= 4) defaultRowTwips_ = LoadU16(d.data() + 2);
            return true;
        case rec::kWsBool:
            if (d.size() >= 2) wsBool_ = LoadU16(d.data());
            return true;
        default:
            return false;
    }
}

void GridRecordReader::OnColumnInfo(const Record& record) {
    const std::span<const uint8_t> d = record.data;
    if (d.size() < 10) ThrowDamaged("a COLINFO record is truncated");
    const uint32_t first = LoadU16(d.data());
    // Some programs end the last span one past the grid; it ends at the grid's edge.
    const uint32_t last = std::min<uint32_t>(LoadU16(d.data() + 2), kLastColumn);
    if (first > last) return;
    // Width, XF and flags stay raw here; Finish interprets them once the digit width is known.
    columns_.push_back({first, last, LoadU16(d.data() + 4), LoadU16(d.data() + 6), LoadU16(d.data() + 8)});
}

void GridRecordReader::OnRow(const Record& record) {
    const std::span<const uint8_t> d = record.data;
    if (d.size() < 16) ThrowDamaged("a ROW record is truncated");
    const uint32_t row = LoadU16(d.data());
    // Rows outside the partial-load window keep no attributes.
    if (row < firstRow_ || row > lastRow_) return;
    // The height is the low 15 bits at offset 6 and is kept only with the unsynced flag: 300 twips
    // give 15 pt, capped at kMaxRowHeight.
    const uint16_t height = LoadU16(d.data() + 6) & 0x7FFF;
    const uint16_t flags = LoadU16(d.data() + 12);
    RowAttributes attributes;
    attributes.customHeight = (flags & kRowUnsynced) != 0;
    if (attributes.customHeight) attributes.height = std::min(height / 20.0, kMaxRowHeight);
    attributes.hidden = (flags & kRowHidden) != 0;
    attributes.collapsed = (flags & kRowCollapsed) != 0;
    attributes.outlineLevel = OutlineLevelOf(flags);
    // The XF is the low 12 bits at offset 14; an index beyond xfMap_ maps to format 0.
    if (flags & kRowFormatted) attributes.format = Format(LoadU16(d.data() + 14) & 0x0FFF);
    rows_.push_back({row, attributes});
}

void GridRecordReader::OnMergedCells(const Record& record) {
    RecordCursor in(record, "a MERGEDCELLS record");
    const uint16_t count = in.U16();
    // All ranges are checked for room before any is read: a count of 3 needs 24 more bytes.
    if (static_cast<size_t>(count) * 8 > in.Remaining()) ThrowDamaged("a MERGEDCELLS record is truncated");
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t rowFirst = in.U16(), rowLast = in.U16(), colFirst = in.U16(), colLast = in.U16();
        if (colFirst > kLastColumn || colLast > kLastColumn)
            ThrowDamaged("a merged range lies outside the XLS grid");
        // Reversed corners are swapped rather than rejected, unlike columns past 255, which throw
        // above.
        CellRange range{std::min(rowFirst, rowLast), std::max(rowFirst, rowLast), std::min(colFirst, colLast),
                        std::max(colFirst, colLast)};
        // A partial load keeps the ranges that reach into its rows.
        if (range.rowLast < firstRow_ || range.rowFirst > lastRow_) continue;
        merges_.push_back(range);
    }
}

void GridRecordReader::Finish(Sheet& sheet) {
    SheetGrid& grid = sheet.grid();
    const int digit = sheet.DigitPixels();
    // A DEFCOLWIDTH equal to the default base leaves the grid's default width unset; other bases
    // are capped at kMaxColumnWidth before conversion.
    if (defColWidth_ && *defColWidth_ != kDefaultBaseColumnWidth)
        grid.defaultColWidth = DefaultColumnWidth(std::min<double>(*defColWidth_, kMaxColumnWidth), digit);
    if (defaultRowTwips_) {
        const double height = std::min(*defaultRowTwips_ / 20.0, kMaxRowHeight);
        // A height equal to the one the first font gives stays unset, so writing it back sets no
        // unsynced flag.
        if (height != DefaultRowHeight(sheet.book().styles().FontAt(0))) grid.defaultRowHeight = height;
    }
    if (wsBool_) {
        grid.summaryBelow = (*wsBool_ & kWsBoolSummaryBelow) != 0;
        grid.summaryRight = (*wsBool_ & kWsBoolSummaryRight) != 0;
    }

    // This must follow the default-width update above, since the comparison uses the sheet's new
    // default. A column is marked Set when the file says so, or when its width differs from the
    // default.
    const uint16_t defaultWidth = FileWidth256(sheet.DefaultColWidth(), digit);
    // A stable sort by first column keeps the file's order among spans that start together.
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const FileColumn& a, const FileColumn& b) { return a.first < b.first; });
    std::vector<ColumnSpan> spans;
    spans.reserve(columns_.size());
    for (const FileColumn& file : columns_) {
        ColumnAttributes column;
        if ((file.flags & kColUserSet) || file.width != defaultWidth) {
            column.widthKind = WidthKind::Set;
            column.width = std::min(ColumnWidthFromFile(file.width / 256.0, digit), kMaxColumnWidth);
        }
        column.format = Format(file.xf);
        column.hidden = (file.flags & kColHidden) != 0;
        column.collapsed = (file.flags & kColCollapsed) != 0;
        // The outline level is read from the high byte, the same bits the writer fills.
        column.outlineLevel = OutlineLevelOf(static_cast<uint16_t>(file.flags >> 8));
        spans.push_back({file.first, file.last, column});
    }
    grid.columns.Assign(std::move(spans));

    // Rows are appended in ascending order; a stable sort keeps the file's order among duplicate
    // row numbers.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const RowRecord& a, const RowRecord& b) { return a.row < b.row; });
    for (const RowRecord& row : rows_) grid.rows.Append(row);
    // The merges collected in OnMergedCells are handed over whole; AssignDroppingOverlaps decides
    // which overlapping ranges remain.
    grid.merges.AssignDroppingOverlaps(std::move(merges_));
}

}  // namespace kit::xls

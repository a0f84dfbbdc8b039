/*
 * Writes one worksheet substream in a fixed record order: BOF, a placeholder INDEX, calculation
 * and print settings, column, sort, filter and DIMENSIONS records, then the rows in blocks of 32
 * row numbers, each block being its ROW records, its cell records and a DBCELL. Once the blocks
 * are written the INDEX is patched with the DBCELL positions, and the drawing, view, merge,
 * hyperlink, validation, tab colour, protection and ignored-error records follow before EOF. Cell
 * records are appended straight into the writer's buffer; formula cells are handed to
 * context_.formulas, and string cells use SST indexes that context_.strings must already hold.
 */
#include "xls/sheet_writer.h"

#include <algorithm>
#include <vector>

#include "model/sheet.h"
#include "xls/comment_geometry.h"
#include "xls/comment_records.h"
#include "xls/drawing_sheet.h"
#include "xls/filter_records.h"
#include "xls/grid_records.h"
#include "xls/hlink_records.h"
#include "xls/ignored_error_records.h"
#include "xls/page_records.h"
#include "xls/protection_feature_records.h"
#include "xls/record_ids.h"
#include "xls/record_writer.h"
#include "xls/rk_numbers.h"
#include "xls/shared_string_table.h"
#include "xls/sheet_ext_records.h"
#include "xls/sort_records.h"
#include "xls/xf_records.h"

namespace kit::xls {

namespace {

constexpr uint32_t kRowsPerBlock = 32;
constexpr size_t kRowRecordSize = 20;

// Appends a whole small record in one step (the cell records, written a million times in a big sheet).
uint8_t* Append(std::vector<uint8_t>& out, uint16_t type, size_t length) {
    // Grows the buffer by the 4-byte header plus length and returns the payload. The length is
    // stored as 16 bits, so callers keep records small. The returned pointer is valid only until
    // the buffer grows again, so each record is filled before the next Append.
    const size_t at = out.size();
    out.resize(at + 4 + length);
    uint8_t* p = out.data() + at;
    StoreU16(p, type);
    StoreU16(p + 2, static_cast<uint16_t>(length));
    return p + 4;
}

void CellHeader(uint8_t* p, uint32_t row, uint32_t col, uint16_t xf) {
    StoreU16(p, static_cast<uint16_t>(row));
    StoreU16(p + 2, static_cast<uint16_t>(col));
    StoreU16(p + 4, xf);
}

// A record whose payload is a single 16-bit value.
void Small(RecordWriter& out, uint16_t type, uint16_t value) {
    StoreU16(Append(out.buffer(), type, 2), value);
}

// A row the sheet writes a ROW record for: one with cells, attributes or both.
struct RowEntry {
    uint32_t row;
    const RowCells* cells;  // null for a row without cells
};

// The rows with cells and the rows with attributes, merged in row order.
std::vector<RowEntry> RowEntries(const Sheet& sheet) {
    const std::vector<RowCells>& withCells = sheet.cells().rows();
    const std::vector<uint32_t> withAttributes = RowsWithAttributes(sheet);
    std::vector<RowEntry> entries;
    entries.reserve(withCells.size() + withAttributes.size());
    size_t c = 0, a = 0;
    while (c < withCells.size() || a < withAttributes.size()) {
        // Both lists are taken in ascending row order. Example: cells in rows {1, 5} and
        // attributes in rows {1, 3} give 1 (with cells), 3 (no cells), 5 (with cells); a row in
        // both lists appears once, with its cells.
        if (a == withAttributes.size() || (c < withCells.size() && withCells[c].row <= withAttributes[a])) {
            if (a < withAttributes.size() && withAttributes[a] == withCells[c].row) ++a;
            entries.push_back({withCells[c].row, &withCells[c]});
            ++c;
        } else {
            entries.push_back({withAttributes[a++], nullptr});
        }
    }
    return entries;
}

class SheetWriter {
  public:
    // entries_ is built once here from the same rows that rows_ refers to, and every later step
    // reads it.
    SheetWriter(const Sheet& sheet, const SheetWriteContext& context, RecordWriter& out)
        : rows_(sheet.cells().rows()),
          entries_(RowEntries(sheet)),
          sheet_(sheet),
          context_(context),
          out_(out),
          bytes_(out.buffer()) {}

    void Write() {
        WriteBof();
        const std::vector<size_t> blocks = BlockStarts();
        const size_t indexAt = out_.position();
        WriteIndexPlaceholder(blocks.size());
        WriteSettings();
        const size_t defColWidthAt = out_.position();
        WriteColumnRecords(sheet_, out_);
        WriteSortRecord(sheet_, out_);
        WriteFilterRecords(sheet_, out_);
        WriteDimensions();
        std::vector<uint32_t> dbCells;
        for (size_t b = 0; b < blocks.size(); ++b) {
            const size_t end = b + 1 < blocks.size() ? blocks[b + 1] : entries_.size();
            dbCells.push_back(static_cast<uint32_t>(WriteBlock(blocks[b], end)));
        }
        // The INDEX is filled only after the blocks, because it needs each DBCELL's offset.
        PatchIndex(indexAt, defColWidthAt, dbCells);
        WriteSheetDrawing(sheet_, GridPixels(sheet_), context_.drawing, out_);
        WriteViewRecords(sheet_, context_.selected, out_);
        WriteMergedCells(sheet_, out_);
        WriteHyperlinks(sheet_.content().hyperlinks, out_);
        if (context_.validations) context_.validations(out_);
        WriteSheetExt(sheet_, out_);
        WriteProtectionFeature(sheet_, out_);
        WriteIgnoredErrors(sheet_, out_);
        Append(bytes_, rec::kEof, 0);
    }

  private:
    void WriteBof() {
        uint8_t* p = Append(bytes_, rec::kBof, 16);
        StoreU16(p, 0x0600);       // BIFF8
        StoreU16(p + 2, 0x0010);   // worksheet
        StoreU16(p + 4, 0x0DBB);   // build
        StoreU16(p + 6, 0x07CC);   // year
        StoreU32(p + 8, 0);        // file history
        StoreU32(p + 12, 0x0006);  // lowest version that reads the file
    }

    // Indexes into entries_ where each block of 32 rows (by row number) starts.
    std::vector<size_t> BlockStarts() const {
        std::vector<size_t> starts;
        for (size_t i = 0; i < entries_.size(); ++i) {
            // Blocks split on row number, not on count. Example: rows 0, 5, 31, 32, 70 give starts
            // 0, 3, 4: rows 0-31 share a block, and 32 and 70 each open one.
            if (i == 0 || entries_[i].row / kRowsPerBlock != entries_[i - 1].row / kRowsPerBlock)
                starts.push_back(i);
        }
        return starts;
    }

    void WriteIndexPlaceholder(size_t blocks) { Append(bytes_, rec::kIndex, 16 + 4 * blocks); }

    void PatchIndex(size_t at, size_t defColWidthAt, const std::vector<uint32_t>& dbCells) {
        // Payload: a zero field, the first row, one past the last row, the offset captured before
        // the column records, then one DBCELL offset per block.
        uint8_t* p = bytes_.data() + at + 4;
        StoreU32(p, 0);
        StoreU32(p + 4, entries_.empty() ? 0 : entries_.front().row);
        StoreU32(p + 8, entries_.empty() ? 0 : entries_.back().row + 1);
        StoreU32(p + 12, static_cast<uint32_t>(defColWidthAt));
        for (size_t i = 0; i < dbCells.size(); ++i) StoreU32(p + 16 + 4 * i, dbCells[i]);
    }

    void WriteSettings() {
        Small(out_, rec::kCalcMode, 1);  // automatic
        Small(out_, rec::kCalcCount, 100);
        Small(out_, rec::kRefMode, context_.r1c1 ? 0 : 1);
        Small(out_, rec::kIteration, 0);
        StoreF64(Append(bytes_, rec::kDelta, 8), 0.001);
        Small(out_, rec::kSaveRecalc, 1);
        WritePrintFlagRecords(sheet_, out_);
        Small(out_, rec::kGridSet, 1);
        WriteOutlineAndDefaults(sheet_, out_);
        WritePageRecords(sheet_, out_);
    }

    void WriteDimensions() {
        uint32_t firstCol = 0xFFFF, lastCol = 0;
        for (const RowCells& row : rows_) {
            // Takes front() and back() of each row, so every row in rows_ must hold at least one
            // cell; rows with attributes only do not count here.
            firstCol = std::min<uint32_t>(firstCol, row.cells.front().col);
            lastCol = std::max<uint32_t>(lastCol, row.cells.back().col);
        }
        uint8_t* p = Append(bytes_, rec::kDimensions, 14);
        const bool empty = rows_.empty();
        StoreU32(p, empty ? 0 : rows_.front().row);
        // Last row and last column are stored one past the end. Example: cells in rows 2-9 and
        // columns 1-4 give 2, 10, 1, 5; an empty sheet writes zeros.
        StoreU32(p + 4, empty ? 0 : rows_.back().row + 1);
        StoreU16(p + 8, static_cast<uint16_t>(empty ? 0 : firstCol));
        StoreU16(p + 10, static_cast<uint16_t>(empty ? 0 : lastCol + 1));
        StoreU16(p + 12, 0);
    }

    // Writes entries_[first, end): their ROW records, their cells and the DBCELL; gives the DBCELL's
    // offset.
    size_t WriteBlock(size_t first, size_t end) {
        const size_t firstRowAt = out_.position();
        for (size_t i = first; i < end; ++i) {
            const RowEntry& entry = entries_[i];
            uint8_t* p = Append(bytes_, rec::kRow, 16);
            StoreU16(p, static_cast<uint16_t>(entry.row));
            StoreU16(p + 2, entry.cells ? entry.cells->cells.front().col : 0);
            StoreU16(p + 4, entry.cells ? static_cast<uint16_t>(entry.cells->cells.back().col + 1) : 0);
            StoreRowAttributes(p + 6, sheet_.grid().rows.At(entry.row), sheet_);
        }
        std::vector<uint16_t> offsets;
        // The first offset runs from the end of the block's first ROW record (20 bytes with its
        // header) to the first cell record, each later one from the previous row's first cell
        // record. Example: three ROW records at 1000 put the first cells at 1060, giving 1060 -
        // 1020 = 40. Offsets are capped at 0xFFFF.
        size_t previous = firstRowAt + kRowRecordSize;
        for (size_t i = first; i < end; ++i) {
            // Rows with attributes only have no cells and get no offset.
            if (!entries_[i].cells) continue;
            const size_t at = out_.position();
            offsets.push_back(static_cast<uint16_t>(std::min<size_t>(at - previous, 0xFFFF)));
            previous = at;
            WriteCells(*entries_[i].cells);
        }
        const size_t dbCellAt = out_.position();
        uint8_t* p = Append(bytes_, rec::kDbCell, 4 + 2 * offsets.size());
        // The DBCELL starts with its distance back to the block's first ROW record.
        StoreU32(p, static_cast<uint32_t>(dbCellAt - firstRowAt));
        for (size_t i = 0; i < offsets.size(); ++i) StoreU16(p + 4 + 2 * i, offsets[i]);
        return dbCellAt;
    }

    void WriteCells(const RowCells& row) {
        const std::vector<Cell>& cells = row.cells;
        for (size_t i = 0; i < cells.size();) {
            const Cell& cell = cells[i];
            const uint16_t xf = CellXfIndex(cell.format);
            if (cell.HasFormula()) {
                context_.formulas(row.row, cell.col, xf, out_);
                ++i;
                continue;
            }
            switch (cell.kind) {
                case CellKind::Number: {
                    // Numbers that fit an RK value go into RK or MULRK records; others take a full
                    // 8-byte NUMBER.
                    const std::optional<uint32_t> rk = EncodeRk(cell.value.number);
                    if (!rk) {
                        uint8_t* p = Append(bytes_, rec::kNumber, 14);
                        CellHeader(p, row.row, cell.col, xf);
                        StoreF64(p + 6, cell.value.number);
                        ++i;
                        break;
                    }
                    i = WriteRkRun(row.row, cells, i, *rk);
                    break;
                }
                case CellKind::String: {
                    uint8_t* p = Append(bytes_, rec::kLabelSst, 10);
                    CellHeader(p, row.row, cell.col, xf);
                    // IndexOf gives 0xFFFFFFFF for a text never passed to Use, so every string
                    // cell's text must have been counted before the sheet is written.
                    StoreU32(p + 6, context_.strings.IndexOf(cell.value.string));
                    ++i;
                    break;
                }
                case CellKind::Boolean:
                case CellKind::Error: {
                    uint8_t* p = Append(bytes_, rec::kBoolErr, 8);
                    CellHeader(p, row.row, cell.col, xf);
                    const bool error = cell.kind == CellKind::Error;
                    // BOOLERR: byte 6 is the error code or 0/1, and byte 7 says which of the two
                    // it is.
                    p[6] = static_cast<uint8_t>(error ? cell.value.error : (cell.value.boolean ? 1 : 0));
                    p[7] = error ? 1 : 0;
                    ++i;
                    break;
                }
                case CellKind::Blank:
                    i = WriteBlankRun(row.row, cells, i);
                    break;
            }
        }
    }

    // Plain cells of `kind` right after cells[i] in adjacent columns, and their count including cells[i].
    static size_t Run(const std::vector<Cell>& cells, size_t i, bool (*fits)(const Cell&)) {
        size_t end = i + 1;
        // Example: fitting cells in columns 3, 4 and 6 give 2 when starting at column 3, since
        // column 6 is not adjacent.
        while (end < cells.size() && cells[end].col == cells[end - 1].col + 1 && !cells[end].HasFormula() &&
               fits(cells[end])) {
            ++end;
        }
        return end - i;
    }

    size_t WriteRkRun(uint32_t row, const std::vector<Cell>& cells, size_t i, uint32_t firstRk) {
        const size_t count = Run(cells, i, [](const Cell& c) {
            return c.kind == CellKind::Number && EncodeRk(c.value.number).has_value();
        });
        // A lone cell takes the shorter single-cell record.
        if (count == 1) {
            uint8_t* p = Append(bytes_, rec::kRk, 10);
            CellHeader(p, row, cells[i].col, CellXfIndex(cells[i].format));
            StoreU32(p + 6, firstRk);
            return i + 1;
        }
        // At most 1365 cells fit one MULRK record (6 bytes each within 8224); a row has at most 256.
        uint8_t* p = Append(bytes_, rec::kMulRk, 6 + 6 * count);
        StoreU16(p, static_cast<uint16_t>(row));
        StoreU16(p + 2, cells[i].col);
        for (size_t k = 0; k < count; ++k) {
            const Cell& cell = cells[i + k];
            StoreU16(p + 4 + 6 * k, CellXfIndex(cell.format));
            // The first value was encoded by the caller; the others are encoded again, and Run
            // admitted only cells whose encoding succeeds.
            StoreU32(p + 6 + 6 * k, k == 0 ? firstRk : *EncodeRk(cell.value.number));
        }
        // MULRK and MULBLANK both end with the last column of the run.
        StoreU16(p + 4 + 6 * count, cells[i + count - 1].col);
        return i + count;
    }

    size_t WriteBlankRun(uint32_t row, const std::vector<Cell>& cells, size_t i) {
        const size_t count = Run(cells, i, [](const Cell& c) { return c.kind == CellKind::Blank; });
        if (count == 1) {
            CellHeader(Append(bytes_, rec::kBlank, 6), row, cells[i].col, CellXfIndex(cells[i].format));
            return i + 1;
        }
        uint8_t* p = Append(bytes_, rec::kMulBlank, 6 + 2 * count);
        StoreU16(p, static_cast<uint16_t>(row));
        StoreU16(p + 2, cells[i].col);
        for (size_t k = 0; k < count; ++k) StoreU16(p + 4 + 2 * k, CellXfIndex(cells[i + k].format));
        StoreU16(p + 4 + 2 * count, cells[i + count - 1].col);
        return i + count;
    }

    const std::vector<RowCells>& rows_;
    const std::vector<RowEntry> entries_;
    const Sheet& sheet_;
    const SheetWriteContext& context_;
    RecordWriter& out_;
    std::vector<uint8_t>& bytes_;
};

}  // namespace

void WriteSheet(const Sheet& sheet, const SheetWriteContext& context, RecordWriter& out) {
    SheetWriter(sheet, context, out).Write();
}

}  // namespace kit::xls

// The records of a worksheet's grid besides its cells: the outline settings (GUTS, WSBOOL), the default
// row height and column width (DEFAULTROWHEIGHT, DEFCOLWIDTH), the column records (COLINFO), the
// attributes of the ROW records and the merged ranges (MERGEDCELLS).
//
// Widths are stored as the model's FileColumnWidth in 1/256 of the digit width, heights in twips.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/sheet_grid.h"
#include "xls/record_reader.h"

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;

// GUTS, DEFAULTROWHEIGHT and WSBOOL, in that order (they stand among the sheet's settings).
void WriteOutlineAndDefaults(const Sheet& sheet, RecordWriter& out);
// DEFCOLWIDTH and the COLINFO records, in column order.
void WriteColumnRecords(const Sheet& sheet, RecordWriter& out);
// The MERGEDCELLS records (none for a sheet without merged ranges), each holding at most 1,026 ranges.
void WriteMergedCells(const Sheet& sheet, RecordWriter& out);

// The fields of a ROW record from its height on (12 bytes: height, reserved, flags, format).
void StoreRowAttributes(uint8_t* at, const RowAttributes& attributes, const Sheet& sheet);
// The row numbers that need a ROW record although they hold no cell.
std::vector<uint32_t> RowsWithAttributes(const Sheet& sheet);

// Collects a worksheet's grid records while its substream is read, then gives them to the sheet.
class GridRecordReader {
  public:
    // `xfMap` maps file XF indexes to the workbook's format indexes; rows outside firstRow..lastRow keep
    // no attributes and merged ranges that hold none of them are dropped.
    GridRecordReader(const std::vector<uint32_t>& xfMap, int64_t firstRow, int64_t lastRow)
        : xfMap_(xfMap), firstRow_(firstRow), lastRow_(lastRow) {}

    // Takes the record when it is one of the grid's; false otherwise.
    bool OnRecord(const Record& record);
    // Gives the sheet what was read; the sheet's book has its fonts already (widths depend on them).
    void Finish(Sheet& sheet);

  private:
    void OnColumnInfo(const Record& record);
    void OnRow(const Record& record);
    void OnMergedCells(const Record& record);
    uint32_t Format(uint16_t xf) const { return xf < xfMap_.size() ? xfMap_[xf] : 0; }

    struct FileColumn {
        uint32_t first, last;
        uint16_t width, xf, flags;
    };

    const std::vector<uint32_t>& xfMap_;
    int64_t firstRow_, lastRow_;
    std::vector<FileColumn> columns_;
    std::vector<RowRecord> rows_;
    std::vector<CellRange> merges_;
    std::optional<uint16_t> defColWidth_;
    std::optional<uint16_t> defaultRowTwips_;
    std::optional<uint16_t> wsBool_;
};

}  // namespace kit::xls

// Reads a worksheet substream into a sheet: its cells (numbers, texts, booleans, errors, blanks and
// formulas with their cached values, shared and array formulas expanded to each cell's own formula),
// its comments and its reference style. The stream is walked once, record by record.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace kit {
class Book;
class Sheet;
}  // namespace kit

namespace kit::xls {

class FilePalette;
class LinkTables;
class FilePictures;

struct SheetReadContext {
    Book& book;
    const std::vector<std::u16string>& sst;  // the file's shared texts
    std::vector<uint32_t>& sstToBook;        // SST index -> workbook text index, 0xFFFFFFFF until used
    const std::vector<uint32_t>& xfMap;      // file XF index -> workbook format index
    LinkTables& links;
    const FilePalette* palette = nullptr;  // the file's colours, for the sheet's tab colour
    // Rows outside first..last (counted from 0, inclusive) are skipped.
    int32_t firstRow = 0;
    int32_t lastRow = std::numeric_limits<int32_t>::max();
    FilePictures* pictures = nullptr;  // the blip store's pictures, which placed pictures name
};

// Reads the substream whose BOF is at `offset`. Raises XlsError for a substream that is not a
// worksheet's or holds a record that breaks the format (a cell outside the grid, a text index past the
// SST, a formula whose tokens run past their record).
void ReadSheet(std::span<const uint8_t> stream, size_t offset, Sheet& sheet, SheetReadContext& context);

// Whether the worksheet substream at `offset` says the R1C1 reference style (its REFMODE record).
bool SheetUsesR1C1(std::span<const uint8_t> stream, size_t offset);

}  // namespace kit::xls

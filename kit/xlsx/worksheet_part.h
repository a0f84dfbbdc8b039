// A worksheet part (xl/worksheets/sheetN.xml): the sheet's cells, written from and read into a Sheet.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/dates.h"
#include "xlsx/hyperlinks_part.h"
#include "xlsx/part_pieces.h"
#include "xlsx/shared_strings_part.h"

namespace kit {
class Book;
class Sheet;
}  // namespace kit

namespace kit::xlsx {

class SharedStringsCollector;

struct WorksheetWriteContext {
    SharedStringsCollector& strings;
    bool selected = false;        // the workbook's active sheet
    std::string legacyDrawingId;  // relationship id of the comments' drawing, empty without comments
    // Hyperlinks and tables: the relationship id of each hyperlink (empty for a place in the workbook)
    // and of each table part.
    std::vector<std::string> hyperlinkIds;
    std::vector<std::string> tableIds;
    // Pictures: relationship id of the sheet's drawing part, empty without pictures.
    std::string drawingId;
};

// Hands the part to `out` in pieces as it is written (the rows in pieces of about 1 MiB), so the
// whole part is never held; the strings it uses are added to context.strings as they come.
void WriteWorksheet(const Sheet& sheet, const WorksheetWriteContext& context, const PartPieces& out);
// The same part whole.
std::string WriteWorksheet(const Sheet& sheet, const WorksheetWriteContext& context);

struct WorksheetReadContext {
    Book& book;                          // gets the texts of string cells
    SharedStringsRange strings;          // the shared strings part's texts in the book's table
    const std::vector<uint32_t>& xfMap;  // file cell format index -> book format index
    DateSystem dateSystem = DateSystem::k1900;
    // Rows outside first..last (counted from 0, inclusive) are skipped.
    int32_t firstRow = 0;
    int32_t lastRow = std::numeric_limits<int32_t>::max();
    // Filled by the reader: the hyperlinks and table part relationship ids, resolved by the caller
    // with the worksheet's relationships.
    std::vector<HyperlinkInFile> hyperlinks;
    std::vector<std::string> tableRelIds;
};

// Fills the sheet's cells and grid (worksheet_grid.h). Cells without a reference take the next column (rows
// without one the next row); shared formulas give each cell its own formula text. A reference outside the
// grid, a string index past the shared strings or a value that is not a number raises PackageError.
void ReadWorksheet(const std::string& xml, std::string_view partName, Sheet& sheet,
                   WorksheetReadContext& context);

}  // namespace kit::xlsx

// The comments of a sheet: the comments part (xl/commentsN.xml) with their texts and authors, and the
// legacy VML drawing (xl/drawings/vmlDrawingN.vml) that gives each comment its box, without which
// spreadsheet programs do not show comments.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kit {
class CellStore;
}

namespace kit::xlsx {

std::string WriteComments(const CellStore& cells);

// firstShapeBlock: the drawing's shapes take ids from blocks of 1024 starting at this block, which must
// not overlap another sheet's; the function returns how many blocks it used.
std::string WriteCommentsDrawing(const CellStore& cells, uint32_t firstShapeBlock, uint32_t* blocksUsed);

// Adds the comments of the part on rows first..last to the cells' comments.
void ReadComments(const std::string& xml, std::string_view partName, CellStore& cells, int32_t firstRow = 0,
                  int32_t lastRow = std::numeric_limits<int32_t>::max());

// Takes the box sizes of the comments from their drawing. Drawings that other programs wrote are not
// always well-formed XML; such a drawing is ignored and the comments keep their default size.
void ReadCommentsDrawing(const std::string& vml, CellStore& cells);

}  // namespace kit::xlsx

// The workbook's drawing group (MSODRAWINGGROUP, its data going on in CONTINUE records): the shape id
// clusters of every sheet's drawing and the blip store with the workbook's pictures. Planned once per
// save, before the globals are written, since the sheets' drawings use the same ids.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "xls/drawing_sheet.h"
#include "xls/picture_blips.h"

namespace kit {
class Book;
}

namespace kit::xls {

class RecordWriter;

struct DrawingPlan {
    std::vector<DrawingIds> sheets;  // entry i for sheet i; drawingId 0: the sheet has no drawing
    std::vector<StoredBlip> blips;   // one per workbook picture, in order
};

// Gives each sheet with comments or placed pictures its drawing ids and builds the blip store; raises
// XlsError for a picture the XLS form cannot hold.
DrawingPlan PlanDrawings(const Book& book);
// The MSODRAWINGGROUP record; nothing when there are neither drawings nor pictures.
void WriteDrawingGroup(const DrawingPlan& plan, RecordWriter& out);

}  // namespace kit::xls

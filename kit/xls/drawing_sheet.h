// A sheet's drawing as its MSODRAWING records hold it: one DgContainer with a group shape and then a
// shape container per comment and per placed picture, each shape followed by its OBJ record (and a
// comment by its text box). The drawing's records are cut between shapes, so the first MSODRAWING
// record opens the DgContainer with the length of every shape to come.
#pragma once

#include <cstdint>

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;
class GridPixels;

// Shape ids of one sheet's drawing: drawing `drawingId` owns the clusters of 1024 ids from firstCluster.
struct DrawingIds {
    uint32_t drawingId = 0;
    uint32_t firstCluster = 0;
    uint32_t shapes = 0;  // the group shape and one per comment and placed picture
};

class SheetDrawing {
  public:
    // `shapeBytes`: the shape containers after the group shape, with their headers.
    SheetDrawing(const DrawingIds& ids, uint32_t shapeBytes) : ids_(ids), shapeBytes_(shapeBytes) {}

    // Begins the MSODRAWING record of the next shape, the first one after the drawing's opening
    // records; gives the shape's number in the drawing (1 for the first after the group), which is
    // also its object id.
    uint16_t BeginShape(RecordWriter& out);
    uint32_t ShapeId(uint16_t number) const { return FirstShapeId() + number; }
    uint32_t drawingId() const { return ids_.drawingId; }

  private:
    uint32_t FirstShapeId() const;

    const DrawingIds& ids_;
    uint32_t shapeBytes_;
    uint16_t shapes_ = 0;
};

// The sheet's drawing (comments, then placed pictures) with its objects, then the comments' NOTE
// records; nothing for a sheet without either.
void WriteSheetDrawing(const Sheet& sheet, const GridPixels& grid, const DrawingIds& ids, RecordWriter& out);

}  // namespace kit::xls

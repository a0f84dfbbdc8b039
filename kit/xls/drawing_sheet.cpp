/*
 * Writes a sheet's drawing. SheetDrawing numbers the shapes and, for the first one, writes the
 * headers that cover the whole drawing. The byte count given to it must therefore equal what the
 * comment and picture writers then emit.
 */
#include "xls/drawing_sheet.h"

#include "model/sheet.h"
#include "xls/comment_records.h"
#include "xls/escher_records.h"
#include "xls/picture_records.h"
#include "xls/record_ids.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

// The group shape that every drawing starts with.
constexpr uint32_t kGroupShapeSize = 8 + (8 + 16) + (8 + 8);

}  // namespace

uint32_t SheetDrawing::FirstShapeId() const {
    // The group shape takes the first id of the sheet's first cluster; shape n takes that id plus
    // n.
    return ids_.firstCluster * escher::kClusterSize;
}

uint16_t SheetDrawing::BeginShape(RecordWriter& out) {
    out.Begin(rec::kMsoDrawing);
    if (shapes_++ == 0) {
        using namespace escher;
        ByteWriter& b = out.bytes();
        // The 8 is the group container's header. With two comments of 110 bytes each: 48 + 8 + 220
        // = 276.
        const uint32_t shapes = kGroupShapeSize + 8 + shapeBytes_;
        const uint32_t firstId = FirstShapeId();
        Container(b, kDgContainer, (8 + 8) + shapes);
        Header(b, static_cast<uint16_t>(ids_.drawingId << 4), kFdg, 8);
        b.U32(ids_.shapes);
        b.U32(firstId + ids_.shapes - 1);
        Container(b, kSpgrContainer, shapes - 8);
        Container(b, kSpContainer, kGroupShapeSize - 8);
        Header(b, 0x0001, kFspgr, 16);
        b.Zeros(16);
        Header(b, 0x0002, kFsp, 8);
        b.U32(firstId);
        b.U32(0x00000005);  // group, patriarch
    }
    return shapes_;
}

void WriteSheetDrawing(const Sheet& sheet, const GridPixels& grid, const DrawingIds& ids, RecordWriter& out) {
    if (ids.drawingId == 0) return;
    const uint32_t bytes = CommentShapesSize(sheet.cells()) + PictureShapesSize(sheet);
    SheetDrawing drawing(ids, bytes);
    WriteCommentShapes(sheet.cells(), grid, drawing, out);
    WritePictureShapes(sheet, drawing, out);
    WriteNotes(sheet.cells(), out);
}

}  // namespace kit::xls

// Pictures placed on a sheet as BIFF8 stores them: each is a picture frame shape in the sheet's drawing
// (see drawing_sheet.h) whose properties name its picture by blip store index (and the linked file of a
// linked picture), with a client anchor from cell and offset to cell and offset, and the move and size
// flags of its position mode; an OBJ record (a picture object) follows each shape.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/picture_placement.h"
#include "xls/comment_geometry.h"

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;
class SheetDrawing;
class FilePictures;
struct Record;

// Bytes of the placed pictures' shape containers in the sheet's drawing.
uint32_t PictureShapesSize(const Sheet& sheet);
// The placed pictures' shapes and objects, after the comments' shapes.
void WritePictureShapes(const Sheet& sheet, SheetDrawing& drawing, RecordWriter& out);

// The client anchor of a placement on the sheet's grid of 256 columns and 65536 rows.
CommentAnchor AnchorForPicture(const PicturePlacement& placed, const Sheet& sheet);
// The placement an anchor and its flags describe (picture id left 0).
PicturePlacement PlacementOfAnchor(const CommentAnchor& anchor, uint16_t flags, const Sheet& sheet);

// Collects a sheet's placed pictures while its records are read: the drawing's records, split over
// MSODRAWING records and their CONTINUE records, and the OBJ record after each shape.
class PictureCollector {
  public:
    void OnDrawing(const Record& record);
    void OnObject(const Record& record);
    // The placements found, pictures named by workbook id; a damaged drawing gives those before the
    // damage. Linked files the shapes name are kept in `pictures`.
    std::vector<PicturePlacement> Take(const Sheet& sheet, FilePictures& pictures);

  private:
    struct Object {
        size_t position = 0;  // bytes of the drawing read before the OBJ record
        uint16_t type = 0;
    };
    std::vector<uint8_t> drawing_;
    std::vector<Object> objects_;
};

}  // namespace kit::xls

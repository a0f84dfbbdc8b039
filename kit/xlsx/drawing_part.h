// A sheet's drawing part (xl/drawings/drawingN.xml) with the pictures placed on the sheet, and the
// media parts (xl/media/imageN.ext) that hold the pictures' bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/picture_placement.h"

namespace kit {
class Book;
class Sheet;
}  // namespace kit

namespace kit::xlsx {

namespace rel {
inline constexpr const char* kDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr const char* kImage =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
}  // namespace rel

namespace ctype {
inline constexpr const char* kDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
}  // namespace ctype

// One English Metric Unit per pixel at 96 DPI times this.
inline constexpr int64_t kEmuPerPixel = 9525;

// How the drawing refers to the picture of each placement: the relationship id and whether it names
// the embedded media part (r:embed) or only an external file (r:link).
struct DrawingPictureRef {
    std::string relId;
    bool embedded = true;
};

// The drawing part of the sheet's placements, one anchor per placement by its position: a two-cell
// anchor for pictures that move and size with cells, a one-cell anchor for those that only move, an
// absolute anchor for the rest. `refs` holds one entry per placement.
std::string WriteDrawing(const Sheet& sheet, const std::vector<DrawingPictureRef>& refs);

// A picture anchor read from a drawing part: the placement (pictureId not yet set) and the relationship
// id of its picture.
struct DrawingAnchorInFile {
    PicturePlacement placement;
    DrawingPictureRef ref;
};

// Reads the picture anchors of a drawing part; anchors of shapes, charts or other objects are skipped.
// Cell positions are turned into pixels with the sheet's column widths and row heights.
std::vector<DrawingAnchorInFile> ReadDrawing(const std::string& xml, std::string_view partName,
                                             const Sheet& sheet);

}  // namespace kit::xlsx

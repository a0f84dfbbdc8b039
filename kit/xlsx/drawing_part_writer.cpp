// Writes a sheet's drawing part: one anchor with a picture element per placed picture.
#include <string>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/drawing_part.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

// Writes a from or to marker: cell indexes as they are, and offsets converted from pixels to EMU,
// so an offset of 10 pixels becomes 95250.
void WriteMarker(XmlWriter& xml, const char* name, GridPoint col, GridPoint row) {
    xml.Open(name);
    xml.Element("xdr:col", std::to_string(col.index));
    xml.Element("xdr:colOff", std::to_string(col.offset * kEmuPerPixel));
    xml.Element("xdr:row", std::to_string(row.index));
    xml.Element("xdr:rowOff", std::to_string(row.offset * kEmuPerPixel));
    xml.Close();
}

void WriteExtent(XmlWriter& xml, const char* name, const PicturePlacement& placed) {
    xml.Open(name);
    // The size is widened to 64 bits before multiplying, so a width near INT32_MAX does not
    // overflow when turned into EMU.
    xml.Attr("cx", int64_t{placed.width} * kEmuPerPixel);
    xml.Attr("cy", int64_t{placed.height} * kEmuPerPixel);
    xml.Close();
}

void WritePicture(XmlWriter& xml, const PicturePlacement& placed, const DrawingPictureRef& ref,
                  uint32_t number) {
    xml.Open("xdr:pic");
    xml.Open("xdr:nvPicPr");
    xml.Open("xdr:cNvPr");
    // number is the placement's 1-based position. The shape id is number+1, so ids start at 2 and
    // differ for each placement of this drawing, and the names read "Picture 1", "Picture 2" and
    // so on.
    xml.Attr("id", number + 1);
    xml.Attr("name", "Picture " + std::to_string(number));
    xml.Close();
    xml.Open("xdr:cNvPicPr");
    xml.Open("a:picLocks");
    xml.Attr("noChangeAspect", 1);
    xml.Close();
    xml.Close();
    xml.Close();
    xml.Open("xdr:blipFill");
    xml.Open("a:blip");
    // The attribute name follows ref.embedded; this is the same embed-or-link choice ReadDrawing
    // reads back.
    xml.Attr(ref.embedded ? "r:embed" : "r:link", ref.relId);
    xml.Close();
    xml.Raw("<a:stretch><a:fillRect/></a:stretch>");
    xml.Close();
    xml.Open("xdr:spPr");
    // The shape's own offset stays at 0,0 because the anchor places the picture; only the extent
    // is repeated here.
    xml.Open("a:xfrm");
    xml.Open("a:off");
    xml.Attr("x", 0);
    xml.Attr("y", 0);
    xml.Close();
    WriteExtent(xml, "a:ext", placed);
    xml.Close();
    xml.Raw("<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>");
    xml.Close();
    xml.Close();
}

}  // namespace

std::string WriteDrawing(const Sheet& sheet, const std::vector<DrawingPictureRef>& refs) {
    const GridLimits limits = sheet.book().limits();
    const auto colPixels = [&sheet](uint32_t col) { return sheet.ColumnPixels(col); };
    const auto rowPixels = [&sheet](uint32_t row) { return sheet.RowPixels(row); };
    XmlWriter xml;
    xml.Declaration();
    xml.Open("xdr:wsDr");
    xml.Attr("xmlns:xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
    xml.Attr("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    xml.Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const std::vector<PicturePlacement>& placements = sheet.content().pictures;
    // refs is indexed in step with placements, so it must hold an entry for every placement.
    for (size_t i = 0; i < placements.size(); ++i) {
        const PicturePlacement& placed = placements[i];
        const GridPoint fromCol{placed.col, placed.offsetX}, fromRow{placed.row, placed.offsetY};
        switch (placed.position) {
            // The to marker is where EndPoint ends after walking width pixels from the start cell
            // and offset across the column widths, and height pixels down the rows.
            case kit::Position::MoveAndSize:
                xml.Open("xdr:twoCellAnchor");
                WriteMarker(xml, "xdr:from", fromCol, fromRow);
                WriteMarker(xml, "xdr:to",
                            EndPoint(placed.col, placed.offsetX, placed.width, limits.columns, colPixels),
                            EndPoint(placed.row, placed.offsetY, placed.height, limits.rows, rowPixels));
                break;
            case kit::Position::OnlyMove:
                xml.Open("xdr:oneCellAnchor");
                WriteMarker(xml, "xdr:from", fromCol, fromRow);
                WriteExtent(xml, "xdr:ext", placed);
                break;
            case kit::Position::Absolute:
                xml.Open("xdr:absoluteAnchor");
                xml.Open("xdr:pos");
                // The distance from the grid origin to the placement's start is converted to EMU;
                // ReadDrawing walks that distance back to a cell and offset.
                xml.Attr("x", Distance(GridPoint{}, fromCol, colPixels) * kEmuPerPixel);
                xml.Attr("y", Distance(GridPoint{}, fromRow, rowPixels) * kEmuPerPixel);
                xml.Close();
                WriteExtent(xml, "xdr:ext", placed);
                break;
        }
        WritePicture(xml, placed, refs[i], static_cast<uint32_t>(i + 1));
        xml.Open("xdr:clientData");
        xml.Close();
        // Closes the anchor element opened by whichever switch case ran.
        xml.Close();
    }
    xml.Close();
    return xml.Take();
}

}  // namespace kit::xlsx

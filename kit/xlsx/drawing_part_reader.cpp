// Reads the picture anchors of a sheet's drawing part into placements.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/drawing_part.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {

namespace {

// A length in EMU as whole pixels, held to the range a placement can take; junk reads as 0.
int64_t Pixels(const pugi::xml_node& node, std::string_view localName) {
    // The value comes from an attribute of that name, or from a child element's text when the
    // attribute is missing or empty. This lets one helper read both pos/ext attributes (x, cx) and
    // from/to child elements (colOff).
    const char* text = Attribute(node, localName).value();
    if (!*text) text = Child(node, localName).child_value();
    // strtod reads a leading number and gives 0 when there is none. NaN or infinity gives 0, and
    // anything else is rounded to whole pixels and then clamped. For example, 952500 EMU gives 100
    // and -9525 gives 0.
    const double emu = std::strtod(text, nullptr);
    if (!std::isfinite(emu)) return 0;
    return static_cast<int64_t>(
        std::clamp<double>(std::round(emu / kEmuPerPixel), 0, std::numeric_limits<int32_t>::max()));
}

uint32_t Index(const pugi::xml_node& marker, std::string_view localName, uint32_t limit) {
    // A missing or non-numeric index reads as 0, and values are clamped into 0..limit-1 so the
    // cell stays inside the grid; a row of 500 with a limit of 100 becomes 99.
    const long long value = std::strtoll(Child(marker, localName).child_value(), nullptr, 10);
    return static_cast<uint32_t>(std::clamp<long long>(value, 0, limit - 1));
}

// Narrows a pixel count for a placement field, held to 0..INT32_MAX.
int32_t ToInt32(int64_t pixels) {
    return static_cast<int32_t>(std::clamp<int64_t>(pixels, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::vector<DrawingAnchorInFile> ReadDrawing(const std::string& xml, std::string_view partName,
                                             const Sheet& sheet) {
    pugi::xml_document doc;
    ParsePart(xml, partName, doc);
    const GridLimits limits = sheet.book().limits();
    const auto colPixels = [&sheet](uint32_t col) { return sheet.ColumnPixels(col); };
    const auto rowPixels = [&sheet](uint32_t row) { return sheet.RowPixels(row); };
    std::vector<DrawingAnchorInFile> anchors;
    // Each direct child of the root is one anchor, and its local name chooses how the position and
    // size are read.
    for (pugi::xml_node anchor = RootElement(doc).first_child(); anchor; anchor = anchor.next_sibling()) {
        const std::string_view kind = LocalName(anchor);
        // Only anchors whose pic holds a blipFill blip are kept; shapes, charts and pictures
        // without a blip are skipped.
        const pugi::xml_node blip = Child(Child(Child(anchor, "pic"), "blipFill"), "blip");
        if (!blip) continue;
        DrawingAnchorInFile found;
        // When a blip carries both, an embedded reference is preferred over a link; a blip with
        // neither is skipped.
        if (pugi::xml_attribute embed = Attribute(blip, "embed"); *embed.value()) {
            found.ref = {embed.value(), true};
        } else if (pugi::xml_attribute link = Attribute(blip, "link"); *link.value()) {
            found.ref = {link.value(), false};
        } else {
            continue;
        }
        PicturePlacement& placed = found.placement;
        GridPoint fromCol, fromRow;
        if (kind == "twoCellAnchor" || kind == "oneCellAnchor") {
            const pugi::xml_node from = Child(anchor, "from");
            fromCol = {Index(from, "col", limits.columns), Pixels(from, "colOff")};
            fromRow = {Index(from, "row", limits.rows), Pixels(from, "rowOff")};
        } else if (kind == "absoluteAnchor") {
            // An absolute anchor gives its position as a distance from the sheet's top-left
            // corner. EndPoint starts at cell 0, offset 0 and walks that many pixels across the
            // column widths, and likewise the row heights, to reach a cell and an offset within
            // it.
            const pugi::xml_node pos = Child(anchor, "pos");
            fromCol = EndPoint(0, 0, Pixels(pos, "x"), limits.columns, colPixels);
            fromRow = EndPoint(0, 0, Pixels(pos, "y"), limits.rows, rowPixels);
        } else {
            continue;
        }
        placed.col = fromCol.index;
        placed.row = fromRow.index;
        placed.offsetX = ToInt32(fromCol.offset);
        placed.offsetY = ToInt32(fromRow.offset);
        if (kind == "twoCellAnchor") {
            const pugi::xml_node to = Child(anchor, "to");
            const GridPoint toCol{Index(to, "col", limits.columns), Pixels(to, "colOff")};
            const GridPoint toRow{Index(to, "row", limits.rows), Pixels(to, "rowOff")};
            // The size is the pixel distance between the from and to markers over the sheet's
            // widths and heights. A to cell that lies before the from cell gives 0 instead of a
            // negative size.
            placed.width = ToInt32(toCol.index < fromCol.index ? 0 : Distance(fromCol, toCol, colPixels));
            placed.height = ToInt32(toRow.index < fromRow.index ? 0 : Distance(fromRow, toRow, rowPixels));
            // A missing or unrecognised editAs value falls back to MoveAndSize.
            const std::string_view editAs = Attribute(anchor, "editAs").value();
            placed.position = editAs == "oneCell"    ? kit::Position::OnlyMove
                              : editAs == "absolute" ? kit::Position::Absolute
                                                     : kit::Position::MoveAndSize;
        } else {
            // One-cell and absolute anchors carry their size directly as ext cx and cy in EMU.
            const pugi::xml_node ext = Child(anchor, "ext");
            placed.width = ToInt32(Pixels(ext, "cx"));
            placed.height = ToInt32(Pixels(ext, "cy"));
            placed.position = kind == "oneCellAnchor" ? kit::Position::OnlyMove : kit::Position::Absolute;
        }
        anchors.push_back(std::move(found));
    }
    return anchors;
}

}  // namespace kit::xlsx

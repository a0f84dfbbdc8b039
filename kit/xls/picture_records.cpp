/*
 * Writes each sheet's pictures as drawing shapes with a following OBJ record, and reads them back
 * into placements. Pictures are anchored to cells: column offsets count in 1/1024 of the cell's
 * width and row offsets in 1/256 of its height, using the sheet's pixel sizes both ways.
 * PictureShapesSize must agree byte for byte with what WritePictureShapes writes, because both
 * work from ShapeSize and PropertiesSize. On reading, OnDrawing and OnObject collect one sheet's
 * drawing bytes and object positions, and Take then pairs each picture object with its shape and
 * clears the state for the next sheet.
 */
#include "xls/picture_records.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/book.h"
#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/drawing_sheet.h"
#include "xls/escher_records.h"
#include "xls/picture_blips.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

using namespace escher;

// Take keeps only objects whose common data gives this type.
constexpr uint16_t kObjectPicture = 0x08;
// These are the grid limits of the XLS form. Start cells are clamped to them, and Take drops
// anchors whose columns reach 256.
constexpr uint32_t kColumns = 256;
constexpr uint32_t kRows = 65536;

// Shape properties: the picture (a blip store index), the linked file's name and how it is linked.
constexpr uint16_t kPropPib = 0x0104;
constexpr uint16_t kPropPibName = 0x0105;
// Without kPropComplex a property's value is the value itself; with it, the value is the byte
// count of data that follows the property table.
constexpr uint16_t kPropPibFlags = 0x0106;
constexpr uint16_t kPropBid = 0x4000;
constexpr uint16_t kPropComplex = 0x8000;
// The picture comes from a file and is linked to it (the blip store keeps a copy).
constexpr uint32_t kLinkedFile = 0x01 | 0x08;

// Client anchor flags: the shape keeps its place when cells move, and its size when they resize.
constexpr uint16_t kKeepsPlace = 0x0001;
constexpr uint16_t kKeepsSize = 0x0002;

// This is the inverse of PositionOfFlags: Absolute writes 3 and reads back as Absolute, OnlyMove
// writes 2, and any other position writes 0, which reads back as MoveAndSize.
uint16_t AnchorFlags(kit::Position position) {
    switch (position) {
        case kit::Position::OnlyMove:
            return kKeepsSize;
        case kit::Position::Absolute:
            return kKeepsPlace | kKeepsSize;
        case kit::Position::MoveAndSize:
        default:
            return 0;
    }
}

kit::Position PositionOfFlags(uint16_t flags) {
    // The place flag is tested first, so a shape with only flag 1 reads as Absolute.
    if (flags & kKeepsPlace) return kit::Position::Absolute;
    if (flags & kKeepsSize) return kit::Position::OnlyMove;
    return kit::Position::MoveAndSize;
}

// The path's bytes as the pibName property holds them: UTF-16 with a closing 0.
uint32_t NameBytes(const std::u16string& path) {
    // For example, "a.png" has 5 units plus the 0, which gives 12 bytes; an empty path gives 0 and
    // no name property is written.
    return path.empty() ? 0 : static_cast<uint32_t>(2 * (path.size() + 1));
}

const std::u16string& LinkOf(const Sheet& sheet, const PicturePlacement& placed) {
    // The empty static string lets a placement whose picture is not found be written without link
    // properties, and the returned reference stays valid.
    static const std::u16string kNone;
    const Picture* picture = sheet.book().pictures().Find(placed.pictureId);
    return picture ? picture->linkPath : kNone;
}

uint32_t PropertiesSize(const std::u16string& link) {
    // Without a link only the 6-byte pib entry is written. With a link there are three entries
    // plus the name, so "a.png" needs 18 + 12 = 30 bytes.
    return link.empty() ? 6 : 3 * 6 + NameBytes(link);
}

uint32_t ShapeSize(const std::u16string& link) {
    // This is the body of the shape container: the Fsp header and its 8 bytes, the property table,
    // the client anchor, and an empty client data record.
    return (8 + 8) + (8 + PropertiesSize(link)) + (8 + kAnchorSize) + 8;
}

// A part of a cell as the anchor keeps it: in 1/`units` of the cell's size.
uint16_t ToUnits(int64_t offset, int64_t cellPixels, int64_t units) {
    if (cellPixels <= 0) return 0;
    // The value is rounded to the nearest unit and clamped below units. Offset 32 of a 64-pixel
    // column gives (32·1024+32)/64 = 512, while an offset equal to the whole width would give 1024
    // and is kept at 1023. A cell of 0 pixels gives 0.
    const int64_t value = (offset * units + cellPixels / 2) / cellPixels;
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, units - 1));
}

int64_t FromUnits(uint16_t value, int64_t cellPixels, int64_t units) {
    // A value above units is capped at units. Value 512 of 1024 on a 64-pixel column gives
    // (512·64+512)/1024 = 32 pixels.
    return (std::min<int64_t>(value, units) * cellPixels + units / 2) / units;
}

// start is the shape container's offset in the collected drawing bytes, and objects are matched to
// shapes by it. pib stays 0 without a pib property, and anchor stays empty without a full client
// anchor.
struct Shape {
    size_t start = 0;
    uint32_t pib = 0;
    std::u16string link;
    std::optional<CommentAnchor> anchor;
    uint16_t flags = 0;
};

// The record's instance counts the 6-byte entries, each an id and a value. Complex data follows
// the table in entry order. Reading stops at the first part that does not fit, keeping what was
// already read.
void ReadProperties(const EscherRecord& record, Shape& shape) {
    const std::span<const uint8_t> body = record.body;
    const size_t count = record.instance;
    if (count > body.size() / 6) return;
    size_t complexAt = 6 * count;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t id = LoadU16(body.data() + 6 * i);
        const uint32_t value = LoadU32(body.data() + 6 * i + 2);
        const uint16_t number = id & 0x3FFF;
        if (id & kPropComplex) {
            // complexAt never passes the body's end: it starts at 6·count, which the check above
            // keeps inside the body, and grows only by values checked here.
            if (value > body.size() - complexAt) return;  // complex data past the record: stop here
            if (number == kPropPibName) {
                std::u16string name;
                // value counts bytes, so half of it is the number of UTF-16 units. The name is cut
                // at its closing 0.
                AppendChars(name, body.data() + complexAt, value / 2, true);
                if (const size_t end = name.find(u'\0'); end != std::u16string::npos) name.resize(end);
                shape.link = std::move(name);
            }
            // Complex data of other properties is skipped so the next one is found at its place.
            complexAt += value;
        } else if (number == kPropPib) {
            shape.pib = value;
        }
    }
}

}  // namespace

// The start cell is clamped to the grid. The right and bottom corners are found from the left and
// top corners with the picture's width and height, and each corner's pixel offset becomes units of
// the cell it falls in.
CommentAnchor AnchorForPicture(const PicturePlacement& placed, const Sheet& sheet) {
    const auto colPixels = [&](uint32_t col) { return sheet.ColumnPixels(col); };
    const auto rowPixels = [&](uint32_t row) { return sheet.RowPixels(row); };
    const uint32_t col = std::min(placed.col, kColumns - 1), row = std::min(placed.row, kRows - 1);
    const GridPoint left = EndPoint(col, 0, placed.offsetX, kColumns, colPixels);
    const GridPoint top = EndPoint(row, 0, placed.offsetY, kRows, rowPixels);
    const GridPoint right = EndPoint(left.index, left.offset, placed.width, kColumns, colPixels);
    const GridPoint bottom = EndPoint(top.index, top.offset, placed.height, kRows, rowPixels);
    CommentAnchor a;
    a.colLeft = static_cast<uint16_t>(left.index);
    a.dxLeft = ToUnits(left.offset, colPixels(left.index), 1024);
    a.rowTop = static_cast<uint16_t>(top.index);
    a.dyTop = ToUnits(top.offset, rowPixels(top.index), 256);
    a.colRight = static_cast<uint16_t>(right.index);
    a.dxRight = ToUnits(right.offset, colPixels(right.index), 1024);
    a.rowBottom = static_cast<uint16_t>(bottom.index);
    a.dyBottom = ToUnits(bottom.offset, rowPixels(bottom.index), 256);
    return a;
}

// The anchor's units become pixels in each corner's cell, and the size is measured between the
// corners. Rounding both ways can move a picture by a pixel over a round trip.
PicturePlacement PlacementOfAnchor(const CommentAnchor& a, uint16_t flags, const Sheet& sheet) {
    const auto colPixels = [&](uint32_t col) { return sheet.ColumnPixels(col); };
    const auto rowPixels = [&](uint32_t row) { return sheet.RowPixels(row); };
    const GridPoint left{a.colLeft, FromUnits(a.dxLeft, colPixels(a.colLeft), 1024)};
    const GridPoint top{a.rowTop, FromUnits(a.dyTop, rowPixels(a.rowTop), 256)};
    const GridPoint right{a.colRight, FromUnits(a.dxRight, colPixels(a.colRight), 1024)};
    const GridPoint bottom{a.rowBottom, FromUnits(a.dyBottom, rowPixels(a.rowBottom), 256)};
    PicturePlacement placed;
    placed.col = left.index;
    placed.row = top.index;
    placed.offsetX = static_cast<int32_t>(left.offset);
    placed.offsetY = static_cast<int32_t>(top.offset);
    // Corners given the wrong way round make an empty picture, not a negative one.
    placed.width =
        right.index < left.index
            ? 0
            : static_cast<int32_t>(std::clamp<int64_t>(Distance(left, right, colPixels), 0, INT32_MAX));
    placed.height =
        bottom.index < top.index
            ? 0
            : static_cast<int32_t>(std::clamp<int64_t>(Distance(top, bottom, rowPixels), 0, INT32_MAX));
    placed.position = PositionOfFlags(flags);
    return placed;
}

// The 8 added per picture is the shape container's own header, which ShapeSize leaves out.
uint32_t PictureShapesSize(const Sheet& sheet) {
    uint32_t size = 0;
    for (const PicturePlacement& placed : sheet.content().pictures)
        size += 8 + ShapeSize(LinkOf(sheet, placed));
    return size;
}

void WritePictureShapes(const Sheet& sheet, SheetDrawing& drawing, RecordWriter& out) {
    ByteWriter& b = out.bytes();
    for (const PicturePlacement& placed : sheet.content().pictures) {
        const std::u16string& link = LinkOf(sheet, placed);
        // The object id returned here ties the shape to the OBJ record written after it.
        const uint16_t objectId = drawing.BeginShape(out);
        Container(b, kSpContainer, ShapeSize(link));
        // The instance holds the shape type and the version is 2; the 8-byte body holds the shape
        // id and its flags.
        Header(b, static_cast<uint16_t>((kShapePictureFrame << 4) | 0x2), kFsp, 8);
        b.U32(drawing.ShapeId(objectId));
        b.U32(0x00000A00);  // has an anchor and a shape type
        const uint16_t properties = link.empty() ? 1 : 3;
        // A property table has version 3, and its instance holds the number of entries, 1 or 3.
        Header(b, static_cast<uint16_t>((properties << 4) | 0x3), kFopt, PropertiesSize(link));
        b.U16(kPropPib | kPropBid);
        // Blip store indices count from 1, so picture id 0 is written as pib 1.
        b.U32(static_cast<uint32_t>(placed.pictureId + 1));
        if (!link.empty()) {
            b.U16(kPropPibName | kPropComplex);
            b.U32(NameBytes(link));
            b.U16(kPropPibFlags);
            b.U32(kLinkedFile);
            // These bytes are the complex data, which follows the whole table and matches
            // NameBytes with its closing 0.
            for (char16_t c : link) b.U16(c);
            b.U16(0);
        }
        const CommentAnchor a = AnchorForPicture(placed, sheet);
        Header(b, 0x0000, kClientAnchor, kAnchorSize);
        b.U16(AnchorFlags(placed.position));
        for (uint16_t v :
             {a.colLeft, a.dxLeft, a.rowTop, a.dyTop, a.colRight, a.dxRight, a.rowBottom, a.dyBottom})
            b.U16(v);
        Header(b, 0x0000, kClientData, 0);
        out.End();

        const Picture* picture = sheet.book().pictures().Find(placed.pictureId);
        const int32_t type = picture ? picture->info.format.type : 0;
        out.Begin(rec::kObj);
        // This is the common object data: id 0x15 and 18 bytes of type, object id, flags and 12
        // zeros.
        b.U16(0x0015);  // common object data
        b.U16(0x0012);
        b.U16(kObjectPicture);
        b.U16(objectId);
        b.U16(0x6011);  // locked, printed, automatic fill and line
        b.Zeros(12);
        b.U16(0x0007);  // clipboard format: a bitmap, a metafile or neither
        b.U16(0x0002);
        b.U16(type == static_cast<int32_t>(PictureType::Dib) ? 0x0009
              : type == static_cast<int32_t>(PictureType::Emf) ||
                      type == static_cast<int32_t>(PictureType::Wmf)
                  ? 0x0002
                  : 0xFFFF);
        b.U16(0x0008);  // picture flags: its own picture
        b.U16(0x0002);
        b.U16(0x0001);
        // The end subrecord is id 0 with length 0, written as one 32-bit zero.
        b.U32(0);  // end
        out.End();
    }
}

void PictureCollector::OnDrawing(const Record& record) {
    // Continuation segments are joined on, so a shape split across records reads as one stream,
    // and offsets count from the start of the sheet's drawing bytes.
    drawing_.insert(drawing_.end(), record.data.begin(), record.data.end());
    for (std::span<const uint8_t> segment : record.continues)
        drawing_.insert(drawing_.end(), segment.begin(), segment.end());
}

void PictureCollector::OnObject(const Record& record) {
    // Only an OBJ that begins with common data is kept; its type sits after the 2-byte id and
    // 2-byte length.
    if (record.data.size() < 8 || LoadU16(record.data.data()) != 0x0015) return;
    // The position is the number of drawing bytes read so far, so the object's shape is one that
    // started before it.
    objects_.push_back({drawing_.size(), LoadU16(record.data.data() + 4)});
}

std::vector<PicturePlacement> PictureCollector::Take(const Sheet& sheet, FilePictures& pictures) {
    std::vector<Shape> shapes;
    WalkRecords(drawing_, [&](const EscherRecord& record) {
        if (record.type == kSpContainer) {
            shapes.push_back({});
            shapes.back().start = record.offset;
            return;
        }
        if (shapes.empty()) return;
        Shape& shape = shapes.back();
        if (record.type == kFopt) ReadProperties(record, shape);
        // The anchor body is the flags followed by eight 16-bit corner fields.
        if (record.type == kClientAnchor && record.body.size() >= kAnchorSize) {
            const uint8_t* p = record.body.data();
            shape.flags = LoadU16(p);
            shape.anchor = CommentAnchor{LoadU16(p + 2),  LoadU16(p + 4),  LoadU16(p + 6),  LoadU16(p + 8),
                                         LoadU16(p + 10), LoadU16(p + 12), LoadU16(p + 14), LoadU16(p + 16)};
        }
    });
    std::vector<PicturePlacement> placements;
    for (const Object& object : objects_) {
        if (object.type != kObjectPicture) continue;
        // The shape of an object is the last one that starts before it.
        auto after = std::upper_bound(shapes.begin(), shapes.end(), object.position,
                                      [](size_t position, const Shape& s) { return position <= s.start; });
        if (after == shapes.begin()) continue;
        const Shape& shape = *(after - 1);
        // Shapes whose picture the kit does not read, that lack an anchor, or whose columns are
        // off the grid are skipped.
        const int32_t id = pictures.BookId(shape.pib);
        if (id < 0 || !shape.anchor || shape.anchor->colLeft >= kColumns ||
            shape.anchor->colRight >= kColumns)
            continue;
        PicturePlacement placed = PlacementOfAnchor(*shape.anchor, shape.flags, sheet);
        placed.pictureId = id;
        placements.push_back(placed);
        // The link is kept even when empty, with the same BSE index the shape names.
        pictures.SetLink(shape.pib, shape.link);
    }
    // Clearing here lets the collector start fresh for the next sheet.
    drawing_.clear();
    objects_.clear();
    return placements;
}

}  // namespace kit::xls

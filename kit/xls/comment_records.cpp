/*
 * Writes each cell comment as a text box shape, an OBJ note object, a TXO with its text, and later
 * a NOTE record, and reads these records back. WriteCommentShapes and WriteNotes walk the comments
 * in the same order. That way the numbers from SheetDrawing::BeginShape match the ids that
 * WriteNotes counts from 1. On reading, CommentCollector receives records in file order. It ties
 * the last client anchor of the drawing stream, and the TXO that follows a note OBJ, to that OBJ's
 * id; Take then joins them to the NOTE records by id.
 */
#include "xls/comment_records.h"

#include <algorithm>

#include "model/cell_store.h"
#include "xls/byte_reader.h"
#include "xls/drawing_sheet.h"
#include "xls/escher_records.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

using namespace escher;

constexpr uint16_t kObjectNote = 0x19;

// Properties of a comment's box: text id, text fitting, pale yellow fill, fill on, shadow, hidden.
constexpr std::pair<uint16_t, uint32_t> kCommentProperties[] = {
    {0x0080, 0},          {0x00BF, 0x00080008}, {0x0181, 0x00E1FFFF},
    {0x01BF, 0x00100010}, {0x023F, 0x00030003}, {0x03BF, 0x000A0002},
};
// Each property is a 2-byte id and a 4-byte value: 6 * 6 = 36 bytes.
constexpr uint32_t kPropertiesSize = sizeof kCommentProperties / sizeof kCommentProperties[0] * 6;
// A comment's shape container: its shape, properties, anchor, client data and text box.
constexpr uint32_t kCommentShapeSize = (8 + 8) + (8 + kPropertiesSize) + (8 + kAnchorSize) + 8 + 8;
// The note's GUID: fixed per sheet and object so the same workbook gives the same bytes.
void NoteGuid(ByteWriter& b, uint32_t drawingId, uint16_t objectId) {
    // Only the low byte of the drawing id goes in here, beside the full object id in the next
    // word.
    b.U32(0x48515100 | (drawingId & 0xFF));
    b.U32(objectId);
    b.U32(0x484C5651);
    b.U32(0x4E4F5445);
}

}  // namespace

uint32_t CommentShapesSize(const CellStore& cells) {
    // Each comment takes 8 header bytes plus 102 body bytes (16 + 44 + 26 + 8 + 8). This must
    // equal what WriteCommentShapes emits, because the drawing's opening header states the total
    // in advance.
    return static_cast<uint32_t>(cells.comments().size()) * (8 + kCommentShapeSize);
}

void WriteCommentShapes(const CellStore& cells, const GridPixels& grid, SheetDrawing& drawing,
                        RecordWriter& out) {
    ByteWriter& b = out.bytes();
    for (const auto& [key, comment] : cells.comments()) {
        const uint32_t row = KeyRow(key), col = KeyCol(key);
        // Opens an MSODRAWING record, and on the drawing's first shape also its opening
        // containers. The first comment thus gets number 1.
        const uint16_t objectId = drawing.BeginShape(out);
        // The length also counts the empty client text box header, which is written in its own
        // MSODRAWING record after the OBJ.
        Container(b, kSpContainer, kCommentShapeSize);
        // Version 2 with the shape type as instance. The ids then follow: the shape id is the
        // drawing's first id plus the object number.
        Header(b, static_cast<uint16_t>((kShapeTextBox << 4) | 0x2), kFsp, 8);
        b.U32(drawing.ShapeId(objectId));
        b.U32(0x00000A00);  // has an anchor and a shape type
        // Version 3 with the property count as instance.
        Header(b, static_cast<uint16_t>((std::size(kCommentProperties) << 4) | 0x3), kFopt, kPropertiesSize);
        for (const auto& [id, value] : kCommentProperties) {
            b.U16(id);
            b.U32(value);
        }
        const CommentAnchor a = AnchorForComment(row, col, comment.width, comment.height, grid);
        Header(b, 0x0000, kClientAnchor, kAnchorSize);
        b.U16(0x0003);  // moves and sizes with the cells
        for (uint16_t v :
             {a.colLeft, a.dxLeft, a.rowTop, a.dyTop, a.colRight, a.dxRight, a.rowBottom, a.dyBottom})
            b.U16(v);
        // The record is ended here because the OBJ record has to follow the shape.
        Header(b, 0x0000, kClientData, 0);
        out.End();

        // Writes subrecord 0x15 of 18 bytes (object type, id, flags, 12 reserved bytes), then the
        // note subrecord of 22 bytes (16 GUID bytes, a 2-byte zero and a 4-byte zero), then the
        // end subrecord with type and size 0.
        out.Begin(rec::kObj);
        b.U16(0x0015);  // common object data
        b.U16(0x0012);
        b.U16(kObjectNote);
        b.U16(objectId);
        b.U16(0x4011);  // locked, printed, automatic fill
        b.Zeros(12);
        b.U16(0x000D);  // note data
        b.U16(0x0016);
        NoteGuid(b, drawing.drawingId(), objectId);
        b.U16(0);
        b.U32(0);
        b.U32(0);  // end
        out.End();

        out.Begin(rec::kMsoDrawing);
        Header(b, 0x0000, kClientTextbox, 0);
        out.End();

        const std::u16string& text = comment.text;
        out.Begin(rec::kTxo);
        b.U16(0x0212);  // left, top, text locked
        b.U16(0);       // no rotation
        b.Zeros(6);
        b.U16(static_cast<uint16_t>(text.size()));
        // The 16 bytes are two 8-byte formatting runs: one at character 0 and the closing one at
        // the text's end, both written below.
        b.U16(text.empty() ? 0 : 16);
        b.Zeros(4);
        out.End();
        if (!text.empty()) {
            {
                // The characters go as 8-bit when every one fits, else as 16-bit, after an option
                // byte that says which.
                const bool highByte = !FitsEightBits(text);
                ContinuedRecord chars(out, rec::kContinue);
                chars.U8(highByte ? 1 : 0);
                chars.Chars(text, highByte);
            }
            out.Begin(rec::kContinue);  // one formatting run over the whole text, then its end
            b.U16(0);
            b.U16(0);
            b.U32(0);
            b.U16(static_cast<uint16_t>(text.size()));
            b.U16(0);
            b.U32(0);
            out.End();
        }
    }
}

void WriteNotes(const CellStore& cells, RecordWriter& out) {
    ByteWriter& b = out.bytes();
    // Counts 1, 2, ... in the same comment order as WriteCommentShapes. This matches BeginShape's
    // numbers because the comments are the drawing's first shapes.
    uint16_t objectId = 0;
    for (const auto& [key, comment] : cells.comments()) {
        out.Begin(rec::kNote);
        b.U16(static_cast<uint16_t>(KeyRow(key)));
        b.U16(static_cast<uint16_t>(KeyCol(key)));
        b.U16(0);  // hidden until the cell is pointed at
        b.U16(++objectId);
        // The author is cut to 255 characters, and a zero byte follows it.
        PutString16(b, std::u16string_view(comment.author).substr(0, 255));
        b.U8(0);
        out.End();
    }
}

void CommentCollector::ScanDrawing(std::span<const uint8_t> data) {
    // skip_ is the part of a body that ran on from the previous segment, and it is consumed first.
    // For example, a 100-byte body with only 40 bytes left in one segment leaves skip_ at 60 for
    // the next.
    size_t pos = std::min(skip_, data.size());
    skip_ -= pos;
    while (data.size() - pos >= 8) {
        const uint16_t versionAndInstance = LoadU16(data.data() + pos);
        const uint16_t type = LoadU16(data.data() + pos + 2);
        const uint32_t length = LoadU32(data.data() + pos + 4);
        pos += 8;
        // A container's body is not skipped, so the walk goes on into its records.
        if ((versionAndInstance & 0x000F) == 0x000F) continue;  // a container: its records follow
        // An anchor is read only when all of its 18 bytes lie in this segment. The 2 flag bytes
        // before the corners are passed over.
        if (type == kClientAnchor && data.size() - pos >= kAnchorSize) {
            const uint8_t* p = data.data() + pos + 2;
            lastAnchor_ = CommentAnchor{LoadU16(p),     LoadU16(p + 2),  LoadU16(p + 4),  LoadU16(p + 6),
                                        LoadU16(p + 8), LoadU16(p + 10), LoadU16(p + 12), LoadU16(p + 14)};
        }
        if (length > data.size() - pos) {
            skip_ = length - (data.size() - pos);
            return;
        }
        pos += length;
    }
}

void CommentCollector::OnDrawing(const Record& record) {
    ScanDrawing(record.data);
    for (std::span<const uint8_t> segment : record.continues) ScanDrawing(segment);
}

void CommentCollector::OnObject(const Record& record) {
    currentNote_.reset();
    // Expects the common object subrecord first (type 0x15); the object type follows at offset 4
    // and the id at offset 6.
    if (record.data.size() < 8 || LoadU16(record.data.data()) != 0x0015) return;
    if (LoadU16(record.data.data() + 4) != kObjectNote) return;
    const uint16_t id = LoadU16(record.data.data() + 6);
    currentNote_ = id;
    // The anchor seen last belongs to this note and is cleared. Objects of other types leave it
    // for the next anchor to replace.
    if (lastAnchor_) anchors_[id] = *lastAnchor_;
    lastAnchor_.reset();
}

void CommentCollector::OnTextBox(const Record& record) {
    if (!currentNote_) return;
    RecordCursor in(record, "a TXO record");
    // Skips options, rotation and 6 reserved bytes to reach the text length. The formatting runs
    // are never read.
    in.Skip(10);
    const uint16_t length = in.U16();
    in.Skip(in.SegmentRemaining());  // the rest of the TXO record itself
    std::u16string text;
    if (length > 0) text = in.Chars(length, false);  // every text segment starts with its option byte
    texts_[*currentNote_] = std::move(text);
    // Cleared so that only the first TXO after a note object is taken.
    currentNote_.reset();
}

void CommentCollector::OnNote(const Record& record) {
    RecordCursor in(record, "a NOTE record");
    Note note;
    note.row = in.U16();
    note.col = in.U16();
    in.U16();
    note.objectId = in.U16();
    note.author = in.String16();
    notes_.push_back(std::move(note));
}

// A note without a text gets an empty text, and one without an anchor keeps Comment's default
// size. A later NOTE on the same cell replaces an earlier one.
std::map<uint64_t, Comment> CommentCollector::Take(const GridPixels& grid) {
    std::map<uint64_t, Comment> comments;
    for (Note& note : notes_) {
        Comment comment;
        comment.author = std::move(note.author);
        if (auto text = texts_.find(note.objectId); text != texts_.end())
            comment.text = std::move(text->second);
        if (auto anchor = anchors_.find(note.objectId); anchor != anchors_.end()) {
            CommentSize(anchor->second, grid, &comment.width, &comment.height);
        }
        comments[CellKey(note.row, note.col)] = std::move(comment);
    }
    return comments;
}

}  // namespace kit::xls

#include "xls/comment_records.h"

#include <algorithm>

#include "model/cell_store.h"
#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

// Drawing record types.
constexpr uint16_t kDggContainer = 0xF000;
constexpr uint16_t kDgContainer = 0xF002;
constexpr uint16_t kSpgrContainer = 0xF003;
constexpr uint16_t kSpContainer = 0xF004;
constexpr uint16_t kFdgg = 0xF006;
constexpr uint16_t kFdg = 0xF008;
constexpr uint16_t kFspgr = 0xF009;
constexpr uint16_t kFsp = 0xF00A;
constexpr uint16_t kFopt = 0xF00B;
constexpr uint16_t kClientTextbox = 0xF00D;
constexpr uint16_t kClientAnchor = 0xF010;
constexpr uint16_t kClientData = 0xF011;
constexpr uint16_t kSplitMenuColors = 0xF11E;
constexpr uint16_t kShapeTextBox = 202;

constexpr uint32_t kClusterSize = 1024;
constexpr uint16_t kObjectNote = 0x19;

// Properties of a comment's box: text id, text fitting, pale yellow fill, fill on, shadow, hidden.
constexpr std::pair<uint16_t, uint32_t> kCommentProperties[] = {
    {0x0080, 0},          {0x00BF, 0x00080008}, {0x0181, 0x00E1FFFF},
    {0x01BF, 0x00100010}, {0x023F, 0x00030003}, {0x03BF, 0x000A0002},
};
constexpr uint32_t kPropertiesSize = sizeof kCommentProperties / sizeof kCommentProperties[0] * 6;
constexpr uint32_t kAnchorSize = 18;
// A comment's shape container: its shape, properties, anchor, client data and text box.
constexpr uint32_t kCommentShapeSize = (8 + 8) + (8 + kPropertiesSize) + (8 + kAnchorSize) + 8 + 8;
// The group shape that every drawing starts with.
constexpr uint32_t kGroupShapeSize = 8 + (8 + 16) + (8 + 8);

void Header(ByteWriter& b, uint16_t versionAndInstance, uint16_t type, uint32_t length) {
    b.U16(versionAndInstance);
    b.U16(type);
    b.U32(length);
}

void Container(ByteWriter& b, uint16_t type, uint32_t length) {
    Header(b, 0x000F, type, length);
}

uint32_t ClustersFor(uint32_t shapes) {
    return (shapes + kClusterSize - 1) / kClusterSize;
}

// The note's GUID: fixed per sheet and object so the same workbook gives the same bytes.
void NoteGuid(ByteWriter& b, uint32_t drawingId, uint16_t objectId) {
    b.U32(0x48515100 | (drawingId & 0xFF));
    b.U32(objectId);
    b.U32(0x484C5651);
    b.U32(0x4E4F5445);
}

}  // namespace

std::vector<DrawingIds> AssignDrawingIds(const std::vector<size_t>& commentsPerSheet) {
    std::vector<DrawingIds> ids(commentsPerSheet.size());
    uint32_t drawing = 0, cluster = 1;
    for (size_t i = 0; i < commentsPerSheet.size(); ++i) {
        if (commentsPerSheet[i] == 0) continue;
        ids[i].drawingId = ++drawing;
        ids[i].firstCluster = cluster;
        ids[i].shapes = static_cast<uint32_t>(commentsPerSheet[i] + 1);
        cluster += ClustersFor(ids[i].shapes);
    }
    return ids;
}

void WriteDrawingGroup(const std::vector<DrawingIds>& drawings, RecordWriter& out) {
    uint32_t clusters = 0, shapes = 0, count = 0, lastCluster = 0;
    for (const DrawingIds& d : drawings) {
        if (d.drawingId == 0) continue;
        clusters += ClustersFor(d.shapes);
        shapes += d.shapes;
        ++count;
        lastCluster = d.firstCluster + ClustersFor(d.shapes) - 1;
    }
    if (count == 0) return;
    const uint32_t fdggSize = 16 + 8 * clusters;
    const uint32_t optSize = 3 * 6;
    const uint32_t menuSize = 4 * 4;
    out.Begin(rec::kMsoDrawingGroup);
    ByteWriter& b = out.bytes();
    Container(b, kDggContainer, (8 + fdggSize) + (8 + optSize) + (8 + menuSize));
    Header(b, 0x0000, kFdgg, fdggSize);
    b.U32((lastCluster + 1) * kClusterSize);  // the next free shape id
    b.U32(clusters + 1);
    b.U32(shapes + clusters);
    b.U32(count);
    for (const DrawingIds& d : drawings) {
        if (d.drawingId == 0) continue;
        for (uint32_t c = 0, left = d.shapes; c < ClustersFor(d.shapes); ++c, left -= kClusterSize) {
            b.U32(d.drawingId);
            b.U32(std::min(left, kClusterSize));
        }
    }
    // Default shape properties: text fitting, fill and line colours of the program's defaults.
    Header(b, 0x0033, kFopt, optSize);
    b.U16(0x00BF);
    b.U32(0x00080008);
    b.U16(0x0181);
    b.U32(0x08000041);
    b.U16(0x01C0);
    b.U32(0x08000040);
    Header(b, 0x0040, kSplitMenuColors, menuSize);
    b.U32(0x0800000D);
    b.U32(0x0800000C);
    b.U32(0x08000017);
    b.U32(0x100000F7);
    out.End();
}

void WriteComments(const CellStore& cells, const GridPixels& grid, const DrawingIds& ids, RecordWriter& out) {
    const auto& comments = cells.comments();
    if (comments.empty()) return;
    const uint32_t firstId = ids.firstCluster * kClusterSize;
    ByteWriter& b = out.bytes();
    uint16_t objectId = 0;
    for (const auto& [key, comment] : comments) {
        ++objectId;
        const uint32_t row = KeyRow(key), col = KeyCol(key);
        out.Begin(rec::kMsoDrawing);
        if (objectId == 1) {
            const uint32_t shapes =
                kGroupShapeSize + 8 + static_cast<uint32_t>(comments.size()) * (8 + kCommentShapeSize);
            Container(b, kDgContainer, (8 + 8) + 8 + shapes - 8);
            Header(b, static_cast<uint16_t>(ids.drawingId << 4), kFdg, 8);
            b.U32(ids.shapes);
            b.U32(firstId + ids.shapes - 1);
            Container(b, kSpgrContainer, shapes - 8);
            Container(b, kSpContainer, kGroupShapeSize - 8);
            Header(b, 0x0001, kFspgr, 16);
            b.Zeros(16);
            Header(b, 0x0002, kFsp, 8);
            b.U32(firstId);
            b.U32(0x00000005);  // group, patriarch
        }
        Container(b, kSpContainer, kCommentShapeSize);
        Header(b, static_cast<uint16_t>((kShapeTextBox << 4) | 0x2), kFsp, 8);
        b.U32(firstId + objectId);
        b.U32(0x00000A00);  // has an anchor and a shape type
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
        Header(b, 0x0000, kClientData, 0);
        out.End();

        out.Begin(rec::kObj);
        b.U16(0x0015);  // common object data
        b.U16(0x0012);
        b.U16(kObjectNote);
        b.U16(objectId);
        b.U16(0x4011);  // locked, printed, automatic fill
        b.Zeros(12);
        b.U16(0x000D);  // note data
        b.U16(0x0016);
        NoteGuid(b, ids.drawingId, objectId);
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
        b.U16(text.empty() ? 0 : 16);
        b.Zeros(4);
        out.End();
        if (!text.empty()) {
            {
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

    objectId = 0;
    for (const auto& [key, comment] : comments) {
        out.Begin(rec::kNote);
        b.U16(static_cast<uint16_t>(KeyRow(key)));
        b.U16(static_cast<uint16_t>(KeyCol(key)));
        b.U16(0);  // hidden until the cell is pointed at
        b.U16(++objectId);
        PutString16(b, std::u16string_view(comment.author).substr(0, 255));
        b.U8(0);
        out.End();
    }
}

void CommentCollector::ScanDrawing(std::span<const uint8_t> data) {
    size_t pos = std::min(skip_, data.size());
    skip_ -= pos;
    while (data.size() - pos >= 8) {
        const uint16_t versionAndInstance = LoadU16(data.data() + pos);
        const uint16_t type = LoadU16(data.data() + pos + 2);
        const uint32_t length = LoadU32(data.data() + pos + 4);
        pos += 8;
        if ((versionAndInstance & 0x000F) == 0x000F) continue;  // a container: its records follow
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
    if (record.data.size() < 8 || LoadU16(record.data.data()) != 0x0015) return;
    if (LoadU16(record.data.data() + 4) != kObjectNote) return;
    const uint16_t id = LoadU16(record.data.data() + 6);
    currentNote_ = id;
    if (lastAnchor_) anchors_[id] = *lastAnchor_;
    lastAnchor_.reset();
}

void CommentCollector::OnTextBox(const Record& record) {
    if (!currentNote_) return;
    RecordCursor in(record, "a TXO record");
    in.Skip(10);
    const uint16_t length = in.U16();
    in.Skip(in.SegmentRemaining());  // the rest of the TXO record itself
    std::u16string text;
    if (length > 0) text = in.Chars(length, false);  // every text segment starts with its option byte
    texts_[*currentNote_] = std::move(text);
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

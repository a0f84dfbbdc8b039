// Cell comments as BIFF8 stores them: each comment is a text box shape in the sheet's drawing
// (MSODRAWING records), an OBJ record (a note object), a TXO record with the text in CONTINUE records,
// and a NOTE record with the cell, the object id and the author. The workbook's drawing group
// (MSODRAWINGGROUP) counts the shapes of every sheet's drawing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/comment.h"
#include "xls/comment_geometry.h"

namespace kit {
class CellStore;
}

namespace kit::xls {

class RecordWriter;
struct Record;

// Shape ids of one sheet's drawing: drawing `drawingId` owns the clusters of 1024 ids from firstCluster.
struct DrawingIds {
    uint32_t drawingId = 0;
    uint32_t firstCluster = 0;
    uint32_t shapes = 0;  // the group shape and one per comment
};

// Gives each sheet with comments its drawing ids; entry i is for sheet i (drawingId 0: no drawing).
std::vector<DrawingIds> AssignDrawingIds(const std::vector<size_t>& commentsPerSheet);
// The MSODRAWINGGROUP record; nothing is written when no sheet has comments.
void WriteDrawingGroup(const std::vector<DrawingIds>& drawings, RecordWriter& out);
// The comments' drawing, objects and text boxes, then their NOTE records.
void WriteComments(const CellStore& cells, const GridPixels& grid, const DrawingIds& ids, RecordWriter& out);

// Collects a sheet's comments while its records are read.
class CommentCollector {
  public:
    void OnDrawing(const Record& record);
    void OnObject(const Record& record);
    void OnTextBox(const Record& record);
    void OnNote(const Record& record);
    // The comments found, by cell, keyed by (row << 32 | col); box sizes measured on `grid`.
    std::map<uint64_t, Comment> Take(const GridPixels& grid);

  private:
    struct Note {
        uint16_t row = 0;
        uint16_t col = 0;
        uint16_t objectId = 0;
        std::u16string author;
    };
    void ScanDrawing(std::span<const uint8_t> data);

    size_t skip_ = 0;  // bytes of a drawing record's body that went on in the next record
    std::optional<CommentAnchor> lastAnchor_;
    std::optional<uint16_t> currentNote_;  // the note object whose text box comes next
    std::map<uint16_t, CommentAnchor> anchors_;
    std::map<uint16_t, std::u16string> texts_;
    std::vector<Note> notes_;
};

}  // namespace kit::xls

// Cell comments as BIFF8 stores them: each comment is a text box shape in the sheet's drawing
// (MSODRAWING records, see drawing_sheet.h), an OBJ record (a note object), a TXO record with the text in
// CONTINUE records, and a NOTE record with the cell, the object id and the author.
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

class SheetDrawing;

// Bytes of the comments' shape containers in the sheet's drawing.
uint32_t CommentShapesSize(const CellStore& cells);
// The comments' shapes, objects and text boxes; the first shapes of the sheet's drawing.
void WriteCommentShapes(const CellStore& cells, const GridPixels& grid, SheetDrawing& drawing,
                        RecordWriter& out);
// The comments' NOTE records, after every shape of the drawing.
void WriteNotes(const CellStore& cells, RecordWriter& out);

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

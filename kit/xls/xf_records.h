// XF records (cell formats) and STYLE records. A written workbook holds the XFs that spreadsheet
// programs expect: style XFs 0-14, the default cell format at XF 15, the style XFs 16-20 of the
// built-in number styles (with their STYLE records), and the model's other cell formats from XF 21 on.
#pragma once

#include <cstdint>
#include <span>

#include "model/format_record.h"

namespace kit::xls {

class FilePalette;
class RecordWriter;

// The XF index of the model's cell format `index`.
inline uint16_t CellXfIndex(uint32_t index) {
    return static_cast<uint16_t>(index == 0 ? 15 : 20 + index);
}
inline constexpr uint16_t kDefaultCellXf = 15;

// Writes every XF record (the model's cell formats in their places among the style XFs).
void WriteXfs(std::span<const FormatRecord> formats, RecordWriter& out);
void WriteStyles(RecordWriter& out);

// An XF record as read: its cell format and whether it is a style XF.
struct FileXf {
    FormatRecord format;
    bool isStyle = false;
    uint16_t fileFont = 0;
};
// Reads one XF record's 20 bytes; `format.font` is left 0 (the caller maps fileFont).
FileXf ReadXf(std::span<const uint8_t> data, const FilePalette& palette);

}  // namespace kit::xls

// FONT records: the workbook's font table. BIFF8 numbers fonts from 0 but never uses index 4, so the
// fifth font record has index 5.
#pragma once

#include <cstdint>

#include "model/font_record.h"

namespace kit::xls {

class FilePalette;
class RecordWriter;
class RecordCursor;

inline uint16_t FileFontIndex(uint32_t modelIndex) {
    return static_cast<uint16_t>(modelIndex < 4 ? modelIndex : modelIndex + 1);
}
// The model font of a file's font index; nothing (-1) for index 4.
inline int64_t ModelFontIndex(uint16_t fileIndex) {
    return fileIndex < 4 ? fileIndex : fileIndex == 4 ? -1 : fileIndex - 1;
}

void WriteFont(const FontRecord& font, RecordWriter& out);
FontRecord ReadFont(RecordCursor& in, const FilePalette& palette);

}  // namespace kit::xls

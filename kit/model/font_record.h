// Every property of one font, as the workbook's font table holds it. The defaults are those of the
// default font of a new XLSX workbook (an XLS workbook's style tables start from their own defaults).
#pragma once

#include <cstdint>
#include <string>

#include "kit/enums.h"

namespace kit {

struct FontRecord {
    std::u16string name = u"Calibri";
    int32_t size = 11;  // points
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    Color color = Color::Black;
    Script script = Script::Normal;
    Underline underline = Underline::None;

    friend bool operator==(const FontRecord&, const FontRecord&) = default;
};

}  // namespace kit

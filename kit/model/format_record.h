// Every property of one cell format, as the workbook's format table holds it. The defaults are those
// of the default cell format of a new workbook.
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

struct BorderLine {
    BorderStyle style = BorderStyle::None;
    Color color = Color::Black;

    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

struct FormatRecord {
    int32_t numFormat = 0;  // a NumFormat id or a custom number format id
    AlignH alignH = AlignH::General;
    AlignV alignV = AlignV::Bottom;
    bool wrap = false;
    int32_t rotation = 0;  // see kit::rotation
    int32_t indent = 0;
    bool shrinkToFit = false;
    BorderLine left;
    BorderLine right;
    BorderLine top;
    BorderLine bottom;
    BorderDiagonal diagonal = BorderDiagonal::None;  // which diagonals are drawn
    BorderLine diagonalLine;                         // style and colour of the diagonals
    FillPattern fillPattern = FillPattern::None;
    Color patternForeground = Color::DefaultForeground;
    Color patternBackground = Color::DefaultBackground;
    bool locked = true;
    bool hidden = false;
    uint32_t font = 0;  // index into the workbook's font table

    friend bool operator==(const FormatRecord&, const FormatRecord&) = default;
};

}  // namespace kit

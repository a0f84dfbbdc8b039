// The one-value properties of formats and fonts, each getter/setter pair with two values other than a
// new object's, so a setter that ignores its value or a getter that reads another property shows.
#pragma once

namespace hqtest {

// One single-value property as a getter and setter pair, both given by function name as
// StyleTest's Get and Set take them, with the two values to write.
struct Property {
    const char* getter;
    const char* setter;
    // The two values always differ from each other, so the second write must replace the first;
    // for on/off properties they are 1 and 0, which writes the flag in both directions.
    double first;
    double second;
};

// Enumerated values lie inside the runs of the constant table: horizontal alignments 0–7, vertical
// 0–4, border styles 0–13, diagonal borders 0–3, fill patterns 0–18, number formats 0–22, palette
// colours 8–65.
inline const Property kFormatProperties[] = {
    {"QT_Format_NumFormat", "QT_Format_SetNumFormat", 2, 14},
    {"QT_Format_AlignH", "QT_Format_SetAlignH", 2, 7},
    {"QT_Format_AlignV", "QT_Format_SetAlignV", 0, 4},
    {"QT_Format_Wrap", "QT_Format_SetWrap", 1, 0},
    {"QT_Format_Rotation", "QT_Format_SetRotation", 45, 255},
    {"QT_Format_Indent", "QT_Format_SetIndent", 3, 15},
    {"QT_Format_ShrinkToFit", "QT_Format_SetShrinkToFit", 1, 0},
    {"QT_Format_BorderLeft", "QT_Format_SetBorderLeft", 2, 13},
    {"QT_Format_BorderRight", "QT_Format_SetBorderRight", 5, 6},
    {"QT_Format_BorderTop", "QT_Format_SetBorderTop", 3, 7},
    {"QT_Format_BorderBottom", "QT_Format_SetBorderBottom", 8, 12},
    {"QT_Format_BorderLeftColor", "QT_Format_SetBorderLeftColor", 10, 53},
    {"QT_Format_BorderRightColor", "QT_Format_SetBorderRightColor", 12, 17},
    {"QT_Format_BorderTopColor", "QT_Format_SetBorderTopColor", 13, 30},
    {"QT_Format_BorderBottomColor", "QT_Format_SetBorderBottomColor", 16, 63},
    {"QT_Format_BorderDiagonal", "QT_Format_SetBorderDiagonal", 3, 1},
    {"QT_Format_BorderDiagonalStyle", "QT_Format_SetBorderDiagonalStyle", 4, 9},
    {"QT_Format_BorderDiagonalColor", "QT_Format_SetBorderDiagonalColor", 20, 57},
    {"QT_Format_FillPattern", "QT_Format_SetFillPattern", 1, 18},
    {"QT_Format_PatternForegroundColor", "QT_Format_SetPatternForegroundColor", 10, 41},
    {"QT_Format_PatternBackgroundColor", "QT_Format_SetPatternBackgroundColor", 12, 9},
    {"QT_Format_Locked", "QT_Format_SetLocked", 0, 1},
    {"QT_Format_Hidden", "QT_Format_SetHidden", 1, 0},
};

// Font values follow the same runs: scripts 0–2 and palette colours 8–65; the underline pair ends
// on 34, the double accounting underline in the constant table.
inline const Property kFontProperties[] = {
    {"QT_Font_Size", "QT_Font_SetSize", 14, 409},
    {"QT_Font_Italic", "QT_Font_SetItalic", 1, 0},
    {"QT_Font_StrikeOut", "QT_Font_SetStrikeOut", 1, 0},
    {"QT_Font_Color", "QT_Font_SetColor", 10, 53},
    {"QT_Font_Bold", "QT_Font_SetBold", 1, 0},
    {"QT_Font_Script", "QT_Font_SetScript", 1, 2},
    {"QT_Font_Underline", "QT_Font_SetUnderline", 1, 34},
};

}  // namespace hqtest

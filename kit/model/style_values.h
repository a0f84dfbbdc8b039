// The values a format or font property may take, with the message for one it may not. Shared by the
// Format and Font objects, the workbook's style operations and the readers that fill the style tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/enums.h"
#include "model/file_kind.h"

namespace kit {

// Largest indent a cell format may have: 15 in XLS (4 bits), 250 in XLSX.
int32_t MaxIndent(FileKind kind);
// Font sizes in points that spreadsheet programs accept.
inline constexpr int32_t kMinFontSize = 1;
inline constexpr int32_t kMaxFontSize = 409;
// Longest font name, in UTF-16 units.
inline constexpr size_t kMaxFontNameLength = 31;
// How many cell formats and fonts a workbook may hold.
size_t MaxFormats(FileKind kind);
size_t MaxFonts(FileKind kind);

bool IsValidAlignH(AlignH value);
bool IsValidAlignV(AlignV value);
bool IsValidBorderStyle(BorderStyle value);
bool IsValidBorderDiagonal(BorderDiagonal value);
bool IsValidFillPattern(FillPattern value);
bool IsValidScript(Script value);
bool IsValidUnderline(Underline value);
// 0 to 180, or 255 (letters stacked vertically).
bool IsValidRotation(int32_t rotation);

// Each check gives an empty text for a valid value, else the message of the refusal.
std::string CheckAlignH(AlignH value);
std::string CheckAlignV(AlignV value);
std::string CheckBorderStyle(BorderStyle value);
std::string CheckBorderDiagonal(BorderDiagonal value);
std::string CheckFillPattern(FillPattern value);
std::string CheckScript(Script value);
std::string CheckUnderline(Underline value);
std::string CheckRotation(int32_t rotation);
std::string CheckIndent(int32_t indent, FileKind kind);
std::string CheckColor(Color color);
std::string CheckFontSize(int32_t size);
// A null name is refused too.
std::string CheckFontName(const char16_t* name);

}  // namespace kit

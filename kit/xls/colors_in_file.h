// Colour indexes as BIFF8 stores them (icv) and the model's colour values. Files hold palette indexes:
// RGB colours are written as their nearest palette colour. A file's PALETTE record may change entries
// 8-63; a colour read through a changed entry becomes the RGB colour the file shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "kit/enums.h"

namespace kit::xls {

// The font colour of "automatic" in a FONT record.
inline constexpr uint16_t kFontAutoColor = 0x7FFF;
// The system colours that 7-bit colour fields of XF records use for "automatic".
inline constexpr uint8_t kSystemForeground = 64;
inline constexpr uint8_t kSystemBackground = 65;

// A 7-bit XF colour field: the palette colour, or `automatic` for the automatic colour and anything that
// does not fit 7 bits.
uint8_t XfColor(Color color, uint8_t automatic);
// A FONT record's colour.
uint16_t FontColor(Color color);

// The palette of a file: the default one, changed by its PALETTE record.
class FilePalette {
  public:
    // Takes the 56 entries (indexes 8-63) as 0xRRGGBB.
    void Change(const std::array<uint32_t, 56>& entries);
    // The model colour of a file's colour index; `fallback` for an index the model does not know.
    Color ToModel(uint16_t icv, Color fallback) const;

  private:
    std::optional<std::array<uint32_t, 56>> changed_;
};

}  // namespace kit::xls

// Colour values of a workbook.
//
// A colour is either a palette colour or an RGB colour, both as non-negative 32-bit integers that never
// collide:
// - palette colours are the indices of the default palette, 0-63 (8-63 are the named colours; 0-7 repeat
//   8-15), the system colours 64 (default foreground), 65 (default background) and 81 (tooltip), and
//   32767 (automatic);
// - RGB colours carry the marker bit 0x01000000 above the components: 0x01RRGGBB.
// Every other value is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

inline constexpr int32_t kColorDefaultForeground = 64;
inline constexpr int32_t kColorDefaultBackground = 65;
inline constexpr int32_t kColorTooltip = 81;
inline constexpr int32_t kColorAuto = 32767;
inline constexpr int32_t kRgbColorMarker = 0x01000000;

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

bool IsPaletteColor(int32_t color);
bool IsRgbColor(int32_t color);
inline bool IsValidColor(int32_t color) {
    return IsPaletteColor(color) || IsRgbColor(color);
}

// The message for a value that is not a colour.
std::string InvalidColorMessage(int32_t color);

// The RGB colour value of the components (marker bit set).
int32_t PackRgbColor(Rgb rgb);

// The components of a colour: an RGB colour's own, a palette colour's palette entry (the system colours
// as black, white and the tooltip's pale yellow; automatic as black). Nothing for an invalid value.
std::optional<Rgb> ColorToRgb(int32_t color);

// The named palette colour (8-63) nearest to the components (Euclidean distance; the lowest index wins
// a tie).
int32_t NearestPaletteColor(Rgb rgb);

// A palette colour unchanged; an RGB colour as its nearest palette colour.
int32_t ToPaletteColor(int32_t color);

}  // namespace kit

// Colours as the styles part writes them (<color rgb="FFRRGGBB"/>, indexed="N", theme="N" tint="T",
// auto="1"), turned into the kit's colour values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kit/enums.h"

namespace pugi {
class xml_node;
}

namespace kit::xlsx {

// The palette of a styles part: the default palette unless the part's <colors><indexedColors> replaces
// entries. Entries that differ from the default palette read as RGB colours.
class FilePalette {
  public:
    // Reads <indexedColors> of a <styleSheet> (absent: the default palette).
    explicit FilePalette(const pugi::xml_node& styleSheet);
    // The RGB colour of entry index (0-63) when the file changed it; nothing when it is the default.
    std::optional<int32_t> Changed(int32_t index) const { return changed_[static_cast<size_t>(index)]; }

  private:
    std::array<std::optional<int32_t>, 64> changed_{};
};

// The colour of a colour element (<color>, <fgColor>, <bgColor>), or `fallback` when the element is
// absent or names no colour the kit can hold:
// - rgb: an RGB colour (alpha ignored);
// - indexed: a palette colour (0-65, 81), or the RGB colour of a palette entry the file changed;
//   other indices are automatic;
// - theme: the RGB colour of that entry of the standard Office theme, lightened or darkened by tint;
// - auto: automatic.
Color ReadColor(const pugi::xml_node& element, const FilePalette& palette, Color fallback);

// The packed RGB value (0xRRGGBB) of "RRGGBB" or "AARRGGBB" hex text.
std::optional<uint32_t> ParseRgbHex(std::string_view text);

// The colour with its lightness changed by tint (-1 darkest to 1 lightest), as spreadsheet programs
// apply a theme colour's tint.
uint32_t ApplyTint(uint32_t rgb, double tint);

}  // namespace kit::xlsx

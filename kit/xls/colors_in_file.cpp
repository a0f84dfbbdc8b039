/*
 * Converts model colours to the palette indexes written for cells and fonts, and maps indexes read
 * from a file back to model colours, honouring a palette the file changed.
 */
#include "xls/colors_in_file.h"

#include "model/colors.h"

namespace kit::xls {

uint8_t XfColor(Color color, uint8_t automatic) {
    const int32_t value = ToPaletteColor(static_cast<int32_t>(color));
    // Values outside 0 to 0x7F fall back to the caller's automatic value.
    if (value < 0 || value > 0x7F) return automatic;
    return static_cast<uint8_t>(value);
}

uint16_t FontColor(Color color) {
    const int32_t value = ToPaletteColor(static_cast<int32_t>(color));
    if (value < 0 || value >= kColorAuto) return kFontAutoColor;
    return static_cast<uint16_t>(value);
}

void FilePalette::Change(const std::array<uint32_t, 56>& entries) {
    changed_ = entries;
}

Color FilePalette::ToModel(uint16_t icv, Color fallback) const {
    if (icv == kFontAutoColor) return Color::Auto;
    if (!IsPaletteColor(icv)) return fallback;
    // The changed palette covers indexes 8 to 63, so index 8 reads entry 0.
    if (changed_ && icv >= 8 && icv < 64) {
        const uint32_t rgb = (*changed_)[icv - 8];
        // The entry is packed as 0xRRGGBB; 0xFF8000 gives red 255, green 128, blue 0.
        const Rgb fileColor{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb)};
        // An entry the file left as it was stays a palette colour.
        if (ColorToRgb(icv) != fileColor) return static_cast<Color>(PackRgbColor(fileColor));
    }
    return static_cast<Color>(icv);
}

}  // namespace kit::xls

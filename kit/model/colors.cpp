/*
 * Converts between the workbook's two colour encodings and their RGB components. The default
 * palette table serves both directions: ColorToRgb looks palette indices up in it, and
 * NearestPaletteColor scans its named entries for the closest match to given components.
 * ToPaletteColor uses that scan to turn an RGB value into a palette index. Checking is split, so
 * IsPaletteColor and IsRgbColor each recognise one encoding, and InvalidColorMessage words the
 * refusal.
 */
#include "model/colors.h"

#include <array>

namespace kit {
namespace {

// The default palette as 0xRRGGBB, indices 0-63.
constexpr std::array<uint32_t, 64> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 0-7
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 8-15
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  // 16-23
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 24-31
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 32-39
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 40-47
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 48-55
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 56-63
};

// Reached only for kColorTooltip (81), which lies past the 64 table entries.
constexpr uint32_t kTooltipRgb = 0xFFFFE1;

Rgb FromPacked(uint32_t v) {
    // The casts keep the low 24 bits, so the marker byte is dropped and 0x01FF8000 gives (255,
    // 128, 0).
    return Rgb{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

}  // namespace

bool IsPaletteColor(int32_t color) {
    // Accepts 0..65, 81 and 32767. The values 64 and 65 are the two system colours just past the
    // table.
    return (color >= 0 && color <= kColorDefaultBackground) || color == kColorTooltip || color == kColorAuto;
}

bool IsRgbColor(int32_t color) {
    // Every bit above the low 24 must equal the marker exactly, so negative values and values such
    // as 0x03FF8000 are refused.
    return (color & ~0x00FFFFFF) == kRgbColorMarker;
}

std::string InvalidColorMessage(int32_t color) {
    return "invalid colour " + std::to_string(color) +
           ": use a palette colour (0-65, 81 or 32767) or an RGB colour from ColorPack in RGB mode";
}

int32_t PackRgbColor(Rgb rgb) {
    // Each component is at most 255 and fills its own byte, so the marker bit is never disturbed.
    return kRgbColorMarker | (static_cast<int32_t>(rgb.red) << 16) | (static_cast<int32_t>(rgb.green) << 8) |
           static_cast<int32_t>(rgb.blue);
}

std::optional<Rgb> ColorToRgb(int32_t color) {
    // RGB is tested first, and the palette tests that follow assume color is a palette value.
    if (IsRgbColor(color)) return FromPacked(static_cast<uint32_t>(color));
    if (!IsPaletteColor(color)) return std::nullopt;
    if (color < static_cast<int32_t>(kPalette.size())) return FromPacked(kPalette[color]);
    if (color == kColorDefaultBackground) return FromPacked(0xFFFFFF);
    if (color == kColorTooltip) return FromPacked(kTooltipRgb);
    // Only 64 and 32767 are left after the checks above.
    return FromPacked(0x000000);  // default foreground and automatic
}

int32_t NearestPaletteColor(Rgb rgb) {
    // The scan starts at 8, so the repeats in 0-7 are never returned: pure red (255, 0, 0) gives
    // 10 at distance 0, not 2.
    int32_t best = 8;
    // -1 means no candidate yet, since a real squared distance is never negative.
    int64_t bestDistance = -1;
    for (int32_t i = 8; i < static_cast<int32_t>(kPalette.size()); ++i) {
        const Rgb p = FromPacked(kPalette[i]);
        const int64_t dr = int64_t{p.red} - rgb.red, dg = int64_t{p.green} - rgb.green,
                      db = int64_t{p.blue} - rgb.blue;
        const int64_t distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earlier index on a tie: (128, 0, 0) gives 16, not 37.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t ToPaletteColor(int32_t color) {
    if (IsRgbColor(color)) return NearestPaletteColor(FromPacked(static_cast<uint32_t>(color)));
    // Palette values and invalid values alike come back unchanged; only RGB values are converted.
    return color;
}

}  // namespace kit

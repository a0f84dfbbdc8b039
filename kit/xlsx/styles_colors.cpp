/*
 * Turns the colour elements of a styles part into the kit's colour values. A FilePalette is built
 * once per <styleSheet> from its <indexedColors> and keeps only the entries that differ from the
 * default palette. ReadColor then checks rgb, indexed, theme and auto in that order, so the first
 * attribute present decides, and it consults the palette for indexed colours. Theme colours go
 * through ApplyTint, which converts to hue, lightness and saturation, moves the lightness and
 * converts back. Every RGB result is packed with PackRgbColor.
 */
#include "xlsx/styles_colors.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/colors.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {
namespace {

// The colours of the standard Office theme in the order theme="N" counts them: light 1 (background),
// dark 1 (text), light 2, dark 2, accents 1-6, hyperlink, followed hyperlink.
constexpr std::array<uint32_t, 12> kOfficeTheme = {
    0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
    0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080,
};

// Splits 0xRRGGBB into bytes; each cast to uint8_t keeps only the low eight bits of its shift, so
// 0x1F497D gives 0x1F, 0x49, 0x7D.
int32_t AsRgbColor(uint32_t rgb) {
    return PackRgbColor(
        Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
}

// The value of one hex digit in either case, or -1 for any other character, which makes
// ParseRgbHex reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<uint32_t> ParseRgbHex(std::string_view text) {
    // Only six or eight digits are accepted. Eight digits fill the 32-bit value exactly, and the
    // final mask drops the alpha byte, so "FF1F497D" gives 0x1F497D.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    return value & 0xFFFFFF;
}

uint32_t ApplyTint(uint32_t rgb, double tint) {
    // A non-finite or zero tint returns the colour untouched, without the round trip through
    // lightness.
    if (!std::isfinite(tint) || tint == 0) return rgb;
    tint = std::clamp(tint, -1.0, 1.0);
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    // To hue, lightness and saturation.
    const double maxc = std::max({r, g, b}), minc = std::min({r, g, b});
    double l = (maxc + minc) / 2, h = 0, s = 0;
    if (maxc != minc) {
        const double d = maxc - minc;
        s = l > 0.5 ? d / (2 - maxc - minc) : d / (maxc + minc);
        if (maxc == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (maxc == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
    }
    // A negative tint scales lightness toward 0 and a positive one moves it toward 1: with l =
    // 0.4, tint -0.25 gives 0.3 and tint 0.5 gives 0.4 * 0.5 + 0.5 = 0.7.
    l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
    // And back.
    auto channel = [](double p, double q, double t) {
        // t is the hue shifted by plus or minus a third, wrapped back into 0..1 before the
        // piecewise ramp between p and q is taken.
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    double nr = l, ng = l, nb = l;
    // A grey (zero saturation) keeps all three channels at the new lightness.
    if (s != 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        nr = channel(p, q, h + 1.0 / 3);
        ng = channel(p, q, h);
        nb = channel(p, q, h - 1.0 / 3);
    }
    // Each channel is clamped to 0..1 before rounding, so a result drifting just outside the range
    // still gives a byte from 0 to 255.
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(nr) << 16) | (byte(ng) << 8) | byte(nb);
}

FilePalette::FilePalette(const pugi::xml_node& styleSheet) {
    const pugi::xml_node indexed = Child(Child(styleSheet, "colors"), "indexedColors");
    int32_t index = 0;
    for (pugi::xml_node entry : Children(indexed, "rgbColor")) {
        // Only the 64 palette entries are read and extra rgbColor entries are ignored. An entry
        // with bad rgb text keeps its default colour but still uses up its index.
        if (index >= 64) break;
        const auto rgb = ParseRgbHex(Attribute(entry, "rgb").value());
        if (rgb) {
            const int32_t color = AsRgbColor(*rgb);
            // Comparing through ColorToRgb records an entry only when its RGB differs from the
            // default entry at the same index, so a file that repeats the default palette changes
            // nothing.
            if (ColorToRgb(color) != ColorToRgb(index)) changed_[static_cast<size_t>(index)] = color;
        }
        ++index;
    }
}

Color ReadColor(const pugi::xml_node& element, const FilePalette& palette, Color fallback) {
    if (!element) return fallback;
    // An rgb attribute wins even when it is malformed: the result is then the fallback, not
    // whatever indexed or theme would have given.
    if (const auto rgbText = Attribute(element, "rgb"); !rgbText.empty()) {
        const auto rgb = ParseRgbHex(rgbText.value());
        return rgb ? static_cast<Color>(AsRgbColor(*rgb)) : fallback;
    }
    if (const auto index = AttrInt(element, "indexed")) {
        // Entries 0-63 are palette colours; one the file changed becomes the RGB colour the file
        // gave it.
        if (*index >= 0 && *index < 64) {
            if (auto changed = palette.Changed(static_cast<int32_t>(*index)))
                return static_cast<Color>(*changed);
            return static_cast<Color>(*index);
        }
        if (*index == kColorDefaultForeground || *index == kColorDefaultBackground ||
            *index == kColorTooltip) {
            return static_cast<Color>(*index);
        }
        // Any other index, negative ones included, reads as automatic.
        return Color::Auto;
    }
    if (const auto theme = AttrInt(element, "theme")) {
        // A theme index outside the table gives the fallback. An absent tint counts as 0, which
        // leaves the theme colour unchanged.
        if (*theme < 0 || *theme >= static_cast<int64_t>(kOfficeTheme.size())) return fallback;
        const double tint = AttrDouble(element, "tint").value_or(0);
        return static_cast<Color>(AsRgbColor(ApplyTint(kOfficeTheme[static_cast<size_t>(*theme)], tint)));
    }
    if (AttrBool(element, "auto", false)) return Color::Auto;
    return fallback;
}

}  // namespace kit::xlsx

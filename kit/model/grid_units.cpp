#include "model/grid_units.h"

#include <cmath>

#include "model/char_widths.h"

namespace kit {

namespace {

// Two pixels of margin on each side of the text and one of grid line.
constexpr double kPaddingPixels = 5;

double RoundToHundredths(double value) {
    return std::round(value * 100) / 100;
}

}  // namespace

double FileColumnWidth(double chars, int digitPixels) {
    if (chars <= 0) return 0;
    return std::trunc((chars + kPaddingPixels / digitPixels) * 256) / 256;
}

double ColumnWidthFromFile(double fileWidth, int digitPixels) {
    const double chars = RoundToHundredths(fileWidth - kPaddingPixels / digitPixels);
    return chars > 0 ? chars : 0;
}

double DefaultColumnWidth(double baseChars, int digitPixels) {
    const double pixels = std::ceil((baseChars * digitPixels + kPaddingPixels) / 8) * 8;
    return RoundToHundredths((pixels - kPaddingPixels) / digitPixels);
}

double DefaultRowHeight(const FontRecord& defaultFont) {
    // The small allowance keeps a line that is a whole number of pixels from rounding up a pixel.
    const double pixels = std::ceil(LineHeightPixels(defaultFont) - 1e-6) + 2;
    return pixels * 0.75;
}

}  // namespace kit

// Text widths without a platform's text measurement: advance widths of the printable ASCII characters
// of the fonts spreadsheets use most (Calibri, Arial, Times New Roman, Courier New, Verdana, and the
// fonts metric-compatible with them), scaled by font size and weight at 96 pixels per inch. Other fonts
// are measured as Arial; characters beyond ASCII as the font's "n", East Asian wide characters as one em.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/font_record.h"

namespace kit {

// The width of the text in pixels, on one line.
double TextWidthPixels(std::u16string_view text, const FontRecord& font);

// The widest of the digits 0-9 in whole pixels (at least 1): the unit of column widths.
int MaxDigitWidthPixels(const FontRecord& font);

// The height in pixels of one line of the font, as a row of it needs (the font's line spacing).
double LineHeightPixels(const FontRecord& font);

}  // namespace kit

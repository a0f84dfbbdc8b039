// The units of column widths and row heights, and the defaults a book's default font gives.
//
// The kit counts column widths in characters: widths of the default font's widest digit, the number
// spreadsheet programs show. Files store the width with the cell's padding (two pixels of margin each
// side and one of grid line) added and cut to 1/256: Calibri 11 and Arial 10 have a 7-pixel digit, so
// the default 8.43 characters is 9.140625 in a file. Row heights are points in the kit and in files.
#pragma once

#include "model/font_record.h"

namespace kit {

// The widest column and the tallest row spreadsheet programs allow.
inline constexpr double kMaxColumnWidth = 255;
inline constexpr double kMaxRowHeight = 409;
// The base width (in characters, without padding) of a column nobody sized, unless a file says otherwise.
inline constexpr double kDefaultBaseColumnWidth = 8;

// The width a file stores for a width in characters, with `digitPixels` the default font's widest digit.
double FileColumnWidth(double chars, int digitPixels);
// The width in characters (to 1/100) of a width a file stores; 0 for a width that leaves no room.
double ColumnWidthFromFile(double fileWidth, int digitPixels);
// The width in characters of a column nobody sized when the base width is `baseChars`: the base width
// with its padding, made up to a multiple of 8 pixels (8 gives 8.43 with a 7-pixel digit).
double DefaultColumnWidth(double baseChars, int digitPixels);
// The height in points of a row nobody sized: one line of the default font with a pixel above and
// below, in whole pixels (15 for Calibri 11, 12.75 for Arial 10).
double DefaultRowHeight(const FontRecord& defaultFont);

}  // namespace kit

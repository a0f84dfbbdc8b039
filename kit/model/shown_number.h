// The text a cell shows for a number under its number format code, as automatic column widths measure
// it: sections by sign, literal texts, digit placeholders with thousands separators, scaling, percent,
// scientific notation and fractions, dates and times (English month and day names), General.
//
// The characters and their count are what matter for a width, so two rare cases are simplified:
// literal text between digit placeholders ("000-0000") follows the number instead of splitting it, and
// conditions in brackets ([>100]) are ignored (sections go by sign). Colours, fills (*x) and locale tags
// show nothing; a spacing character (_x) shows as the character it stands for.
#pragma once

#include <string>
#include <string_view>

#include "model/dates.h"

namespace kit {

std::u16string ShownNumber(double value, std::u16string_view formatCode, DateSystem dateSystem);

// A number in the General format: at most 11 characters, switching to scientific notation
// ("1.23457E+11") for numbers too large or too small for that.
std::u16string GeneralNumberText(double value);

}  // namespace kit

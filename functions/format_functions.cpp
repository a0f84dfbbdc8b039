// QT_Format_: every property of a cell format, one getter and one setter each, and the format's font.
#include <kit/font.h>
#include <kit/format.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::IFormatT;

// The flag setters switch their flag on and the border-style setters draw a thin line when called
// with the format alone. The format's font comes back as a new Font handle registered under the
// format; a Font handle given to SetFont is looked up before the format is tested, 0 passing no font.
const FunctionEntry kRows[] = {
    {2000, Forward<&IFormatT::Font>, 1, 1},
    {2001, Forward<&IFormatT::SetFont>, 2, 2},
    {2002, Forward<&IFormatT::NumFormat>, 1, 1},
    {2003, Forward<&IFormatT::SetNumFormat>, 2, 2},
    {2004, Forward<&IFormatT::AlignH>, 1, 1},
    {2005, Forward<&IFormatT::SetAlignH>, 2, 2},
    {2006, Forward<&IFormatT::AlignV>, 1, 1},
    {2007, Forward<&IFormatT::SetAlignV>, 2, 2},
    {2008, Forward<&IFormatT::Wrap>, 1, 1},
    {2009, Forward<&IFormatT::SetWrap, Default<1, true>>, 1, 2},
    {2010, Forward<&IFormatT::Rotation>, 1, 1},
    {2011, Forward<&IFormatT::SetRotation>, 2, 2},
    {2012, Forward<&IFormatT::Indent>, 1, 1},
    {2013, Forward<&IFormatT::SetIndent>, 2, 2},
    {2014, Forward<&IFormatT::ShrinkToFit>, 1, 1},
    {2015, Forward<&IFormatT::SetShrinkToFit, Default<1, true>>, 1, 2},
    {2016, Forward<&IFormatT::SetBorder, Default<1, kit::BorderStyle::Thin>>, 1, 2},
    {2017, Forward<&IFormatT::SetBorderColor>, 2, 2},
    {2018, Forward<&IFormatT::BorderLeft>, 1, 1},
    {2019, Forward<&IFormatT::SetBorderLeft, Default<1, kit::BorderStyle::Thin>>, 1, 2},
    {2020, Forward<&IFormatT::BorderRight>, 1, 1},
    {2021, Forward<&IFormatT::SetBorderRight, Default<1, kit::BorderStyle::Thin>>, 1, 2},
    {2022, Forward<&IFormatT::BorderTop>, 1, 1},
    {2023, Forward<&IFormatT::SetBorderTop, Default<1, kit::BorderStyle::Thin>>, 1, 2},
    {2024, Forward<&IFormatT::BorderBottom>, 1, 1},
    {2025, Forward<&IFormatT::SetBorderBottom, Default<1, kit::BorderStyle::Thin>>, 1, 2},
    {2026, Forward<&IFormatT::BorderLeftColor>, 1, 1},
    {2027, Forward<&IFormatT::SetBorderLeftColor>, 2, 2},
    {2028, Forward<&IFormatT::BorderRightColor>, 1, 1},
    {2029, Forward<&IFormatT::SetBorderRightColor>, 2, 2},
    {2030, Forward<&IFormatT::BorderTopColor>, 1, 1},
    {2031, Forward<&IFormatT::SetBorderTopColor>, 2, 2},
    {2032, Forward<&IFormatT::BorderBottomColor>, 1, 1},
    {2033, Forward<&IFormatT::SetBorderBottomColor>, 2, 2},
    {2034, Forward<&IFormatT::BorderDiagonal>, 1, 1},
    {2035, Forward<&IFormatT::SetBorderDiagonal>, 2, 2},
    {2036, Forward<&IFormatT::BorderDiagonalStyle>, 1, 1},
    {2037, Forward<&IFormatT::SetBorderDiagonalStyle>, 2, 2},
    {2038, Forward<&IFormatT::BorderDiagonalColor>, 1, 1},
    {2039, Forward<&IFormatT::SetBorderDiagonalColor>, 2, 2},
    {2040, Forward<&IFormatT::FillPattern>, 1, 1},
    {2041, Forward<&IFormatT::SetFillPattern>, 2, 2},
    {2042, Forward<&IFormatT::PatternForegroundColor>, 1, 1},
    {2043, Forward<&IFormatT::SetPatternForegroundColor>, 2, 2},
    {2044, Forward<&IFormatT::PatternBackgroundColor>, 1, 1},
    {2045, Forward<&IFormatT::SetPatternBackgroundColor>, 2, 2},
    {2046, Forward<&IFormatT::Locked>, 1, 1},
    {2047, Forward<&IFormatT::SetLocked, Default<1, true>>, 1, 2},
    {2048, Forward<&IFormatT::Hidden>, 1, 1},
    {2049, Forward<&IFormatT::SetHidden, Default<1, true>>, 1, 2},
};

}  // namespace

std::span<const FunctionEntry> FormatRows() {
    return kRows;
}

}  // namespace hq

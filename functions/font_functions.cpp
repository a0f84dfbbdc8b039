// QT_Font_: the eight properties of a font, each with a getter and a setter. The style setters switch
// their style on when called with the font alone.
#include <kit/font.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::IFontT;

const FunctionEntry kRows[] = {
    {2200, Forward<&IFontT::Size>, 1, 1},      {2201, Forward<&IFontT::SetSize>, 2, 2},
    {2202, Forward<&IFontT::Italic>, 1, 1},    {2203, Forward<&IFontT::SetItalic, Default<1, true>>, 1, 2},
    {2204, Forward<&IFontT::StrikeOut>, 1, 1}, {2205, Forward<&IFontT::SetStrikeOut, Default<1, true>>, 1, 2},
    {2206, Forward<&IFontT::Color>, 1, 1},     {2207, Forward<&IFontT::SetColor>, 2, 2},
    {2208, Forward<&IFontT::Bold>, 1, 1},      {2209, Forward<&IFontT::SetBold, Default<1, true>>, 1, 2},
    {2210, Forward<&IFontT::Script>, 1, 1},    {2211, Forward<&IFontT::SetScript>, 2, 2},
    {2212, Forward<&IFontT::Underline>, 1, 1}, {2213, Forward<&IFontT::SetUnderline>, 2, 2},
    {2214, Forward<&IFontT::Name>, 1, 1},      {2215, Forward<&IFontT::SetName>, 2, 2},
};

}  // namespace

std::span<const FunctionEntry> FontRows() {
    return kRows;
}

}  // namespace hq

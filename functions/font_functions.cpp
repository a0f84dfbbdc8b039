// QT_Font_: the eight properties of a font, each with a getter and a setter.
#include <kit/font.h>

#include "functions/family_tables.h"
#include "functions/property_calls.h"

namespace hq {

namespace {

using kit::IFontT;

const FunctionEntry kEntries[] = {
    {2200, &GetNumber<&IFontT::Size>, 1, 1, false},
    {2201, &SetLong<&IFontT::SetSize>, 2, 2, false},
    {2202, &GetNumber<&IFontT::Italic>, 1, 1, false},
    {2203, &SetFlag<&IFontT::SetItalic, true>, 1, 2, false},
    {2204, &GetNumber<&IFontT::StrikeOut>, 1, 1, false},
    {2205, &SetFlag<&IFontT::SetStrikeOut, true>, 1, 2, false},
    {2206, &GetNumber<&IFontT::Color>, 1, 1, false},
    {2207, &SetLong<&IFontT::SetColor>, 2, 2, false},
    {2208, &GetNumber<&IFontT::Bold>, 1, 1, false},
    {2209, &SetFlag<&IFontT::SetBold, true>, 1, 2, false},
    {2210, &GetNumber<&IFontT::Script>, 1, 1, false},
    {2211, &SetLong<&IFontT::SetScript>, 2, 2, false},
    {2212, &GetNumber<&IFontT::Underline>, 1, 1, false},
    {2213, &SetLong<&IFontT::SetUnderline>, 2, 2, false},
    {2214, &GetText<&IFontT::Name>, 1, 1, false},
    {2215, &SetTextAnswer<&IFontT::SetName>, 2, 2, false},
};

}  // namespace

std::span<const FunctionEntry> FontFunctionEntries() {
    return kEntries;
}

}  // namespace hq

// QT_Format_: every property of a cell format, one getter and one setter each, and the format's font.
#include <kit/font.h>
#include <kit/format.h>

#include "functions/family_tables.h"
#include "functions/property_calls.h"

namespace hq {

namespace {

using kit::IFontT;
using kit::IFormatT;

// The style that the border setters give when called with the format alone: a thin line.
constexpr int32_t kThinBorder = static_cast<int32_t>(kit::BorderStyle::Thin);

// The format's font as a new Font handle registered under the format.
fmx_errcode QT_Format_Font(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IFormatT>(args, result,
                                   [](FormatCall& call) { return call.NewHandle(call.Target().Font()); });
}

// The font handle is looked up before the format is tested; 0 passes no font.
fmx_errcode QT_Format_SetFont(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IFormatT>(args, result, [](FormatCall& call) {
        IFontT* font = call.ObjectArg<IFontT>(1);
        return call.Flag(call.Target().SetFont(font));
    });
}

const FunctionEntry kEntries[] = {
    {2000, &QT_Format_Font, 1, 1, false},
    {2001, &QT_Format_SetFont, 2, 2, false},
    {2002, &GetNumber<&IFormatT::NumFormat>, 1, 1, false},
    {2003, &SetLong<&IFormatT::SetNumFormat>, 2, 2, false},
    {2004, &GetNumber<&IFormatT::AlignH>, 1, 1, false},
    {2005, &SetLong<&IFormatT::SetAlignH>, 2, 2, false},
    {2006, &GetNumber<&IFormatT::AlignV>, 1, 1, false},
    {2007, &SetLong<&IFormatT::SetAlignV>, 2, 2, false},
    {2008, &GetNumber<&IFormatT::Wrap>, 1, 1, false},
    {2009, &SetFlag<&IFormatT::SetWrap, true>, 1, 2, false},
    {2010, &GetNumber<&IFormatT::Rotation>, 1, 1, false},
    {2011, &SetLong<&IFormatT::SetRotation>, 2, 2, false},
    {2012, &GetNumber<&IFormatT::Indent>, 1, 1, false},
    {2013, &SetLong<&IFormatT::SetIndent>, 2, 2, false},
    {2014, &GetNumber<&IFormatT::ShrinkToFit>, 1, 1, false},
    {2015, &SetFlag<&IFormatT::SetShrinkToFit, true>, 1, 2, false},
    {2016, &SetLong<&IFormatT::SetBorder, kThinBorder>, 1, 2, false},
    {2017, &SetLong<&IFormatT::SetBorderColor>, 2, 2, false},
    {2018, &GetNumber<&IFormatT::BorderLeft>, 1, 1, false},
    {2019, &SetLong<&IFormatT::SetBorderLeft, kThinBorder>, 1, 2, false},
    {2020, &GetNumber<&IFormatT::BorderRight>, 1, 1, false},
    {2021, &SetLong<&IFormatT::SetBorderRight, kThinBorder>, 1, 2, false},
    {2022, &GetNumber<&IFormatT::BorderTop>, 1, 1, false},
    {2023, &SetLong<&IFormatT::SetBorderTop, kThinBorder>, 1, 2, false},
    {2024, &GetNumber<&IFormatT::BorderBottom>, 1, 1, false},
    {2025, &SetLong<&IFormatT::SetBorderBottom, kThinBorder>, 1, 2, false},
    {2026, &GetNumber<&IFormatT::BorderLeftColor>, 1, 1, false},
    {2027, &SetLong<&IFormatT::SetBorderLeftColor>, 2, 2, false},
    {2028, &GetNumber<&IFormatT::BorderRightColor>, 1, 1, false},
    {2029, &SetLong<&IFormatT::SetBorderRightColor>, 2, 2, false},
    {2030, &GetNumber<&IFormatT::BorderTopColor>, 1, 1, false},
    {2031, &SetLong<&IFormatT::SetBorderTopColor>, 2, 2, false},
    {2032, &GetNumber<&IFormatT::BorderBottomColor>, 1, 1, false},
    {2033, &SetLong<&IFormatT::SetBorderBottomColor>, 2, 2, false},
    {2034, &GetNumber<&IFormatT::BorderDiagonal>, 1, 1, false},
    {2035, &SetLong<&IFormatT::SetBorderDiagonal>, 2, 2, false},
    {2036, &GetNumber<&IFormatT::BorderDiagonalStyle>, 1, 1, false},
    {2037, &SetLong<&IFormatT::SetBorderDiagonalStyle>, 2, 2, false},
    {2038, &GetNumber<&IFormatT::BorderDiagonalColor>, 1, 1, false},
    {2039, &SetLong<&IFormatT::SetBorderDiagonalColor>, 2, 2, false},
    {2040, &GetNumber<&IFormatT::FillPattern>, 1, 1, false},
    {2041, &SetLong<&IFormatT::SetFillPattern>, 2, 2, false},
    {2042, &GetNumber<&IFormatT::PatternForegroundColor>, 1, 1, false},
    {2043, &SetLong<&IFormatT::SetPatternForegroundColor>, 2, 2, false},
    {2044, &GetNumber<&IFormatT::PatternBackgroundColor>, 1, 1, false},
    {2045, &SetLong<&IFormatT::SetPatternBackgroundColor>, 2, 2, false},
    {2046, &GetNumber<&IFormatT::Locked>, 1, 1, false},
    {2047, &SetFlag<&IFormatT::SetLocked, true>, 1, 2, false},
    {2048, &GetNumber<&IFormatT::Hidden>, 1, 1, false},
    {2049, &SetFlag<&IFormatT::SetHidden, true>, 1, 2, false},
};

}  // namespace

std::span<const FunctionEntry> FormatFunctionEntries() {
    return kEntries;
}

}  // namespace hq

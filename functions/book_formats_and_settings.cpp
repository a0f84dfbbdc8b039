// QT_Book_ functions over what a workbook holds besides its sheets: formats and fonts, custom number
// formats, date and colour conversion, the default font and the workbook settings.
#include <kit/book.h>
#include <kit/font.h>
#include <kit/format.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::IBookT;

// The locale is the argument's bytes as a NUL-terminated narrow text; no bytes pass none.
fmx_errcode QT_Book_SetLocale(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        std::vector<uint8_t> bytes = call.Bytes(1);
        const bool none = bytes.empty();
        bytes.push_back(0);
        const char* locale = none ? nullptr : reinterpret_cast<const char*>(bytes.data());
        return call.Flag(call.Target().SetLocale(locale));
    });
}

// DatePack takes arguments 4, 5 and 6 as the hour, minute and second and always 0 milliseconds.
// DateUnpack lists the success flag, then year, month, day, hour and minute: seconds and
// milliseconds are not asked for. The setting setters switch their setting on when called with the
// workbook alone.
const FunctionEntry kRows[] = {
    {1610, Forward<&IBookT::AddFormat>, 1, 2},
    {1611, Forward<&IBookT::AddFont>, 1, 2},
    {1612, Forward<&IBookT::AddCustomNumFormat>, 2, 2},
    {1613, Forward<&IBookT::CustomNumFormat>, 2, 2},
    {1614, Forward<&IBookT::Format>, 2, 2},
    {1615, Forward<&IBookT::FormatSize>, 1, 1},
    {1616, Forward<&IBookT::Font>, 2, 2},
    {1617, Forward<&IBookT::FontSize>, 1, 1},
    {1618, Forward<&IBookT::DatePack, Fixed<7, 0>>, 3, 7},
    {1619, Forward<&IBookT::DateUnpack, Fixed<7, nullptr>, Fixed<8, nullptr>>, 2, 6},
    {1620, Forward<&IBookT::ColorPack>, 4, 4},
    {1621, Forward<&IBookT::ColorUnpack>, 2, 2},
    {1628, Forward<&IBookT::DefaultFont>, 1, 1},
    {1629, Forward<&IBookT::SetDefaultFont>, 3, 3},
    {1630, Forward<&IBookT::RgbMode>, 1, 1},
    {1631, Forward<&IBookT::SetRgbMode, Default<1, true>>, 1, 2},
    {1632, Forward<&IBookT::RefR1C1>, 1, 1},
    {1633, Forward<&IBookT::SetRefR1C1, Default<1, true>>, 1, 2},
    {1634, Forward<&IBookT::BiffVersion>, 1, 1},
    {1635, Forward<&IBookT::IsDate1904>, 1, 1},
    {1636, Forward<&IBookT::SetDate1904, Default<1, true>>, 1, 2},
    {1637, Forward<&IBookT::IsTemplate>, 1, 1},
    {1638, Forward<&IBookT::SetTemplate, Default<1, true>>, 1, 2},
    {1640, QT_Book_SetLocale, 2, 2},
};

}  // namespace

std::span<const FunctionEntry> BookFormatAndSettingRows() {
    return kRows;
}

}  // namespace hq

// QT_Book_ functions over what a workbook holds besides its sheets: formats and fonts, custom number
// formats, date and colour conversion, the default font and the workbook settings.
#include <kit/book.h>
#include <kit/font.h>
#include <kit/format.h>

#include "functions/family_parts.h"
#include "functions/property_calls.h"

namespace hq {

namespace {

using kit::IBookT;
using kit::IFontT;
using kit::IFormatT;

fmx_errcode QT_Book_AddFormat(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        IFormatT* initFormat = call.ObjectArg<IFormatT>(1);
        return call.NewHandle(call.Target().AddFormat(initFormat));
    });
}

fmx_errcode QT_Book_AddFont(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        IFontT* initFont = call.ObjectArg<IFontT>(1);
        return call.NewHandle(call.Target().AddFont(initFont));
    });
}

fmx_errcode QT_Book_AddCustomNumFormat(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args,
                                       fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string format = call.Wide(1);
        return call.Number(call.Target().AddCustomNumFormat(format.c_str()));
    });
}

fmx_errcode QT_Book_CustomNumFormat(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t id = call.Long(1);
        return call.Text(call.Target().CustomNumFormat(id));
    });
}

// Arguments 4, 5 and 6 are the hour, minute and second; milliseconds are always 0.
fmx_errcode QT_Book_DatePack(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t year = call.Long(1);
        const int32_t month = call.Long(2);
        const int32_t day = call.Long(3);
        const int32_t hour = call.Long(4);
        const int32_t minute = call.Long(5);
        const int32_t second = call.Long(6);
        return call.Number(call.Target().DatePack(year, month, day, hour, minute, second, 0));
    });
}

// The kit's success flag, then year, month, day, hour and minute; seconds are not part of the list.
fmx_errcode QT_Book_DateUnpack(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const double value = call.Double(1);
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
        const bool ok =
            call.Target().DateUnpack(value, &year, &month, &day, &hour, &minute, nullptr, nullptr);
        return call.List(
            ValueList().Flag(ok).Integer(year).Integer(month).Integer(day).Integer(hour).Integer(minute));
    });
}

fmx_errcode QT_Book_ColorPack(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t red = call.Long(1);
        const int32_t green = call.Long(2);
        const int32_t blue = call.Long(3);
        return call.Number(AsNumber(call.Target().ColorPack(red, green, blue)));
    });
}

// The kit gives back only its out values, so the list begins with an empty value.
fmx_errcode QT_Book_ColorUnpack(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const auto color = FromLong<kit::Color>(call.Long(1));
        int32_t red = 0, green = 0, blue = 0;
        call.Target().ColorUnpack(color, &red, &green, &blue);
        return call.List(ValueList().Empty().Integer(red).Integer(green).Integer(blue));
    });
}

fmx_errcode QT_Book_DefaultFont(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        int32_t size = 0;
        const char16_t* name = call.Target().DefaultFont(&size);
        return call.List(ValueList().Text(name).Integer(size));
    });
}

fmx_errcode QT_Book_SetDefaultFont(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string name = call.Wide(1);
        const int32_t size = call.Long(2);
        call.Target().SetDefaultFont(name.c_str(), size);
        return call.None();
    });
}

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

const FunctionEntry kEntries[] = {
    {1610, &QT_Book_AddFormat, 1, 2, false},
    {1611, &QT_Book_AddFont, 1, 2, false},
    {1612, &QT_Book_AddCustomNumFormat, 2, 2, false},
    {1613, &QT_Book_CustomNumFormat, 2, 2, false},
    {1614, &GetObject<&IBookT::Format>, 2, 2, false},
    {1615, &GetNumber<&IBookT::FormatSize>, 1, 1, false},
    {1616, &GetObject<&IBookT::Font>, 2, 2, false},
    {1617, &GetNumber<&IBookT::FontSize>, 1, 1, false},
    {1618, &QT_Book_DatePack, 3, 7, false},
    {1619, &QT_Book_DateUnpack, 2, 6, false},
    {1620, &QT_Book_ColorPack, 4, 4, false},
    {1621, &QT_Book_ColorUnpack, 2, 2, false},
    {1628, &QT_Book_DefaultFont, 1, 1, false},
    {1629, &QT_Book_SetDefaultFont, 3, 3, false},
    {1630, &GetNumber<&IBookT::RgbMode>, 1, 1, false},
    {1631, &SetFlag<&IBookT::SetRgbMode, true>, 1, 2, false},
    {1632, &GetNumber<&IBookT::RefR1C1>, 1, 1, false},
    {1633, &SetFlag<&IBookT::SetRefR1C1, true>, 1, 2, false},
    {1634, &GetNumber<&IBookT::BiffVersion>, 1, 1, false},
    {1635, &GetNumber<&IBookT::IsDate1904>, 1, 1, false},
    {1636, &SetFlag<&IBookT::SetDate1904, true>, 1, 2, false},
    {1637, &GetNumber<&IBookT::IsTemplate>, 1, 1, false},
    {1638, &SetFlag<&IBookT::SetTemplate, true>, 1, 2, false},
    {1640, &QT_Book_SetLocale, 2, 2, false},
};

}  // namespace

std::span<const FunctionEntry> BookFormatAndSettingEntries() {
    return kEntries;
}

}  // namespace hq

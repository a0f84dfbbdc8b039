// The workbook's formats, fonts, number formats, dates, colours and settings.
#include <string>

#include "model/book.h"
#include "model/colors.h"
#include "model/dates.h"
#include "model/font.h"
#include "model/format.h"
#include "model/locale.h"
#include "model/number_formats.h"
#include "model/style_values.h"

namespace kit {
namespace {

// The BIFF version an XLS workbook is written in (BIFF8, the version field of its BOF record); an XLSX
// workbook has no BIFF stream and answers 0.
constexpr int32_t kBiff8Version = 0x0600;

// The serial base follows the workbook's date1904 setting, read at each call.
DateSystem SystemOf(const BookSettings& settings) {
    return settings.date1904 ? DateSystem::k1904 : DateSystem::k1900;
}

// CountMessage("font", 7, 1) gives "invalid font index 7: the workbook has 1 font"; any other
// count adds an s.
std::string CountMessage(const char* what, int32_t index, size_t count) {
    return std::string("invalid ") + what + " index " + std::to_string(index) + ": the workbook has " +
           std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

// Starts from a default FormatRecord or from a copy of initFormat's record. The source is resolved
// before the limit check, so a bad source is reported even when the table is full. The limit
// depends on the file kind.
IFormatT* Book::AddFormat(IFormatT* initFormat) {
    FormatRecord record;
    if (initFormat != nullptr) {
        uint32_t source = 0;
        if (!ResolveFormat(initFormat, "format to copy", &source)) return nullptr;
        record = styles_.FormatAt(source);
    }
    if (styles_.FormatCount() >= MaxFormats(kind_)) {
        Fail("too many formats: an " + std::string(FileKindName(kind_)) + " workbook holds at most " +
             std::to_string(MaxFormats(kind_)));
        return nullptr;
    }
    const uint32_t index = styles_.AddFormatRecord(record);
    Ok();
    return styles_.FormatView(*this, index);
}

// Without initFont, only the name and size come from font 0, the default font; the rest keeps
// FontRecord's defaults. This reads font 0, so the font table is expected to hold it.
IFontT* Book::AddFont(IFontT* initFont) {
    FontRecord record;
    if (initFont != nullptr) {
        uint32_t source = 0;
        if (!ResolveFont(initFont, "font to copy", &source)) return nullptr;
        record = styles_.FontAt(source);
    } else {
        // A new font starts from the default font's name and size.
        record.name = styles_.FontAt(0).name;
        record.size = styles_.FontAt(0).size;
    }
    if (styles_.FontCount() >= MaxFonts(kind_)) {
        Fail("too many fonts: an " + std::string(FileKindName(kind_)) + " workbook holds at most " +
             std::to_string(MaxFonts(kind_)));
        return nullptr;
    }
    const uint32_t index = styles_.AddFontRecord(record);
    Ok();
    return styles_.FontView(*this, index);
}

// A null text is passed on as empty, so the number format table alone decides what it accepts and
// words the error. Failure returns -1.
int32_t Book::AddCustomNumFormat(const char16_t* customNumFormat) {
    std::string error;
    const auto id =
        styles_.numFormats().Add(customNumFormat ? std::u16string_view(customNumFormat) : u"", &error);
    if (!id) {
        Fail(error);
        return -1;
    }
    Ok();
    return *id;
}

// The code is returned through KeepText, as GetSheetName does with names.
const char16_t* Book::CustomNumFormat(int32_t fmt) {
    const auto code = styles_.numFormats().Code(fmt);
    if (!code) {
        Fail(UnknownNumFormatMessage(fmt));
        return nullptr;
    }
    Ok();
    return KeepText(*code);
}

IFormatT* Book::Format(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= styles_.FormatCount()) {
        Fail(CountMessage("format", index, styles_.FormatCount()));
        return nullptr;
    }
    Ok();
    return styles_.FormatView(*this, static_cast<uint32_t>(index));
}

int32_t Book::FormatSize() {
    Ok();
    return static_cast<int32_t>(styles_.FormatCount());
}

IFontT* Book::Font(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= styles_.FontCount()) {
        Fail(CountMessage("font", index, styles_.FontCount()));
        return nullptr;
    }
    Ok();
    return styles_.FontView(*this, static_cast<uint32_t>(index));
}

int32_t Book::FontSize() {
    Ok();
    return static_cast<int32_t>(styles_.FontCount());
}

// Returns 0 on failure, so callers check the error state rather than the value.
double Book::DatePack(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t min, int32_t sec,
                      int32_t msec) {
    std::string error;
    const auto serial = PackDate(SystemOf(settings_), {year, month, day, hour, min, sec, msec}, &error);
    if (!serial) {
        Fail(error);
        return 0;
    }
    Ok();
    return *serial;
}

// Every non-null output is written even on failure, from a default DateParts, so callers never
// read stale values. The serial is read in the workbook's current date system.
bool Book::DateUnpack(double value, int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* min,
                      int32_t* sec, int32_t* msec) {
    std::string error;
    const auto parts = UnpackDate(SystemOf(settings_), value, &error);
    const DateParts shown = parts ? *parts : DateParts{};
    if (year) *year = shown.year;
    if (month) *month = shown.month;
    if (day) *day = shown.day;
    if (hour) *hour = shown.hour;
    if (min) *min = shown.minute;
    if (sec) *sec = shown.second;
    if (msec) *msec = shown.msec;
    if (!parts) return Fail(error);
    Ok();
    return true;
}

// Components are checked in the order red, green, blue, and the first out of range is named: (300,
// 0, 0) names 300. Failure returns -1 cast to Color. rgbMode decides between a packed RGB value
// and the nearest palette colour.
kit::Color Book::ColorPack(int32_t red, int32_t green, int32_t blue) {
    for (int32_t component : {red, green, blue}) {
        if (component < 0 || component > 255) {
            Fail("invalid colour component " + std::to_string(component) +
                 ": red, green and blue are 0 to 255");
            return static_cast<kit::Color>(-1);
        }
    }
    const Rgb rgb{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
    Ok();
    return static_cast<kit::Color>(settings_.rgbMode ? PackRgbColor(rgb) : NearestPaletteColor(rgb));
}

// As in DateUnpack, the outputs are filled from a default Rgb before the failure is reported.
void Book::ColorUnpack(kit::Color color, int32_t* red, int32_t* green, int32_t* blue) {
    const auto rgb = ColorToRgb(static_cast<int32_t>(color));
    const Rgb shown = rgb ? *rgb : Rgb{};
    if (red) *red = shown.red;
    if (green) *green = shown.green;
    if (blue) *blue = shown.blue;
    if (!rgb) {
        Fail(InvalidColorMessage(static_cast<int32_t>(color)));
        return;
    }
    Ok();
}

const char16_t* Book::DefaultFont(int32_t* fontSize) {
    const FontRecord& font = styles_.FontAt(0);
    if (fontSize) *fontSize = font.size;
    Ok();
    return KeepText(font.name);
}

// The size is checked only when the name passes, so one problem is reported. Font 0 is edited in
// place, so fonts later made by AddFont without a source take the new name and size. Existing
// fonts keep their own copies.
void Book::SetDefaultFont(const char16_t* fontName, int32_t fontSize) {
    std::string problem = CheckFontName(fontName);
    if (problem.empty()) problem = CheckFontSize(fontSize);
    if (!problem.empty()) {
        Fail(problem);
        return;
    }
    FontRecord& font = styles_.FontAt(0);
    font.name = fontName;
    font.size = fontSize;
    Ok();
}

bool Book::RgbMode() {
    Ok();
    return settings_.rgbMode;
}

// Affects only later ColorPack calls; colours already stored are not changed here.
void Book::SetRgbMode(bool rgbMode) {
    settings_.rgbMode = rgbMode;
    Ok();
}

bool Book::RefR1C1() {
    Ok();
    return settings_.refR1C1;
}

void Book::SetRefR1C1(bool refR1C1) {
    settings_.refR1C1 = refR1C1;
    Ok();
}

int32_t Book::BiffVersion() {
    Ok();
    return kind_ == FileKind::Xls ? kBiff8Version : 0;
}

bool Book::IsDate1904() {
    Ok();
    return settings_.date1904;
}

// Only the flag changes: later DatePack and DateUnpack calls read serials in the new system, and
// stored numbers are not converted here.
void Book::SetDate1904(bool date1904) {
    settings_.date1904 = date1904;
    Ok();
}

bool Book::IsTemplate() {
    Ok();
    return settings_.isTemplate;
}

void Book::SetTemplate(bool tmpl) {
    settings_.isTemplate = tmpl;
    Ok();
}

// A null locale is checked as an empty view, and settings_.locale changes only when the check
// accepts.
bool Book::SetLocale(const char* locale) {
    std::string error;
    if (!IsAcceptedLocale(locale ? std::string_view(locale) : std::string_view(), &error)) return Fail(error);
    settings_.locale = locale;
    Ok();
    return true;
}

}  // namespace kit

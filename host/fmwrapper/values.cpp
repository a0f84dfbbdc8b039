// Conversions between the kinds of a calculation value, as the host makes them:
//   number -> text: up to 15 significant digits, trailing zeros dropped, plain decimal notation
//     unless the magnitude is 1e21 or more or below 1e-7 (then "1.5e+21"); an infinite or NaN
//     value reads as "?".
//   text -> number: the number the text begins with (after spaces, tabs and line ends): an optional
//     sign, digits with an optional decimal point, an optional exponent; a text that does not begin
//     with one, or whose number a double cannot hold, has no number.
//   text -> boolean: its number is not zero; a text without a number is false.
//   number -> boolean: not zero (NaN is false).
//   container -> text: its file name from the "FNAM" stream, else empty; container -> number: none;
//     container -> boolean: it holds a stream.
//   text or number -> container: a container without streams.
//   an empty value reads as the empty text, no number, false, and a container without streams.
#include "values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "guard.h"

namespace fmwrapper {
namespace {

bool IsSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}
bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// Appends the digits at text[index...] to out and advances index; answers how many there were.
size_t TakeDigits(std::u16string_view text, size_t& index, std::string& out) {
    const size_t start = index;
    while (index < text.size() && IsDigit(text[index])) out.push_back(static_cast<char>(text[index++]));
    return index - start;
}

std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

std::u16string NumberToText(double value) {
    if (!std::isfinite(value)) return u"?";
    if (value == 0) return u"0";
    // d.dddddddddddddde[+-]xx: fifteen significant digits, whatever the process locale.
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string scientific(buffer, written.ptr);
    const size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = value < 0 ? "-" : "";
    if (exponent >= 21 || exponent < -7) {
        out += digits[0];
        if (digits.size() > 1) out.append(".").append(digits, 1);
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole).append(".").append(digits, whole);
        }
    } else {
        out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    }
    return Ascii(out);
}

std::optional<double> TextToNumber(std::u16string_view text) {
    size_t index = 0;
    while (index < text.size() && IsSpace(text[index])) ++index;
    std::string number;
    if (index < text.size() && (text[index] == u'-' || text[index] == u'+')) {
        if (text[index] == u'-') number.push_back('-');
        ++index;
    }
    size_t digits = TakeDigits(text, index, number);
    if (index < text.size() && text[index] == u'.') {
        number.push_back('.');
        ++index;
        digits += TakeDigits(text, index, number);
    }
    if (digits == 0) return std::nullopt;
    // An exponent counts only when digits follow the 'e' ("2e" is the number 2).
    if (index + 1 < text.size() && (text[index] == u'e' || text[index] == u'E')) {
        size_t at = index + 1;
        std::string exponent = "e";
        if (text[at] == u'-' || text[at] == u'+') exponent.push_back(static_cast<char>(text[at++]));
        if (TakeDigits(text, at, exponent) > 0) number += exponent;
    }
    double value = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
    if (parsed.ec != std::errc()) return std::nullopt;
    return value;
}

fmx_Data NumberValue(double value) {
    fmx_Data data;
    data.kind = fmx_Data::Kind::Number;
    data.nativeType = kFmxDataNumber;
    data.number.value = value;
    return data;
}

fmx_Data TextValue(const std::u16string& text) {
    fmx_Data data;
    data.kind = fmx_Data::Kind::Text;
    data.nativeType = kFmxDataText;
    data.text.units = text;
    return data;
}

fmx_Data ContainerValue(const fmx_BinaryData& container) {
    fmx_Data data;
    data.kind = fmx_Data::Kind::Container;
    data.nativeType = kFmxDataBinary;
    data.container = container;
    return data;
}

std::u16string DataAsText(const fmx_Data& data) {
    return detail::ReadAsText(data).units;
}

namespace detail {

const fmx_Text& ReadAsText(const fmx_Data& data) {
    switch (data.kind) {
        case fmx_Data::Kind::Text:
            return data.text;
        case fmx_Data::Kind::Number:
            data.views.Get().text.units = NumberToText(data.number.value);
            return data.views.Get().text;
        case fmx_Data::Kind::Container:
            data.views.Get().text.units = ContainerFileName(data.container);
            return data.views.Get().text;
        case fmx_Data::Kind::Empty:
            break;
    }
    fmx_Text& view = data.views.Get().text;
    view.units.clear();
    return view;
}

const fmx_FixPt& ConvertToNumber(const fmx_Data& data) {
    if (data.kind == fmx_Data::Kind::Number) return data.number;
    if (data.kind != fmx_Data::Kind::Text) Refuse();
    const std::optional<double> number = TextToNumber(data.text.units);
    if (!number) Refuse();
    fmx_FixPt& view = data.views.Get().number;
    view = fmx_FixPt{*number, fmx_FixPt{}.precision};
    return view;
}

bool ReadAsBoolean(const fmx_Data& data) {
    switch (data.kind) {
        case fmx_Data::Kind::Number:
            return data.number.value != 0 && !std::isnan(data.number.value);
        case fmx_Data::Kind::Text: {
            const std::optional<double> number = TextToNumber(data.text.units);
            return number.has_value() && *number != 0;
        }
        case fmx_Data::Kind::Container:
            return !data.container.streams.empty();
        case fmx_Data::Kind::Empty:
            break;
    }
    return false;
}

const fmx_BinaryData& ReadAsContainer(const fmx_Data& data) {
    if (data.kind == fmx_Data::Kind::Container) return data.container;
    fmx_BinaryData& view = data.views.Get().container;
    view.streams.clear();
    return view;
}

}  // namespace detail
}  // namespace fmwrapper

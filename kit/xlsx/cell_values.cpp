#include "xlsx/cell_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "xlsx/xml_reading.h"

namespace kit::xlsx {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::optional<double> ParseCellNumber(std::string_view text) {
    if (auto value = ParseDouble(text)) return value;
    // ParseDouble refuses what is out of range; of that, only a value too small to hold reads (as 0).
    text = Trim(text);
    if (text.empty() || text.size() > 400) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno != ERANGE || !std::isfinite(value)) return std::nullopt;
    if (std::fabs(value) >= 1.0) return std::nullopt;  // overflow
    // strtod accepts hexadecimal and "inf"; only a plain decimal exponent form reaches here with ERANGE.
    if (copy.find_first_of("xXnN") != std::string::npos) return std::nullopt;
    return std::copysign(0.0, value);
}

std::optional<bool> ParseCellBoolean(std::string_view text) {
    text = Trim(text);
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    if (auto number = ParseCellNumber(text)) return *number != 0;
    return std::nullopt;
}

}  // namespace kit::xlsx

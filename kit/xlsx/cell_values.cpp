#include "xlsx/cell_values.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr size_t kMostFractionDigits = std::size(kExactPowersOfTen) - 1;
constexpr size_t kMostSignificantDigits = 15;

}  // namespace

// With at most 15 significant digits the digits form an integer below 2^53, which a double holds
// exactly, and the power of ten that places the point (at most 10^22) is exact too; one division of two
// exact values is rounded correctly, so the result is the double nearest the decimal, as a full parse
// finds it.
std::optional<double> ParseShortDecimal(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    while (p != end && *p == '0') ++p;  // leading zeros are no digits of the value
    uint64_t digits = 0;
    size_t significant = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        if (++significant > kMostSignificantDigits) return std::nullopt;
        digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    }
    bool anyDigit = p != first;
    size_t fraction = 0;
    if (p != end && *p == '.') {
        const char* const point = ++p;
        if (digits == 0) {
            while (p != end && *p == '0') ++p;
        }
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            if (++significant > kMostSignificantDigits) return std::nullopt;
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        }
        fraction = static_cast<size_t>(p - point);
        anyDigit = anyDigit || fraction > 0;
    }
    if (p != end || !anyDigit || fraction > kMostFractionDigits) return std::nullopt;
    const double value = static_cast<double>(digits) / kExactPowersOfTen[fraction];
    return negative ? -value : value;
}

std::optional<CellRef> ParseCellReference(std::string_view text) {
    size_t at = 0;
    int32_t col = 0;
    for (; at < text.size() && at < 3 && text[at] >= 'A' && text[at] <= 'Z'; ++at)
        col = col * 26 + (text[at] - 'A' + 1);
    if (at == 0 || at == text.size() || text[at] < '1' || text[at] > '9' || col > kMaxCols)
        return ParseCellRef(text);
    int32_t row = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9' || row > kMaxRows / 10) return ParseCellRef(text);
        row = row * 10 + (c - '0');
    }
    if (row > kMaxRows) return ParseCellRef(text);
    return CellRef{row - 1, col - 1};
}

std::optional<double> ParseCellNumber(std::string_view text) {
    if (auto value = ParseShortDecimal(text)) return value;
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

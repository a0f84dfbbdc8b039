// What the BIFF8 token reader and writer share: error codes, numbers and string literals as text.
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "formula/characters.h"
#include "xls/formula_tokens_codes.h"

namespace kit::xls {

namespace ptg {

namespace {

// Both lookups below walk this one table, so an entry added here is both read and written.
constexpr std::array<std::pair<uint8_t, std::u16string_view>, 8> kErrors = {{
    {0x00, u"#NULL!"},
    {0x07, u"#DIV/0!"},
    {0x0F, u"#VALUE!"},
    {0x17, u"#REF!"},
    {0x1D, u"#NAME?"},
    {0x24, u"#NUM!"},
    {0x2A, u"#N/A"},
    {0x2B, u"#GETTING_DATA"},
}};

}  // namespace

// Compares the whole text against each entry, ignoring case. Returns nullopt when no entry
// matches.
std::optional<uint8_t> ErrorCode(std::u16string_view text) {
    for (const auto& [code, name] : kErrors) {
        if (formula::SameNameIgnoringCase(text, name)) return code;
    }
    return std::nullopt;
}

std::u16string_view ErrorText(uint8_t code) {
    for (const auto& [known, name] : kErrors) {
        if (known == code) return name;
    }
    return {};
}

}  // namespace ptg

// Whole numbers under 1e15 in magnitude print as plain digits, so 3.0 gives "3". Other values take
// the shortest round-trip form of std::to_chars with the exponent letter upper-cased, so 1e15
// gives "1E+15".
std::u16string FormatFormulaNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return formula::Utf16FromAscii(std::to_string(static_cast<int64_t>(value)));
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    // Spreadsheets write the exponent with its sign: 1E+300.
    size_t e = text.find('E');
    // Puts a plus sign after E when the exponent carries no sign. The size check keeps the index
    // inside the text.
    if (e != std::string::npos && e + 1 < text.size() && text[e + 1] != '-' && text[e + 1] != '+') {
        text.insert(e + 1, "+");
    }
    return formula::Utf16FromAscii(text);
}

// Doubles each quote inside the value and wraps the result in quotes, so say "hi" becomes "say
// ""hi""".
std::u16string QuoteFormulaText(std::u16string_view value) {
    std::u16string out = u"\"";
    for (char16_t c : value) {
        out.push_back(c);
        if (c == u'"') out.push_back(u'"');
    }
    out.push_back(u'"');
    return out;
}

// Drops the first and last characters as the quotes and collapses each doubled quote to one. Text
// shorter than two characters gives an empty result.
std::u16string UnquoteFormulaText(std::u16string_view literal) {
    std::u16string out;
    if (literal.size() < 2) return out;
    std::u16string_view inside = literal.substr(1, literal.size() - 2);
    for (size_t i = 0; i < inside.size(); ++i) {
        out.push_back(inside[i]);
        if (inside[i] == u'"' && i + 1 < inside.size() && inside[i + 1] == u'"') ++i;
    }
    return out;
}

}  // namespace kit::xls

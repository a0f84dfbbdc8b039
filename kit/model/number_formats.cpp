#include "model/number_formats.h"

#include <array>

namespace kit {
namespace {

struct BuiltIn {
    int id;
    const char* code;
};

constexpr std::array<BuiltIn, 36> kBuiltIns = {{
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {5, "$#,##0_);($#,##0)"},
    {6, "$#,##0_);[Red]($#,##0)"},
    {7, "$#,##0.00_);($#,##0.00)"},
    {8, "$#,##0.00_);[Red]($#,##0.00)"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13,
     "# ?"
     "?/??"},  // split: "??/" would be a trigraph
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
}};

// Custom ids stay below the 16-bit limit of the format index in XLS files.
constexpr size_t kMaxCustomNumFormats = 0xFFFF - kFirstCustomNumFormatId;

std::u16string Widen(const char* ascii) {
    std::u16string out;
    for (const char* p = ascii; *p; ++p) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

bool EqualsAscii(std::u16string_view text, const char* ascii) {
    size_t i = 0;
    for (; ascii[i]; ++i) {
        if (i >= text.size() || text[i] != static_cast<char16_t>(static_cast<unsigned char>(ascii[i])))
            return false;
    }
    return i == text.size();
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// True for the elapsed-time brackets [h], [hh], [m], [mm], [s], [ss] (one letter repeated).
bool IsElapsedTimeBracket(std::u16string_view inside) {
    if (inside.empty()) return false;
    const char16_t first = Lower(inside[0]);
    if (first != u'h' && first != u'm' && first != u's') return false;
    for (char16_t c : inside) {
        if (Lower(c) != first) return false;
    }
    return true;
}

}  // namespace

const char* BuiltInNumFormatCode(int id) {
    for (const BuiltIn& b : kBuiltIns) {
        if (b.id == id) return b.code;
    }
    return nullptr;
}

std::optional<int> FindBuiltInNumFormat(std::u16string_view code) {
    for (const BuiltIn& b : kBuiltIns) {
        if (EqualsAscii(code, b.code)) return b.id;
    }
    return std::nullopt;
}

bool IsBuiltInDateNumFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

bool IsDateNumFormatCode(std::u16string_view code) {
    for (size_t i = 0; i < code.size(); ++i) {
        const char16_t c = code[i];
        switch (c) {
            case u'"': {
                const size_t end = code.find(u'"', i + 1);
                if (end == std::u16string_view::npos) return false;
                i = end;
                continue;
            }
            case u'[': {
                const size_t end = code.find(u']', i + 1);
                if (end == std::u16string_view::npos) return false;
                if (IsElapsedTimeBracket(code.substr(i + 1, end - i - 1))) return true;
                i = end;
                continue;
            }
            case u'\\':
            case u'_':
            case u'*':
                ++i;  // the next character is shown as it is
                continue;
            default:
                break;
        }
        switch (Lower(c)) {
            case u'y':
            case u'm':
            case u'd':
            case u'h':
            case u's':
                return true;
            default:
                break;
        }
    }
    return false;
}

std::optional<int> CustomNumFormats::Add(std::u16string_view code, std::string* error) {
    if (code.empty()) {
        if (error) *error = "a number format needs a format code";
        return std::nullopt;
    }
    if (code.size() > kMaxNumFormatCodeLength) {
        if (error) {
            *error = "number format code is too long: " + std::to_string(code.size()) +
                     " characters, at most " + std::to_string(kMaxNumFormatCodeLength);
        }
        return std::nullopt;
    }
    if (auto builtIn = FindBuiltInNumFormat(code)) return builtIn;
    if (auto it = ids_.find(std::u16string(code)); it != ids_.end()) return it->second;
    if (codes_.size() >= kMaxCustomNumFormats) {
        if (error) *error = "too many custom number formats";
        return std::nullopt;
    }
    const int id = kFirstCustomNumFormatId + static_cast<int>(codes_.size());
    codes_.emplace_back(code);
    ids_.emplace(codes_.back(), id);
    return id;
}

const std::u16string* CustomNumFormats::Find(int id) const {
    if (id < kFirstCustomNumFormatId) return nullptr;
    const size_t index = static_cast<size_t>(id - kFirstCustomNumFormatId);
    return index < codes_.size() ? &codes_[index] : nullptr;
}

std::optional<std::u16string> CustomNumFormats::Code(int id) const {
    if (const char* builtIn = BuiltInNumFormatCode(id)) return Widen(builtIn);
    if (const std::u16string* custom = Find(id)) return *custom;
    return std::nullopt;
}

bool CustomNumFormats::IsDate(int id) const {
    if (IsBuiltInNumFormat(id)) return IsBuiltInDateNumFormat(id);
    const std::u16string* custom = Find(id);
    return custom != nullptr && IsDateNumFormatCode(*custom);
}

std::string UnknownNumFormatMessage(int id) {
    return "unknown number format id " + std::to_string(id) +
           ": use a built-in id (0-22, 37-49) or one from AddCustomNumFormat";
}

}  // namespace kit

// Number formats: the built-in ones (ids 0-22 and 37-49, the ids spreadsheet programs fix) and a book's
// custom ones (ids from 164 up, as XLSX numbers them), and the test whether a number format shows dates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit {

inline constexpr int kFirstCustomNumFormatId = 164;
// The longest format code spreadsheet programs accept.
inline constexpr size_t kMaxNumFormatCodeLength = 255;

// The code of a built-in number format (UTF-8, ASCII only), or nullptr when the id is not built in.
const char* BuiltInNumFormatCode(int id);
inline bool IsBuiltInNumFormat(int id) {
    return BuiltInNumFormatCode(id) != nullptr;
}

// The id of the built-in format with exactly this code, if there is one.
std::optional<int> FindBuiltInNumFormat(std::u16string_view code);

// True for the built-in date and time formats (14-22 and 45-47).
bool IsBuiltInDateNumFormat(int id);

// True when the format code shows a date or a time: it has one of the codes y, m, d, h or s (any case)
// outside quoted texts, [bracketed] colours, conditions and locales, escaped characters (\x), spacing (_x)
// and fill (*x) characters. Elapsed-time brackets ([h], [mm], [ss]) count as time codes.
bool IsDateNumFormatCode(std::u16string_view code);

// A book's custom number formats: ids 164, 165, ... in the order they were added.
class CustomNumFormats {
  public:
    // The id of the code: an existing custom format with the same code gives its id again, a code equal
    // to a built-in code gives the built-in id. Gives nothing and sets *error for an empty code, one
    // longer than kMaxNumFormatCodeLength, or when the table is full.
    std::optional<int> Add(std::u16string_view code, std::string* error);

    // The code of a custom id, or nullptr.
    const std::u16string* Find(int id) const;

    // The code of any known id, built-in (converted to UTF-16) or custom.
    std::optional<std::u16string> Code(int id) const;

    // True for a built-in id and for a custom id of this table.
    bool IsKnown(int id) const { return IsBuiltInNumFormat(id) || Find(id) != nullptr; }

    // True when the id names a date or time format (built-in or custom).
    bool IsDate(int id) const;

    size_t size() const { return codes_.size(); }
    // The custom formats in id order: entry i has the id kFirstCustomNumFormatId + i.
    const std::vector<std::u16string>& codes() const { return codes_; }

    void Clear() {
        codes_.clear();
        ids_.clear();
    }
    bool operator==(const CustomNumFormats& other) const { return codes_ == other.codes_; }

  private:
    std::vector<std::u16string> codes_;
    std::unordered_map<std::u16string, int> ids_;  // code -> id, so adding stays fast with many codes
};

// The message for a number format id that is neither built in nor a custom format of the book.
std::string UnknownNumFormatMessage(int id);

}  // namespace kit

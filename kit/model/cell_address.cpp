// A1 cell addresses: parsing with the grid's bounds, and formatting.
#include "model/cell_address.h"

#include "model/message_text.h"

namespace kit {

namespace {

bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
// Either case maps A to 1 and Z to 26.
int32_t LetterValue(char16_t c) {
    return (c >= u'a' ? c - u'a' : c - u'A') + 1;
}

}  // namespace

// The checks run in order; *address is written only on success and *why only on failure. A '$'
// before the letters or before the digits makes that part absolute. Leading zeros in the row are
// accepted.
bool ParseCellAddress(std::u16string_view text, GridLimits grid, CellAddress* address, std::string* why) {
    const std::string quoted = "\"" + MessageText(text) + "\"";
    if (text.empty()) {
        *why = "a cell address cannot be empty";
        return false;
    }
    if (text.find(u'!') != std::u16string_view::npos) {
        *why = "the cell address " + quoted + " has a sheet prefix; give the cell alone, e.g. \"B3\"";
        return false;
    }
    CellAddress result;
    size_t at = 0;
    if (at < text.size() && text[at] == u'$') {
        result.colRelative = false;
        ++at;
    }
    // Letters and digits are counted up to one past the grid, so long texts cannot overflow.
    int64_t col = 0;
    const size_t lettersAt = at;
    while (at < text.size() && IsLetter(text[at])) {
        // Once col passes the grid it stops growing, staying above the limit so the bounds check
        // below rejects it. "AB" gives 1*26+2 = 28, which becomes column index 27.
        if (col <= static_cast<int64_t>(grid.columns)) col = col * 26 + LetterValue(text[at]);
        ++at;
    }
    if (at == lettersAt) {
        *why = "the cell address " + quoted + " does not start with column letters, e.g. \"B3\"";
        return false;
    }
    if (at < text.size() && text[at] == u'$') {
        result.rowRelative = false;
        ++at;
    }
    int64_t row = 0;
    const size_t digitsAt = at;
    while (at < text.size() && IsDigit(text[at])) {
        if (row <= static_cast<int64_t>(grid.rows)) row = row * 10 + (text[at] - u'0');
        ++at;
    }
    if (at == digitsAt) {
        *why = "the cell address " + quoted + " has no row number after its column letters, e.g. \"B3\"";
        return false;
    }
    if (at != text.size()) {
        *why = "the cell address " + quoted + " has characters after the cell; give one cell, e.g. \"B3\"";
        return false;
    }
    // "B0" lands here, and so does "B00", since its digits add up to 0.
    if (row == 0) {
        *why = "the cell address " + quoted + " names row 0; rows count from 1";
        return false;
    }
    if (col > static_cast<int64_t>(grid.columns) || row > static_cast<int64_t>(grid.rows)) {
        const CellAddress last{static_cast<int32_t>(grid.rows - 1), static_cast<int32_t>(grid.columns - 1)};
        *why = "the cell address " + quoted + " lies outside the grid, which ends at " +
               MessageText(FormatCellAddress(last));
        return false;
    }
    // The parsed values count from 1, the stored ones from 0.
    result.row = static_cast<int32_t>(row - 1);
    result.col = static_cast<int32_t>(col - 1);
    *address = result;
    return true;
}

// Column letters are built in bijective base 26, last letter first. Index 27 gives 28, and
// (28-1)%26 = 1 gives B; then (28-1)/26 = 1 gives A, so the result is "AB".
std::u16string FormatCellAddress(const CellAddress& address) {
    std::u16string letters;
    for (int32_t col = address.col + 1; col > 0; col = (col - 1) / 26)
        letters.insert(letters.begin(), static_cast<char16_t>(u'A' + (col - 1) % 26));
    std::u16string text;
    if (!address.colRelative) text += u'$';
    text += letters;
    if (!address.rowRelative) text += u'$';
    // std::to_string gives ASCII digits, each widened to one UTF-16 unit.
    for (char c : std::to_string(address.row + 1)) text += static_cast<char16_t>(c);
    return text;
}

}  // namespace kit

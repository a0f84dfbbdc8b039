/*
 * Converts between A1 text and zero-based row and column. Parsing accepts an optional dollar
 * before each part and letters in either case, within the 16,384 by 1,048,576 grid. Formatting
 * writes bijective base-26 letters followed by the one-based row.
 */
#include "model/cell_ref.h"

#include <charconv>

namespace kit {

std::optional<int32_t> ParseColumnLetters(std::string_view letters) {
    // Three letters cover the grid's 16,384 columns, and the limit keeps col far from overflow.
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int32_t col = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        // Letters count from 1, so "XFD" gives 24*676 + 6*26 + 4 = 16384, which becomes column
        // 16383.
        col = col * 26 + (c - 'A' + 1);
    }
    if (col > kMaxCols) return std::nullopt;
    return col - 1;
}

std::optional<CellRef> ParseCellRef(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    size_t lettersStart = i;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) ++i;
    auto col = ParseColumnLetters(text.substr(lettersStart, i - lettersStart));
    if (!col) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    // Rejects a missing row number and a leading zero, so "A0" and "A01" fail.
    if (i >= text.size() || text[i] == '0') return std::nullopt;
    int64_t row = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        row = row * 10 + (text[i] - '0');
        // The check runs after each digit, so a long run of digits stops before row can overflow.
        if (row > kMaxRows) return std::nullopt;
    }
    return CellRef{static_cast<int32_t>(row - 1), *col};
}

std::string ColumnLetters(int32_t col) {
    std::string letters;
    // Bijective base 26, in 64 bits so col + 1 cannot overflow. For col 27, n is 28: 27 % 26 gives
    // 'B', then n becomes 1 and gives 'A', so the result is "AB".
    int64_t n = static_cast<int64_t>(col) + 1;
    while (n > 0) {
        int64_t rem = (n - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rem));
        n = (n - 1) / 26;
    }
    return letters;
}

char* WriteCellRef(char* out, int32_t row, int32_t col) {
    // Letters come out last first; seven are enough for any int32_t column.
    char letters[8];
    char* first = letters + sizeof letters;
    for (int64_t n = static_cast<int64_t>(col) + 1; n > 0; n = (n - 1) / 26)
        *--first = static_cast<char>('A' + (n - 1) % 26);
    for (const char* c = first; c != letters + sizeof letters; ++c) *out++ = *c;
    // The row fits the twelve bytes given, since any int32_t plus one needs at most eleven
    // characters; with up to seven letters, the total stays within kMaxCellRefText.
    return std::to_chars(out, out + 12, static_cast<int64_t>(row) + 1).ptr;
}

std::string FormatCellRef(int32_t row, int32_t col) {
    char buf[kMaxCellRefText];
    return std::string(buf, WriteCellRef(buf, row, col));
}

std::string FormatCellRef(const CellRef& ref) {
    return FormatCellRef(ref.row, ref.col);
}

}  // namespace kit

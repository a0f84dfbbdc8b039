/*
 * Converts between A1-style cell references and zero-based row and column numbers, within the
 * model's kMaxRows and kMaxCols.
 */
#include "xlsx/cell_ref.h"

namespace kit::xlsx {

// Letters count in bijective base 26, with case ignored: "AB" is 1*26+2 = 28, returned as column
// 27. More than three letters or a count above kMaxCols gives nothing.
std::optional<int32_t> ParseColumnLetters(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int32_t col = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        col = col * 26 + (c - 'A' + 1);
    }
    if (col > kMaxCols) return std::nullopt;
    return col - 1;
}

// A '$' is allowed before the letters and before the digits; an empty row or a leading zero is
// refused. The row is checked against kMaxRows after each digit, so it stays small. "$B$3" gives
// row 2, column 1.
std::optional<CellRef> ParseCellRef(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    size_t lettersStart = i;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) ++i;
    auto col = ParseColumnLetters(text.substr(lettersStart, i - lettersStart));
    if (!col) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    if (i >= text.size() || text[i] == '0') return std::nullopt;
    int64_t row = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        row = row * 10 + (text[i] - '0');
        if (row > kMaxRows) return std::nullopt;
    }
    return CellRef{static_cast<int32_t>(row - 1), *col};
}

// The inverse of ParseColumnLetters, built from the last letter forward: column 27 gives n=28, rem
// 1 'B', then n=1, rem 0 'A', so "AB".
std::string ColumnLetters(int32_t col) {
    std::string letters;
    int64_t n = static_cast<int64_t>(col) + 1;
    while (n > 0) {
        int64_t rem = (n - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rem));
        n = (n - 1) / 26;
    }
    return letters;
}

std::string FormatCellRef(int32_t row, int32_t col) {
    return ColumnLetters(col) + std::to_string(row + 1);
}

std::string FormatCellRef(const CellRef& ref) {
    return FormatCellRef(ref.row, ref.col);
}

}  // namespace kit::xlsx

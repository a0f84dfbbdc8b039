/*
 * Converts between reference parts and their A1 spelling. Columns become bijective base-26
 * letters, 0-based rows become 1-based digits, and "$" marks absolute parts. Whole references are
 * assembled by shape. The match functions read a column or row part starting at any index and
 * return a 0-based value and the end index. They give up on runs too long for any grid.
 * LooksLikeCellReference combines them with an R1C1 check to decide whether a bare text would read
 * as a cell.
 */
#include "formula/reference_text.h"

#include "formula/characters.h"

namespace kit::formula {

namespace {

// Three letters reach column 18277, seven digits row 9999999: enough to tell every grid's references
// from longer names.
constexpr size_t kMaxColumnLetters = 3;
constexpr size_t kMaxRowDigits = 7;

// Absolute parts get "$" in front of their body.
std::u16string PartText(const RefPart& part, std::u16string body) {
    return part.absolute ? u"$" + body : body;
}
std::u16string ColumnText(const RefPart& part) {
    return PartText(part, ColumnLetters(part.index));
}
std::u16string RowText(const RefPart& part) {
    // The 0-based index is written 1-based. It is widened first so that adding 1 cannot overflow.
    return PartText(part, Utf16FromAscii(std::to_string(static_cast<int64_t>(part.index) + 1)));
}

// Empty gives false, so a letters-only text such as "AB" is not a cell.
bool AllDigits(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// R1C1 spelling with plain numbers only, as a sheet name could hold it: R, R2, C, C3, RC, R2C3.
bool LooksLikeR1C1(std::u16string_view text) {
    // R with optional digits may come first, then C with optional digits, and together they must
    // cover the whole text. "CR" stops after C, so it is false; "" sets nothing, so it is false.
    size_t i = 0;
    bool any = false;
    if (i < text.size() && AsciiUpper(text[i]) == u'R') {
        any = true;
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    if (i < text.size() && AsciiUpper(text[i]) == u'C') {
        any = true;
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    return any && i == text.size();
}

}  // namespace

std::u16string ColumnLetters(int32_t col) {
    std::u16string letters;
    // Bijective base 26: each step takes (n-1)%26 as a letter and continues with (n-1)/26.
    // Example: col 27 gives n=28, so "B", then n=1, so "A", giving "AB". A negative col yields an
    // empty string.
    int64_t n = static_cast<int64_t>(col) + 1;
    while (n > 0) {
        int64_t digit = (n - 1) % 26;
        letters.insert(letters.begin(), static_cast<char16_t>(u'A' + digit));
        n = (n - 1) / 26;
    }
    return letters;
}

std::optional<PartMatch> MatchColumnPart(std::u16string_view text, size_t at) {
    PartMatch match;
    size_t i = at;
    if (i < text.size() && text[i] == u'$') {
        match.absolute = true;
        ++i;
    }
    size_t start = i;
    int64_t value = 0;
    while (i < text.size() && IsAsciiLetter(text[i])) {
        // A run of letters longer than a column's is a name, not a column; stop before it overflows.
        if (i - start >= kMaxColumnLetters) return std::nullopt;
        // "AB" accumulates to 1*26+2=28, stored as 27. Lower-case letters count the same.
        value = value * 26 + (AsciiUpper(text[i]) - u'A' + 1);
        ++i;
    }
    // A lone "$" or a non-letter at `at` is no column.
    if (i == start) return std::nullopt;
    match.value = value - 1;
    match.end = i;
    return match;
}

std::optional<PartMatch> MatchRowPart(std::u16string_view text, size_t at) {
    PartMatch match;
    size_t i = at;
    if (i < text.size() && text[i] == u'$') {
        match.absolute = true;
        ++i;
    }
    size_t start = i;
    int64_t value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // Example "12" gives 11, while "0" gives -1, which only a caller's range check rejects.
        if (i - start >= kMaxRowDigits) return std::nullopt;
        value = value * 10 + (text[i] - u'0');
        ++i;
    }
    if (i == start) return std::nullopt;
    match.value = value - 1;
    match.end = i;
    return match;
}

std::u16string FormatReferenceBody(const Reference& ref) {
    switch (ref.shape) {
        case RefShape::Cell:
            return ColumnText(ref.col1) + RowText(ref.row1);
        case RefShape::Area:
            return ColumnText(ref.col1) + RowText(ref.row1) + u":" + ColumnText(ref.col2) + RowText(ref.row2);
        case RefShape::Rows:
            return RowText(ref.row1) + u":" + RowText(ref.row2);
        case RefShape::Columns:
            return ColumnText(ref.col1) + u":" + ColumnText(ref.col2);
        case RefShape::Deleted:
            break;
    }
    // Deleted references, and any shape value outside the enumerators, spell "#REF!".
    return u"#REF!";
}

bool LooksLikeCellReference(std::u16string_view text) {
    if (LooksLikeR1C1(text)) return true;
    size_t letters = 0;
    while (letters < text.size() && IsAsciiLetter(text[letters])) ++letters;
    // The text must be letters followed by one or more digits and nothing else.
    if (letters == 0 || !AllDigits(text.substr(letters))) return false;
    auto col = MatchColumnPart(text, 0);
    auto row = MatchRowPart(text, letters);
    // Example: "XFD1048576" passes, but "XFE1" fails because column 16384 is not below the limit.
    // "A0" fails because its row value is -1. "ABCD1" fails because MatchColumnPart rejects four
    // letters.
    return col && row && row->end == text.size() && col->value < kXlsxGrid.cols && row->value >= 0 &&
           row->value < kXlsxGrid.rows;
}

}  // namespace kit::formula

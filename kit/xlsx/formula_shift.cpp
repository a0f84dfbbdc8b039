/*
 * Rewrites a formula's relative references as if the formula had moved by rowDelta rows and
 * colDelta columns; $-marked parts and everything that is not a reference stay as they were.
 * ShiftFormula scans from left to right. It copies quoted runs and bracketed runs whole, copies
 * other non-token characters one at a time, and tries each name-like token first as a cell
 * reference and then as a whole-column or whole-row range. A reference pushed off the grid becomes
 * #REF!.
 */
#include "xlsx/formula_shift.h"

#include <optional>

#include "model/cell_ref.h"

namespace kit::xlsx {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Characters that continue a name or reference token.
bool IsTokenChar(char c) {
    // Bytes at or above 0x80 count as token characters, so UTF-8 names stay in one token.
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// One part of a reference: a column (letters) or a row (digits), with its $ marker.
struct Part {
    bool absolute = false;
    // Column A and row 1 both have value 0.
    int32_t value = 0;  // counted from 0
};

std::optional<Part> ParseColumnPart(std::string_view text) {
    Part part;
    if (!text.empty() && text.front() == '$') {
        part.absolute = true;
        text.remove_prefix(1);
    }
    auto col = ParseColumnLetters(text);
    if (!col) return std::nullopt;
    part.value = *col;
    return part;
}

std::optional<Part> ParseRowPart(std::string_view text) {
    Part part;
    if (!text.empty() && text.front() == '$') {
        part.absolute = true;
        text.remove_prefix(1);
    }
    // Empty text, a leading zero and more than 7 digits are rejected; the digit limit also keeps
    // the sum from overflowing. Row "12" gives value 11.
    if (text.empty() || text.size() > 7 || text.front() == '0') return std::nullopt;
    int32_t row = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        row = row * 10 + (c - '0');
    }
    // A number past kMaxRows is not a row, so such a token is copied unchanged.
    if (row > kMaxRows) return std::nullopt;
    part.value = row - 1;
    return part;
}

// Splits "$AB$12" into its column and row parts.
bool ParseCellParts(std::string_view token, Part& col, Part& row) {
    // The column is the letters after an optional $, and the rest must be a row with its own
    // optional $. "$AB$12" splits into "$AB" and "$12", while "AB" alone fails because it has no
    // row.
    size_t i = token.size() > 0 && token[0] == '$' ? 1 : 0;
    while (i < token.size() && IsLetter(token[i])) ++i;
    auto c = ParseColumnPart(token.substr(0, i));
    auto r = ParseRowPart(token.substr(i));
    if (!c || !r) return false;
    col = *c;
    row = *r;
    return true;
}

// Shifts a part; false when it leaves the grid.
bool Shift(Part& part, int32_t delta, int32_t limit) {
    // Absolute parts never move, so they never produce #REF!.
    if (part.absolute) return true;
    int64_t moved = static_cast<int64_t>(part.value) + delta;
    // Valid values run from 0 to limit-1. Row value 0 (row 1) with a delta of -1 gives -1 and
    // fails.
    if (moved < 0 || moved >= limit) return false;
    part.value = static_cast<int32_t>(moved);
    return true;
}

std::string ColumnText(const Part& part) {
    return (part.absolute ? "$" : "") + ColumnLetters(part.value);
}
std::string RowText(const Part& part) {
    return (part.absolute ? "$" : "") + std::to_string(part.value + 1);
}

// Copies a quoted run starting at text[i] (a quote), with doubled quotes inside; returns the end.
size_t SkipQuoted(std::string_view text, size_t i, char quote) {
    // Inside the run, a doubled quote stands for one quote and does not end the run; an unclosed
    // run goes on to the end of the text.
    size_t j = i + 1;
    while (j < text.size()) {
        if (text[j] == quote) {
            if (j + 1 < text.size() && text[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return text.size();
}

size_t SkipBrackets(std::string_view text, size_t i) {
    // Nested brackets are counted, so "[a[b]c]" is copied as one run; unbalanced brackets copy the
    // rest of the text.
    int depth = 0;
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] == '[') ++depth;
        if (text[j] == ']' && --depth == 0) return j + 1;
    }
    return text.size();
}

size_t TokenEnd(std::string_view text, size_t i) {
    while (i < text.size() && IsTokenChar(text[i])) ++i;
    return i;
}

}  // namespace

std::string ShiftFormula(std::string_view formula, int32_t rowDelta, int32_t colDelta) {
    std::string out;
    out.reserve(formula.size() + 8);
    size_t i = 0;
    while (i < formula.size()) {
        char c = formula[i];
        // String literals and quoted sheet names are both copied unchanged, so references inside
        // them are never shifted.
        if (c == '"' || c == '\'') {
            size_t end = SkipQuoted(formula, i, c);
            out.append(formula.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '[') {
            size_t end = SkipBrackets(formula, i);
            out.append(formula.substr(i, end - i));
            i = end;
            continue;
        }
        if (!IsTokenChar(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t end = TokenEnd(formula, i);
        std::string_view token = formula.substr(i, end - i);
        char next = end < formula.size() ? formula[end] : '\0';
        if (next == '!' || next == '(' || next == '[') {  // sheet name, function name, table name
            out.append(token);
            i = end;
            continue;
        }
        Part col, row;
        // A token counts as one cell only when it is exactly column letters followed by a row
        // number. "A1B" fails because "1B" is not a row, and it falls through.
        if (ParseCellParts(token, col, row)) {
            // Both parts must stay on the grid: "A1" moved up one row becomes "#REF!", while
            // "$A$1" never changes.
            if (Shift(col, colDelta, kMaxCols) && Shift(row, rowDelta, kMaxRows)) {
                out += ColumnText(col) + RowText(row);
            } else {
                out += "#REF!";
            }
            i = end;
            continue;
        }
        // Whole columns (A:C) and whole rows (2:5) come as two tokens joined by a colon.
        if (next == ':') {
            // The second token is read from just after the colon. A following '!' or '(' means it
            // is a sheet or function name, not the end of a range.
            size_t secondEnd = TokenEnd(formula, end + 1);
            std::string_view second = formula.substr(end + 1, secondEnd - end - 1);
            char after = secondEnd < formula.size() ? formula[secondEnd] : '\0';
            if (after != '!' && after != '(') {
                // A column range is tried before a row range; "A:C" with a colDelta of 1 becomes
                // "B:D".
                auto c1 = ParseColumnPart(token), c2 = ParseColumnPart(second);
                if (c1 && c2) {
                    if (Shift(*c1, colDelta, kMaxCols) && Shift(*c2, colDelta, kMaxCols)) {
                        out += ColumnText(*c1) + ":" + ColumnText(*c2);
                    } else {
                        out += "#REF!";
                    }
                    i = secondEnd;
                    continue;
                }
                // "2:5" with a rowDelta of 3 becomes "5:8"; if either end leaves the grid, the
                // whole range becomes #REF!.
                auto r1 = ParseRowPart(token), r2 = ParseRowPart(second);
                if (r1 && r2) {
                    if (Shift(*r1, rowDelta, kMaxRows) && Shift(*r2, rowDelta, kMaxRows)) {
                        out += RowText(*r1) + ":" + RowText(*r2);
                    } else {
                        out += "#REF!";
                    }
                    i = secondEnd;
                    continue;
                }
            }
        }
        // Tokens that are neither a cell nor a whole-column or whole-row range are copied
        // unchanged.
        out.append(token);
        i = end;
    }
    return out;
}

}  // namespace kit::xlsx

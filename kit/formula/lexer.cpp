/*
 * Turns formula text into tokens one call at a time. Next skips formula whitespace, records it and
 * where the token starts, then picks a reader from the first character. Each reader finds the
 * token's end index and builds the token through Single, OperandToken or ReferenceToken, which
 * also move pos_ to that end, so the next call resumes there. A sheet prefix (plain, quoted or
 * with a bracketed book) is read first, and LexAfterPrefix then reads the reference or name after
 * its "!". References are matched in A1 or R1C1 style as the options say, and CheckGrid rejects
 * any outside the grid limits.
 */
#include "formula/lexer.h"

#include <array>

#include "formula/characters.h"
#include "formula/formula_error.h"
#include "formula/reference_text.h"

namespace kit::formula {

namespace {

// Tried in this order by LexError, case-insensitively, and the first that matches the text after
// "#" wins; the token ends right after it.
constexpr std::array<std::u16string_view, 8> kErrorValues = {
    u"#GETTING_DATA", u"#DIV/0!", u"#VALUE!", u"#NULL!", u"#NAME?", u"#NUM!", u"#REF!", u"#N/A"};

// Token positions are 1-based: index 0 becomes 1.
int32_t Position(size_t index) {
    return static_cast<int32_t>(index) + 1;
}

// The length check comes first so the substring never reaches past the text; `at` must not exceed
// the text size, or the subtraction wraps.
bool StartsWithIgnoringCase(std::u16string_view text, size_t at, std::u16string_view word) {
    return text.size() - at >= word.size() && SameNameIgnoringCase(text.substr(at, word.size()), word);
}

}  // namespace

// True when the character at `i` cannot continue a reference, so "A1" in "A1+2" is a cell while
// "A1(" or "A1X" is not and falls through to the word rules.
bool Lexer::Terminates(size_t i) const {
    char16_t c = At(i);
    return !(IsNameChar(c) || c == u'(' || c == u'!' || c == u'[' || c == u'$' || c == u'\'');
}

Token Lexer::Next() {
    size_t spaceStart = pos_;
    while (pos_ < text_.size() && IsFormulaSpace(text_[pos_])) ++pos_;
    // Kept so that every token built for this call carries the whitespace written before it.
    space_ = text_.substr(spaceStart, pos_ - spaceStart);
    start_ = pos_;
    // At the end of the text the End token still carries the trailing whitespace, with a position
    // one past the last character.
    if (pos_ >= text_.size()) {
        Token token;
        token.kind = TokenKind::End;
        token.position = Position(pos_);
        token.space = space_;
        return token;
    }
    char16_t c = text_[pos_];
    // Lookahead goes through At, which gives '\0' past the end, so a trailing "<" or ">" reads as
    // a one-character operator.
    switch (c) {
        case u'"':
            return LexString();
        case u'#':
            return LexError();
        case u'\'':
            return LexQuotedPrefix();
        case u'[':
            return LexBracket();
        case u'(':
            return Single(TokenKind::OpenParen, 1);
        case u')':
            return Single(TokenKind::CloseParen, 1);
        case u',':
            return Single(TokenKind::Comma, 1);
        case u';':
            return Single(TokenKind::Semicolon, 1);
        case u'{':
            return Single(TokenKind::OpenBrace, 1);
        case u'}':
            return Single(TokenKind::CloseBrace, 1);
        case u'%':
            return Single(TokenKind::Percent, 1);
        case u'+':
            return OperatorToken(Operator::Add, 1);
        case u'-':
            return OperatorToken(Operator::Subtract, 1);
        case u'*':
            return OperatorToken(Operator::Multiply, 1);
        case u'/':
            return OperatorToken(Operator::Divide, 1);
        case u'^':
            return OperatorToken(Operator::Power, 1);
        case u'&':
            return OperatorToken(Operator::Concat, 1);
        case u'=':
            return OperatorToken(Operator::Equal, 1);
        case u':':
            return OperatorToken(Operator::Range, 1);
        case u'~':  // LibreOffice writes the union operator so
            return OperatorToken(Operator::Union, 1);
        case u'<':
            // The two-character forms are checked before the single "<".
            if (At(pos_ + 1) == u'=') return OperatorToken(Operator::LessEqual, 2);
            if (At(pos_ + 1) == u'>') return OperatorToken(Operator::NotEqual, 2);
            return OperatorToken(Operator::Less, 1);
        case u'>':
            if (At(pos_ + 1) == u'=') return OperatorToken(Operator::GreaterEqual, 2);
            return OperatorToken(Operator::Greater, 1);
        default:
            break;
    }
    // A leading "." counts only when a digit follows, so ".5" is a number.
    if (IsDigit(c) || (c == u'.' && IsDigit(At(pos_ + 1)))) return LexNumberOrRows();
    if (c == u'$' || IsNameStart(c)) return LexWord();
    // Reports the offending character and its own position.
    throw FormulaError("unexpected character \"" + Utf8FromUtf16(text_.substr(pos_, 1)) + "\"",
                       Position(pos_));
}

// `length` is counted from start_, and pos_ moves past the token.
Token Lexer::Single(TokenKind kind, size_t length) {
    Token token;
    token.kind = kind;
    token.position = Position(start_);
    token.space = space_;
    token.text = text_.substr(start_, length);
    pos_ = start_ + length;
    return token;
}

Token Lexer::OperatorToken(Operator op, size_t length) {
    Token token = Single(TokenKind::Operator, length);
    token.op = op;
    return token;
}

// Unlike Single, `end` is an absolute index, not a length.
Token Lexer::OperandToken(NodeKind kind, size_t end) {
    Token token;
    token.kind = TokenKind::Operand;
    token.operandKind = kind;
    token.position = Position(start_);
    token.space = space_;
    token.text = text_.substr(start_, end - start_);
    pos_ = end;
    return token;
}

Token Lexer::ReferenceToken(const Reference& ref, size_t end) {
    Token token = OperandToken(NodeKind::Reference, end);
    token.ref = ref;
    return token;
}

// Scans from after the opening quote; a doubled quote is an escaped quote and is skipped. For
// "a""b" the loop stops at the last quote, and the token text keeps both outer quotes and the
// escape as written.
Token Lexer::LexString() {
    size_t i = start_ + 1;
    while (true) {
        // The error points at the opening quote, not at the end of the text.
        if (i >= text_.size()) throw FormulaError("missing closing quotation mark", Position(start_));
        if (text_[i] == u'"') {
            if (At(i + 1) == u'"') {
                i += 2;
                continue;
            }
            break;
        }
        ++i;
    }
    return OperandToken(NodeKind::Text, i + 1);
}

// Only the literal's length is taken, so characters after a known error value start the next
// token.
Token Lexer::LexError() {
    for (std::u16string_view value : kErrorValues) {
        if (StartsWithIgnoringCase(text_, start_, value)) {
            return OperandToken(NodeKind::Error, start_ + value.size());
        }
    }
    throw FormulaError("unknown error value", Position(start_));
}

// In A1 style a reference is tried first, so text such as 1:3 becomes a rows reference when
// MatchA1 accepts it. Otherwise digits, an optional fraction and an optional exponent are read:
// "2.5e-3" ends after the 3.
Token Lexer::LexNumberOrRows() {
    if (options_.style == ReferenceStyle::A1) {
        if (auto rows = MatchA1(start_)) return ReferenceToken(rows->first, rows->second);
    }
    size_t i = start_;
    while (IsDigit(At(i))) ++i;
    if (At(i) == u'.') {
        ++i;
        while (IsDigit(At(i))) ++i;
    }
    // The exponent is taken only when at least one digit follows the sign, so in "3E+" the number
    // ends after 3 and "E" is left for the next token.
    if (AsciiUpper(At(i)) == u'E') {
        size_t j = i + 1;
        if (At(j) == u'+' || At(j) == u'-') ++j;
        if (IsDigit(At(j))) {
            while (IsDigit(At(j))) ++j;
            i = j;
        }
    }
    return OperandToken(NodeKind::Number, i);
}

size_t Lexer::WordEnd(size_t at) const {
    size_t i = at;
    while (i < text_.size() && IsNameChar(text_[i])) ++i;
    return i;
}

// Order of tries: sheet prefix, reference, function name, table reference, boolean, plain name.
Token Lexer::LexWord() {
    // A sheet prefix first: its names may read as references themselves (a 3-D range S1:S3!A1).
    if (IsNameStart(text_[start_])) {
        size_t end = WordEnd(start_);
        // A word directly followed by "!" is a sheet name, as in Sheet1!A1.
        if (At(end) == u'!') {
            return LexAfterPrefix(SheetRef{{}, std::u16string(text_.substr(start_, end - start_)), {}}, end);
        }
        // A word, a colon and a second sheet ending in "!" form a 3-D prefix such as S1:S3!;
        // without the "!" ReadLastSheet gives nothing and the word is read as usual.
        if (auto last = ReadLastSheet(end)) {
            return LexAfterPrefix(
                SheetRef{{}, std::u16string(text_.substr(start_, end - start_)), std::move(last->first)},
                last->second);
        }
    }
    if (auto ref = MatchReference(start_)) return ReferenceToken(ref->first, ref->second);
    // A "$" that does not begin a valid reference cannot start any other token.
    if (text_[start_] == u'$') throw FormulaError("invalid reference", Position(start_));
    size_t end = WordEnd(start_);
    std::u16string_view word = text_.substr(start_, end - start_);
    char16_t next = At(end);
    // The token text is the name alone, while pos_ skips the "(" too, so the parser never sees
    // that parenthesis as an OpenParen token.
    if (next == u'(') {
        Token token = Single(TokenKind::Function, end - start_);
        pos_ = end + 1;
        return token;
    }
    // A name followed by "[" is a table reference such as T[Col]; TableEnd starts from the
    // bracket.
    if (next == u'[') {
        return OperandToken(NodeKind::Table, TableEnd(end));
    }
    // Matched case-insensitively; "TRUE(" has already become a function above.
    if (SameNameIgnoringCase(word, u"TRUE") || SameNameIgnoringCase(word, u"FALSE")) {
        return OperandToken(NodeKind::Boolean, end);
    }
    return OperandToken(NodeKind::Name, end);
}

// A doubled apostrophe inside yields one, so 'It''s' gives It's and the index just after the last
// quote.
std::pair<std::u16string, size_t> Lexer::ReadQuotedName(size_t open) const {
    std::u16string name;
    size_t i = open + 1;
    while (true) {
        if (i >= text_.size()) throw FormulaError("missing closing quote of sheet name", Position(open));
        if (text_[i] == u'\'') {
            if (At(i + 1) == u'\'') {
                name.push_back(u'\'');
                i += 2;
                continue;
            }
            return {std::move(name), i + 1};
        }
        name.push_back(text_[i++]);
    }
}

// Gives nothing, rather than throwing, when the text after the colon is not a sheet followed by
// "!", so callers can fall back; an unclosed quote still throws from ReadQuotedName.
std::optional<std::pair<std::u16string, size_t>> Lexer::ReadLastSheet(size_t colon) const {
    if (At(colon) != u':') return std::nullopt;
    if (At(colon + 1) == u'\'') {
        auto [name, end] = ReadQuotedName(colon + 1);
        if (At(end) != u'!') return std::nullopt;
        return std::make_pair(std::move(name), end);
    }
    if (!IsNameStart(At(colon + 1))) return std::nullopt;
    size_t end = WordEnd(colon + 1);
    if (At(end) != u'!') return std::nullopt;
    return std::make_pair(std::u16string(text_.substr(colon + 1, end - colon - 1)), end);
}

// The quoted content may start with a bracketed book, which keeps its brackets. After that either
// a second sheet follows outside the quotes, or "!" must follow, and then a colon inside the
// quotes splits first and last sheet, as in 'Jan:Dec'!A1.
Token Lexer::LexQuotedPrefix() {
    auto [content, after] = ReadQuotedName(start_);
    SheetRef sheet;
    std::u16string_view rest = content;
    size_t close = rest.rfind(u']');
    // A book is taken only when a "[" comes before the last "]".
    if (close != std::u16string_view::npos && rest.find(u'[') < close) {
        sheet.book = std::u16string(rest.substr(0, close + 1));
        rest.remove_prefix(close + 1);
    }
    // Each end of a 3-D range may carry its own quotes: 'Jan 1':'Dec 31'!A1 or Data:'My Sheet'!A1.
    if (auto last = ReadLastSheet(after)) {
        sheet.first = std::u16string(rest);
        sheet.last = std::move(last->first);
        if (sheet.first.empty() || sheet.last.empty()) {
            throw FormulaError("empty sheet name in sheet range", Position(start_));
        }
        return LexAfterPrefix(std::move(sheet), last->second);
    }
    if (At(after) != u'!') throw FormulaError("missing \"!\" after quoted sheet name", Position(after));
    size_t colon = rest.find(u':');
    sheet.first = std::u16string(rest.substr(0, colon));
    if (colon != std::u16string_view::npos) sheet.last = std::u16string(rest.substr(colon + 1));
    // A book with no sheet name is allowed; an empty name without a book is not.
    if (sheet.book.empty() && sheet.first.empty()) throw FormulaError("empty sheet name", Position(start_));
    if (colon != std::u16string_view::npos && (sheet.first.empty() || sheet.last.empty())) {
        throw FormulaError("empty sheet name in sheet range", Position(start_));
    }
    return LexAfterPrefix(std::move(sheet), after);
}

// Text such as [Book]Sheet!A1, [Book]S1:S2!A1 or [Book]!Name is an external prefix; anything else
// starting with "[" is read as a table reference. The bracket content must be non-empty and hold
// no "[", and "!" or a name must follow it.
Token Lexer::LexBracket() {
    size_t close = text_.find(u']', start_);
    if (close != std::u16string_view::npos) {
        std::u16string_view inside = text_.substr(start_ + 1, close - start_ - 1);
        char16_t after = At(close + 1);
        if (!inside.empty() && inside.find(u'[') == std::u16string_view::npos &&
            (after == u'!' || IsNameStart(after))) {
            SheetRef sheet;
            sheet.book = std::u16string(text_.substr(start_, close + 1 - start_));
            if (after == u'!') return LexAfterPrefix(std::move(sheet), close + 1);
            size_t end = WordEnd(close + 1);
            sheet.first = std::u16string(text_.substr(close + 1, end - close - 1));
            // A second sheet is read only when a name starts after the colon; otherwise the "!"
            // check below throws.
            if (At(end) == u':' && IsNameStart(At(end + 1))) {
                size_t secondEnd = WordEnd(end + 1);
                sheet.last = std::u16string(text_.substr(end + 1, secondEnd - end - 1));
                end = secondEnd;
            }
            if (At(end) != u'!') throw FormulaError("missing \"!\" after sheet name", Position(end));
            return LexAfterPrefix(std::move(sheet), end);
        }
    }
    return OperandToken(NodeKind::Table, TableEnd(start_));
}

// `bang` is the index of "!". The token builders set pos_ past the operand, and the token text is
// then cut down to the part after the prefix, while prefixText keeps everything from start_
// through "!".
Token Lexer::LexAfterPrefix(SheetRef sheet, size_t bang) {
    size_t at = bang + 1;
    Token token;
    // A deleted reference keeps its five characters as text but has the Deleted shape.
    if (StartsWithIgnoringCase(text_, at, u"#REF!")) {
        Reference deleted;
        deleted.shape = RefShape::Deleted;
        token = ReferenceToken(deleted, at + 5);
    } else if (auto ref = MatchReference(at)) {
        token = ReferenceToken(ref->first, ref->second);
    } else if (IsNameStart(At(at))) {
        token = OperandToken(NodeKind::Name, WordEnd(at));
    } else {
        throw FormulaError("missing reference after sheet name", Position(at));
    }
    token.prefixText = text_.substr(start_, at - start_);
    token.text = text_.substr(at, pos_ - at);
    token.sheet = std::move(sheet);
    return token;
}

// Counts nested brackets from the "[" at `open`: in T[[A]:[B]] the depth goes 1, 2, 1, 2, 1, 0,
// and the index after the final "]" is returned. An apostrophe skips the next character, so an
// escaped "[" or "]" does not change the depth.
size_t Lexer::TableEnd(size_t open) const {
    int depth = 0;
    for (size_t i = open; i < text_.size(); ++i) {
        char16_t c = text_[i];
        if (c == u'\'') {
            ++i;  // an apostrophe escapes the next character inside a table reference
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (--depth == 0) return i + 1;
        }
    }
    throw FormulaError("missing closing bracket", Position(open));
}

std::optional<std::pair<Reference, size_t>> Lexer::MatchReference(size_t at) const {
    return options_.style == ReferenceStyle::A1 ? MatchA1(at) : MatchR1C1(at);
}

// Tries a cell or area, then a column range, then a row range; a match that fails the grid check
// throws instead of returning nothing.
std::optional<std::pair<Reference, size_t>> Lexer::MatchA1(size_t at) const {
    // Clamps each value into the int32 range before the cast, so a huge number cannot wrap to a
    // small one and slip past CheckGrid.
    auto toPart = [](const PartMatch& m) {
        return RefPart{static_cast<int32_t>(m.value < 0 ? -1 : (m.value > INT32_MAX ? INT32_MAX : m.value)),
                       m.absolute};
    };
    Reference ref;
    size_t end = 0;
    auto col = MatchColumnPart(text_, at);
    auto row = col ? MatchRowPart(text_, col->end) : std::nullopt;
    if (row && Terminates(row->end)) {
        ref.shape = RefShape::Cell;
        ref.col1 = toPart(*col);
        ref.row1 = toPart(*row);
        end = row->end;
        // The second cell is optional: if "A1:" is not followed by a full cell, the cell A1 alone
        // is returned and the colon is left to be lexed as a Range operator.
        if (At(end) == u':') {
            auto col2 = MatchColumnPart(text_, end + 1);
            auto row2 = col2 ? MatchRowPart(text_, col2->end) : std::nullopt;
            if (row2 && Terminates(row2->end)) {
                ref.shape = RefShape::Area;
                ref.col2 = toPart(*col2);
                ref.row2 = toPart(*row2);
                end = row2->end;
            }
        }
    } else if (col && At(col->end) == u':') {
        auto col2 = MatchColumnPart(text_, col->end + 1);
        if (!col2 || !Terminates(col2->end)) return std::nullopt;
        ref.shape = RefShape::Columns;
        ref.col1 = toPart(*col);
        ref.col2 = toPart(*col2);
        end = col2->end;
    } else if (auto first = MatchRowPart(text_, at); first && At(first->end) == u':') {
        auto second = MatchRowPart(text_, first->end + 1);
        if (!second || !Terminates(second->end)) return std::nullopt;
        ref.shape = RefShape::Rows;
        ref.row1 = toPart(*first);
        ref.row2 = toPart(*second);
        end = second->end;
    } else {
        return std::nullopt;
    }
    CheckGrid(ref, at, end);
    return std::make_pair(ref, end);
}

// One R1C1 item: a cell (R2C3, RC[-1]), a row (R2, R[1], R) or a column (C3, C[1], C).
std::optional<std::pair<Reference, size_t>> Lexer::MatchR1C1Single(size_t at) const {
    // Reads one row or column part: a bracketed signed offset ([-1]) is relative, plain digits are
    // absolute and made 0-based (R2 gives index 1), and no number at all means offset 0, the same
    // row or column. The 8-digit cap keeps the value within int32; a bracket that holds no digits
    // or does not close rejects the item.
    auto readPart = [&](size_t& i, RefPart& part) -> bool {
        if (At(i) == u'[') {
            size_t j = i + 1;
            bool negative = false;
            if (At(j) == u'-' || At(j) == u'+') negative = At(j++) == u'-';
            size_t digits = j;
            int64_t value = 0;
            while (IsDigit(At(j)) && j - digits < 8) value = value * 10 + (At(j++) - u'0');
            if (j == digits || At(j) != u']') return false;
            part = RefPart{static_cast<int32_t>(negative ? -value : value), false};
            i = j + 1;
        } else if (IsDigit(At(i))) {
            size_t digits = i;
            int64_t value = 0;
            while (IsDigit(At(i)) && i - digits < 8) value = value * 10 + (At(i++) - u'0');
            // R0 yields absolute index -1, which CheckGrid rejects.
            part = RefPart{static_cast<int32_t>(value - 1), true};
        } else {
            part = RefPart{0, false};
        }
        return true;
    };
    Reference ref;
    // Set for every R1C1 reference so CheckGrid accepts negative relative offsets.
    ref.relativeOffsets = true;
    size_t i = at;
    bool hasRow = false, hasCol = false;
    // The row part must come before the column part, so C3R2 is not one item.
    if (AsciiUpper(At(i)) == u'R') {
        ++i;
        if (!readPart(i, ref.row1)) return std::nullopt;
        hasRow = true;
    }
    if (AsciiUpper(At(i)) == u'C') {
        ++i;
        if (!readPart(i, ref.col1)) return std::nullopt;
        hasCol = true;
    }
    // At least one part is needed, and the item must end where a reference may end: R2C3X fails.
    if ((!hasRow && !hasCol) || !Terminates(i)) return std::nullopt;
    ref.shape = hasRow && hasCol ? RefShape::Cell : (hasRow ? RefShape::Rows : RefShape::Columns);
    // A single item is a one-element range, so CheckGrid's checks of the second parts see the same
    // values.
    ref.row2 = ref.row1;
    ref.col2 = ref.col1;
    return std::make_pair(ref, i);
}

// The second item joins only when it has the same shape: R1C1:R2C2 becomes an area and R1:R3 a row
// range, while R1:C1 leaves the colon for the parser.
std::optional<std::pair<Reference, size_t>> Lexer::MatchR1C1(size_t at) const {
    auto first = MatchR1C1Single(at);
    if (!first) return std::nullopt;
    Reference ref = first->first;
    size_t end = first->second;
    if (At(end) == u':') {
        if (auto second = MatchR1C1Single(end + 1); second && second->first.shape == ref.shape) {
            if (ref.shape == RefShape::Cell) ref.shape = RefShape::Area;
            ref.row2 = second->first.row1;
            ref.col2 = second->first.col1;
            end = second->second;
        }
    }
    CheckGrid(ref, at, end);
    return std::make_pair(ref, end);
}

// Relative offsets must lie strictly inside plus or minus the limit; absolute indexes run from 0
// to the limit minus 1. With a limit of 100, R[-99] passes and R[-100] fails. Rows are skipped for
// a column shape, columns for a row shape, and second parts for a single cell.
void Lexer::CheckGrid(const Reference& ref, size_t at, size_t end) const {
    auto fits = [&](const RefPart& part, int32_t limit) {
        if (ref.relativeOffsets && !part.absolute) return part.index > -limit && part.index < limit;
        return part.index >= 0 && part.index < limit;
    };
    bool rows = ref.shape != RefShape::Columns;
    bool cols = ref.shape != RefShape::Rows;
    bool second = ref.shape != RefShape::Cell;
    bool inside =
        (!rows || (fits(ref.row1, options_.grid.rows) && (!second || fits(ref.row2, options_.grid.rows)))) &&
        (!cols || (fits(ref.col1, options_.grid.cols) && (!second || fits(ref.col2, options_.grid.cols))));
    if (!inside) {
        throw FormulaError("reference " + Utf8FromUtf16(text_.substr(at, end - at)) + " is outside the grid",
                           Position(at));
    }
}

}  // namespace kit::formula

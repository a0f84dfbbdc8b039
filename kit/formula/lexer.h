// Cuts formula text into tokens: operands (with their meaning), function names, operators and punctuation,
// each with the whitespace written before it. Tokens view the text, which must outlive them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "formula/syntax_tree.h"

namespace kit::formula {

struct ParseOptions {
    GridLimits grid = kXlsxGrid;
    ReferenceStyle style = ReferenceStyle::A1;
};

enum class TokenKind : uint8_t {
    Operand,   // number, text, boolean, error, reference, name or table reference: see `operand`
    Function,  // a name directly followed by "(" (both consumed); text: the name
    Operator,  // + - * / ^ & = <> < <= > >= :
    Percent,
    OpenParen,
    CloseParen,
    Comma,
    Semicolon,
    OpenBrace,
    CloseBrace,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    int32_t position = 0;       // 1-based
    std::u16string_view space;  // whitespace before the token
    std::u16string_view text;   // the token as written; for operands the part after a sheet prefix
    Operator op = Operator::Add;
    // Operand tokens:
    NodeKind operandKind = NodeKind::Missing;
    std::u16string_view prefixText;  // the sheet prefix as written, "!" included; empty when none
    std::optional<SheetRef> sheet;
    Reference ref;
};

// Throws FormulaError for text that cannot be a token (an unterminated string, an unknown error value,
// a reference outside the grid, ...).
class Lexer {
  public:
    Lexer(std::u16string_view text, const ParseOptions& options) : text_(text), options_(options) {}
    Token Next();

  private:
    char16_t At(size_t i) const { return i < text_.size() ? text_[i] : u'\0'; }
    bool Terminates(size_t i) const;
    Token Single(TokenKind kind, size_t length);
    Token OperatorToken(Operator op, size_t length);
    Token OperandToken(NodeKind kind, size_t end);
    Token ReferenceToken(const Reference& ref, size_t end);
    Token LexString();
    Token LexError();
    Token LexNumberOrRows();
    Token LexWord();
    Token LexQuotedPrefix();
    Token LexBracket();
    Token LexAfterPrefix(SheetRef sheet, size_t bang);
    size_t TableEnd(size_t open) const;
    // A quoted sheet name from its opening quote: the name without quotes and the index after the closing
    // one.
    std::pair<std::u16string, size_t> ReadQuotedName(size_t open) const;
    // The second sheet of a 3-D range after the colon at `colon`, quoted or not, up to its "!"; the name and
    // the index of the "!".
    std::optional<std::pair<std::u16string, size_t>> ReadLastSheet(size_t colon) const;
    size_t WordEnd(size_t at) const;
    std::optional<std::pair<Reference, size_t>> MatchReference(size_t at) const;
    std::optional<std::pair<Reference, size_t>> MatchA1(size_t at) const;
    std::optional<std::pair<Reference, size_t>> MatchR1C1(size_t at) const;
    std::optional<std::pair<Reference, size_t>> MatchR1C1Single(size_t at) const;
    void CheckGrid(const Reference& ref, size_t at, size_t end) const;

    std::u16string_view text_;
    ParseOptions options_;
    size_t pos_ = 0;    // next character to read
    size_t start_ = 0;  // first character of the token being read
    std::u16string_view space_;
};

}  // namespace kit::formula

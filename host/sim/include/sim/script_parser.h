// fmhost scripts: one calculation per line.
//
//   $name = expression        assignment (prints the expression's line, keeps its value)
//   expression                a calculation
//   # anything                a comment; blank lines are skipped too
//
// An expression is a number (-1.5, 3, 1e3), a "text" (\" a quote, \\ a backslash, ¶ a carriage
// return), a $variable, or a function call `Name ( a ; b )`; a name alone calls without arguments.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Expr {
    enum class Kind { Number, Text, Variable, Call };
    Kind kind = Kind::Number;
    double number = 0;
    std::string text;  // Text: the value in UTF-8; Variable and Call: the name (without '$'); else empty
    std::vector<Expr> args;  // a call's arguments; empty for every other kind
    int line = 0;
    int column = 0;  // 1-based, in characters
};

struct Statement {
    std::optional<std::string> assignTo;  // variable name without '$'
    Expr expr;
    int line = 0;
};

// A syntax error at a line and column (both 1-based; columns count characters, not bytes).
class ParseError : public std::runtime_error {
  public:
    ParseError(int line, int column, const std::string& message);
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& detail() const { return detail_; }

  private:
    int line_;
    int column_;
    std::string detail_;
};

// Parses one line into `statement`, reusing what it holds (names, texts and argument lists keep their
// storage), so a script of lines of one shape parses without allocating. Returns false, leaving the
// statement unspecified, for a blank or comment line. A trailing carriage return is ignored. On a
// ParseError the statement is unspecified too.
bool ParseLineInto(std::string_view text, int lineNumber, Statement& statement);

// Parses one line into a new statement; nullopt for a blank or comment line.
std::optional<Statement> ParseLine(std::string_view text, int lineNumber);

}  // namespace sim

// Recursive-descent parser of fmhost script lines.
#include "sim/script_parser.h"

#include <charconv>
#include <sstream>

namespace sim {
namespace {

// Deep enough for any real calculation, shallow enough that a hostile line cannot exhaust the stack.
constexpr int kMaxNesting = 200;

const std::string kPilcrow = "\xC2\xB6";  // ¶ in UTF-8

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

class LineParser {
  public:
    LineParser(const std::string& text, int line) : text_(text), line_(line) {}

    std::optional<Statement> Parse() {
        SkipSpaces();
        if (AtEnd() || Peek() == '#') return std::nullopt;

        Statement statement;
        statement.line = line_;
        if (Peek() == '$') {
            const size_t start = pos_;
            ++pos_;
            std::string name = ReadName("a variable name after '$'");
            SkipSpaces();
            if (!AtEnd() && Peek() == '=') {
                ++pos_;
                statement.assignTo = std::move(name);
            } else {
                pos_ = start;  // a bare $variable: read it again as an expression
            }
        }
        SkipSpaces();
        statement.expr = ParseExpr(0);
        SkipSpaces();
        if (!AtEnd()) Fail(pos_, "unexpected " + Describe(pos_) + " after the expression");
        return statement;
    }

  private:
    Expr ParseExpr(int depth) {
        if (depth > kMaxNesting) Fail(pos_, "calls are nested too deeply");
        if (AtEnd()) Fail(pos_, "expected a number, a text, a $variable or a function call");
        Expr expr;
        expr.line = line_;
        expr.column = Column(pos_);
        const char c = Peek();
        if (c == '"') {
            expr.kind = Expr::Kind::Text;
            expr.text = ReadText();
        } else if (c == '$') {
            ++pos_;
            expr.kind = Expr::Kind::Variable;
            expr.text = ReadName("a variable name after '$'");
        } else if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
            expr.kind = Expr::Kind::Number;
            expr.number = ReadNumber();
        } else if (IsNameStart(c)) {
            expr.kind = Expr::Kind::Call;
            expr.text = ReadName("a function name");
            ReadArguments(expr, depth);
        } else {
            Fail(pos_, "unexpected " + Describe(pos_) +
                           ", expected a number, a text, a $variable or a function call");
        }
        return expr;
    }

    // `( a ; b )` after a function name; no parentheses means no arguments.
    void ReadArguments(Expr& call, int depth) {
        const size_t afterName = pos_;
        SkipSpaces();
        if (AtEnd() || Peek() != '(') {
            pos_ = afterName;
            return;
        }
        ++pos_;
        SkipSpaces();
        if (!AtEnd() && Peek() == ')') {
            ++pos_;
            return;
        }
        while (true) {
            SkipSpaces();
            call.args.push_back(ParseExpr(depth + 1));
            SkipSpaces();
            if (AtEnd()) Fail(pos_, "expected ';' or ')' before the end of the line");
            if (Peek() == ';') {
                ++pos_;
                continue;
            }
            if (Peek() == ')') {
                ++pos_;
                return;
            }
            Fail(pos_, "unexpected " + Describe(pos_) + ", expected ';' or ')'");
        }
    }

    std::string ReadName(const char* what) {
        if (AtEnd() || !IsNameStart(Peek())) Fail(pos_, std::string("expected ") + what);
        const size_t start = pos_;
        while (!AtEnd() && IsNameChar(Peek())) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent.
    double ReadNumber() {
        const size_t start = pos_;
        if (Peek() == '-' || Peek() == '+') ++pos_;
        size_t digits = 0;
        while (!AtEnd() && IsDigit(Peek())) ++pos_, ++digits;
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            while (!AtEnd() && IsDigit(Peek())) ++pos_, ++digits;
        }
        if (digits == 0) Fail(start, "malformed number");
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos_;
            if (!AtEnd() && (Peek() == '-' || Peek() == '+')) ++pos_;
            size_t exponentDigits = 0;
            while (!AtEnd() && IsDigit(Peek())) ++pos_, ++exponentDigits;
            if (exponentDigits == 0) Fail(start, "malformed number: the exponent has no digits");
        }
        if (!AtEnd() && (IsNameChar(Peek()) || Peek() == '.')) {
            Fail(pos_, "unexpected " + Describe(pos_) + " in a number");
        }
        // from_chars takes no leading '+'; it is independent of the C locale.
        const size_t skip = text_[start] == '+' ? 1 : 0;
        double value = 0;
        auto [end, error] = std::from_chars(text_.data() + start + skip, text_.data() + pos_, value);
        if (error == std::errc::result_out_of_range) Fail(start, "number out of range");
        if (error != std::errc() || end != text_.data() + pos_) Fail(start, "malformed number");
        return value;
    }

    std::string ReadText() {
        const size_t open = pos_;
        ++pos_;
        std::string value;
        while (true) {
            if (AtEnd()) Fail(open, "the text is not closed: a '\"' is missing");
            const char c = Peek();
            if (c == '"') {
                ++pos_;
                return value;
            }
            if (c == '\\') {
                if (pos_ + 1 < text_.size() && (text_[pos_ + 1] == '"' || text_[pos_ + 1] == '\\')) {
                    value += text_[pos_ + 1];
                    pos_ += 2;
                    continue;
                }
                Fail(pos_, "unknown escape in a text: use \\\" for a quote and \\\\ for a backslash");
            }
            if (text_.compare(pos_, kPilcrow.size(), kPilcrow) == 0) {
                value += '\r';
                pos_ += kPilcrow.size();
                continue;
            }
            value += c;
            ++pos_;
        }
    }

    // The character at `at` as a message shows it: 'x', or "the end of the line".
    std::string Describe(size_t at) const {
        if (at >= text_.size()) return "the end of the line";
        size_t end = at + 1;
        while (end < text_.size() && IsContinuationByte(text_[end])) ++end;
        return "'" + text_.substr(at, end - at) + "'";
    }

    int Column(size_t at) const {
        int column = 1;
        for (size_t i = 0; i < at && i < text_.size(); ++i) {
            if (!IsContinuationByte(text_[i])) ++column;
        }
        if (at > text_.size()) column += static_cast<int>(at - text_.size());
        return column;
    }

    [[noreturn]] void Fail(size_t at, const std::string& message) const {
        throw ParseError(line_, Column(at), message);
    }

    void SkipSpaces() {
        while (!AtEnd() && IsSpace(Peek())) ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    const std::string& text_;
    int line_;
    size_t pos_ = 0;
};

std::string Located(int line, int column, const std::string& message) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

}  // namespace

ParseError::ParseError(int line, int column, const std::string& message)
    : std::runtime_error(Located(line, column, message)), line_(line), column_(column), detail_(message) {}

std::optional<Statement> ParseLine(const std::string& text, int lineNumber) {
    if (!text.empty() && text.back() == '\r') {
        return LineParser(text.substr(0, text.size() - 1), lineNumber).Parse();
    }
    return LineParser(text, lineNumber).Parse();
}

std::vector<Statement> ParseScript(const std::string& script) {
    std::vector<Statement> statements;
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto statement = ParseLine(line, number)) statements.push_back(std::move(*statement));
    }
    return statements;
}

}  // namespace sim

// Recursive-descent parser of fmhost script lines. It parses into the caller's statement and reuses what
// that holds, so the lines of a long script cost no allocation once the first of their shape is parsed.
#include "sim/script_parser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace sim {
namespace {

// Deep enough for any real calculation, shallow enough that a hostile line cannot exhaust the stack.
constexpr int kMaxNesting = 200;

constexpr std::string_view kPilcrow = "\xC2\xB6";  // ¶ in UTF-8

// What each byte can be in a line, looked up once per byte.
enum CharClass : uint8_t { kSpace = 1, kDigit = 2, kNameStart = 4, kNameChar = 8 };

constexpr std::array<uint8_t, 256> MakeCharClasses() {
    std::array<uint8_t, 256> classes{};
    classes[' '] = classes['\t'] = kSpace;
    for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit | kNameChar;
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kNameStart | kNameChar;
    for (int c = 'a'; c <= 'z'; ++c) classes[c] = kNameStart | kNameChar;
    classes['_'] = kNameStart | kNameChar;
    return classes;
}
constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();

bool Is(char c, CharClass what) {
    return (kCharClasses[static_cast<unsigned char>(c)] & what) != 0;
}
bool IsDigit(char c) {
    return Is(c, kDigit);
}
bool IsNameStart(char c) {
    return Is(c, kNameStart);
}
bool IsNameChar(char c) {
    return Is(c, kNameChar);
}
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A decimal of at most this many digits and no exponent is read from its digits: they make a whole
// number below 2^53 and the power of ten it is divided by is at most 10^15, both exact doubles, so the
// one division rounds once, to the same double that a full conversion gives.
constexpr size_t kExactDigits = 15;
constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Whether every byte is ASCII; then a byte's column is its offset plus one. Eight bytes at a time.
bool IsAscii(std::string_view text) {
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    uint64_t any = 0;
    size_t at = 0;
    for (; at + sizeof any <= text.size(); at += sizeof any) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        any |= word;
    }
    for (; at < text.size(); ++at) any |= static_cast<unsigned char>(text[at]);
    return (any & kHighBits) == 0;
}

class LineParser {
  public:
    LineParser(std::string_view text, int line) : text_(text), line_(line), ascii_(IsAscii(text)) {}

    bool Parse(Statement& statement) {
        SkipSpaces();
        if (AtEnd() || Peek() == '#') return false;

        statement.line = line_;
        bool assigned = false;
        if (Peek() == '$') {
            const size_t start = pos_;
            ++pos_;
            const std::string_view name = ReadName("a variable name after '$'");
            SkipSpaces();
            if (!AtEnd() && Peek() == '=') {
                ++pos_;
                if (statement.assignTo) {
                    statement.assignTo->assign(name);
                } else {
                    statement.assignTo.emplace(name);
                }
                assigned = true;
            } else {
                pos_ = start;  // a bare $variable: read it again as an expression
            }
        }
        if (!assigned) statement.assignTo.reset();
        SkipSpaces();
        ParseExpr(statement.expr, 0);
        SkipSpaces();
        if (!AtEnd()) Fail(pos_, "unexpected " + Describe(pos_) + " after the expression");
        return true;
    }

  private:
    void ParseExpr(Expr& expr, int depth) {
        if (depth > kMaxNesting) Fail(pos_, "calls are nested too deeply");
        if (AtEnd()) Fail(pos_, "expected a number, a text, a $variable or a function call");
        expr.line = line_;
        expr.column = Column(pos_);
        const char c = Peek();
        if (c == '"') {
            expr.kind = Expr::Kind::Text;
            ReadText(expr.text);
            expr.args.clear();
        } else if (c == '$') {
            ++pos_;
            expr.kind = Expr::Kind::Variable;
            expr.text.assign(ReadName("a variable name after '$'"));
            expr.args.clear();
        } else if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
            expr.kind = Expr::Kind::Number;
            expr.number = ReadNumber();
            expr.text.clear();
            expr.args.clear();
        } else if (IsNameStart(c)) {
            expr.kind = Expr::Kind::Call;
            expr.text.assign(ReadName("a function name"));
            ReadArguments(expr, depth);
        } else {
            Fail(pos_, "unexpected " + Describe(pos_) +
                           ", expected a number, a text, a $variable or a function call");
        }
    }

    // `( a ; b )` after a function name; no parentheses means no arguments. The call's argument list
    // keeps the expressions of an earlier line and is parsed into; what is left over is dropped.
    void ReadArguments(Expr& call, int depth) {
        size_t count = 0;
        const size_t afterName = pos_;
        SkipSpaces();
        if (AtEnd() || Peek() != '(') {
            pos_ = afterName;
        } else {
            ++pos_;
            SkipSpaces();
            if (!AtEnd() && Peek() == ')') {
                ++pos_;
            } else {
                ReadArgumentList(call, depth, count);
            }
        }
        call.args.resize(count);
    }

    void ReadArgumentList(Expr& call, int depth, size_t& count) {
        while (true) {
            SkipSpaces();
            if (count == call.args.size()) call.args.emplace_back();
            ParseExpr(call.args[count], depth + 1);
            ++count;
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

    std::string_view ReadName(const char* what) {
        if (AtEnd() || !IsNameStart(Peek())) Fail(pos_, std::string("expected ") + what);
        const size_t start = pos_;
        pos_ = Skip(pos_ + 1, kNameChar);
        return text_.substr(start, pos_ - start);
    }

    // [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent.
    double ReadNumber() {
        const size_t start = pos_;
        const bool negative = Peek() == '-';
        if (negative || Peek() == '+') ++pos_;
        // The digits are gathered as they are read; they give the value unless there are too many of
        // them or an exponent follows.
        uint64_t whole = 0;
        size_t digits = ReadDigits(whole);
        size_t fractionDigits = 0;
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            fractionDigits = ReadDigits(whole);
            digits += fractionDigits;
        }
        if (digits == 0) Fail(start, "malformed number");
        const bool exponent = !AtEnd() && (Peek() == 'e' || Peek() == 'E');
        if (exponent) {
            ++pos_;
            if (!AtEnd() && (Peek() == '-' || Peek() == '+')) ++pos_;
            const size_t exponentStart = pos_;
            pos_ = Skip(pos_, kDigit);
            if (pos_ == exponentStart) Fail(start, "malformed number: the exponent has no digits");
        }
        if (!AtEnd() && (IsNameChar(Peek()) || Peek() == '.')) {
            Fail(pos_, "unexpected " + Describe(pos_) + " in a number");
        }
        if (digits <= kExactDigits && !exponent) {
            const double value = static_cast<double>(whole) / kPowersOfTen[fractionDigits];
            return negative ? -value : value;
        }
        // from_chars takes no leading '+'; it is independent of the C locale.
        const size_t skip = text_[start] == '+' ? 1 : 0;
        double value = 0;
        auto [end, error] = std::from_chars(text_.data() + start + skip, text_.data() + pos_, value);
        if (error == std::errc::result_out_of_range) Fail(start, "number out of range");
        if (error != std::errc() || end != text_.data() + pos_) Fail(start, "malformed number");
        return value;
    }

    // Reads the digits at the position into `whole` (which wraps around past 19 digits; the caller then
    // converts the text instead) and answers how many there were.
    size_t ReadDigits(uint64_t& whole) {
        const char* const begin = text_.data() + pos_;
        const char* const end = text_.data() + text_.size();
        const char* p = begin;
        uint64_t value = whole;
        for (; p != end && IsDigit(*p); ++p) value = value * 10 + static_cast<uint64_t>(*p - '0');
        whole = value;
        pos_ += static_cast<size_t>(p - begin);
        return static_cast<size_t>(p - begin);
    }

    // The position of the first byte from `from` on that is not of the class (the end when all are).
    size_t Skip(size_t from, CharClass what) const {
        const char* const begin = text_.data();
        const char* const end = begin + text_.size();
        const char* p = begin + from;
        while (p < end && Is(*p, what)) ++p;
        return static_cast<size_t>(p - begin);
    }

    // A quoted text into `value`, copying the runs between escapes whole.
    void ReadText(std::string& value) {
        const size_t open = pos_;
        ++pos_;
        value.clear();
        while (true) {
            const size_t run = pos_;
            while (!AtEnd() && Peek() != '"' && Peek() != '\\' && Peek() != kPilcrow[0]) ++pos_;
            value.append(text_, run, pos_ - run);
            if (AtEnd()) Fail(open, "the text is not closed: a '\"' is missing");
            const char c = Peek();
            if (c == '"') {
                ++pos_;
                return;
            }
            if (c == '\\') {
                if (pos_ + 1 < text_.size() && (text_[pos_ + 1] == '"' || text_[pos_ + 1] == '\\')) {
                    value += text_[pos_ + 1];
                    pos_ += 2;
                    continue;
                }
                Fail(pos_, "unknown escape in a text: use \\\" for a quote and \\\\ for a backslash");
            }
            if (text_.substr(pos_, kPilcrow.size()) == kPilcrow) {
                value += '\r';
                pos_ += kPilcrow.size();
                continue;
            }
            value += c;  // a lead byte of another character
            ++pos_;
        }
    }

    // The character at `at` as a message shows it: 'x', or "the end of the line".
    std::string Describe(size_t at) const {
        if (at >= text_.size()) return "the end of the line";
        size_t end = at + 1;
        while (end < text_.size() && IsContinuationByte(text_[end])) ++end;
        std::string shown = "'";
        shown.append(text_.substr(at, end - at)).append("'");
        return shown;
    }

    int Column(size_t at) const {
        if (ascii_) return static_cast<int>(at) + 1;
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

    void SkipSpaces() { pos_ = Skip(pos_, kSpace); }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    std::string_view text_;
    int line_;
    bool ascii_;
    size_t pos_ = 0;
};

std::string Located(int line, int column, const std::string& message) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

}  // namespace

ParseError::ParseError(int line, int column, const std::string& message)
    : std::runtime_error(Located(line, column, message)), line_(line), column_(column), detail_(message) {}

bool ParseLineInto(std::string_view text, int lineNumber, Statement& statement) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return LineParser(text, lineNumber).Parse(statement);
}

std::optional<Statement> ParseLine(std::string_view text, int lineNumber) {
    Statement statement;
    if (!ParseLineInto(text, lineNumber, statement)) return std::nullopt;
    return statement;
}

}  // namespace sim

/*
 * Builds a syntax tree from the Lexer's tokens by recursive descent, looking one token ahead in
 * current_. Binary operators are parsed by level from comparison up to power; then come the
 * postfix percent, the unary sign, union, intersection by whitespace and range, and finally
 * operands, calls, parentheses and arrays. A chain of same-level operators becomes one Operators
 * node whose children are the operands and whose joints hold each operator and the whitespace
 * before it. Nodes keep their text and whitespace as written. Nesting and CommaMeaning are scope
 * guards on the shared depth_ and commaIsUnion_ fields.
 */
#include "formula/parser.h"

#include <utility>

#include "formula/formula_error.h"

namespace kit::formula {

namespace {

// Binary operator levels from the lowest precedence up; each level is a left-associative chain.
enum class Level { Comparison, Concat, Additive, Multiplicative, Power, Below };

// Range, union and intersection belong to no level here, so they end these chains and are handled
// below the unary sign.
bool OnLevel(Operator op, Level level) {
    switch (level) {
        case Level::Comparison:
            return op == Operator::Equal || op == Operator::NotEqual || op == Operator::Less ||
                   op == Operator::LessEqual || op == Operator::Greater || op == Operator::GreaterEqual;
        case Level::Concat:
            return op == Operator::Concat;
        case Level::Additive:
            return op == Operator::Add || op == Operator::Subtract;
        case Level::Multiplicative:
            return op == Operator::Multiply || op == Operator::Divide;
        case Level::Power:
            return op == Operator::Power;
        case Level::Below:
            break;
    }
    return false;
}

// Relies on the enum order; ParseLevel stops at Below before calling this.
Level Next(Level level) {
    return static_cast<Level>(static_cast<int>(level) + 1);
}

// Tokens that may start the right side of an intersection; a call or an opening parenthesis counts
// too, so "A1:B2 (C1:D2)" reads as an intersection.
bool StartsReferenceOperand(const Token& token) {
    if (token.kind == TokenKind::Function || token.kind == TokenKind::OpenParen) return true;
    if (token.kind != TokenKind::Operand) return false;
    NodeKind kind = token.operandKind;
    return kind == NodeKind::Reference || kind == NodeKind::Name || kind == NodeKind::Table;
}

// Makes `node` the first operand of a new operator chain that takes its place.
void StartChain(Node& node) {
    // The operand is moved out before the node is reset and reused as the chain.
    Node first = std::move(node);
    node = Node{};
    node.kind = NodeKind::Operators;
    node.position = first.position;
    // Room for a short chain at once: growing one node at a time moves every operand (large nodes) again.
    node.children.reserve(4);
    node.children.push_back(std::move(first));
}

// The parser fills the node it is given rather than returning one: trees are built in place.
class Parser {
  public:
    // Reading the first token here means lexer errors can throw from the constructor.
    Parser(std::u16string_view text, const ParseOptions& options) : lexer_(text, options) { Advance(); }

    Formula ParseFormula() {
        // Empty or whitespace-only text is reported at position 1.
        if (current_.kind == TokenKind::End) throw FormulaError("empty formula", 1);
        Formula formula;
        ParseExpression(formula.root);
        // A stray ")" gets its own message; any other leftover token is reported as unexpected.
        if (current_.kind == TokenKind::CloseParen) {
            throw FormulaError("closing parenthesis without opening parenthesis", current_.position);
        }
        if (current_.kind != TokenKind::End) Unexpected();
        formula.trailingSpace = std::u16string(current_.space);
        return formula;
    }

  private:
    // Counts one level of nesting for as long as it lives.
    class Nesting {
      public:
        // `levels` lets one guard count several levels; the limit is checked after adding, and the
        // destructor subtracts the same amount.
        Nesting(Parser& parser, int32_t position, int levels = 1) : parser_(parser), levels_(levels) {
            parser_.depth_ += levels;
            if (parser_.depth_ > kMaxNesting) {
                throw FormulaError("nesting deeper than " + std::to_string(kMaxNesting) + " levels",
                                   position);
            }
        }
        ~Nesting() { parser_.depth_ -= levels_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

      private:
        Parser& parser_;
        int levels_;
    };

    // Inside a function's arguments a comma separates arguments; elsewhere it is the union operator.
    class CommaMeaning {
      public:
        // The previous meaning is restored on exit, so in SUM((A1,B1)) the comma is a union inside
        // the inner parentheses and a separator again after them.
        CommaMeaning(Parser& parser, bool isUnion) : parser_(parser), saved_(parser.commaIsUnion_) {
            parser_.commaIsUnion_ = isUnion;
        }
        ~CommaMeaning() { parser_.commaIsUnion_ = saved_; }
        CommaMeaning(const CommaMeaning&) = delete;
        CommaMeaning& operator=(const CommaMeaning&) = delete;

      private:
        Parser& parser_;
        bool saved_;
    };

    void Advance() { current_ = lexer_.Next(); }

    // Copies the whitespace before the current token; callers take it before Advance replaces the
    // token.
    std::u16string TakeSpace() { return std::u16string(current_.space); }

    // The message shows the sheet prefix together with the token text.
    [[noreturn]] void Unexpected() const {
        std::u16string text = std::u16string(current_.prefixText) + std::u16string(current_.text);
        throw FormulaError("unexpected \"" + Utf8FromUtf16(text) + "\"", current_.position);
    }
    // An operator or "%" where an operand should be is named, so "1+*2" reports unexpected "*",
    // while "1+" at the end reports a missing operand.
    [[noreturn]] void MissingOperand() const {
        switch (current_.kind) {
            case TokenKind::Operator:
            case TokenKind::Percent:
                Unexpected();
            default:
                throw FormulaError("missing operand", current_.position);
        }
    }
    [[noreturn]] void MissingClose(const char* what) const {
        throw FormulaError(std::string("missing closing ") + what, current_.position);
    }

    void ParseExpression(Node& out) { ParseLevel(Level::Comparison, out); }

    // The higher level is parsed first, and only when an operator of this level follows does `out`
    // become a chain; each further operand is parsed into a new child. So 1-2-3 is one node with
    // children 1, 2, 3 and two joints, and 1+2*3 is an additive chain over 1 and a multiplicative
    // chain over 2 and 3.
    void ParseLevel(Level level, Node& out) {
        if (level == Level::Below) return ParsePercent(out);
        ParseLevel(Next(level), out);
        if (!IsOperatorOn(level)) return;
        StartChain(out);
        while (IsOperatorOn(level)) {
            out.joints.push_back(Joint{current_.op, TakeSpace(), {}});
            Advance();
            ParseLevel(Next(level), out.children.emplace_back());
        }
    }

    bool IsOperatorOn(Level level) const {
        return current_.kind == TokenKind::Operator && OnLevel(current_.op, level);
    }

    // Each "%" wraps the operand so far, so 5%% becomes Percent(Percent(5)). No Nesting guard is
    // used, so the count is added to depth_ for the limit check. The operand comes from
    // ParseUnary, making -5% a Percent over Unary.
    void ParsePercent(Node& out) {
        ParseUnary(out);
        int count = 0;
        while (current_.kind == TokenKind::Percent) {
            if (depth_ + ++count > kMaxNesting) {
                throw FormulaError("nesting deeper than " + std::to_string(kMaxNesting) + " levels",
                                   current_.position);
            }
            Node operand = std::move(out);
            out = Node{};
            out.kind = NodeKind::Percent;
            out.position = operand.position;
            out.space = TakeSpace();
            out.children.push_back(std::move(operand));
            Advance();
        }
    }

    // Recursion lets signs stack, as in --1, with Nesting limiting how many; the sign applies to a
    // whole union, so -A1:B2 negates the range.
    void ParseUnary(Node& out) {
        if (current_.kind != TokenKind::Operator ||
            (current_.op != Operator::Subtract && current_.op != Operator::Add)) {
            return ParseUnion(out);
        }
        Nesting nesting(*this, current_.position);
        out.kind = NodeKind::Unary;
        out.position = current_.position;
        out.space = TakeSpace();
        out.text = std::u16string(current_.text);
        Advance();
        ParseUnary(out.children.emplace_back());
    }

    // A comma is the union operator where it does not separate arguments; "~" is one everywhere.
    bool IsUnionOperator() const {
        return (commaIsUnion_ && current_.kind == TokenKind::Comma) ||
               (current_.kind == TokenKind::Operator && current_.op == Operator::Union);
    }

    // Joint text records "~" for operator tokens and stays empty for a comma.
    void ParseUnion(Node& out) {
        ParseIntersect(out);
        if (!IsUnionOperator()) return;
        StartChain(out);
        while (IsUnionOperator()) {
            Joint joint{Operator::Union, TakeSpace(), {}};
            if (current_.kind == TokenKind::Operator) joint.text = std::u16string(current_.text);
            out.joints.push_back(std::move(joint));
            Advance();
            ParseIntersect(out.children.emplace_back());
        }
    }

    // Whitespace between two reference operands is the intersection operator.
    void ParseIntersect(Node& out) {
        // No token is consumed for the joint: the current token already starts the next operand.
        ParseRange(out);
        if (current_.space.empty() || !StartsReferenceOperand(current_)) return;
        StartChain(out);
        while (!current_.space.empty() && StartsReferenceOperand(current_)) {
            out.joints.push_back(Joint{Operator::Intersect, TakeSpace(), {}});
            // Cleared so the next operand's node does not take the whitespace the joint now holds.
            current_.space = {};
            ParseRange(out.children.emplace_back());
        }
    }

    // The lexer already joins A1:B2 into one area, so in A1:B2:C3 this chain gets the area and C3
    // as children.
    void ParseRange(Node& out) {
        ParsePrimary(out);
        if (!IsRangeOperator()) return;
        StartChain(out);
        while (IsRangeOperator()) {
            out.joints.push_back(Joint{Operator::Range, TakeSpace(), {}});
            Advance();
            ParsePrimary(out.children.emplace_back());
        }
    }

    bool IsRangeOperator() const {
        return current_.kind == TokenKind::Operator && current_.op == Operator::Range;
    }

    void ParsePrimary(Node& out) {
        switch (current_.kind) {
            case TokenKind::Operand:
                return TakeOperand(out);
            case TokenKind::Function:
                return ParseFunction(out);
            case TokenKind::OpenParen:
                return ParseParens(out);
            case TokenKind::OpenBrace:
                return ParseArray(out);
            default:
                MissingOperand();
        }
    }

    // The sheet is moved out because Advance replaces current_ right after.
    void TakeOperand(Node& out) {
        out.kind = current_.operandKind;
        out.position = current_.position;
        out.space = TakeSpace();
        out.text = std::u16string(current_.text);
        if (!current_.prefixText.empty()) out.prefixText = std::u16string(current_.prefixText);
        out.sheet = std::move(current_.sheet);
        out.ref = current_.ref;
        Advance();
    }

    // The Function token already consumed "(", so the next token is the first argument or ")". F()
    // has no children, while F(,) has two Missing children, one before and one after the comma.
    void ParseFunction(Node& out) {
        Nesting nesting(*this, current_.position);
        CommaMeaning commas(*this, false);
        out.kind = NodeKind::Function;
        out.position = current_.position;
        out.space = TakeSpace();
        out.text = std::u16string(current_.text);
        Advance();
        if (current_.kind == TokenKind::CloseParen) {
            out.closeSpace = TakeSpace();
            Advance();
            return;
        }
        out.children.reserve(4);  // most calls take a few arguments; see StartChain
        while (true) {
            if (current_.kind == TokenKind::End) MissingClose("parenthesis");
            Node& argument = out.children.emplace_back();
            // An empty argument becomes a Missing node at the separator's position.
            if (current_.kind == TokenKind::Comma || current_.kind == TokenKind::CloseParen) {
                argument.kind = NodeKind::Missing;
                argument.position = current_.position;
            } else {
                ParseExpression(argument);
            }
            if (current_.kind == TokenKind::Comma) {
                // One entry per comma, holding the whitespace before it.
                out.separatorSpaces.push_back(TakeSpace());
                Advance();
                continue;
            }
            if (current_.kind == TokenKind::CloseParen) {
                out.closeSpace = TakeSpace();
                Advance();
                return;
            }
            if (current_.kind == TokenKind::End) MissingClose("parenthesis");
            Unexpected();
        }
    }

    // Commas inside parentheses are unions even within function arguments; "()" fails as a missing
    // operand.
    void ParseParens(Node& out) {
        Nesting nesting(*this, current_.position);
        CommaMeaning commas(*this, true);
        out.kind = NodeKind::Parens;
        out.position = current_.position;
        out.space = TakeSpace();
        Advance();
        if (current_.kind == TokenKind::End) MissingClose("parenthesis");
        ParseExpression(out.children.emplace_back());
        if (current_.kind == TokenKind::End) MissingClose("parenthesis");
        if (current_.kind != TokenKind::CloseParen) Unexpected();
        out.closeSpace = TakeSpace();
        Advance();
    }

    // Only constants are allowed. A sign directly followed by a number, with no space between,
    // folds into one Number element whose text is, say, "-3"; a sign before anything else throws.
    void ParseArrayElement(Node& element) {
        if (current_.kind == TokenKind::Operator &&
            (current_.op == Operator::Subtract || current_.op == Operator::Add)) {
            element.kind = NodeKind::Number;
            element.position = current_.position;
            element.space = TakeSpace();
            element.text = std::u16string(current_.text);
            Advance();
            if (current_.kind != TokenKind::Operand || current_.operandKind != NodeKind::Number ||
                !current_.space.empty()) {
                throw FormulaError("invalid array element", element.position);
            }
            element.text += current_.text;
            Advance();
            return;
        }
        if (current_.kind == TokenKind::End) MissingClose("brace");
        if (current_.kind != TokenKind::Operand)
            throw FormulaError("invalid array element", current_.position);
        NodeKind kind = current_.operandKind;
        if (kind != NodeKind::Number && kind != NodeKind::Text && kind != NodeKind::Boolean &&
            kind != NodeKind::Error) {
            throw FormulaError("invalid array element", current_.position);
        }
        TakeOperand(element);
    }

    // Elements are split by commas and rows by semicolons; the first row fixes arrayColumns and
    // every later row must match, so {1,2;3} fails at the "}". separatorSpaces holds commas and
    // semicolons alike, in order.
    void ParseArray(Node& out) {
        Nesting nesting(*this, current_.position);
        out.kind = NodeKind::Array;
        out.position = current_.position;
        out.space = TakeSpace();
        Advance();
        // Elements read so far in the current row.
        int32_t column = 0;
        while (true) {
            ParseArrayElement(out.children.emplace_back());
            ++column;
            bool rowEnds = current_.kind == TokenKind::Semicolon || current_.kind == TokenKind::CloseBrace;
            if (rowEnds) {
                if (out.arrayColumns == 0) out.arrayColumns = column;
                if (column != out.arrayColumns) {
                    throw FormulaError("array rows have different lengths", current_.position);
                }
                column = 0;
            }
            if (current_.kind == TokenKind::CloseBrace) {
                out.closeSpace = TakeSpace();
                Advance();
                return;
            }
            if (current_.kind == TokenKind::Comma || current_.kind == TokenKind::Semicolon) {
                out.separatorSpaces.push_back(TakeSpace());
                Advance();
                continue;
            }
            if (current_.kind == TokenKind::End) MissingClose("brace");
            Unexpected();
        }
    }

    Lexer lexer_;
    Token current_;
    // Current nesting depth, raised by Nesting guards and checked against kMaxNesting.
    int depth_ = 0;
    // True at the top level, so A1,B1 outside any call is a union.
    bool commaIsUnion_ = true;
};

}  // namespace

// The parser is made and used once per text.
Formula Parse(std::u16string_view text, const ParseOptions& options) {
    return Parser(text, options).ParseFormula();
}

}  // namespace kit::formula

#include "formula/parser.h"

#include <utility>

#include "formula/formula_error.h"

namespace kit::formula {

namespace {

// Binary operator levels from the lowest precedence up; each level is a left-associative chain.
enum class Level { Comparison, Concat, Additive, Multiplicative, Power, Below };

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

Level Next(Level level) {
    return static_cast<Level>(static_cast<int>(level) + 1);
}

bool StartsReferenceOperand(const Token& token) {
    if (token.kind == TokenKind::Function || token.kind == TokenKind::OpenParen) return true;
    if (token.kind != TokenKind::Operand) return false;
    NodeKind kind = token.operand.kind;
    return kind == NodeKind::Reference || kind == NodeKind::Name || kind == NodeKind::Table;
}

class Parser {
  public:
    Parser(std::u16string_view text, const ParseOptions& options) : lexer_(text, options) { Advance(); }

    Formula ParseFormula() {
        if (current_.kind == TokenKind::End) throw FormulaError("empty formula", 1);
        Formula formula;
        formula.root = ParseExpression();
        if (current_.kind == TokenKind::CloseParen) {
            throw FormulaError("closing parenthesis without opening parenthesis", current_.position);
        }
        if (current_.kind != TokenKind::End) Unexpected();
        formula.trailingSpace = std::move(current_.space);
        return formula;
    }

  private:
    // Counts one level of nesting for as long as it lives.
    class Nesting {
      public:
        Nesting(Parser& parser, int32_t position) : parser_(parser) {
            if (++parser_.depth_ > kMaxNesting) {
                throw FormulaError("nesting deeper than " + std::to_string(kMaxNesting) + " levels",
                                   position);
            }
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

      private:
        Parser& parser_;
    };

    // Inside a function's arguments a comma separates arguments; elsewhere it is the union operator.
    class CommaMeaning {
      public:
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

    [[noreturn]] void Unexpected() const {
        throw FormulaError("unexpected \"" + Utf8FromUtf16(current_.text) + "\"", current_.position);
    }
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

    Node ParseExpression() { return ParseLevel(Level::Comparison); }

    Node ParseLevel(Level level) {
        if (level == Level::Below) return ParsePercent();
        Node first = ParseLevel(Next(level));
        if (!IsOperatorOn(level)) return first;
        Node chain;
        chain.kind = NodeKind::Operators;
        chain.position = first.position;
        chain.children.push_back(std::move(first));
        while (IsOperatorOn(level)) {
            chain.joints.push_back(Joint{current_.op, std::move(current_.space), {}});
            Advance();
            chain.children.push_back(ParseLevel(Next(level)));
        }
        return chain;
    }

    bool IsOperatorOn(Level level) const {
        return current_.kind == TokenKind::Operator && OnLevel(current_.op, level);
    }

    Node ParsePercent() {
        Node operand = ParseUnary();
        int count = 0;
        while (current_.kind == TokenKind::Percent) {
            if (depth_ + ++count > kMaxNesting) {
                throw FormulaError("nesting deeper than " + std::to_string(kMaxNesting) + " levels",
                                   current_.position);
            }
            Node percent;
            percent.kind = NodeKind::Percent;
            percent.position = operand.position;
            percent.space = std::move(current_.space);
            percent.children.push_back(std::move(operand));
            operand = std::move(percent);
            Advance();
        }
        return operand;
    }

    Node ParseUnary() {
        if (current_.kind == TokenKind::Operator &&
            (current_.op == Operator::Subtract || current_.op == Operator::Add)) {
            Nesting nesting(*this, current_.position);
            Node unary;
            unary.kind = NodeKind::Unary;
            unary.position = current_.position;
            unary.space = std::move(current_.space);
            unary.text = std::move(current_.text);
            Advance();
            unary.children.push_back(ParseUnary());
            return unary;
        }
        return ParseUnion();
    }

    // A comma is the union operator where it does not separate arguments; "~" is one everywhere.
    bool IsUnionOperator() const {
        return (commaIsUnion_ && current_.kind == TokenKind::Comma) ||
               (current_.kind == TokenKind::Operator && current_.op == Operator::Union);
    }

    Node ParseUnion() {
        Node first = ParseIntersect();
        if (!IsUnionOperator()) return first;
        Node chain;
        chain.kind = NodeKind::Operators;
        chain.position = first.position;
        chain.children.push_back(std::move(first));
        while (IsUnionOperator()) {
            Joint joint{Operator::Union, std::move(current_.space), {}};
            if (current_.kind == TokenKind::Operator) joint.text = std::move(current_.text);
            chain.joints.push_back(std::move(joint));
            Advance();
            chain.children.push_back(ParseIntersect());
        }
        return chain;
    }

    // Whitespace between two reference operands is the intersection operator.
    Node ParseIntersect() {
        Node first = ParseRange();
        if (current_.space.empty() || !StartsReferenceOperand(current_)) return first;
        Node chain;
        chain.kind = NodeKind::Operators;
        chain.position = first.position;
        chain.children.push_back(std::move(first));
        while (!current_.space.empty() && StartsReferenceOperand(current_)) {
            chain.joints.push_back(Joint{Operator::Intersect, std::move(current_.space), {}});
            current_.space.clear();
            chain.children.push_back(ParseRange());
        }
        return chain;
    }

    Node ParseRange() {
        Node first = ParsePrimary();
        if (!IsRangeOperator()) return first;
        Node chain;
        chain.kind = NodeKind::Operators;
        chain.position = first.position;
        chain.children.push_back(std::move(first));
        while (IsRangeOperator()) {
            chain.joints.push_back(Joint{Operator::Range, std::move(current_.space), {}});
            Advance();
            chain.children.push_back(ParsePrimary());
        }
        return chain;
    }

    bool IsRangeOperator() const {
        return current_.kind == TokenKind::Operator && current_.op == Operator::Range;
    }

    Node ParsePrimary() {
        switch (current_.kind) {
            case TokenKind::Operand: {
                Node node = std::move(current_.operand);
                node.space = std::move(current_.space);
                Advance();
                return node;
            }
            case TokenKind::Function:
                return ParseFunction();
            case TokenKind::OpenParen:
                return ParseParens();
            case TokenKind::OpenBrace:
                return ParseArray();
            default:
                MissingOperand();
        }
    }

    Node ParseFunction() {
        Nesting nesting(*this, current_.position);
        CommaMeaning commas(*this, false);
        Node function;
        function.kind = NodeKind::Function;
        function.position = current_.position;
        function.space = std::move(current_.space);
        function.text = std::move(current_.text);
        Advance();
        if (current_.kind == TokenKind::CloseParen) {
            function.closeSpace = std::move(current_.space);
            Advance();
            return function;
        }
        while (true) {
            if (current_.kind == TokenKind::End) MissingClose("parenthesis");
            if (current_.kind == TokenKind::Comma || current_.kind == TokenKind::CloseParen) {
                Node missing;
                missing.kind = NodeKind::Missing;
                missing.position = current_.position;
                function.children.push_back(std::move(missing));
            } else {
                function.children.push_back(ParseExpression());
            }
            if (current_.kind == TokenKind::Comma) {
                function.separatorSpaces.push_back(std::move(current_.space));
                Advance();
                continue;
            }
            if (current_.kind == TokenKind::CloseParen) {
                function.closeSpace = std::move(current_.space);
                Advance();
                return function;
            }
            if (current_.kind == TokenKind::End) MissingClose("parenthesis");
            Unexpected();
        }
    }

    Node ParseParens() {
        Nesting nesting(*this, current_.position);
        CommaMeaning commas(*this, true);
        Node parens;
        parens.kind = NodeKind::Parens;
        parens.position = current_.position;
        parens.space = std::move(current_.space);
        Advance();
        if (current_.kind == TokenKind::End) MissingClose("parenthesis");
        parens.children.push_back(ParseExpression());
        if (current_.kind == TokenKind::End) MissingClose("parenthesis");
        if (current_.kind != TokenKind::CloseParen) Unexpected();
        parens.closeSpace = std::move(current_.space);
        Advance();
        return parens;
    }

    Node ParseArrayElement() {
        if (current_.kind == TokenKind::Operator &&
            (current_.op == Operator::Subtract || current_.op == Operator::Add)) {
            Node element;
            element.kind = NodeKind::Number;
            element.position = current_.position;
            element.space = std::move(current_.space);
            element.text = std::move(current_.text);
            Advance();
            if (current_.kind != TokenKind::Operand || current_.operand.kind != NodeKind::Number ||
                !current_.space.empty()) {
                throw FormulaError("invalid array element", element.position);
            }
            element.text += current_.operand.text;
            Advance();
            return element;
        }
        if (current_.kind == TokenKind::End) MissingClose("brace");
        if (current_.kind != TokenKind::Operand)
            throw FormulaError("invalid array element", current_.position);
        NodeKind kind = current_.operand.kind;
        if (kind != NodeKind::Number && kind != NodeKind::Text && kind != NodeKind::Boolean &&
            kind != NodeKind::Error) {
            throw FormulaError("invalid array element", current_.position);
        }
        Node element = std::move(current_.operand);
        element.space = std::move(current_.space);
        Advance();
        return element;
    }

    Node ParseArray() {
        Nesting nesting(*this, current_.position);
        Node array;
        array.kind = NodeKind::Array;
        array.position = current_.position;
        array.space = std::move(current_.space);
        Advance();
        int32_t column = 0;
        while (true) {
            array.children.push_back(ParseArrayElement());
            ++column;
            bool rowEnds = current_.kind == TokenKind::Semicolon || current_.kind == TokenKind::CloseBrace;
            if (rowEnds) {
                if (array.arrayColumns == 0) array.arrayColumns = column;
                if (column != array.arrayColumns) {
                    throw FormulaError("array rows have different lengths", current_.position);
                }
                column = 0;
            }
            if (current_.kind == TokenKind::CloseBrace) {
                array.closeSpace = std::move(current_.space);
                Advance();
                return array;
            }
            if (current_.kind == TokenKind::Comma || current_.kind == TokenKind::Semicolon) {
                array.separatorSpaces.push_back(std::move(current_.space));
                Advance();
                continue;
            }
            if (current_.kind == TokenKind::End) MissingClose("brace");
            Unexpected();
        }
    }

    Lexer lexer_;
    Token current_;
    int depth_ = 0;
    bool commaIsUnion_ = true;
};

}  // namespace

Formula Parse(std::u16string_view text, const ParseOptions& options) {
    return Parser(text, options).ParseFormula();
}

}  // namespace kit::formula

// The parse check the writers run before they accept a formula.
//
// Most formulas written by programs are plain: operands, functions, parentheses and the binary and sign
// operators, without whitespace, arrays, unions or range operators. Those are recognised over the
// lexer's tokens without building a syntax tree; everything else, and everything the recognition does
// not accept, goes through the full parser, which alone gives refusals and their messages. The
// recognition accepts only token sequences the parser accepts, so the outcome is the parser's.
#include <vector>

#include "formula/formula_error.h"
#include "formula/lexer.h"
#include "formula/parser.h"
#include "formula/reference_edits.h"

namespace kit::formula {

namespace {

bool IsBinaryOperator(Operator op) {
    return op != Operator::Range && op != Operator::Intersect && op != Operator::Union;
}

bool IsSign(const Token& token) {
    return token.kind == TokenKind::Operator && (token.op == Operator::Add || token.op == Operator::Subtract);
}

// True when the text is a plain formula the parser accepts; false when unsure (the parser decides).
bool PlainlyWellFormed(std::u16string_view text, const ParseOptions& options) {
    // Well below the parser's nesting limit, so that nothing accepted here can exceed it.
    constexpr int kDepthLimit = 64;
    Lexer lexer(text, options);
    std::vector<bool> inFunction;  // per open parenthesis: a function's arguments (true) or a group
    bool expectOperand = true;
    bool argumentStart = false;  // just after a function's "(" or an argument's ","
    int signs = 0;               // signs before the operand that follows
    int percents = 0;            // percent marks after the operand before
    for (;;) {
        const Token token = lexer.Next();
        if (!token.space.empty()) return false;  // whitespace may be an operator
        const int depth = static_cast<int>(inFunction.size()) + signs + percents;
        if (depth > kDepthLimit) return false;
        if (expectOperand) {
            if (IsSign(token)) {
                ++signs;
                argumentStart = false;
                continue;
            }
            if (argumentStart && signs == 0 &&
                (token.kind == TokenKind::Comma || token.kind == TokenKind::CloseParen)) {
                // A missing argument.
                if (token.kind == TokenKind::CloseParen) {
                    inFunction.pop_back();
                    expectOperand = argumentStart = false;
                }
                continue;
            }
            argumentStart = false;
            signs = 0;
            switch (token.kind) {
                case TokenKind::Operand:
                    expectOperand = false;
                    percents = 0;
                    break;
                case TokenKind::Function:
                    inFunction.push_back(true);
                    argumentStart = true;
                    break;
                case TokenKind::OpenParen:
                    inFunction.push_back(false);
                    break;
                default:
                    return false;
            }
            continue;
        }
        switch (token.kind) {
            case TokenKind::Percent:
                ++percents;
                break;
            case TokenKind::Operator:
                if (!IsBinaryOperator(token.op)) return false;
                expectOperand = true;
                break;
            case TokenKind::Comma:
                if (inFunction.empty() || !inFunction.back()) return false;  // a union
                expectOperand = argumentStart = true;
                break;
            case TokenKind::CloseParen:
                if (inFunction.empty()) return false;
                inFunction.pop_back();
                percents = 0;
                break;
            case TokenKind::End:
                return inFunction.empty();
            default:
                return false;
        }
    }
}

}  // namespace

std::optional<std::string> CheckFormula(std::u16string_view text, int32_t rowLimit, int32_t colLimit, bool r1c1) {
    const ParseOptions options{GridLimits{rowLimit, colLimit}, r1c1 ? ReferenceStyle::R1C1 : ReferenceStyle::A1};
    try {
        if (PlainlyWellFormed(text, options)) return std::nullopt;
    } catch (const FormulaError&) {
        // The parser below gives the refusal.
    }
    try {
        Parse(text, options);
    } catch (const FormulaError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace kit::formula

// Helpers of the formula tests: UTF-8 views of UTF-16 texts and a structural dump of syntax trees.
#pragma once

#include <string>
#include <string_view>

#include "formula/formula.h"

namespace kit::formula::test {

inline std::string U8(std::u16string_view text) {
    return Utf8FromUtf16(text);
}

// The tree with its grouping made visible: operators as (op a b ...), functions as NAME(args),
// parentheses as [x], references and names by their spelling.
inline std::string Structure(const Node& node) {
    std::string out;
    switch (node.kind) {
        case NodeKind::Operators: {
            out = "(";
            for (size_t i = 0; i < node.joints.size(); ++i) {
                if (i > 0) out += ' ';
                std::u16string_view op = OperatorText(node.joints[i].op);
                out += op.empty() ? std::string("isect") : U8(op);
            }
            for (const Node& child : node.children) out += " " + Structure(child);
            return out + ")";
        }
        case NodeKind::Unary:
            return "(neg" + std::string(node.text == u"+" ? "+" : "") + " " + Structure(node.children[0]) +
                   ")";
        case NodeKind::Percent:
            return "(% " + Structure(node.children[0]) + ")";
        case NodeKind::Parens:
            return "[" + Structure(node.children[0]) + "]";
        case NodeKind::Function:
            out = U8(node.text) + "(";
            for (size_t i = 0; i < node.children.size(); ++i)
                out += (i ? "," : "") + Structure(node.children[i]);
            return out + ")";
        case NodeKind::Array:
            out = "{";
            for (size_t i = 0; i < node.children.size(); ++i)
                out += (i ? " " : "") + Structure(node.children[i]);
            return out + "}";
        case NodeKind::Missing:
            return "_";
        default:
            return U8(node.prefixText) + U8(node.text);
    }
}

}  // namespace kit::formula::test

/*
 * Turns a syntax tree back into formula text by walking it depth-first and appending each node's
 * kept whitespace and spelling to one output string. Print writes the root, then the whitespace
 * kept after the last token. PrintNode recurses into children. Leaves write their text as written.
 * Functions, parentheses and arrays rebuild their brackets and separators, each with the
 * whitespace kept before it. Operator chains put each joint between two operands. Only references
 * that an edit has respelled come out different from the parsed text.
 */
#include "formula/printer.h"

namespace kit::formula {

namespace {

// Gives the whitespace kept before separator `index`, or an empty string when the list is shorter.
// A tree with fewer kept spaces than separators still prints. The static empty string lets the
// returned reference outlive the call.
const std::u16string& SpaceAt(const std::vector<std::u16string>& spaces, size_t index) {
    static const std::u16string kNone;
    return index < spaces.size() ? spaces[index] : kNone;
}

}  // namespace

// Maps each operator to its usual mark. The Joint's own text takes precedence when it is set.
std::u16string_view OperatorText(Operator op) {
    switch (op) {
        case Operator::Range:
            return u":";
        case Operator::Intersect:
            return u"";
        case Operator::Union:
            return u",";
        case Operator::Power:
            return u"^";
        case Operator::Multiply:
            return u"*";
        case Operator::Divide:
            return u"/";
        case Operator::Add:
            return u"+";
        case Operator::Subtract:
            return u"-";
        case Operator::Concat:
            return u"&";
        case Operator::Equal:
            return u"=";
        case Operator::NotEqual:
            return u"<>";
        case Operator::Less:
            return u"<";
        case Operator::LessEqual:
            return u"<=";
        case Operator::Greater:
            return u">";
        case Operator::GreaterEqual:
            return u">=";
    }
    // Reached only for a value outside the enumerators, which then prints as nothing.
    return u"";
}

void PrintNode(const Node& node, std::u16string& out) {
    switch (node.kind) {
        case NodeKind::Number:
        case NodeKind::Text:
        case NodeKind::Boolean:
        case NodeKind::Error:
        case NodeKind::Table:
        case NodeKind::Missing:
            // Whitespace first, then the leaf exactly as kept; a Text leaf keeps its quotes inside
            // `text`.
            out += node.space;
            out += node.text;
            return;
        case NodeKind::Reference:
        case NodeKind::Name:
            out += node.space;
            out += node.prefixText;
            out += node.text;
            return;
        case NodeKind::Function:
            out += node.space;
            out += node.text;
            out += u'(';
            // The whitespace for separator i-1 goes before the comma that precedes argument i. A
            // function with no arguments prints as "name()".
            for (size_t i = 0; i < node.children.size(); ++i) {
                if (i > 0) {
                    out += SpaceAt(node.separatorSpaces, i - 1);
                    out += u',';
                }
                PrintNode(node.children[i], out);
            }
            out += node.closeSpace;
            out += u')';
            return;
        case NodeKind::Parens:
            out += node.space;
            out += u'(';
            for (const Node& child : node.children) PrintNode(child, out);
            out += node.closeSpace;
            out += u')';
            return;
        case NodeKind::Array: {
            // An arrayColumns of 0 makes the whole array one row. An empty array never reaches the
            // modulo, because the loop body runs no separator step.
            size_t columns =
                node.arrayColumns > 0 ? static_cast<size_t>(node.arrayColumns) : node.children.size();
            out += node.space;
            out += u'{';
            for (size_t i = 0; i < node.children.size(); ++i) {
                if (i > 0) {
                    out += SpaceAt(node.separatorSpaces, i - 1);
                    // Every `columns` elements a row ends with ";". Example: four children with
                    // arrayColumns 2 give i=1 ",", i=2 ";" (2%2==0), i=3 ",", printing {1,2;3,4}.
                    out += i % columns == 0 ? u';' : u',';
                }
                PrintNode(node.children[i], out);
            }
            out += node.closeSpace;
            out += u'}';
            return;
        }
        case NodeKind::Unary:
            out += node.space;
            out += node.text;
            for (const Node& child : node.children) PrintNode(child, out);
            return;
        case NodeKind::Percent:
            // The operand comes first; the kept space sits between it and "%".
            for (const Node& child : node.children) PrintNode(child, out);
            out += node.space;
            out += u'%';
            return;
        case NodeKind::Operators:
            for (size_t i = 0; i < node.children.size(); ++i) {
                // Joint i-1 sits between operands i-1 and i, preceded by its whitespace. When the
                // tree holds fewer joints than that, the remaining operands print back to back.
                if (i > 0 && i - 1 < node.joints.size()) {
                    const Joint& joint = node.joints[i - 1];
                    // An intersection needs at least one space to be read back as one.
                    bool bareIntersect = joint.op == Operator::Intersect && joint.space.empty();
                    // Example: an intersection joint with empty space writes " ", then
                    // OperatorText's empty string, so "A1 B1" comes out with one space.
                    out += bareIntersect ? std::u16string_view(u" ") : std::u16string_view(joint.space);
                    // A kept spelling such as "~" for union takes precedence over the standard
                    // mark.
                    out += joint.text.empty() ? OperatorText(joint.op) : std::u16string_view(joint.text);
                }
                PrintNode(node.children[i], out);
            }
            return;
    }
}

std::u16string Print(const Formula& formula) {
    std::u16string out;
    PrintNode(formula.root, out);
    // Whitespace after the last token is kept on the Formula, not on any node, so it is appended
    // last.
    out += formula.trailingSpace;
    return out;
}

}  // namespace kit::formula

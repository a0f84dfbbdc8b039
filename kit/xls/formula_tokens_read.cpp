// BIFF8 token lists to formula text: the tokens are replayed on a stack of syntax-tree nodes, which the
// formula printer turns into text. Every read is bounds checked; nothing is read past the end of the lists.
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "formula/characters.h"
#include "formula/function_table.h"
#include "formula/printer.h"
#include "formula/reference_text.h"
#include "formula/sheet_names.h"
#include "xls/formula_tokens.h"
#include "xls/formula_tokens_codes.h"

namespace kit::xls {

namespace {

using formula::FunctionInfo;
using formula::Joint;
using formula::Node;
using formula::NodeKind;
using formula::Operator;
using formula::RefPart;
using formula::RefShape;
using formula::SheetRef;

// BIFF8 grid size. Relative offsets wrap modulo these values, and areas spanning all rows or all
// columns print as whole columns or rows.
constexpr int32_t kRows = 65536;
constexpr int32_t kCols = 256;
// Decoded trees nest at most this deep; operator chains of one precedence stay flat and do not count.
constexpr int kMaxDepth = 1024;

// How tightly an operator binds; operands of lower rank are put in parentheses when printed.
int Rank(Operator op) {
    // Higher ranks bind tighter. The order runs range, intersection, union, then power,
    // multiply/divide, add/subtract, concatenation, and comparisons at 0. DecodeBinary compares
    // these ranks to decide where parentheses go.
    switch (op) {
        case Operator::Range:
            return 9;
        case Operator::Intersect:
            return 8;
        case Operator::Union:
            return 7;
        case Operator::Power:
            return 4;
        case Operator::Multiply:
        case Operator::Divide:
            return 3;
        case Operator::Add:
        case Operator::Subtract:
            return 2;
        case Operator::Concat:
            return 1;
        default:
            return 0;  // comparisons
    }
}
// Unary signs rank above percent and below union. So -A1:B2 needs no parentheses, while -(1+2)
// keeps them.
constexpr int kUnaryRank = 6;
constexpr int kPercentRank = 5;
constexpr int kLeafRank = 10;

// An Operators node takes the rank of its first joint. All joints of a chain share one rank,
// because DecodeBinary only extends a chain with an operator of equal rank.
int NodeRank(const Node& node) {
    switch (node.kind) {
        case NodeKind::Operators:
            return node.joints.empty() ? kLeafRank : Rank(node.joints.front().op);
        case NodeKind::Unary:
            return kUnaryRank;
        case NodeKind::Percent:
            return kPercentRank;
        default:
            return kLeafRank;
    }
}

// Maps the unclassed binary operator codes. Any other code gives nullopt and goes on to the token
// switch.
std::optional<Operator> BinaryOperator(uint8_t code) {
    switch (code) {
        case ptg::kAdd:
            return Operator::Add;
        case ptg::kSub:
            return Operator::Subtract;
        case ptg::kMul:
            return Operator::Multiply;
        case ptg::kDiv:
            return Operator::Divide;
        case ptg::kPower:
            return Operator::Power;
        case ptg::kConcat:
            return Operator::Concat;
        case ptg::kLt:
            return Operator::Less;
        case ptg::kLe:
            return Operator::LessEqual;
        case ptg::kEq:
            return Operator::Equal;
        case ptg::kGe:
            return Operator::GreaterEqual;
        case ptg::kGt:
            return Operator::Greater;
        case ptg::kNe:
            return Operator::NotEqual;
        case ptg::kIsect:
            return Operator::Intersect;
        case ptg::kUnion:
            return Operator::Union;
        case ptg::kRange:
            return Operator::Range;
        default:
            return std::nullopt;
    }
}

// A bounds-checked reader over one of the two byte lists.
class Bytes {
  public:
    // what names the list in error messages, and the offsets reported there are 1-based.
    Bytes(std::span<const uint8_t> data, const char* what) : data_(data), what_(what) {}
    size_t Offset() const { return offset_; }
    bool AtEnd() const { return offset_ >= data_.size(); }
    // Throws before any read that would pass the end. Every read goes through here, so offset_
    // never exceeds the size and the subtraction stays non-negative.
    void Need(size_t count) const {
        if (data_.size() - offset_ < count) {
            throw FormulaError(std::string(what_) + " ends inside a token",
                               static_cast<int32_t>(offset_) + 1);
        }
    }
    uint8_t U8() {
        Need(1);
        return data_[offset_++];
    }
    uint16_t U16() {
        Need(2);
        uint16_t value = static_cast<uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return value;
    }
    double F64() {
        Need(8);
        uint64_t bits = 0;
        // Assembles the bytes little-endian, with byte 7 most significant, and then reinterprets
        // the bits as a double.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | data_[offset_ + static_cast<size_t>(i)];
        offset_ += 8;
        return std::bit_cast<double>(bits);
    }
    void Skip(size_t count) {
        Need(count);
        offset_ += count;
    }
    // Characters of an XLUnicodeString body: a flags byte, then 8-bit or 16-bit characters.
    std::u16string Characters(size_t count) {
        // Bit 0 of the flags byte picks 16-bit characters. The length check covers the whole run
        // at once.
        bool wide = (U8() & 0x01) != 0;
        Need(count * (wide ? 2 : 1));
        std::u16string text;
        text.reserve(count);
        for (size_t i = 0; i < count; ++i) text.push_back(wide ? U16() : U8());
        return text;
    }

  private:
    std::span<const uint8_t> data_;
    const char* what_;
    size_t offset_ = 0;
};

Node Leaf(NodeKind kind, std::u16string text) {
    Node node;
    node.kind = kind;
    node.text = std::move(text);
    return node;
}

Node Parenthesized(Node inner) {
    Node parens;
    parens.kind = NodeKind::Parens;
    parens.children.push_back(std::move(inner));
    return parens;
}

// Replays the token list on a stack: operands push nodes, and operators and calls pop their
// operands and push the combined node. Whitespace from tAttrSpace collects in three buffers and is
// attached to the next node that takes it. tArray and tMemArea consume extra_ in token order, so
// array data must follow the order of their tokens.
class Decoder {
  public:
    Decoder(std::span<const uint8_t> rgce, std::span<const uint8_t> extra, FormulaContext& context,
            int32_t hostRow, int32_t hostCol)
        : tokens_(rgce, "token list"),
          extra_(extra, "array data"),
          context_(context),
          hostRow_(hostRow),
          hostCol_(hostCol) {}

    // start_ records each token's first byte for error positions. A well-formed list leaves
    // exactly one node, and whitespace still pending at the end becomes the formula's trailing
    // space.
    std::u16string Decode() {
        while (!tokens_.AtEnd()) {
            start_ = tokens_.Offset();
            DecodeToken(tokens_.U8());
        }
        if (stack_.size() != 1) {
            throw FormulaError(
                stack_.empty() ? "token list holds no value" : "token list leaves values unused",
                static_cast<int32_t>(tokens_.Offset()) + 1);
        }
        formula::Formula formula;
        formula.root = std::move(stack_.back().node);
        formula.trailingSpace = std::move(space_);
        return formula::Print(formula);
    }

  private:
    struct Entry {
        Node node;
        // Nesting height of the node, checked against kMaxDepth on every push.
        int depth = 1;
    };

    // The 1-based byte offset of the token being decoded.
    int32_t Where() const { return static_cast<int32_t>(start_) + 1; }
    [[noreturn]] void Fail(const std::string& what) const { throw FormulaError(what, Where()); }

    // Refuses any node deeper than kMaxDepth, so the tree handed to the printer stays within 1024
    // levels.
    void Push(Node node, int depth = 1) {
        if (depth > kMaxDepth) Fail("token list nests deeper than " + std::to_string(kMaxDepth) + " levels");
        stack_.push_back(Entry{std::move(node), depth});
    }
    Entry Pop() {
        if (stack_.empty()) Fail("token list misses an operand");
        Entry entry = std::move(stack_.back());
        stack_.pop_back();
        return entry;
    }
    // Returns the pending whitespace and leaves the buffer empty.
    std::u16string TakeSpace() { return std::exchange(space_, {}); }

    void PushOperand(Node node) {
        node.space = TakeSpace();
        Push(std::move(node));
    }

    void DecodeToken(uint8_t code) {
        // Binary operators have fixed codes below 0x20 and are checked first. Every other token is
        // matched on its base code, so the class bits of classed tokens do not affect decoding.
        if (auto op = BinaryOperator(code)) return DecodeBinary(*op);
        switch (ptg::BaseCode(code)) {
            case ptg::kExp:
            case ptg::kTbl:
                // Fail does not return, so these cases never reach the unary case below.
                Fail("token list refers to a shared or array formula");
            case ptg::kUplus:
            case ptg::kUminus:
                return DecodeUnary(code == ptg::kUminus ? u"-" : u"+");
            case ptg::kPercent:
                return DecodePercent();
            case ptg::kParen:
                return DecodeParen();
            case ptg::kMissArg:
                return PushOperand(Leaf(NodeKind::Missing, u""));
            case ptg::kStr: {
                // A tStr holds one length byte, then an XLUnicodeString body.
                size_t count = tokens_.U8();
                return PushOperand(Leaf(NodeKind::Text, QuoteFormulaText(tokens_.Characters(count))));
            }
            case ptg::kAttr:
                return DecodeAttr();
            case ptg::kErr:
                return PushOperand(Leaf(NodeKind::Error, ErrorValue(tokens_.U8())));
            case ptg::kBool:
                return PushOperand(Leaf(NodeKind::Boolean, tokens_.U8() ? u"TRUE" : u"FALSE"));
            case ptg::kInt:
                return PushOperand(Leaf(NodeKind::Number, FormatFormulaNumber(tokens_.U16())));
            case ptg::kNum: {
                double value = tokens_.F64();
                if (!std::isfinite(value)) Fail("token list holds an invalid number");
                return PushOperand(Leaf(NodeKind::Number, FormatFormulaNumber(value)));
            }
            case ptg::kArray:
                // tArray carries 7 unused bytes in the token list; its values come from the array
                // data.
                tokens_.Skip(7);
                return PushOperand(ReadArray());
            case ptg::kFunc:
                return DecodeFunction(tokens_.U16(), std::nullopt);
            case ptg::kFuncVar: {
                // The low 7 bits hold the argument count. Bit 15 of the index marks a macro
                // command, which is refused.
                uint8_t count = tokens_.U8() & 0x7F;
                uint16_t index = tokens_.U16();
                if (index & 0x8000) Fail("token list calls a macro command");
                return DecodeFunction(index, count);
            }
            case ptg::kName:
                return DecodeName();
            case ptg::kNameX:
                return DecodeExternalName();
            case ptg::kRef:
                return PushReference(std::nullopt, ReadCell(false));
            case ptg::kArea:
                return PushReference(std::nullopt, ReadArea(false));
            case ptg::kRefN:
                return PushReference(std::nullopt, ReadCell(true));
            case ptg::kAreaN:
                return PushReference(std::nullopt, ReadArea(true));
            case ptg::kRef3d: {
                auto sheet = ReadSheet();
                return PushReference(sheet, ReadCell(false));
            }
            case ptg::kArea3d: {
                auto sheet = ReadSheet();
                return PushReference(sheet, ReadArea(false));
            }
            case ptg::kRefErr:
                // Deleted references keep their byte size (4 bytes for a cell, 8 for an area) and
                // are skipped whole.
                tokens_.Skip(4);
                return PushReference(std::nullopt, Deleted());
            case ptg::kAreaErr:
                tokens_.Skip(8);
                return PushReference(std::nullopt, Deleted());
            case ptg::kRefErr3d:
            case ptg::kAreaErr3d: {
                uint16_t ixti = tokens_.U16();
                // The sheet entry is still resolved, so an unknown entry fails even for a deleted
                // reference.
                tokens_.Skip(ptg::BaseCode(code) == ptg::kRefErr3d ? 4 : 8);
                return PushReference(SheetOf(ixti), Deleted());
            }
            // tMemArea takes 6 bytes here plus its rectangles in the array data. Those rectangles
            // must be skipped too, or later tArray values would be read from the wrong place.
            case ptg::kMemArea:
                tokens_.Skip(6);
                return SkipMemAreaData();
            case ptg::kMemErr:
            case ptg::kMemNoMem:
                // A cached result followed by the tokens that compute it; those tokens follow.
                tokens_.Skip(6);
                return;
            // These carry only a 2-byte size; the tokens they cover are decoded as usual.
            case ptg::kMemFunc:
            case ptg::kMemAreaN:
            case ptg::kMemNoMemN:
                tokens_.Skip(2);
                return;
            default:
                Fail("token list holds an unknown token " + Hex(code));
        }
    }

    static std::string Hex(uint8_t code) {
        const char* digits = "0123456789ABCDEF";
        return std::string("0x") + digits[code >> 4] + digits[code & 0x0F];
    }

    std::u16string ErrorValue(uint8_t code) {
        std::u16string_view text = ptg::ErrorText(code);
        if (text.empty()) Fail("token list holds an unknown error code " + Hex(code));
        return std::u16string(text);
    }

    void DecodeBinary(Operator op) {
        Entry right = Pop();
        Entry left = Pop();
        std::u16string space = TakeSpace();
        // An intersection is written as a space, so one space goes before any recorded whitespace.
        if (op == Operator::Intersect) space = u" " + space;
        int rank = Rank(op);
        // Right operands of equal or lower rank get parentheses, because a chain reads left to
        // right; tokens 1 2 3 - - print as 1-(2-3). A node that is already Parens is not wrapped
        // again.
        if (NodeRank(right.node) <= rank && right.node.kind != NodeKind::Parens) {
            right.node = Parenthesized(std::move(right.node));
            right.depth += 1;
        }
        // A left operand that already chains operators of this rank is extended in place. Tokens 1
        // 2 - 3 - become the flat chain 1-2-3, and the chain's depth does not grow with its
        // length.
        bool sameChain = left.node.kind == NodeKind::Operators && !left.node.joints.empty() &&
                         Rank(left.node.joints.front().op) == rank;
        if (sameChain) {
            left.node.joints.push_back(Joint{op, std::move(space), {}});
            left.node.children.push_back(std::move(right.node));
            return Push(std::move(left.node), std::max(left.depth, right.depth + 1));
        }
        // Only strictly lower-ranked left operands need parentheses, since equal rank reads the
        // same left to right.
        if (NodeRank(left.node) < rank) {
            left.node = Parenthesized(std::move(left.node));
            left.depth += 1;
        }
        Node chain;
        chain.kind = NodeKind::Operators;
        chain.children.push_back(std::move(left.node));
        chain.children.push_back(std::move(right.node));
        chain.joints.push_back(Joint{op, std::move(space), {}});
        Push(std::move(chain), std::max(left.depth, right.depth) + 1);
    }

    void DecodeUnary(std::u16string sign) {
        Entry operand = Pop();
        // Operands below unary rank are wrapped, so tokens 1 2 + then unary minus print as -(1+2).
        // The wrap does not raise the depth here.
        if (NodeRank(operand.node) < kUnaryRank) operand.node = Parenthesized(std::move(operand.node));
        Node unary;
        unary.kind = NodeKind::Unary;
        unary.text = std::move(sign);
        unary.space = TakeSpace();
        unary.children.push_back(std::move(operand.node));
        Push(std::move(unary), operand.depth + 1);
    }

    void DecodePercent() {
        Entry operand = Pop();
        if (NodeRank(operand.node) < kPercentRank) operand.node = Parenthesized(std::move(operand.node));
        Node percent;
        percent.kind = NodeKind::Percent;
        percent.space = TakeSpace();
        percent.children.push_back(std::move(operand.node));
        Push(std::move(percent), operand.depth + 1);
    }

    // Wraps the top node. Its leading space is the pending general whitespace followed by that
    // recorded before "(". The whitespace recorded before ")" goes on the closing side.
    void DecodeParen() {
        Entry inner = Pop();
        Node parens = Parenthesized(std::move(inner.node));
        parens.space = TakeSpace() + std::exchange(openSpace_, {});
        parens.closeSpace = std::exchange(closeSpace_, {});
        Push(std::move(parens), inner.depth + 1);
    }

    void DecodeAttr() {
        uint8_t options = tokens_.U8();
        uint16_t data = tokens_.U16();
        if (options & ptg::kAttrSpace) {
            uint8_t kind = static_cast<uint8_t>(data & 0xFF);
            // The high byte of data is the character count and the low byte the kind. Kind 1 with
            // count 2 gives two line breaks before the next token.
            size_t count = data >> 8;
            bool breaks =
                kind == ptg::kBreakBefore || kind == ptg::kBreakBeforeOpen || kind == ptg::kBreakBeforeClose;
            std::u16string run(count, breaks ? u'\n' : u' ');
            if (kind == ptg::kSpaceBefore || kind == ptg::kBreakBefore) {
                space_ += run;
            } else if (kind == ptg::kSpaceBeforeOpen || kind == ptg::kBreakBeforeOpen) {
                openSpace_ += run;
            } else if (kind == ptg::kSpaceBeforeClose || kind == ptg::kBreakBeforeClose) {
                closeSpace_ += run;
            }  // spaces before the leading "=" have no place in the text
            return;
        }
        // tAttrChoose is followed by a table of data + 1 two-byte entries, which is skipped; data
        // 3 skips 8 bytes.
        if (options & ptg::kAttrChoose) return tokens_.Skip((static_cast<size_t>(data) + 1) * 2);
        // tAttrSum stands for SUM applied to the single operand on top of the stack.
        if (options & ptg::kAttrSum) return DecodeCall(u"SUM", 1);
        // tAttrVolatile, tAttrIf, tAttrSkip, tAttrAssign: evaluation hints only.
    }

    void DecodeFunction(uint16_t index, std::optional<uint8_t> count) {
        // Index 255 with a count, which only tFuncVar has, calls a function by name. A tFunc with
        // index 255 goes through the table lookup instead.
        if (index == ptg::kNamedFunction && count) return DecodeNamedFunction(*count);
        const FunctionInfo* info = formula::FindFunctionByBiffId(index);
        if (!info) Fail("token list calls an unknown function " + std::to_string(index));
        // tFunc has no count byte, so its count is the table's minimum, and it is accepted only
        // for a fixed count. For tFuncVar, its own count is checked against the table's range
        // below.
        size_t arguments = count ? *count : info->minArgs;
        if (!count && !info->HasFixedArgCount()) {
            Fail("token list calls " + std::string(info->name) + " without its argument count");
        }
        // The writer holds calls to the function's own range of arguments; a count outside it is damage,
        // and a formula read with it could not be saved again.
        if (arguments < info->minArgs || arguments > info->maxArgs) {
            Fail("token list calls " + std::string(info->name) + " with " + std::to_string(arguments) +
                 " arguments");
        }
        DecodeCall(formula::Utf16FromAscii(info->name), arguments);
    }

    // A function that BIFF8 has no index for: its name (a defined or external name) is the first operand.
    void DecodeNamedFunction(uint8_t count) {
        if (count == 0) Fail("token list calls a function without its name");
        if (stack_.size() < count) Fail("token list misses an operand");
        // The name is the deepest of the count operands. For tokens name, 1, 2 and tFuncVar 255
        // with count 3, the name sits at stack_[size - 3], and the call gets 2 arguments.
        Node& nameNode = stack_[stack_.size() - count].node;
        if (nameNode.kind != NodeKind::Name) Fail("token list calls a function without its name");
        std::u16string name = nameNode.text;
        // The longer prefix is tried first, so "_xlfn._xlws." is removed as a whole. A prefix is
        // stripped only when the rest is a known function; otherwise the full name stays.
        for (std::u16string_view prefix :
             {std::u16string_view(u"_xlfn._xlws."), std::u16string_view(u"_xlfn.")}) {
            if (name.size() > prefix.size() &&
                formula::SameNameIgnoringCase(name.substr(0, prefix.size()), prefix) &&
                formula::FindFunction(std::u16string_view(name).substr(prefix.size()))) {
                name.erase(0, prefix.size());
                break;
            }
        }
        DecodeCall(std::move(name), count - 1u);
        // The name operand sits below the arguments; drop it now that the call carries it.
        Entry call = Pop();
        Entry nameEntry = Pop();
        // Whitespace recorded before the name operand moves to the call when the call has none of
        // its own.
        if (call.node.space.empty()) call.node.space = std::move(nameEntry.node.space);
        // The call keeps the depth computed from its arguments; the name entry's depth is not
        // counted.
        Push(std::move(call.node), call.depth);
    }

    void DecodeCall(std::u16string name, size_t count) {
        if (stack_.size() < count) Fail("token list misses an operand");
        Node function;
        function.kind = NodeKind::Function;
        function.text = std::move(name);
        function.space = TakeSpace();
        // Whitespace before ")" belongs to this call. Whitespace before "(" is discarded.
        function.closeSpace = std::exchange(closeSpace_, {});
        openSpace_.clear();
        int depth = 0;
        // Arguments are the top count entries in stack order, so the first argument is the
        // deepest. Wrapping a union argument does not raise the depth.
        for (size_t i = stack_.size() - count; i < stack_.size(); ++i) {
            Node& argument = stack_[i].node;
            // A union as an argument needs its parentheses, or its commas would separate arguments.
            if (argument.kind == NodeKind::Operators && !argument.joints.empty() &&
                argument.joints.front().op == Operator::Union) {
                argument = Parenthesized(std::move(argument));
            }
            depth = std::max(depth, stack_[i].depth);
            function.children.push_back(std::move(argument));
        }
        stack_.resize(stack_.size() - count);
        // A call without arguments gets depth 1.
        Push(std::move(function), depth + 1);
    }

    void DecodeName() {
        uint16_t index = tokens_.U16();
        // Two bytes after the name index are skipped unread.
        tokens_.Skip(2);
        std::u16string text = context_.NameText(index);
        if (text.empty()) Fail("token list refers to an unknown name " + std::to_string(index));
        PushOperand(Leaf(NodeKind::Name, std::move(text)));
    }

    void DecodeExternalName() {
        uint16_t ixti = tokens_.U16();
        uint16_t index = tokens_.U16();
        tokens_.Skip(2);
        std::u16string text = context_.ExternalNameText(ixti, index);
        // Falls back to the workbook's own NAME list when the context knows no external name for
        // this pair.
        if (text.empty()) text = context_.NameText(index);
        if (text.empty()) Fail("token list refers to an unknown external name " + std::to_string(index));
        PushOperand(Leaf(NodeKind::Name, std::move(text)));
    }

    SheetRef SheetOf(uint16_t ixti) {
        std::u16string text = context_.ExternSheetText(ixti);
        if (text.empty()) Fail("token list refers to an unknown sheet entry " + std::to_string(ixti));
        SheetRef sheet;
        size_t colon = text.find(u':');
        // Text without a colon makes a single-sheet reference. substr with npos keeps the whole
        // text, and last is not assigned.
        sheet.first = text.substr(0, colon);
        if (colon != std::u16string::npos) sheet.last = text.substr(colon + 1);
        return sheet;
    }

    std::optional<SheetRef> ReadSheet() { return SheetOf(tokens_.U16()); }

    // A row and a column field; `offsets` reads relative parts as distances from the host cell.
    RefPart Row(uint16_t row, bool relative, bool offsets) const {
        // Absolute parts keep the stored row, and so do relative parts when offsets is off. The
        // second field is the negation of the relative flag.
        if (!relative || !offsets) return RefPart{row, !relative};
        // Offsets are signed 16-bit distances from the host row and wrap around the grid. Host 0
        // with field 0xFFFF gives -1, which becomes 65535.
        int32_t moved = (hostRow_ + static_cast<int16_t>(row)) % kRows;
        return RefPart{moved < 0 ? moved + kRows : moved, false};
    }
    RefPart Column(uint16_t field, bool offsets) const {
        bool relative = (field & ptg::kColumnRelative) != 0;
        if (!relative || !offsets) return RefPart{field & ptg::kColumnMask, !relative};
        // Only the low byte of a relative column is a signed offset. Host 2 with low byte 0xFE
        // gives column 0, and host 0 with 0xFF wraps to 255.
        int32_t moved = (hostCol_ + static_cast<int8_t>(field & 0xFF)) % kCols;
        return RefPart{moved < 0 ? moved + kCols : moved, false};
    }

    formula::Reference ReadCell(bool offsets) {
        uint16_t row = tokens_.U16();
        uint16_t col = tokens_.U16();
        formula::Reference ref;
        ref.shape = RefShape::Cell;
        // The row's relative flag sits in the column field.
        ref.row1 = Row(row, (col & ptg::kRowRelative) != 0, offsets);
        ref.col1 = Column(col, offsets);
        CheckGrid(ref);
        return ref;
    }

    formula::Reference ReadArea(bool offsets) {
        uint16_t row1 = tokens_.U16();
        uint16_t row2 = tokens_.U16();
        uint16_t col1 = tokens_.U16();
        uint16_t col2 = tokens_.U16();
        formula::Reference ref;
        ref.shape = RefShape::Area;
        ref.row1 = Row(row1, (col1 & ptg::kRowRelative) != 0, offsets);
        ref.row2 = Row(row2, (col2 & ptg::kRowRelative) != 0, offsets);
        ref.col1 = Column(col1, offsets);
        ref.col2 = Column(col2, offsets);
        CheckGrid(ref);
        // Areas over every row are whole columns (A:C), areas over every column whole rows (1:3).
        if (ref.row1.index == 0 && ref.row2.index == kRows - 1) {
            // This test comes first, so an area over the whole grid becomes Columns.
            ref.shape = RefShape::Columns;
        } else if (ref.col1.index == 0 && ref.col2.index == kCols - 1) {
            ref.shape = RefShape::Rows;
        }
        return ref;
    }

    void CheckGrid(const formula::Reference& ref) const {
        // Only columns can leave the grid. A stored column can reach 16383, while rows are 16-bit
        // or wrapped and always fit.
        bool inside = ref.col1.index < kCols && (ref.shape == RefShape::Cell || ref.col2.index < kCols);
        if (!inside) Fail("token list refers to a column outside the grid");
    }

    static formula::Reference Deleted() {
        formula::Reference ref;
        ref.shape = RefShape::Deleted;
        return ref;
    }

    void PushReference(const std::optional<SheetRef>& sheet, const formula::Reference& ref) {
        Node node;
        node.kind = NodeKind::Reference;
        node.ref = ref;
        // The reference body and any sheet prefix are formatted here and kept on the node for the
        // printer.
        node.text = formula::FormatReferenceBody(ref);
        if (sheet) {
            node.sheet = *sheet;
            node.prefixText = formula::FormatSheetPrefix(*sheet);
        }
        PushOperand(std::move(node));
    }

    // Array constants: columns - 1 (one byte), rows - 1 (two bytes), then the values row by row.
    Node ReadArray() {
        // The sizes are read at the current position in the array data, so each tArray takes the
        // next block in order. Bytes 0x01 then 0x00 0x00 give 2 columns by 1 row, which is two
        // values.
        size_t columns = static_cast<size_t>(extra_.U8()) + 1;
        size_t rows = static_cast<size_t>(extra_.U16()) + 1;
        size_t count = columns * rows;
        Node array;
        array.kind = NodeKind::Array;
        array.arrayColumns = static_cast<int32_t>(columns);
        for (size_t i = 0; i < count; ++i) {
            size_t at = extra_.Offset();
            uint8_t type = extra_.U8();
            // Each value is a type byte and an 8-byte slot. Text is the exception: a 2-byte
            // length, then its characters.
            switch (type) {
                case 0x01:
                    array.children.push_back(Leaf(NodeKind::Number, FormatFormulaNumber(extra_.F64())));
                    break;
                case 0x02: {
                    size_t length = extra_.U16();
                    array.children.push_back(
                        Leaf(NodeKind::Text, QuoteFormulaText(extra_.Characters(length))));
                    break;
                }
                case 0x04:
                    array.children.push_back(Leaf(NodeKind::Boolean, extra_.U8() ? u"TRUE" : u"FALSE"));
                    extra_.Skip(7);
                    break;
                case 0x10: {
                    uint8_t code = extra_.U8();
                    std::u16string_view text = ptg::ErrorText(code);
                    // The error position is the value's own byte offset in the array data, not the
                    // token's.
                    if (text.empty())
                        throw FormulaError("array data holds an unknown error code",
                                           static_cast<int32_t>(at) + 1);
                    array.children.push_back(Leaf(NodeKind::Error, std::u16string(text)));
                    extra_.Skip(7);
                    break;
                }
                default:
                    throw FormulaError("array data holds an unknown value type",
                                       static_cast<int32_t>(at) + 1);
            }
        }
        return array;
    }

    // tMemArea keeps the rectangles of its cached area among the array data: a count, then 8 bytes each.
    void SkipMemAreaData() {
        // Consumes the rectangles so that later tArray tokens still find their own data.
        size_t count = extra_.U16();
        extra_.Skip(count * 8);
    }

    Bytes tokens_;
    Bytes extra_;
    FormulaContext& context_;
    int32_t hostRow_;
    int32_t hostCol_;
    // Offset of the current token's first byte, used for error positions.
    size_t start_ = 0;
    std::vector<Entry> stack_;
    std::u16string space_;       // whitespace before the next token
    std::u16string openSpace_;   // whitespace before the next "("
    std::u16string closeSpace_;  // whitespace before the next ")"
};

}  // namespace

// Each call decodes with a fresh Decoder, so no stack or whitespace carries over between formulas.
std::u16string DecodeFormula(std::span<const uint8_t> rgce, std::span<const uint8_t> extra,
                             FormulaContext& context, int32_t hostRow, int32_t hostCol) {
    return Decoder(rgce, extra, context, hostRow, hostCol).Decode();
}

}  // namespace kit::xls

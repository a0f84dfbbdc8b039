// Formula text to BIFF8 tokens: the text is parsed for the XLS grid, and its tree is written in reverse
// Polish order with the token classes that the function table and the operators ask of each operand.
#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>

#include "formula/characters.h"
#include "formula/function_table.h"
#include "formula/parser.h"
#include "formula/reference_text.h"
#include "formula/sheet_names.h"
#include "xls/formula_tokens.h"
#include "xls/formula_tokens_codes.h"

namespace kit::xls {

namespace {

using formula::FunctionInfo;
using formula::Node;
using formula::NodeKind;
using formula::Operator;
using formula::RefPart;
using formula::RefShape;
using ptg::TokenClass;

constexpr int32_t kRows = 65536;
constexpr int32_t kCols = 256;
// kMaxTextLength is the limit of a string token, whose length fits one byte in rgce.
// kMaxCallArguments bounds the count byte of a call through a name, and that count includes the
// name operand.
constexpr size_t kMaxTextLength = 255;
constexpr size_t kMaxCallArguments = 127;

// Maps each binary operator to its token code. The return after the switch is reached only if op
// holds a value outside the enumeration.
uint8_t OperatorCode(Operator op) {
    switch (op) {
        case Operator::Range:
            return ptg::kRange;
        case Operator::Intersect:
            return ptg::kIsect;
        case Operator::Union:
            return ptg::kUnion;
        case Operator::Power:
            return ptg::kPower;
        case Operator::Multiply:
            return ptg::kMul;
        case Operator::Divide:
            return ptg::kDiv;
        case Operator::Add:
            return ptg::kAdd;
        case Operator::Subtract:
            return ptg::kSub;
        case Operator::Concat:
            return ptg::kConcat;
        case Operator::Equal:
            return ptg::kEq;
        case Operator::NotEqual:
            return ptg::kNe;
        case Operator::Less:
            return ptg::kLt;
        case Operator::LessEqual:
            return ptg::kLe;
        case Operator::Greater:
            return ptg::kGt;
        case Operator::GreaterEqual:
            return ptg::kGe;
    }
    return ptg::kAdd;
}

// Range, intersection and union work on references, so EmitOperators asks every operand of such a
// chain for the reference class.
bool IsReferenceOperator(Operator op) {
    return op == Operator::Range || op == Operator::Intersect || op == Operator::Union;
}

// Turns the function table's class letter into a token class: 'R' is reference, 'A' is array, and
// any other letter is value.
TokenClass ClassOf(char letter) {
    return letter == 'R' ? TokenClass::Reference : (letter == 'A' ? TokenClass::Array : TokenClass::Value);
}

// The name a function is called by, without the prefix OOXML files put before newer functions.
std::u16string_view WithoutFilePrefix(std::u16string_view name) {
    // The longer prefix is tried first; otherwise "_xlfn." would match "_xlfn._xlws.X" and leave
    // "_xlws.X". The name must be longer than the prefix, so a bare prefix is returned unchanged;
    // "_xlfn.X" gives "X".
    for (std::u16string_view prefix :
         {std::u16string_view(u"_xlfn._xlws."), std::u16string_view(u"_xlfn.")}) {
        if (name.size() > prefix.size() &&
            formula::SameNameIgnoringCase(name.substr(0, prefix.size()), prefix)) {
            return name.substr(prefix.size());
        }
    }
    return name;
}

// Depth-first search for any call that the function table marks volatile. An unknown function
// counts as not volatile here; EmitFunction rejects it later.
bool UsesVolatileFunction(const Node& node) {
    if (node.kind == NodeKind::Function) {
        const FunctionInfo* info = formula::FindFunction(WithoutFilePrefix(node.text));
        if (info && info->isVolatile) return true;
    }
    for (const Node& child : node.children) {
        if (UsesVolatileFunction(child)) return true;
    }
    return false;
}

// Writes one parsed formula: tokens go to out_.rgce and array constant data to out_.extra, using
// the host cell for offsets and the context for sheet, name and add-in indexes. Encode moves out_
// away, so each Encoder serves one formula, as EncodeFormula uses it.
class Encoder {
  public:
    Encoder(FormulaContext& context, FormulaUse use, int32_t hostRow, int32_t hostCol)
        : context_(context), use_(use), hostRow_(hostRow), hostCol_(hostCol) {}

    EncodedFormula Encode(const formula::Formula& formula) {
        // tAttrVolatile is four bytes (attribute token, volatile flag, zero word) and must come
        // before every other token, including tMemFunc.
        if (UsesVolatileFunction(formula.root)) {
            Byte(ptg::kAttr);
            Byte(ptg::kAttrVolatile);
            Word(0);
        }
        // A name made of several areas ("Sheet1!$A:$B,Sheet1!$1:$2") goes inside tMemFunc, which
        // holds the size of the union's tokens, as spreadsheet programs write print titles.
        const bool memFunc = use_ == FormulaUse::Name && IsUnion(formula.root);
        // The position of the tMemFunc byte is kept so that its size word can be patched once the
        // union's tokens are known.
        const size_t memFuncAt = out_.rgce.size();
        if (memFunc) {
            Byte(ptg::kMemFunc);
            Word(0);
        }
        // A cell's formula gives a value; a name or a validation list may give a reference.
        Emit(formula.root, use_ == FormulaUse::Cell ? TokenClass::Value : TokenClass::Reference);
        if (memFunc) {
            // The size excludes tMemFunc's own three bytes. With a volatile prefix memFuncAt is 4;
            // if the union then takes 20 bytes, rgce holds 27 and the size is 27 - 4 - 3 = 20,
            // written low byte first.
            const size_t size = out_.rgce.size() - memFuncAt - 3;
            if (size > 0xFFFF) Fail("union too long", formula.root);
            out_.rgce[memFuncAt + 1] = static_cast<uint8_t>(size & 0xFF);
            out_.rgce[memFuncAt + 2] = static_cast<uint8_t>(size >> 8);
        }
        return std::move(out_);
    }

  private:
    // Only the root's own operator chain is checked, so a union wrapped in parentheses (a Parens
    // root) gets no tMemFunc.
    static bool IsUnion(const Node& node) {
        if (node.kind != NodeKind::Operators) return false;
        for (const formula::Joint& joint : node.joints) {
            if (joint.op == Operator::Union) return true;
        }
        return false;
    }

    // Words are written little-endian, low byte first, as BIFF stores them.
    void Byte(uint8_t value) { out_.rgce.push_back(value); }
    void Word(uint16_t value) {
        out_.rgce.push_back(static_cast<uint8_t>(value & 0xFF));
        out_.rgce.push_back(static_cast<uint8_t>(value >> 8));
    }
    void ExtraByte(uint8_t value) { out_.extra.push_back(value); }
    void ExtraWord(uint16_t value) {
        ExtraByte(static_cast<uint8_t>(value & 0xFF));
        ExtraByte(static_cast<uint8_t>(value >> 8));
    }
    // The double's IEEE bits go least significant byte first, eight bytes in all.
    void ExtraDouble(double value) {
        uint64_t bits = std::bit_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) ExtraByte(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void ExtraZeros(size_t count) { out_.extra.insert(out_.extra.end(), count, 0); }

    // Throws a FormulaError carrying the node's position in the text. Being noreturn lets switch
    // cases end on Fail without a return.
    [[noreturn]] static void Fail(const std::string& what, const Node& node) {
        throw FormulaError(what, node.position);
    }

    // Whitespace as tAttrSpace tokens: runs of spaces and of line breaks, at most 255 to a token.
    void Space(std::u16string_view space, uint8_t spaceKind, uint8_t breakKind) {
        // The text is split into alternating runs of spaces and of other characters. Any character
        // that is not a space, a tab included, counts as a line break.
        size_t i = 0;
        while (i < space.size()) {
            bool breaks = space[i] != u' ';
            size_t count = 0;
            while (i < space.size() && (space[i] != u' ') == breaks) {
                // A CR LF pair is one line break.
                if (!(space[i] == u'\r' && i + 1 < space.size() && space[i + 1] == u'\n')) ++count;
                ++i;
            }
            // Long runs are split: 300 spaces give two tokens, of 255 and 45.
            while (count > 0) {
                uint8_t chunk = static_cast<uint8_t>(std::min<size_t>(count, 255));
                Byte(ptg::kAttr);
                Byte(ptg::kAttrSpace);
                Byte(breaks ? breakKind : spaceKind);
                Byte(chunk);
                count -= chunk;
            }
        }
    }
    // Whitespace in front of an operand or operator token; it is written just before that token.
    void SpaceBefore(std::u16string_view space) { Space(space, ptg::kSpaceBefore, ptg::kBreakBefore); }

    // Operators and unary signs compute values, so a requested reference class does not pass
    // through to their operands; only an array context carries through.
    static TokenClass OperandClass(TokenClass expected) {
        return expected == TokenClass::Array ? TokenClass::Array : TokenClass::Value;
    }

    // Writes a node in reverse Polish order, operands before the token that uses them. expected is
    // the class the surrounding context asks for, and reference and name tokens take it as their
    // class.
    void Emit(const Node& node, TokenClass expected) {
        switch (node.kind) {
            case NodeKind::Number:
                SpaceBefore(node.space);
                return EmitNumber(node);
            case NodeKind::Text:
                SpaceBefore(node.space);
                Byte(ptg::kStr);
                return EmitCharacters(UnquoteFormulaText(node.text), node, false);
            case NodeKind::Boolean:
                SpaceBefore(node.space);
                Byte(ptg::kBool);
                // Any spelling other than TRUE, ignoring case, is written as false.
                return Byte(formula::SameNameIgnoringCase(node.text, u"TRUE") ? 1 : 0);
            case NodeKind::Error:
                SpaceBefore(node.space);
                Byte(ptg::kErr);
                return Byte(*ptg::ErrorCode(node.text));
            case NodeKind::Missing:
                SpaceBefore(node.space);
                return Byte(ptg::kMissArg);
            case NodeKind::Reference:
                return EmitReference(node, expected);
            case NodeKind::Name:
                return EmitName(node, expected);
            case NodeKind::Table:
                // Fail throws, so this case never falls through into the array case.
                Fail("table references cannot be stored in XLS files", node);
            case NodeKind::Array:
                return EmitArray(node, expected);
            case NodeKind::Function:
                return EmitFunction(node, expected);
            case NodeKind::Parens:
                // The inner expression keeps the outer expected class. Whitespace before the
                // opening and the closing parenthesis is written after it, right before tParen.
                Emit(node.children.at(0), expected);
                Space(node.space, ptg::kSpaceBeforeOpen, ptg::kBreakBeforeOpen);
                Space(node.closeSpace, ptg::kSpaceBeforeClose, ptg::kBreakBeforeClose);
                return Byte(ptg::kParen);
            case NodeKind::Unary:
                Emit(node.children.at(0), OperandClass(expected));
                SpaceBefore(node.space);
                return Byte(node.text == u"-" ? ptg::kUminus : ptg::kUplus);
            case NodeKind::Percent:
                Emit(node.children.at(0), OperandClass(expected));
                SpaceBefore(node.space);
                return Byte(ptg::kPercent);
            case NodeKind::Operators:
                return EmitOperators(node, expected);
        }
    }

    // Joint i - 1 sits between child i - 1 and child i. For children a, b, c with joints j0, j1
    // the tokens are a b j0 c j1, so the chain is applied left to right.
    void EmitOperators(const Node& node, TokenClass expected) {
        for (size_t i = 0; i < node.children.size(); ++i) {
            const formula::Joint* joint = i > 0 ? &node.joints.at(i - 1) : nullptr;
            // The first child has no joint before it and takes its class from the first joint, so
            // both operands of a range are references.
            bool references = IsReferenceOperator(joint ? joint->op : node.joints.at(0).op);
            Emit(node.children[i], references ? TokenClass::Reference : OperandClass(expected));
            if (!joint) continue;
            std::u16string_view space = joint->space;
            // The intersection operator is one space; what is written beyond it is whitespace.
            if (joint->op == Operator::Intersect && !space.empty() && space.front() == u' ')
                space.remove_prefix(1);
            SpaceBefore(space);
            Byte(OperatorCode(joint->op));
        }
    }

    // The value of a number as written ("1.5E+3", and in arrays with a sign: "-2", "+2").
    static double NumberValue(const Node& node) {
        // UTF-16 units are narrowed to char, since number text is ASCII. from_chars takes a
        // leading '-' but not '+', so a '+' is skipped.
        std::string ascii;
        for (char16_t c : node.text) ascii.push_back(static_cast<char>(c));
        size_t start = !ascii.empty() && ascii.front() == '+' ? 1 : 0;
        double value = 0;
        auto result = std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), value);
        // The whole text must parse. An overflowing value such as "1E+400" sets ec and fails with
        // the node's position.
        if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size()) {
            Fail("number " + ascii + " is out of range", node);
        }
        return value;
    }

    void EmitNumber(const Node& node) {
        double value = NumberValue(node);
        // Whole numbers from 0 to 65535 take tInt (3 bytes) and all others tNum (9 bytes). 42
        // gives tInt 2A 00; 1.5, -2 and 70000 go as tNum.
        if (value >= 0 && value <= 65535 && value == static_cast<double>(static_cast<uint16_t>(value))) {
            Byte(ptg::kInt);
            return Word(static_cast<uint16_t>(value));
        }
        Byte(ptg::kNum);
        uint64_t bits = std::bit_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(bits >> (8 * i)));
    }

    // A string's characters: its length (one byte, or two in array data), a flags byte, then the
    // characters in 8 bits when they all fit, else in 16.
    void EmitCharacters(const std::u16string& text, const Node& node, bool inArray) {
        // The limit counts UTF-16 units, so a character outside the BMP uses two of the 255.
        if (text.size() > kMaxTextLength) Fail("text longer than 255 characters", node);
        bool wide = false;
        // A single unit above 0xFF makes the whole string 16-bit: "é" stays 8-bit, while "Ω"
        // (0x3A9) forces two bytes for every character.
        for (char16_t c : text) wide = wide || c > 0xFF;
        // In array data the length is a word written to extra; in rgce it is one byte right after
        // tStr.
        std::vector<uint8_t>& out = inArray ? out_.extra : out_.rgce;
        if (inArray) {
            ExtraWord(static_cast<uint16_t>(text.size()));
        } else {
            out.push_back(static_cast<uint8_t>(text.size()));
        }
        out.push_back(wide ? 1 : 0);
        for (char16_t c : text) {
            out.push_back(static_cast<uint8_t>(c & 0xFF));
            if (wide) out.push_back(static_cast<uint8_t>(c >> 8));
        }
    }

    // Row and column fields; relative parts of names and validation formulas count from the host cell.
    uint16_t RowField(const RefPart& part, bool offsets) const {
        // Cell formulas store absolute positions. With offsets, relative parts become
        // host-relative, and the 16-bit cast wraps negatives: row 2 from host row 5 is -3, stored
        // as 0xFFFD.
        int32_t value = part.index;
        if (!part.absolute && offsets) value -= hostRow_;
        return static_cast<uint16_t>(value);
    }
    uint16_t ColumnField(const RefPart& col, const RefPart& row, bool offsets, bool hasRow) const {
        // The column keeps only its low 8 bits, so an offset of -2 becomes 0xFE. The relative
        // flags sit in the high bits, and callers here always pass hasRow as true.
        int32_t value = col.index;
        if (!col.absolute && offsets) value -= hostCol_;
        uint16_t field = static_cast<uint16_t>(value & 0xFF);
        if (!col.absolute) field |= ptg::kColumnRelative;
        if (hasRow && !row.absolute) field |= ptg::kRowRelative;
        return field;
    }

    // R1C1 texts give relative parts as offsets from the host cell: they become positions here.
    formula::Reference Positioned(const Node& node) const {
        // Relative parts are moved by the host position and must land inside the grid. R[-1] from
        // host row 10 gives row 9, while R[-11] there fails. Absolute parts are left alone.
        formula::Reference ref = node.ref;
        if (!ref.relativeOffsets) return ref;
        auto place = [&](RefPart& part, int32_t host, int32_t limit) {
            if (part.absolute) return;
            part.index += host;
            if (part.index < 0 || part.index >= limit) {
                throw FormulaError("reference " + formula::Utf8FromUtf16(node.text) + " leaves the grid",
                                   node.position);
            }
        };
        place(ref.row1, hostRow_, kRows);
        place(ref.row2, hostRow_, kRows);
        place(ref.col1, hostCol_, kCols);
        place(ref.col2, hostCol_, kCols);
        ref.relativeOffsets = false;
        return ref;
    }

    void EmitReference(const Node& node, TokenClass expected) {
        SpaceBefore(node.space);
        formula::Reference ref = Positioned(node);
        // Only cell formulas store plain positions; names and validation formulas store offsets
        // for relative parts.
        bool offsets = use_ != FormulaUse::Cell;
        std::optional<uint16_t> ixti;
        if (node.sheet) {
            if (!node.sheet->book.empty())
                Fail("references to other workbooks cannot be stored in XLS files", node);
            // A single sheet has an empty last, so the first sheet is passed as both ends of the
            // range. A negative index means the context knows no such sheet.
            const std::u16string& last = node.sheet->last.empty() ? node.sheet->first : node.sheet->last;
            int32_t index = context_.ExternSheetIndex(node.sheet->first, last);
            if (index < 0 || index > 0xFFFF) {
                std::u16string sheets =
                    node.sheet->first + (node.sheet->last.empty() ? u"" : u":" + node.sheet->last);
                Fail("unknown sheet " + formula::Utf8FromUtf16(sheets), node);
            }
            ixti = static_cast<uint16_t>(index);
        }
        bool relative = !ref.row1.absolute || !ref.col1.absolute || !ref.row2.absolute || !ref.col2.absolute;
        // Unqualified relative references of validation formulas are offsets from the validated cell.
        bool nForm = !ixti && use_ == FormulaUse::Validation && relative;
        bool cell = ref.shape == RefShape::Cell;
        uint8_t base = 0;
        // A deleted reference keeps the token shape of a cell (or, with a sheet, the 3-D cell),
        // with both fields zero.
        if (ref.shape == RefShape::Deleted) {
            base = ixti ? ptg::kRefErr3d : ptg::kRefErr;
        } else if (ixti) {
            base = cell ? ptg::kRef3d : ptg::kArea3d;
        } else if (nForm) {
            base = cell ? ptg::kRefN : ptg::kAreaN;
        } else {
            base = cell ? ptg::kRef : ptg::kArea;
        }
        Byte(ptg::WithClass(base, expected));
        if (ixti) Word(*ixti);
        if (ref.shape == RefShape::Deleted) {
            Word(0);
            return Word(0);
        }
        if (cell) {
            Word(RowField(ref.row1, offsets));
            return Word(ColumnField(ref.col1, ref.row1, offsets, true));
        }
        // Whole rows take absolute columns 0 to 255, and whole columns take absolute rows 0 to
        // 65535, because the area token always stores all four bounds.
        RefPart row1 = ref.row1, row2 = ref.row2, col1 = ref.col1, col2 = ref.col2;
        if (ref.shape == RefShape::Rows) {
            col1 = RefPart{0, true};
            col2 = RefPart{kCols - 1, true};
        } else if (ref.shape == RefShape::Columns) {
            row1 = RefPart{0, true};
            row2 = RefPart{kRows - 1, true};
        }
        Word(RowField(row1, offsets));
        Word(RowField(row2, offsets));
        Word(ColumnField(col1, row1, offsets, true));
        Word(ColumnField(col2, row2, offsets, true));
    }

    void EmitName(const Node& node, TokenClass expected) {
        SpaceBefore(node.space);
        // A name qualified with a sheet is looked up with its sheet prefix in front. An index of 0
        // is treated as not found.
        std::u16string name = node.sheet ? formula::FormatSheetPrefix(*node.sheet) + node.text : node.text;
        uint16_t index = context_.NameIndex(name);
        if (index == 0) Fail("unknown name " + formula::Utf8FromUtf16(name), node);
        Byte(ptg::WithClass(ptg::kName, expected));
        Word(index);
        // The word after the name index is always written as zero.
        Word(0);
    }

    void EmitArray(const Node& node, TokenClass expected) {
        SpaceBefore(node.space);
        // With no column count, all elements form one row. {1,2;3,4} has 2 columns and 4 elements,
        // so 2 rows.
        size_t columns =
            node.arrayColumns > 0 ? static_cast<size_t>(node.arrayColumns) : node.children.size();
        size_t rows = columns ? node.children.size() / columns : 0;
        if (columns == 0 || columns > static_cast<size_t>(kCols) || rows > static_cast<size_t>(kRows)) {
            Fail("array constant too large", node);
        }
        // The constant is a value or array operand and never a reference. Its seven reserved bytes
        // are zero, and the data follows in extra.
        Byte(ptg::WithClass(ptg::kArray,
                            expected == TokenClass::Array ? TokenClass::Array : TokenClass::Value));
        for (int i = 0; i < 7; ++i) Byte(0);
        // Both counts are stored minus one: the 2-by-2 example starts with 01 01 00.
        ExtraByte(static_cast<uint8_t>(columns - 1));
        ExtraWord(static_cast<uint16_t>(rows - 1));
        for (const Node& element : node.children) {
            switch (element.kind) {
                case NodeKind::Number:
                    // Numbers, booleans and errors each take nine bytes: a type byte and eight
                    // data bytes. Strings take a type byte plus their characters with a word
                    // length.
                    ExtraByte(0x01);
                    ExtraDouble(NumberValue(element));
                    break;
                case NodeKind::Text:
                    ExtraByte(0x02);
                    EmitCharacters(UnquoteFormulaText(element.text), element, true);
                    break;
                case NodeKind::Boolean:
                    ExtraByte(0x04);
                    ExtraByte(formula::SameNameIgnoringCase(element.text, u"TRUE") ? 1 : 0);
                    ExtraZeros(7);
                    break;
                // Every other element kind is written as an error value.
                default:
                    ExtraByte(0x10);
                    ExtraByte(*ptg::ErrorCode(element.text));
                    ExtraZeros(7);
                    break;
            }
        }
    }

    void EmitFunction(const Node& node, TokenClass expected) {
        std::u16string_view name = WithoutFilePrefix(node.text);
        const FunctionInfo* info = formula::FindFunction(name);
        if (!info) Fail("unknown function " + formula::Utf8FromUtf16(node.text), node);
        size_t count = node.children.size();
        // Functions without a BIFF index skip the argument-count check here; EmitNamedFunction
        // bounds them only by kMaxCallArguments.
        if (info->biffId < 0) return EmitNamedFunction(node, *info, expected);
        if (count < info->minArgs || count > info->maxArgs) {
            std::string range = info->minArgs == info->maxArgs
                                    ? std::to_string(info->minArgs)
                                    : std::to_string(info->minArgs) + " to " + std::to_string(info->maxArgs);
            Fail(std::string(info->name) + " takes " + range + " arguments in XLS files", node);
        }
        // An array context makes the call an array; a reference is kept only when asked for and
        // when the table's result class is 'R'; every other case is value.
        TokenClass own = expected == TokenClass::Array ? TokenClass::Array
                         : expected == TokenClass::Reference && info->resultClass == 'R'
                             ? TokenClass::Reference
                             : TokenClass::Value;
        for (size_t i = 0; i < count; ++i) {
            TokenClass argument = ClassOf(info->ArgClass(i));
            // In an array context, value arguments become array arguments, while reference
            // arguments stay references.
            if (own == TokenClass::Array && argument == TokenClass::Value) argument = TokenClass::Array;
            Emit(node.children[i], argument);
        }
        SpaceBefore(node.space);
        Space(node.closeSpace, ptg::kSpaceBeforeClose, ptg::kBreakBeforeClose);
        // A function with a fixed count is written as tFunc with its index alone; otherwise
        // tFuncVar carries a count byte, e.g. SUM(A1,B1) writes 2 before the index.
        if (info->HasFixedArgCount()) {
            Byte(ptg::WithClass(ptg::kFunc, own));
            return Word(static_cast<uint16_t>(info->biffId));
        }
        Byte(ptg::WithClass(ptg::kFuncVar, own));
        Byte(static_cast<uint8_t>(count));
        Word(static_cast<uint16_t>(info->biffId));
    }

    // Functions BIFF8 has no index for are called through a name given as their first operand: an add-in
    // function's external name (tNameX), or a hidden name "_xlfn.<NAME>" for newer functions (tName).
    void EmitNamedFunction(const Node& node, const FunctionInfo& info, TokenClass expected) {
        // The name operand counts as one argument, so at most 126 real arguments fit.
        if (node.children.size() + 1 > kMaxCallArguments) Fail("too many arguments", node);
        std::u16string name = formula::Utf16FromAscii(info.name);
        std::optional<std::pair<uint16_t, uint16_t>> addIn;
        uint16_t hidden = 0;
        if (info.isAddIn) {
            // The pair from AddInFunction fills the two words after tNameX. An empty optional,
            // like a hidden index of 0, means the function cannot be stored.
            addIn = context_.AddInFunction(name);
        } else {
            hidden = context_.NameIndex(u"_xlfn." + name);
        }
        if (!addIn && hidden == 0) {
            Fail("function " + std::string(info.name) + " cannot be stored in an XLS file", node);
        }
        if (addIn) {
            // The name operand is written as a reference, followed by a zero word.
            Byte(ptg::WithClass(ptg::kNameX, TokenClass::Reference));
            Word(addIn->first);
            Word(addIn->second);
        } else {
            Byte(ptg::WithClass(ptg::kName, TokenClass::Reference));
            Word(hidden);
        }
        Word(0);
        // The table has no argument classes for these functions: references go as references.
        for (const Node& argument : node.children) Emit(argument, TokenClass::Reference);
        SpaceBefore(node.space);
        Space(node.closeSpace, ptg::kSpaceBeforeClose, ptg::kBreakBeforeClose);
        // The call always uses tFuncVar with the fixed named-function index. Its count includes
        // the name, so two arguments are written as 3.
        Byte(ptg::WithClass(ptg::kFuncVar,
                            expected == TokenClass::Array ? TokenClass::Array : TokenClass::Value));
        Byte(static_cast<uint8_t>(node.children.size() + 1));
        Word(ptg::kNamedFunction);
    }

    FormulaContext& context_;
    FormulaUse use_;
    int32_t hostRow_;
    int32_t hostCol_;
    EncodedFormula out_;
};

}  // namespace

// Parses the text on the XLS grid, in A1 or R1C1 style, and encodes it with a new Encoder. Errors
// from parsing or encoding leave as exceptions.
EncodedFormula EncodeFormula(std::u16string_view text, FormulaContext& context, FormulaUse use, bool r1c1,
                             int32_t hostRow, int32_t hostCol) {
    formula::ParseOptions options{formula::kXlsGrid,
                                  r1c1 ? formula::ReferenceStyle::R1C1 : formula::ReferenceStyle::A1};
    formula::Formula parsed = formula::Parse(text, options);
    return Encoder(context, use, hostRow, hostCol).Encode(parsed);
}

}  // namespace kit::xls

// The parsed form of a formula: a tree of nodes that keeps every character of the text it came from.
//
// Leaves keep their spelling exactly as written (number "1.50", name "myName", function "sum"), and every
// node keeps the whitespace written before it, so printing a parsed formula gives back its text. References
// also carry what they mean (sheet, rows, columns, "$" flags) so that edits can change them; an edited
// reference gets a new spelling, everything else stays as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit::formula {

// The size of a workbook's grid.
struct GridLimits {
    int32_t rows = 1048576;
    int32_t cols = 16384;
};
inline constexpr GridLimits kXlsxGrid{1048576, 16384};
inline constexpr GridLimits kXlsGrid{65536, 256};

// How cell references are written: "B3" or "R3C2" (R1C1 allows offsets: "R[-1]C[2]").
enum class ReferenceStyle : uint8_t { A1, R1C1 };

// One row or column of a reference.
struct RefPart {
    int32_t index = 0;      // counted from 0; a relative R1C1 part holds the offset from its cell instead
    bool absolute = false;  // "$" in A1, a plain number in R1C1
    bool operator==(const RefPart&) const = default;
};

enum class RefShape : uint8_t {
    Cell,     // B3
    Area,     // B3:D7
    Rows,     // 3:7 (whole rows)
    Columns,  // B:D (whole columns)
    Deleted,  // #REF! after a sheet prefix, or a reference an edit removed
};

// The sheet part before "!": Sheet1!, 'My Sheet'!, Sheet1:Sheet3!, [1]Sheet1!, '[Book.xlsx]My Sheet'!, [1]!
struct SheetRef {
    std::u16string book;  // external workbook part as written, with its brackets ("[1]"); empty for this book
    std::u16string first;  // sheet name without quotes; empty when only a book is named ([1]!Name)
    std::u16string last;   // last sheet of a 3-D range; empty when the prefix names one sheet
    bool operator==(const SheetRef&) const = default;
};

struct Reference {
    RefShape shape = RefShape::Cell;
    RefPart row1, col1;  // a Cell uses these; Rows use the rows, Columns the columns
    RefPart row2, col2;
    bool relativeOffsets = false;  // R1C1 text: relative parts are offsets from the formula's cell
    bool operator==(const Reference&) const = default;
};

enum class Operator : uint8_t {
    Range,         // :
    Intersect,     // whitespace between two references
    Union,         // ,
    Power,         // ^
    Multiply,      // *
    Divide,        // /
    Add,           // +
    Subtract,      // -
    Concat,        // &
    Equal,         // =
    NotEqual,      // <>
    Less,          // <
    LessEqual,     // <=
    Greater,       // >
    GreaterEqual,  // >=
};

enum class NodeKind : uint8_t {
    Number,     // text: the number as written
    Text,       // text: the string literal with its quotes and doubled quotes
    Boolean,    // text: TRUE or FALSE as written
    Error,      // text: #N/A, #DIV/0!, ... as written
    Reference,  // prefix + body
    Name,       // a defined name, with an optional sheet prefix
    Table,      // a structured table reference, kept as text (Table1[[#Headers],[A]])
    Missing,    // an empty function argument
    Array,      // {1,2;3,"a"}: children row by row, arrayColumns per row
    Function,   // text: the name as written; children: the arguments
    Parens,     // ( child )
    Unary,      // text: "-" or "+"; one child
    Percent,    // child %
    Operators,  // children joined by joints: a chain of operators of one precedence level
};

struct Node;

// An operator between two operands of an Operators node, with the whitespace written before it. For
// Intersect the whitespace is the operator itself.
struct Joint {
    Operator op = Operator::Add;
    std::u16string space;
    std::u16string text;  // the operator as written when it differs from the usual mark ("~" for union)
};

struct Node {
    NodeKind kind = NodeKind::Missing;
    int32_t position = 0;       // 1-based position of the node's first character in the text
    std::u16string space;       // whitespace before the node's own mark (before "%" for Percent)
    std::u16string text;        // spelling of leaves, function names and unary signs
    std::u16string prefixText;  // spelling of the sheet prefix, "!" included; empty when none
    std::optional<SheetRef> sheet;
    Reference ref;                                // Reference nodes
    std::vector<Node> children;                   // operands, arguments, elements
    std::vector<Joint> joints;                    // Operators: one fewer than children
    std::vector<std::u16string> separatorSpaces;  // Function and Array: whitespace before each separator
    std::u16string closeSpace;                    // whitespace before ")" or "}"
    int32_t arrayColumns = 0;                     // Array: elements per row
};

struct Formula {
    Node root;
    std::u16string trailingSpace;  // whitespace after the last token
};

}  // namespace kit::formula

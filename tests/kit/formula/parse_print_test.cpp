// Parsing formula text and printing it back: the text survives exactly, and the tree means what a
// spreadsheet means by it.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "formula_test_support.h"

namespace kit::formula {
namespace {

using test::Structure;
using test::U8;

// Print of the parsed tree must reproduce every character: case, spacing, line breaks, doubled
// quotes in strings and sheet names, empty arguments, error spellings in any case, and reversed
// ranges such as B2:A1.
TEST(FormulaParsePrint, PrintsBackEveryCharacter) {
    const char16_t* texts[] = {
        // constants
        u"1",
        u"1.5",
        u"0.25",
        u".5",
        u"1.",
        u"1E+3",
        u"1.5e-7",
        u"12345678901234567890",
        u"\"\"",
        u"\"text\"",
        u"\"say \"\"hi\"\"\"",
        u"\"A1+B2\"",
        u"\"(unbalanced\"",
        u"TRUE",
        u"false",
        u"#NULL!",
        u"#DIV/0!",
        u"#VALUE!",
        u"#REF!",
        u"#NAME?",
        u"#NUM!",
        u"#N/A",
        u"#GETTING_DATA",
        u"#n/a",
        // references
        u"A1",
        u"a1",
        u"$A$1",
        u"A$1",
        u"$A1",
        u"XFD1048576",
        u"A1:B2",
        u"$A$1:$B$2",
        u"B2:A1",
        u"A:A",
        u"$A:$C",
        u"A:XFD",
        u"1:1",
        u"$1:$3",
        u"1:1048576",
        u"Sheet1!A1",
        u"Sheet1!$A$1:$B$9",
        u"'My Sheet'!A1",
        u"'It''s'!A1",
        u"Sheet1:Sheet3!A1",
        u"'Jan 1:Dec 31'!B2:C3",
        u"[1]Sheet1!A1",
        u"'[1]My Sheet'!A1",
        u"[Book.xlsx]Data!$A$1",
        u"'C:\\dir\\[Book.xlsx]Data'!A1",
        u"[1]!Total",
        u"Sheet1!#REF!",
        u"Sheet1!A:A",
        u"Sheet1!1:3",
        u"Data!Total",
        u"'2019'!A1",
        // names and tables
        u"Total",
        u"_Tax.Rate",
        u"my\\name",
        u"Table1[Column]",
        u"Table1[[#Headers],[A]]",
        u"Table1[#All]",
        u"Table1[@Price]*2",
        u"Table1[[#This Row],[Price]]",
        u"[@Price]",
        u"Table1[Col']umn]",
        u"SUM(Table1[[Jan]:[Mar]])",
        // functions
        u"SUM(A1:A10)",
        u"sum(a1:a10)",
        u"PI()",
        u"IF(A1,,2)",
        u"IF(A1,B1,)",
        u"CHOOSE(1,,)",
        u"NOW()",
        u"TRUE()",
        u"LOG10(100)",
        u"_xlfn.CONCAT(A1,B1)",
        u"_xlfn._xlws.FILTER(A1:A9,B1:B9>0)",
        u"IF(ISERROR(VLOOKUP(A1,Sheet2!$A:$B,2,FALSE)),\"\",VLOOKUP(A1,Sheet2!$A:$B,2,FALSE))",
        u"SUMPRODUCT((A1:A9>0)*(B1:B9))",
        u"INDEX(A1:C9,2,3):C9",
        u"OFFSET(A1,1,1):B5",
        // operators
        u"1+2*3",
        u"(1+2)*3",
        u"-A1",
        u"+A1",
        u"--A1",
        u"-2^2",
        u"2^-1",
        u"50%",
        u"A1%%",
        u"A1&\" \"&B1",
        u"A1=B1",
        u"A1<>B1",
        u"A1<=B1",
        u"A1>=B1",
        u"A1<B1",
        u"A1>B1",
        u"1-2-3",
        u"2^3^2",
        u"A1:B2 B1:C3",
        u"SUM((A1,C1))",
        u"SUM((A1:B2,C3),D4)",
        u"Sheet1!A1:Sheet1!B2",
        u"A1:B2:C3",
        u"A1,B1",
        // arrays
        u"{1,2;3,\"a\"}",
        u"{1}",
        u"{-1,+2,TRUE,#N/A}",
        u"SUM({1,2,3})",
        u"{1;2;3}",
        // whitespace kept where it stands
        u" A1",
        u"A1 ",
        u"A1 + B1",
        u"SUM( A1 , B1 )",
        u"SUM(A1:A3 )",
        u"( 1 )",
        u"1 %",
        u"- 1",
        u"IF(A1, ,2)",
        u"{ 1 , 2 ; 3 , 4 }",
        u"SUM(A1\n,B1)",
        u"A1\r\n+B1",
        u"A1  B1",
        u"PI( )",
        // characters beyond ASCII
        u"Données!A1",
        u"'Ünïcode sheet'!B2",
        u"\"€ 1\"&A1",
        u"Größe*2",
    };
    for (const char16_t* text : texts) {
        Formula formula;
        // ASSERT stops at the first text that fails to parse. Comparing through U8 keeps the
        // non-ASCII cases readable in the failure output.
        ASSERT_NO_THROW(formula = Parse(text)) << U8(text);
        EXPECT_EQ(U8(Print(formula)), U8(text));
    }
}

// Operators of equal precedence form one flat node with their operators listed first. So 1-2-3 is
// (- - 1 2 3), 2^3^2 is (^ ^ 2 3 2), and comparisons share one level. Unary minus binds tighter
// than ^, percent applies after minus, and & sits below +. A space between references is
// intersection, shown as isect. An empty argument is shown as _.
TEST(FormulaParsePrint, FollowsSpreadsheetPrecedence) {
    struct Case {
        const char16_t* text;
        const char* structure;
    } cases[] = {
        {u"1+2*3", "(+ 1 (* 2 3))"},
        {u"1*2+3", "(+ (* 1 2) 3)"},
        {u"1-2-3", "(- - 1 2 3)"},
        {u"2^3^2", "(^ ^ 2 3 2)"},
        {u"-2^2", "(^ (neg 2) 2)"},
        {u"2^-1", "(^ 2 (neg 1))"},
        {u"-A1%", "(% (neg A1))"},
        {u"2*50%", "(* 2 (% 50))"},
        {u"1+2&3", "(& (+ 1 2) 3)"},
        {u"A1&B1=C1", "(= (& A1 B1) C1)"},
        {u"1<2=TRUE", "(< = 1 2 TRUE)"},
        {u"(1+2)*3", "(* [(+ 1 2)] 3)"},
        {u"-A1:B2", "(neg A1:B2)"},
        {u"A1:B2 B1:C3", "(isect A1:B2 B1:C3)"},
        {u"A1:B2 B1:C3 C1", "(isect isect A1:B2 B1:C3 C1)"},
        {u"SUM((A1,B1 C1))", "SUM([(, A1 (isect B1 C1))])"},
        {u"A1 + B1", "(+ A1 B1)"},
        {u"A1:name", "(: A1 name)"},
        {u"INDEX(A1:C9,1,1):C9", "(: INDEX(A1:C9,1,1) C9)"},
        {u"A1:B2:C3", "(: A1:B2 C3)"},
        {u"IF(A1,,2)", "IF(A1,_,2)"},
        {u"F(,)", "F(_,_)"},
        {u"PI()", "PI()"},
        {u"SUM(A1,B1)", "SUM(A1,B1)"},
        {u"{1,2;3,4}", "{1 2 3 4}"},
        {u"--A1", "(neg (neg A1))"},
        {u"A1 (B1)", "(isect A1 [B1])"},
        {u"Sheet1!A1:B2", "Sheet1!A1:B2"},
        {u"A1,B1", "(, A1 B1)"},
    };
    for (const Case& c : cases) {
        Formula formula;
        ASSERT_NO_THROW(formula = Parse(c.text)) << U8(c.text);
        EXPECT_EQ(Structure(formula.root), c.structure) << U8(c.text);
    }
}

// The root's kind tells leaves apart. A word followed by ( is a function, even TRUE. Letters then
// digits make a reference only when they form a grid cell: A1B and ABCD1 are names, while LOG10 is
// a cell. In A1 style, R1C1 is a name. A word before ! is a sheet name, even TRUE.
TEST(FormulaParsePrint, TellsLeavesApart) {
    struct Case {
        const char16_t* text;
        NodeKind kind;
    } cases[] = {
        {u"TRUE", NodeKind::Boolean},    {u"TRUE()", NodeKind::Function},  {u"A1", NodeKind::Reference},
        {u"A1B", NodeKind::Name},        {u"ABCD1", NodeKind::Name},       {u"LOG10(1)", NodeKind::Function},
        {u"LOG10", NodeKind::Reference}, {u"R1C1", NodeKind::Name},        {u"Tax", NodeKind::Name},
        {u"1", NodeKind::Number},        {u"\"1\"", NodeKind::Text},       {u"#N/A", NodeKind::Error},
        {u"T1[Col]", NodeKind::Table},   {u"Sheet1!Name", NodeKind::Name}, {u"1:2", NodeKind::Reference},
        {u"A:B", NodeKind::Reference},   {u"{1}", NodeKind::Array},        {u"TRUE!A1", NodeKind::Reference},
    };
    for (const Case& c : cases) {
        Formula formula;
        ASSERT_NO_THROW(formula = Parse(c.text)) << U8(c.text);
        EXPECT_EQ(formula.root.kind, c.kind) << U8(c.text);
    }
}

// Rows and columns are stored zero-based with the dollar sign as a flag, so $B$3 is {2, true} and
// {1, true}. The sheet splits into book prefix, first sheet and last sheet, with enclosing quotes
// removed and doubled quotes undone. A deleted reference keeps its sheet.
TEST(FormulaParsePrint, ReadsWhatAReferencePointsAt) {
    struct Case {
        const char16_t* text;
        RefShape shape;
        RefPart row1, col1, row2, col2;
        std::optional<SheetRef> sheet;
    } cases[] = {
        {u"B3", RefShape::Cell, {2, false}, {1, false}, {}, {}, std::nullopt},
        {u"$B$3", RefShape::Cell, {2, true}, {1, true}, {}, {}, std::nullopt},
        {u"xfd1048576", RefShape::Cell, {1048575, false}, {16383, false}, {}, {}, std::nullopt},
        {u"A$1:$C9", RefShape::Area, {0, true}, {0, false}, {8, false}, {2, true}, std::nullopt},
        {u"$2:7", RefShape::Rows, {1, true}, {}, {6, false}, {}, std::nullopt},
        {u"B:$D", RefShape::Columns, {}, {1, false}, {}, {3, true}, std::nullopt},
        {u"'My Sheet'!A1", RefShape::Cell, {0, false}, {0, false}, {}, {}, SheetRef{u"", u"My Sheet", u""}},
        {u"'It''s'!A1", RefShape::Cell, {0, false}, {0, false}, {}, {}, SheetRef{u"", u"It's", u""}},
        {u"S1:S3!A1", RefShape::Cell, {0, false}, {0, false}, {}, {}, SheetRef{u"", u"S1", u"S3"}},
        {u"'A b:C d'!A1", RefShape::Cell, {0, false}, {0, false}, {}, {}, SheetRef{u"", u"A b", u"C d"}},
        {u"[1]Data!A1", RefShape::Cell, {0, false}, {0, false}, {}, {}, SheetRef{u"[1]", u"Data", u""}},
        {u"'d:\\[B.xls]S t'!A1",
         RefShape::Cell,
         {0, false},
         {0, false},
         {},
         {},
         SheetRef{u"d:\\[B.xls]", u"S t", u""}},
        {u"Data!#REF!", RefShape::Deleted, {}, {}, {}, {}, SheetRef{u"", u"Data", u""}},
    };
    for (const Case& c : cases) {
        Formula formula;
        ASSERT_NO_THROW(formula = Parse(c.text)) << U8(c.text);
        const Node& node = formula.root;
        ASSERT_EQ(node.kind, NodeKind::Reference) << U8(c.text);
        EXPECT_EQ(node.ref.shape, c.shape) << U8(c.text);
        EXPECT_EQ(node.ref.row1, c.row1) << U8(c.text);
        EXPECT_EQ(node.ref.col1, c.col1) << U8(c.text);
        // Cells and deleted references are compared on their first corner only. Their second
        // corner is left unchecked.
        if (c.shape != RefShape::Cell && c.shape != RefShape::Deleted) {
            EXPECT_EQ(node.ref.row2, c.row2) << U8(c.text);
            EXPECT_EQ(node.ref.col2, c.col2) << U8(c.text);
        }
        EXPECT_EQ(node.sheet, c.sheet) << U8(c.text);
    }
}

// Whether letters and digits form a reference depends on the grid. With the smaller grid, IV65536
// is the last cell, and TAX2019, a cell of the larger grid, throws FormulaError rather than being
// read as a name.
TEST(FormulaParsePrint, GridLimitsDecideWhatIsAReference) {
    ParseOptions xls{kXlsGrid, ReferenceStyle::A1};
    EXPECT_NO_THROW(Parse(u"IV65536", xls));
    EXPECT_NO_THROW(Parse(u"A:IV", xls));
    EXPECT_NO_THROW(Parse(u"TAX2019"));  // a cell of the larger grid
    EXPECT_THROW(Parse(u"TAX2019", xls), FormulaError);
    EXPECT_THROW(Parse(u"IW1", xls), FormulaError);
    EXPECT_THROW(Parse(u"A65537", xls), FormulaError);
    EXPECT_THROW(Parse(u"1:65537", xls), FormulaError);
}

// In R1C1 style a plain number is absolute and stored zero-based (R1 gives {0, true}). A bracketed
// number is a relative offset stored as written (R[-1] gives {-1, false}), and a bare R or C is
// offset 0. relativeOffsets is set on each case. A single cell, row or column repeats its parts in
// the second corner.
TEST(FormulaParsePrint, ReadsR1C1References) {
    ParseOptions r1c1{kXlsxGrid, ReferenceStyle::R1C1};
    struct Case {
        const char16_t* text;
        RefShape shape;
        RefPart row1, col1, row2, col2;
    } cases[] = {
        {u"R1C1", RefShape::Cell, {0, true}, {0, true}, {0, true}, {0, true}},
        {u"R[-1]C[2]", RefShape::Cell, {-1, false}, {2, false}, {-1, false}, {2, false}},
        {u"RC", RefShape::Cell, {0, false}, {0, false}, {0, false}, {0, false}},
        {u"rc[+3]", RefShape::Cell, {0, false}, {3, false}, {0, false}, {3, false}},
        {u"R2", RefShape::Rows, {1, true}, {}, {1, true}, {}},
        {u"C[1]", RefShape::Columns, {}, {1, false}, {}, {1, false}},
        {u"R1C1:R[2]C3", RefShape::Area, {0, true}, {0, true}, {2, false}, {2, true}},
        {u"R1:R3", RefShape::Rows, {0, true}, {}, {2, true}, {}},
    };
    for (const Case& c : cases) {
        Formula formula;
        ASSERT_NO_THROW(formula = Parse(c.text, r1c1)) << U8(c.text);
        ASSERT_EQ(formula.root.kind, NodeKind::Reference) << U8(c.text);
        const Reference& ref = formula.root.ref;
        EXPECT_TRUE(ref.relativeOffsets);
        EXPECT_EQ(ref.shape, c.shape) << U8(c.text);
        // Rows references carry no column parts and Columns references no row parts, so only the
        // parts their shape uses are compared.
        if (c.shape != RefShape::Columns) {
            EXPECT_EQ(ref.row1, c.row1) << U8(c.text);
            EXPECT_EQ(ref.row2, c.row2) << U8(c.text);
        }
        if (c.shape != RefShape::Rows) {
            EXPECT_EQ(ref.col1, c.col1) << U8(c.text);
            EXPECT_EQ(ref.col2, c.col2) << U8(c.text);
        }
    }
    // Words that only start like R1C1 references are names and functions.
    EXPECT_EQ(Parse(u"ROUND(Rate,2)", r1c1).root.children[0].kind, NodeKind::Name);
    EXPECT_EQ(Parse(u"A1", r1c1).root.kind, NodeKind::Name);
}

// Whitespace belongs to the token after it. The space before SUM sits on the function node and the
// space before A1 on that argument. The space before the comma goes into separatorSpaces and the
// one before ) into closeSpace. The space before + goes on the joint and the one before 1 on the
// second operand. What follows the last token goes into trailingSpace.
TEST(FormulaParsePrint, KeepsWhitespaceWithTheTokenItPrecedes) {
    Formula formula = Parse(u" SUM( A1 ,B1 ) + 1 ");
    const Node& chain = formula.root;
    ASSERT_EQ(chain.kind, NodeKind::Operators);
    const Node& sum = chain.children[0];
    EXPECT_EQ(sum.space, u" ");
    EXPECT_EQ(sum.children[0].space, u" ");
    ASSERT_EQ(sum.separatorSpaces.size(), 1u);
    EXPECT_EQ(sum.separatorSpaces[0], u" ");
    EXPECT_EQ(sum.closeSpace, u" ");
    EXPECT_EQ(chain.joints[0].space, u" ");
    EXPECT_EQ(chain.children[1].space, u" ");
    EXPECT_EQ(formula.trailingSpace, u" ");
}

// Each node's position is its first character counted from 1: in 1+SUM(A1), 1 is at 1, SUM at 3
// and A1 at 7. Error messages use the same scale.
TEST(FormulaParsePrint, CountsPositionsFromOne) {
    Formula formula = Parse(u"1+SUM(A1)");
    EXPECT_EQ(formula.root.children[0].position, 1);
    EXPECT_EQ(formula.root.children[1].position, 3);
    EXPECT_EQ(formula.root.children[1].children[0].position, 7);
}

}  // namespace
}  // namespace kit::formula
